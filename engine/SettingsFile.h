#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace tonegarth
{
/** One settings file in JUCE's XML properties format (a PROPERTIES element
    holding one VALUE per key), used in place of juce::PropertiesFile.

    juce::PropertiesFile reads its file as it is constructed, with no limit:
    it opens whatever is at the path (a FIFO blocks the opening thread), reads
    any amount and hands it to JUCE's recursive XML reader; and what it could
    not read it later overwrites. This class keeps the same format, options
    and delayed saving, but:

    - it opens only a regular file, without blocking, and refuses one larger
      than maxXmlBytes, not strict UTF-8 or not XML within the bounds of
      BoundedXml.h, as well as one holding a value that looks like XML and is
      not within those bounds; a file that was refused, or could not be
      opened, counts as unreadable and the set starts empty;
    - before its first save over something unreadable, it moves that aside
      untouched, to "<file name>.unreadable" or, if that is taken, the first
      free "<file name>.unreadable-<n>";
    - it follows symbolic links to their final target, reads and writes that
      (through a temporary file renamed over it, as JUCE does), and leaves the
      links as they are.
*/
class SettingsFile : public juce::PropertySet,
                     private juce::Timer
{
public:
    /** Reads the file at once; only `ignoreCaseOfKeyNames`, `doNotSave` and
        `millisecondsBeforeSaving` of the options are used. */
    SettingsFile (const juce::File& file, const juce::PropertiesFile::Options& options);

    /** Writes any pending change. */
    ~SettingsFile() override;

    SettingsFile (const SettingsFile&) = delete;
    SettingsFile& operator= (const SettingsFile&) = delete;

    /** The file as it was named, which may be a link. */
    const juce::File& getFile() const noexcept { return file; }

    /** Something is at the path that could not be read or was refused. It
        is moved aside before the first save; where even that cannot be done
        (a loop of links, a path that is not UTF-8), nothing is saved. */
    bool isUnreadable() const noexcept { return unreadable; }

    bool needsToBeSaved() const;

    /** Saves if anything changed since the last save; true when nothing had
        to be written or the write succeeded. */
    bool saveIfNeeded();

    /** Writes every value now; false if nothing could be written. */
    bool save();

private:
    void propertyChanged() override;
    void timerCallback() override;

    void reload();
    bool load (const juce::MemoryBlock& bytes);
    bool moveAsideWhatCouldNotBeRead();

    juce::File file;
    /** Where reading and writing happen: the file, or the final target of
        the links it names; none for a loop of links. */
    juce::File target;
    juce::PropertiesFile::Options options;
    bool needsWriting = false;
    bool unreadable = false;
};
} // namespace tonegarth
