// Settings files that the program cannot use must neither stop it nor be
// lost: they are refused before parsing, the engine starts on the default
// device, and the file is moved aside untouched before anything is saved.

#include "BoundedXml.h"
#include "MessageLoop.h"
#include "SettingsTesting.h"
#include "TemporaryConfigFolders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tonegarth
{
namespace
{
using Description = SimulatedDeviceType::Description;
using namespace test;

const juce::String xmlHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

juce::MemoryBlock bytesOf (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock data;
    EXPECT_TRUE (file.loadFileAsData (data)) << file.getFullPathName();
    return data;
}

/** Byte-for-byte equality; unlike MemoryBlock's own, safe for empty blocks. */
bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    return a.getSize() == b.getSize()
        && (a.isEmpty() || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
}

void write (const juce::File& file, const juce::MemoryBlock& data)
{
    ASSERT_TRUE (file.getParentDirectory().createDirectory());

    // JUCE deletes a file that it is to replace with nothing.
    if (data.isEmpty())
    {
        ASSERT_TRUE (file.create().wasOk());
    }
    else
    {
        ASSERT_TRUE (file.replaceWithData (data.getData(), data.getSize()));
    }
}

/** A settings file as JUCE writes it, holding the given value elements. */
juce::String propertiesDocument (const juce::String& values)
{
    return xmlHeader + "\n<PROPERTIES>\n" + values + "</PROPERTIES>\n";
}

/** A saved set-up as JUCE writes it, the DEVICESETUP element inside its VALUE. */
juce::String savedSetUpDocument (const juce::String& device, const juce::String& extra = {})
{
    return propertiesDocument ("  <VALUE name=\"audioDeviceState\">\n    " + deviceSetup (device, 128)
                               + "\n  </VALUE>\n" + extra);
}

juce::MemoryBlock joined (std::initializer_list<juce::MemoryBlock> parts)
{
    juce::MemoryBlock whole;

    for (const auto& part : parts)
        whole.append (part.getData(), part.getSize());

    return whole;
}

juce::MemoryBlock randomBytes (size_t size)
{
    juce::Random random (20240611);
    juce::MemoryBlock data (size);

    for (size_t i = 0; i < size; ++i)
        data[i] = (char) random.nextInt (256);

    return data;
}

/** What sits beside a settings file under a name that says it could not be read. */
juce::Array<juce::File> setAsideFiles (const juce::File& settingsFile)
{
    juce::Array<juce::File> found;

    for (const auto& entry : juce::RangedDirectoryIterator (settingsFile.getParentDirectory(), false, "*",
                                                             juce::File::findFilesAndDirectories))
        if (entry.getFile().getFileName().startsWith (settingsFile.getFileName() + ".unreadable"))
            found.add (entry.getFile());

    found.sort();
    return found;
}

/** Starts an engine, lets the change notification of its start arrive, and
    ends it; the name of the device it opened. */
juce::String runEngine (std::vector<Description> types)
{
    TestAudioEngine engine (std::move (types));
    engine.getDeviceManager().dispatchPendingMessages();
    return engine.getDeviceName();
}

bool isFifo (const juce::File& file)
{
    struct stat info {};
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISFIFO (info.st_mode);
}

/** The engine in a process of its own (build/tests/tonegarth_engine_run),
    copied to `folder` so that any user can start it. When this process runs
    as root, the copy runs as the unprivileged user nobody instead, for whom
    permission bits count. What the run printed, if it ended with status 0. */
std::optional<std::string> runEngineInAnotherProcess (const juce::File& folder, bool asNobody)
{
    const auto program = folder.getChildFile ("tonegarth_engine_run");

    if (! juce::File (TONEGARTH_ENGINE_RUN_PATH).copyFileTo (program)
        || ::chmod (program.getFullPathName().toRawUTF8(), 0755) != 0)
        return std::nullopt;

    int output[2];

    if (::pipe (output) != 0)
        return std::nullopt;

    const std::string path = program.getFullPathName().toStdString();
    char* argv[] = { const_cast<char*> (path.c_str()), nullptr };
    const pid_t pid = ::fork();

    if (pid == 0)
    {
        ::dup2 (output[1], STDOUT_FILENO);
        ::close (output[0]);
        ::close (output[1]);

        if (asNobody && (::setgroups (0, nullptr) != 0 || ::setgid (65534) != 0 || ::setuid (65534) != 0))
            ::_exit (126);

        ::execve (path.c_str(), argv, environ);
        ::_exit (127);
    }

    ::close (output[1]);
    std::string printed;
    char buffer[256];

    for (ssize_t n; (n = ::read (output[0], buffer, sizeof (buffer))) > 0;)
        printed.append (buffer, (size_t) n);

    ::close (output[0]);
    int status = 0;

    if (pid < 0 || ::waitpid (pid, &status, 0) != pid || ! WIFEXITED (status) || WEXITSTATUS (status) != 0)
        return std::nullopt;

    return printed;
}

/** Hands a folder and everything in it to the user nobody. */
void giveToNobody (const juce::File& folder)
{
    ASSERT_EQ (::lchown (folder.getFullPathName().toRawUTF8(), 65534, 65534), 0);

    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
        ASSERT_EQ (::lchown (entry.getFile().getFullPathName().toRawUTF8(), 65534, 65534), 0);
}
} // namespace

TEST (UnreadableSettings, AreRefusedBeforeParsingAndMovedAsideByteForByteBeforeTheFirstSave)
{
    struct Case
    {
        const char* name;
        juce::MemoryBlock contents;
    };

    const int levels = 100000;
    const std::vector<Case> cases {
        { "100 000 nested elements",
          bytesOf (propertiesDocument (juce::String::repeatedString ("<a>", levels)
                                       + juce::String::repeatedString ("</a>", levels))) },
        { "a file whose value nests one element too deep",
          bytesOf (propertiesDocument ("<VALUE name=\"audioDeviceState\" val=\""
                                       + juce::String::repeatedString ("&lt;a>", maxXmlDepth + 1)
                                       + juce::String::repeatedString ("&lt;/a>", maxXmlDepth + 1) + "\"/>")) },
        { "a file of references",
          bytesOf (propertiesDocument ("<VALUE name=\"audioDeviceState\" val=\""
                                       + juce::String::repeatedString ("&lt;", 250000) + "\"/>")) },
        { "a good set-up padded beyond any real settings file",
          bytesOf (savedSetUpDocument ("USB Box",
                                       "<!--" + juce::String::repeatedString ("padding ", 300000) + "-->\n")) },
        { "10 MB of garbage", randomBytes (10 * 1024 * 1024) },
        { "a little binary garbage", juce::MemoryBlock ("\x7f" "ELF\0\x01<PR\xff\xfe", 11) },
        { "a good set-up with a byte that is not UTF-8",
          joined ({ bytesOf (xmlHeader + "<PROPERTIES><!-- "), juce::MemoryBlock ("\xc0\xae", 2),
                    bytesOf (" --><VALUE name=\"audioDeviceState\">" + deviceSetup ("USB Box", 128)
                             + "</VALUE></PROPERTIES>\n") }) },
        { "another program's document",
          bytesOf (xmlHeader + "<SETTINGS><VALUE name=\"audioDeviceState\">" + deviceSetup ("USB Box", 128)
                   + "</VALUE></SETTINGS>\n") },
        { "an empty file", {} },
    };

    for (const auto& c : cases)
    {
        const TemporaryConfigFolders folders;
        const auto file = folders.getUserSettingsFile();
        write (file, c.contents);

        EXPECT_EQ (runEngine ({ twoDevices() }), "Built-in") << c.name;

        EXPECT_EQ (storedOutputDevice (file), "Built-in") << c.name;
        const auto aside = setAsideFiles (file);
        ASSERT_EQ (aside.size(), 1) << c.name;
        EXPECT_EQ (aside[0].getFileName(), "Tonegarth.settings.unreadable") << c.name;
        EXPECT_TRUE (sameBytes (bytesOf (aside[0]), c.contents)) << c.name;
    }
}

TEST (UnreadableSettings, AnOlderSetAsideFileIsNotOverwritten)
{
    const TemporaryConfigFolders folders;
    const auto file = folders.getUserSettingsFile();
    const auto older = bytesOf (juce::String ("what an earlier run set aside"));
    const auto garbage = bytesOf (juce::String ("<PROPERTIES><VALUE"));
    write (file.getSiblingFile ("Tonegarth.settings.unreadable"), older);
    write (file, garbage);

    for (int run = 0; run < 2; ++run)
        EXPECT_EQ (runEngine ({ twoDevices() }), "Built-in");

    const auto aside = setAsideFiles (file);
    ASSERT_EQ (aside.size(), 2);
    EXPECT_EQ (aside[0].getFileName(), "Tonegarth.settings.unreadable");
    EXPECT_TRUE (sameBytes (bytesOf (aside[0]), older));
    EXPECT_TRUE (sameBytes (bytesOf (aside[1]), garbage)) << aside[1].getFileName();
    EXPECT_EQ (storedOutputDevice (file), "Built-in");
}

TEST (UnreadableSettings, AFifoIsNeverOpened)
{
    const TemporaryConfigFolders folders;
    const auto file = folders.getUserSettingsFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);

    // Opening a FIFO to read waits for a writer. This one opens its end as
    // soon as anyone reads, and ends the read at once, so an engine that
    // opens it goes on and is caught.
    // A second name for the FIFO lets the test reach it wherever it is moved.
    const auto handle = folders.getHome().getSiblingFile ("fifo");
    ASSERT_EQ (::link (file.getFullPathName().toRawUTF8(), handle.getFullPathName().toRawUTF8()), 0);

    std::atomic<bool> openedByEngine { false }, released { false };
    std::thread writer ([&]
                        {
                            while (! released)
                            {
                                const int fd = ::open (handle.getFullPathName().toRawUTF8(), O_WRONLY);

                                if (! released)
                                    openedByEngine = true;

                                if (fd >= 0)
                                    ::close (fd);
                            }
                        });

    const auto device = runEngine ({ twoDevices() });

    // Let the writer go, by opening the other end once ourselves.
    released = true;
    const int reader = ::open (handle.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK);
    writer.join();
    ::close (reader);

    EXPECT_FALSE (openedByEngine);
    EXPECT_EQ (device, "Built-in");
    EXPECT_EQ (storedOutputDevice (file), "Built-in");
    EXPECT_TRUE (isFifo (file.getSiblingFile ("Tonegarth.settings.unreadable")));
}

TEST (UnreadableSettings, AFileItsOwnerMayNotReadKeepsEveryKey)
{
    const TemporaryConfigFolders folders;
    const auto file = folders.getUserSettingsFile();
    const auto original = bytesOf (savedSetUpDocument ("USB Box", "  <VALUE name=\"pickup\" val=\"bridge\"/>\n"));
    write (file, original);
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0), 0);

    // Root reads whatever the permission bits say, so as root the engine
    // runs as nobody, to whom the folders then belong.
    const bool asNobody = ::geteuid() == 0;

    if (asNobody)
        giveToNobody (folders.getHome().getParentDirectory());

    const auto printed = runEngineInAnotherProcess (folders.getHome().getParentDirectory(), asNobody);
    ASSERT_TRUE (printed.has_value()) << "the engine's own process failed";
    EXPECT_EQ (*printed, "Built-in\n");

    // Readable again for the comparison, should this test not run as root.
    const auto aside = file.getSiblingFile ("Tonegarth.settings.unreadable");
    ASSERT_EQ (::chmod (aside.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_TRUE (sameBytes (bytesOf (aside), original));
    EXPECT_EQ (storedOutputDevice (file), "Built-in");
}

TEST (AbsentSavedDevice, TheSavedSetUpSurvivesStartStopAndTheSaveTimer)
{
    struct Case
    {
        const char* name;
        juce::String setup;
    };

    const std::vector<Case> cases {
        { "an interface that is unplugged", deviceSetup ("USB Box", 128) },
        { "a device type this machine lacks",
          "<DEVICESETUP deviceType=\"ASIO\" audioOutputDeviceName=\"M-Track Solo\" audioInputDeviceName=\"M-Track "
          "Solo\" audioDeviceRate=\"48000.0\" audioDeviceBufferSize=\"64\"/>" },
    };

    constexpr int saveDelayMs = 100;

    for (const auto& c : cases)
    {
        const TemporaryConfigFolders folders;
        const auto file = folders.getUserSettingsFile();
        store (file, "audioDeviceState", c.setup);
        const auto before = bytesOf (file);

        {
            TestAudioEngine engine ({ { "Simulated", { "Built-in" }, { "Built-in" }, {} } }, {}, saveDelayMs);
            EXPECT_EQ (engine.getDeviceName(), "Built-in") << c.name;

            // Past the save timer that anything stored so far would have
            // started: a timer of twice its delay, started afterwards.
            engine.getDeviceManager().dispatchPendingMessages();
            ASSERT_TRUE (test::runMessageLoopPastTimers (2 * saveDelayMs, 30000)) << c.name;
            EXPECT_TRUE (sameBytes (bytesOf (file), before)) << c.name;

            engine.stop();
            EXPECT_TRUE (sameBytes (bytesOf (file), before)) << c.name;
        }

        EXPECT_TRUE (sameBytes (bytesOf (file), before)) << c.name;
        EXPECT_TRUE (setAsideFiles (file).isEmpty()) << c.name;
    }
}

TEST (AbsentSavedDevice, AChoiceInAudioSetupIsSaved)
{
    struct Case
    {
        juce::String device;
        int bufferSize;
    };

    for (const auto& c : { Case { "Built-in", 256 }, Case { "Spare", 128 } })
    {
        const TemporaryConfigFolders folders;
        const auto file = folders.getUserSettingsFile();
        store (file, "audioDeviceState", deviceSetup ("USB Box", 128));
        const auto before = bytesOf (file);

        TestAudioEngine engine ({ { "Simulated", { "Built-in", "Spare" }, { "Built-in", "Spare" }, {} } });
        engine.getDeviceManager().dispatchPendingMessages();
        EXPECT_TRUE (sameBytes (bytesOf (file), before)) << c.device;

        chooseDevice (engine, c.device, c.bufferSize);
        engine.getDeviceManager().dispatchPendingMessages();

        const auto setup = storedSetup (file);
        ASSERT_NE (setup, nullptr);
        EXPECT_EQ (setup->getStringAttribute ("audioOutputDeviceName"), c.device);
        EXPECT_EQ (setup->getIntAttribute ("audioDeviceBufferSize"), c.bufferSize);
    }
}

TEST (AbsentSavedDevice, OpensAgainWhenItIsBack)
{
    const TemporaryConfigFolders folders;
    const auto file = folders.getUserSettingsFile();
    store (file, "audioDeviceState", deviceSetup ("USB Box", 128));

    EXPECT_EQ (runEngine ({ { "Simulated", { "Built-in" }, { "Built-in" }, {} } }), "Built-in");
    EXPECT_EQ (runEngine ({ twoDevices() }), "USB Box");

    // Open again, it is saved as any set-up is.
    const auto setup = storedSetup (file);
    ASSERT_NE (setup, nullptr);
    EXPECT_EQ (setup->getStringAttribute ("audioOutputDeviceName"), "USB Box");
    EXPECT_EQ (setup->getIntAttribute ("audioDeviceBufferSize"), 64);
}

TEST (LinkedSettings, TheLinkStaysAndItsTargetIsWritten)
{
    struct Case
    {
        const char* name;
        const char* linkText; // relative to the settings folder
        const char* intermediateLink; // a second link on the way, or null
        bool targetExists;
        bool targetReadable;
        juce::String device; // opened and then saved
    };

    const std::vector<Case> cases {
        { "a relative link", "../../dotfiles/tonegarth.xml", nullptr, true, true, "USB Box" },
        { "an absolute link", nullptr, nullptr, true, true, "USB Box" },
        { "a link to a link", "../../dotfiles/current.xml", "tonegarth.xml", true, true, "USB Box" },
        { "a link whose target is not there yet", "../../dotfiles/tonegarth.xml", nullptr, false, true, "Built-in" },
        { "a link to garbage", "../../dotfiles/tonegarth.xml", nullptr, true, false, "Built-in" },
    };

    for (const auto& c : cases)
    {
        const TemporaryConfigFolders folders;
        const auto file = folders.getUserSettingsFile();
        const auto dotfiles = folders.getUserConfig().getSiblingFile ("dotfiles");
        const auto target = dotfiles.getChildFile ("tonegarth.xml");
        ASSERT_TRUE (dotfiles.createDirectory());
        ASSERT_TRUE (file.getParentDirectory().createDirectory());

        const auto garbage = bytesOf (juce::String ("<PROPERTIES"));

        if (c.targetExists)
            write (target, c.targetReadable ? bytesOf (savedSetUpDocument ("USB Box")) : garbage);

        const juce::String linkText = c.linkText != nullptr ? juce::String (c.linkText) : target.getFullPathName();
        ASSERT_EQ (::symlink (linkText.toRawUTF8(), file.getFullPathName().toRawUTF8()), 0);

        if (c.intermediateLink != nullptr)
        {
            const auto intermediate = dotfiles.getChildFile ("current.xml");
            ASSERT_EQ (::symlink (c.intermediateLink, intermediate.getFullPathName().toRawUTF8()), 0);
        }

        EXPECT_EQ (runEngine ({ twoDevices() }), c.device) << c.name;

        EXPECT_TRUE (file.isSymbolicLink()) << c.name;
        EXPECT_EQ (file.getNativeLinkedTarget(), linkText) << c.name;
        EXPECT_TRUE (target.existsAsFile() && ! target.isSymbolicLink()) << c.name;
        EXPECT_EQ (storedOutputDevice (target), c.device) << c.name;
        EXPECT_TRUE (setAsideFiles (file).isEmpty()) << c.name;

        const auto aside = setAsideFiles (target);

        if (c.targetReadable)
        {
            EXPECT_TRUE (aside.isEmpty()) << c.name;
        }
        else
        {
            ASSERT_EQ (aside.size(), 1) << c.name;
            EXPECT_TRUE (sameBytes (bytesOf (aside[0]), garbage)) << c.name;
        }
    }
}
} // namespace tonegarth
