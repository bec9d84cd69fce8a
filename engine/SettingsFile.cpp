#include "SettingsFile.h"

#include "BoundedXml.h"
#include "Utf8Text.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tonegarth
{
namespace
{
constexpr const char* fileTag = "PROPERTIES";
constexpr const char* valueTag = "VALUE";
constexpr const char* nameAttribute = "name";
constexpr const char* valueAttribute = "val";

/** The kernel's own limit on links followed in one path. */
constexpr int maxLinkHops = 40;

bool isSymbolicLink (const std::string& path)
{
    struct stat info {};
    return ::lstat (path.c_str(), &info) == 0 && S_ISLNK (info.st_mode);
}

bool existsAsEntry (const std::string& path)
{
    struct stat info {};
    return ::lstat (path.c_str(), &info) == 0;
}

/** A path as JUCE names files; none for one that is not UTF-8. */
juce::File fileFromPath (const std::string& path)
{
    if (! isStrictUtf8Text (path))
        return {};

    return juce::File (juce::String::fromUTF8 (path.data(), (int) path.size()));
}

/** The file that a chain of symbolic links ends at (which need not exist
    yet), or none for a loop or a path that is not UTF-8. Its folder is
    resolved by the kernel where it exists, since JUCE would take ".." in a
    link text literally, which is wrong after a link to a folder. */
juce::File finalTarget (const juce::File& file)
{
    std::string path = file.getFullPathName().toStdString();

    for (int hop = 0; isSymbolicLink (path); ++hop)
    {
        std::string linkText (4096, '\0');
        const auto length = ::readlink (path.c_str(), linkText.data(), linkText.size());

        if (hop == maxLinkHops || length <= 0 || (size_t) length >= linkText.size())
            return {};

        linkText.resize ((size_t) length);
        path = linkText.front() == '/' ? linkText : path.substr (0, path.rfind ('/') + 1) + linkText;
    }

    const auto slash = path.rfind ('/');

    if (char* folder = ::realpath (slash == 0 ? "/" : path.substr (0, slash).c_str(), nullptr))
    {
        path = (std::string (folder) == "/" ? std::string() : std::string (folder)) + path.substr (slash);
        std::free (folder);
    }

    return fileFromPath (path);
}

enum class ReadOutcome
{
    absent,
    read,
    refused
};

/** Reads a regular file of at most maxXmlBytes. Anything else is refused
    before it is opened: a FIFO or a device could block the opening thread
    or never end. */
ReadOutcome readSmallRegularFile (const juce::File& file, juce::MemoryBlock& bytes)
{
    if (file == juce::File())
        return ReadOutcome::refused;

    const auto path = file.getFullPathName().toStdString();
    struct stat info {};

    if (::lstat (path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadOutcome::absent : ReadOutcome::refused;

    if (! S_ISREG (info.st_mode) || info.st_size > (off_t) maxXmlBytes)
        return ReadOutcome::refused;

    // Non-blocking and not through a link, should something else have taken
    // the file's place since; checked once more on what was opened.
    const int fd = ::open (path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);

    if (fd < 0)
        return ReadOutcome::refused;

    auto outcome = ReadOutcome::read;

    if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode))
        outcome = ReadOutcome::refused;

    char buffer[16384];

    while (outcome == ReadOutcome::read)
    {
        const auto count = ::read (fd, buffer, sizeof (buffer));

        if (count == 0)
            break;

        if (count < 0 && errno == EINTR)
            continue;

        if (count < 0 || bytes.getSize() + (size_t) count > maxXmlBytes)
            outcome = ReadOutcome::refused;
        else
            bytes.append (buffer, (size_t) count);
    }

    ::close (fd);
    return outcome;
}

/** Whether JUCE's XML reader would take the value for a document. */
bool looksLikeXml (const juce::String& value)
{
    return value.trimStart().startsWithChar ('<');
}
} // namespace

SettingsFile::SettingsFile (const juce::File& f, const juce::PropertiesFile::Options& o)
    : juce::PropertySet (o.ignoreCaseOfKeyNames),
      file (f),
      target (finalTarget (f)),
      options (o)
{
    reload();
}

SettingsFile::~SettingsFile()
{
    saveIfNeeded();
}

bool SettingsFile::needsToBeSaved() const
{
    const juce::ScopedLock lock (getLock());
    return needsWriting;
}

bool SettingsFile::saveIfNeeded()
{
    const juce::ScopedLock lock (getLock());
    return ! needsWriting || save();
}

bool SettingsFile::save()
{
    const juce::ScopedLock lock (getLock());
    stopTimer();

    if (options.doNotSave || target == juce::File() || ! target.getParentDirectory().createDirectory())
        return false;

    if (unreadable)
    {
        if (! moveAsideWhatCouldNotBeRead())
            return false;

        unreadable = false;
    }

    juce::XmlElement document (fileTag);
    const auto& properties = getAllProperties();

    for (int i = 0; i < properties.size(); ++i)
    {
        auto* element = document.createNewChildElement (valueTag);
        element->setAttribute (nameAttribute, properties.getAllKeys()[i]);

        // As JUCE does: a value that is XML is stored as an element.
        if (auto xml = parseBoundedXml (properties.getAllValues()[i]))
            element->addChildElement (xml.release());
        else
            element->setAttribute (valueAttribute, properties.getAllValues()[i]);
    }

    // A temporary file beside the target, renamed over it.
    if (! document.writeTo (target, {}))
        return false;

    needsWriting = false;
    return true;
}

void SettingsFile::propertyChanged()
{
    needsWriting = true;

    if (options.millisecondsBeforeSaving > 0)
        startTimer (options.millisecondsBeforeSaving);
    else if (options.millisecondsBeforeSaving == 0)
        saveIfNeeded();
}

void SettingsFile::timerCallback()
{
    saveIfNeeded();
}

void SettingsFile::reload()
{
    juce::MemoryBlock bytes;

    switch (readSmallRegularFile (target, bytes))
    {
        case ReadOutcome::absent:
            break;

        case ReadOutcome::read:
            unreadable = ! load (bytes);
            break;

        case ReadOutcome::refused:
            unreadable = true;
            break;
    }
}

bool SettingsFile::load (const juce::MemoryBlock& bytes)
{
    const auto document = parseBoundedXml (static_cast<const char*> (bytes.getData()), bytes.getSize());

    if (document == nullptr || ! document->hasTagName (fileTag))
        return false;

    juce::StringPairArray values (options.ignoreCaseOfKeyNames);

    for (auto* element : document->getChildWithTagNameIterator (valueTag))
    {
        const auto name = element->getStringAttribute (nameAttribute);

        if (name.isEmpty())
            continue;

        const auto* child = element->getFirstChildElement();
        const auto value = child != nullptr
                               ? child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                               : element->getStringAttribute (valueAttribute);

        // Parsed later by whoever reads it, and by save(); a value that
        // could not be is no less unreadable than the file itself.
        if (looksLikeXml (value) && ! isBoundedXml (value.toRawUTF8(), value.getNumBytesAsUTF8()))
            return false;

        values.set (name, value);
    }

    getAllProperties().addArray (values);
    return true;
}

bool SettingsFile::moveAsideWhatCouldNotBeRead()
{
    const auto from = target.getFullPathName().toStdString();

    // The folder is the player's own, so no one races us for the names.
    for (int n = 1; n <= 1000; ++n)
    {
        const auto to = from + ".unreadable" + (n > 1 ? "-" + std::to_string (n) : std::string());

        if (existsAsEntry (to))
            continue;

        // Gone meanwhile: then there is nothing left to keep.
        return ::rename (from.c_str(), to.c_str()) == 0 || errno == ENOENT;
    }

    return false;
}
} // namespace tonegarth
