/*
 * Tests that the audio engine saves its device set-up to a per-user settings file and restores it.
 * TemporaryConfigFolders is created first in every test that touches settings, so that everything
 * the engine reads or writes stays inside throwaway folders. Most engines are built in an inner
 * scope, so the file is checked only after the engine has been destroyed. Helpers from the test
 * headers (store, deviceSetup, storedSetup, storedOutputDevice, chooseDevice) write raw values
 * into the file or read the saved state element back. The last two tests call SettingsStore
 * directly to check the XDG path rules and its behaviour before storage parameters are set.
 */
#include "SettingsTesting.h"
#include "SettingsStore.h"
#include "TemporaryConfigFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace tonegarth
{
namespace
{
using Behaviour = SimulatedAudioDevice::Behaviour;
using Description = SimulatedDeviceType::Description;
using namespace test;

/** Plays one block through the device, as its driver would. */
void runOneBlock (SimulatedAudioDevice& device)
{
    // Every input sample is 0.25. Later tests rely on this: it gives an input level of 20·log10
    // (0.25) ≈ -12.04 dB.
    std::vector<float> input (64, 0.25f), output (64);
    // Both input channel pointers share one buffer, so the device sees two identical inputs and
    // one output.
    const float* inputs[] { input.data(), input.data() };
    float* outputs[] { output.data() };
    device.process (inputs, 2, outputs, 1, 64);
}
} // namespace

// The engine is destroyed at the end of the inner scope, and the file only exists after that.
TEST (DevicePersistence, FirstRunOpensTheDefaultDeviceAndSavesItsSetUpInTheXdgConfigFolder)
{
    const TemporaryConfigFolders folders;

    {
        TestAudioEngine engine ({ twoDevices() });
        EXPECT_EQ (engine.getDeviceName(), "Built-in");
        EXPECT_FALSE (folders.getUserSettingsFile().exists()) << "nothing is saved before a change or stop";
    }

    const auto file = folders.getUserSettingsFile();
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml"));

    // One key, holding the device manager's own state element.
    const auto document = juce::parseXML (file);
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getTagName(), "PROPERTIES");
    // Exactly one child element is expected, so only the device state is stored and no other keys
    // are written.
    ASSERT_EQ (document->getNumChildElements(), 1);
    EXPECT_EQ (document->getChildElement (0)->getStringAttribute ("name"), "audioDeviceState");

    const auto setup = storedSetup (file);
    ASSERT_NE (setup, nullptr);
    EXPECT_EQ (setup->getStringAttribute ("deviceType"), "Simulated");
    EXPECT_EQ (setup->getStringAttribute ("audioOutputDeviceName"), "Built-in");
    EXPECT_EQ (setup->getStringAttribute ("audioInputDeviceName"), "Built-in");
    EXPECT_EQ (setup->getDoubleAttribute ("audioDeviceRate"), 48000.0);
    EXPECT_EQ (setup->getIntAttribute ("audioDeviceBufferSize"), 64);
    EXPECT_EQ (setup->getStringAttribute ("audioDeviceInChans"), "11");
    EXPECT_EQ (setup->getStringAttribute ("audioDeviceOutChans"), "11");

    // Nowhere else: not where JUCE would put it on Linux, not system-wide.
    EXPECT_FALSE (folders.getHome().getChildFile ("Tonegarth").exists());
    EXPECT_FALSE (folders.getHome().getChildFile (".Tonegarth").exists());
    EXPECT_FALSE (folders.getCommonSettingsFile().exists());
}

TEST (DevicePersistence, ASavedSetUpIsRestoredByTheNextEngine)
{
    const TemporaryConfigFolders folders;

    {
        TestAudioEngine engine ({ twoDevices() });
        chooseDevice (engine, "USB Box", 128);
    }

    // chooseDevice changed the set-up inside the scope, and destroying the engine saved it without
    // any explicit stop.
    EXPECT_EQ (storedOutputDevice (folders.getUserSettingsFile()), "USB Box");

    auto log = std::make_shared<SimulatedAudioDevice::RequestLog>();
    TestAudioEngine next ({ twoDevices() }, log);

    // First the saved set-up, then the low-latency request on that device.
    ASSERT_EQ (log->size(), 2u);
    EXPECT_EQ (log->front().outputName, "USB Box");
    EXPECT_EQ (log->front().bufferSize, 128);
    EXPECT_EQ (next.getDeviceName(), "USB Box");
    // The stored 128 is used only for the first open. The follow-up low-latency request leaves the
    // running device at 64.
    EXPECT_EQ (next.getBufferSize(), 64);
}

TEST (DevicePersistence, UnusableStoredValuesOpenTheDefaultDeviceAndAreReplacedBySetUps)
{
    struct Case
    {
        const char* name;
        juce::String key, value;
        juce::String device;
    };

    juce::String binary;

    for (juce::juce_wchar c : { 0x01, 0x02, 0x1f, 0x7f, 0xff, 0xfffd, 0x10ffff, 0x00e9 })
        binary += juce::String::charToString (c);

    // Each case stores one raw value under one key. Every unusable value falls back to Built-in,
    // while a well-formed DEVICESETUP opens USB Box. The last case shows that the key is found
    // whatever its letter case.
    const std::vector<Case> cases {
        { "empty", "audioDeviceState", "", "Built-in" },
        { "not XML", "audioDeviceState", "speakers, please", "Built-in" },
        { "binary garbage", "audioDeviceState", binary, "Built-in" },
        { "foreign element", "audioDeviceState",
          "<AUDIOSETUP deviceType=\"Simulated\" audioOutputDeviceName=\"USB Box\" audioInputDeviceName=\"USB Box\"/>",
          "Built-in" },
        { "truncated DEVICESETUP", "audioDeviceState", deviceSetup ("USB Box", 128).dropLastCharacters (20), "Built-in" },
        { "a usable set-up", "audioDeviceState", deviceSetup ("USB Box", 128), "USB Box" },
        { "a usable set-up, key in other case", "AUDIODEVICESTATE", deviceSetup ("USB Box", 128), "USB Box" },
    };

    for (const auto& c : cases)
    {
        // A fresh folder per case keeps the file saved by one case from being read by the next.
        const TemporaryConfigFolders folders;
        store (folders.getUserSettingsFile(), c.key, c.value);

        {
            TestAudioEngine engine ({ twoDevices() });
            EXPECT_EQ (engine.getDeviceName(), c.device) << c.name;
        }

        // In the fallback cases the file now names Built-in, so the bad stored value was
        // overwritten by the set-up that was actually opened.
        EXPECT_EQ (storedOutputDevice (folders.getUserSettingsFile()), c.device) << c.name;
    }
}

TEST (DevicePersistence, NothingIsWrittenWhileNoSetUpWasChosen)
{
    // Every buffer size refused: the device manager reopens its defaults and
    // forgets the requests, so there is no chosen set-up to save.
    Behaviour refusing;
    refusing.accepts = [] (const juce::String&, int size) { return size > 256; };

    struct Case
    {
        const char* name;
        std::vector<Description> types;
    };

    // One case has no device types at all. In the other, both devices refuse every buffer size the
    // engine asks for.
    const std::vector<Case> cases {
        { "no device at all", {} },
        { "default device only", { twoDevices (refusing) } },
    };

    for (const auto& c : cases)
    {
        {
            const TemporaryConfigFolders folders;

            {
                TestAudioEngine engine (c.types);
                // Pending change messages are delivered before stop, so a notification-driven save
                // would have had its chance to write.
                engine.getDeviceManager().dispatchPendingMessages();
                engine.stop();
            }

            EXPECT_FALSE (folders.getUserSettingsFile().exists()) << c.name;
        }

        // A stored value that could not be used stays as it was.
        const TemporaryConfigFolders folders;
        store (folders.getUserSettingsFile(), "audioDeviceState", "speakers, please");
        const auto before = folders.getUserSettingsFile().loadFileAsString();

        // The temporary engine is destroyed at the end of this statement, so both stop and
        // destruction have run before the comparison.
        TestAudioEngine (c.types).stop();

        EXPECT_EQ (folders.getUserSettingsFile().loadFileAsString(), before) << c.name;
    }
}

TEST (DevicePersistence, ACorruptFileIsNotReplacedByNothing)
{
    const TemporaryConfigFolders folders;
    const auto file = folders.getUserSettingsFile();
    ASSERT_TRUE (file.create().wasOk());
    // Raw bytes that are not a settings document, including embedded nul bytes.
    const char garbage[] { '\x7f', 'E', 'L', 'F', '\0', '\x01', '<', 'P', 'R', '\xff', '\xfe', '\0' };
    // replaceWithData writes the whole array, with its nul bytes, rather than stopping at the
    // first one.
    ASSERT_TRUE (file.replaceWithData (garbage, sizeof (garbage)));

    {
        // An engine built with no device types has nothing to open.
        TestAudioEngine engine;
        EXPECT_EQ (engine.getStatusText(), "No audio device is available");
    }

    juce::MemoryBlock after;
    ASSERT_TRUE (file.loadFileAsData (after));
    // The file must be byte-for-byte unchanged, because there was no set-up to save over it.
    EXPECT_EQ (after, juce::MemoryBlock (garbage, sizeof (garbage)));

    // With a device to save, the file becomes a good one.
    {
        TestAudioEngine engine ({ twoDevices() });
        EXPECT_EQ (engine.getDeviceName(), "Built-in");
    }

    EXPECT_EQ (storedOutputDevice (file), "Built-in");
}

TEST (DevicePersistence, SavedOnChangeNotificationOnStopAndAgainOnDestruction)
{
    const TemporaryConfigFolders folders;
    const auto file = folders.getUserSettingsFile();

    {
        TestAudioEngine engine ({ twoDevices() });
        // Nothing is written until the start-up change notification has been dispatched.
        ASSERT_FALSE (file.exists());

        // The set-up made during start arrives as one notification.
        engine.getDeviceManager().dispatchPendingMessages();
        EXPECT_EQ (storedOutputDevice (file), "Built-in");
        // Only the part after the last separator is compared. It carries the latest event message.
        EXPECT_EQ (engine.getStatusText().fromLastOccurrenceOf (juce::CharPointer_UTF8 ("\xc2\xb7 "), false, false),
                   "Audio device settings changed");

        // A change that has not been notified yet is saved by stop.
        chooseDevice (engine, "USB Box", 256);
        // The switch to USB Box has not been dispatched yet, so the file still holds the earlier
        // save.
        EXPECT_EQ (storedOutputDevice (file), "Built-in");
        engine.stop();
        EXPECT_EQ (storedOutputDevice (file), "USB Box");

        // Stopped, the engine no longer hears the device ...
        auto* device = simulatedDeviceOf (engine);
        ASSERT_NE (device, nullptr);
        runOneBlock (*device);
        // Publish index 0 after a full block shows that the stopped engine's callback is no longer
        // registered with the device.
        EXPECT_EQ (engine.tunerPublishedIndex.load(), 0u);
        // -100 dB is the silence floor that linearToDb returns for tiny or zero levels.
        EXPECT_EQ (engine.getInputLevelDb(), -100.0f);

        // ... and stopping twice changes nothing.
        engine.stop();
        runOneBlock (*device);
        EXPECT_EQ (engine.tunerPublishedIndex.load(), 0u);

        // What changes after the stop is saved when the engine goes.
        chooseDevice (engine, "Built-in", 128);
    }

    const auto setup = storedSetup (file);
    ASSERT_NE (setup, nullptr);
    EXPECT_EQ (setup->getStringAttribute ("audioOutputDeviceName"), "Built-in");
    EXPECT_EQ (setup->getIntAttribute ("audioDeviceBufferSize"), 128);
}

TEST (DevicePersistence, StartAfterStopRegistersTheCallbackAgain)
{
    TestAudioEngine engine ({ twoDevices() });
    engine.stop();
    engine.start();

    EXPECT_EQ (engine.getStatusText(),
               "Built-in" + juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 ")) + "Simulated"
                   + juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 ")) + AudioEngine::nonAsioActiveMessage());

    auto* device = simulatedDeviceOf (engine);
    ASSERT_NE (device, nullptr);
    runOneBlock (*device);
    // 64 input samples advance the publish index by 16, since the tuner ring keeps every fourth
    // sample.
    EXPECT_EQ (engine.tunerPublishedIndex.load(), 16u);
    // -12.0412 dB is 20·log10 (0.25), the level of runOneBlock's constant input.
    EXPECT_NEAR (engine.getInputLevelDb(), -12.0412f, 0.0001f);
}

TEST (DevicePersistence, TheAllUsersFileIsTheReadFallback)
{
    {
        const TemporaryConfigFolders folders;
        // Only the all-users file exists here, so the engine must read its set-up from it.
        store (folders.getCommonSettingsFile(), "audioDeviceState", deviceSetup ("USB Box", 128));
        const auto common = folders.getCommonSettingsFile().loadFileAsString();

        {
            TestAudioEngine engine ({ twoDevices() });
            EXPECT_EQ (engine.getDeviceName(), "USB Box");
        }

        // Saving goes to the user's own file only.
        EXPECT_EQ (storedOutputDevice (folders.getUserSettingsFile()), "USB Box");
        // The all-users file is read but never written.
        EXPECT_EQ (folders.getCommonSettingsFile().loadFileAsString(), common);
    }

    // The user's own set-up wins.
    const TemporaryConfigFolders folders;
    store (folders.getCommonSettingsFile(), "audioDeviceState", deviceSetup ("USB Box", 128));
    // Both files name different devices. The engine opens the user file's choice.
    store (folders.getUserSettingsFile(), "audioDeviceState", deviceSetup ("Built-in", 256));

    TestAudioEngine engine ({ twoDevices() });
    EXPECT_EQ (engine.getDeviceName(), "Built-in");
}

TEST (SettingsStore, FollowsTheXdgBaseDirectoryRules)
{
    const TemporaryConfigFolders folders;
    const auto options = engineOptions();
    const auto home = folders.getHome();

    struct Case
    {
        const char *configHome, *configDirs;
        juce::File user, common;
    };

    // Four cases: both variables set; both unset; both empty; and relative paths. Relative or
    // empty values fall back to ~/.config and /etc/xdg, and inside XDG_CONFIG_DIRS the relative
    // entry and the empty entry are skipped in favour of the first absolute one.
    const std::vector<Case> cases {
        { "/srv/me/config", "/opt/xdg:/etc/xdg", juce::File ("/srv/me/config/Tonegarth/Tonegarth.settings"),
          juce::File ("/opt/xdg/Tonegarth/Tonegarth.settings") },
        { nullptr, nullptr, home.getChildFile (".config/Tonegarth/Tonegarth.settings"),
          juce::File ("/etc/xdg/Tonegarth/Tonegarth.settings") },
        { "", "", home.getChildFile (".config/Tonegarth/Tonegarth.settings"),
          juce::File ("/etc/xdg/Tonegarth/Tonegarth.settings") },
        { "relative/config", "relative/xdg::/usr/local/etc/xdg",
          home.getChildFile (".config/Tonegarth/Tonegarth.settings"),
          juce::File ("/usr/local/etc/xdg/Tonegarth/Tonegarth.settings") },
    };

    for (const auto& c : cases)
    {
        for (const auto& [name, value] : { std::pair { "XDG_CONFIG_HOME", c.configHome },
                                           std::pair { "XDG_CONFIG_DIRS", c.configDirs } })
        {
            // A null value unsets the variable, so a value from the previous case cannot carry
            // over.
            if (value != nullptr)
                ::setenv (name, value, 1);
            else
                ::unsetenv (name);
        }

        // The path getters are static and read the environment at each call, so no engine or store
        // is needed.
        EXPECT_EQ (SettingsStore::getUserSettingsFile (options), c.user);
        EXPECT_EQ (SettingsStore::getCommonSettingsFile (options), c.common);
    }
}

TEST (SettingsStore, OpensNothingWithoutStorageParameters)
{
    SettingsStore store;
    // Without storage parameters, no settings object exists.
    EXPECT_EQ (store.getUserSettings(), nullptr);

    store.setStorageParameters (engineOptions());
    ASSERT_NE (store.getUserSettings(), nullptr);
    EXPECT_EQ (store.getUserSettings()->getFile(), SettingsStore::getUserSettingsFile (engineOptions()));
}
} // namespace tonegarth
