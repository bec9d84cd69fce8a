/*
 * Tests how AudioEngine chooses and opens an audio device, using TestAudioEngine built from
 * simulated device types whose devices accept or refuse each requested buffer size. A shared
 * RequestLog records every open request, and describe turns it into lines such as "in/out 48000 64
 * ok", so tests compare the whole sequence of requests the engine made. The static name matchers
 * are tested directly, then the start-up search, the fallback to default devices, the case without
 * any device, and the status text across restarts, change notifications and stops. Tests that loop
 * over cases construct a TemporaryConfigFolders before each engine.
 */
#include "TemporaryConfigFolders.h"
#include "TestAudioEngine.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace tonegarth
{
namespace
{
using Behaviour = SimulatedAudioDevice::Behaviour;
using Description = SimulatedDeviceType::Description;
using RequestLog = SimulatedAudioDevice::RequestLog;

// Status text expected when the device opened at start is not on an ASIO type.
const juce::String nonAsioStartMessage
    = "Audio is active; choose the M-Track ASIO driver in Audio Setup for the lowest latency";
// Separator the status text puts between device name, type name and message.
const juce::String dot = juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 "));

// An empty Behaviour is passed when the caller gives none.
Description deviceType (const juce::String& name, const juce::StringArray& inputs, const juce::StringArray& outputs,
                        Behaviour behaviour = {})
{
    return { name, inputs, outputs, std::move (behaviour) };
}

/** A device type whose devices open with anything except the listed buffer
    sizes on the named device. */
Description refusingType (const juce::String& name, const juce::StringArray& devices,
                          const juce::String& refusingDevice, std::set<int> refusedSizes)
{
    Behaviour behaviour;
    // Refuses only when both the device name and the size match, so an empty refusingDevice with
    // no sizes makes every device accept every size.
    behaviour.accepts = [refusingDevice, refusedSizes] (const juce::String& device, int size)
    {
        return device != refusingDevice || refusedSizes.count (size) == 0;
    };

    // The same names serve as inputs and outputs, so each device can be opened as a pair under one
    // name.
    return deviceType (name, devices, devices, behaviour);
}

std::shared_ptr<RequestLog> makeLog()
{
    // Shared so the test can read the log after the engine has written its requests into it.
    return std::make_shared<RequestLog>();
}

/** The log as text, one request a line: "in/out rate size ok|refused". */
std::vector<std::string> describe (const RequestLog& log)
{
    std::vector<std::string> lines;

    // Sample rate is cast to int, giving "44100" rather than a decimal form.
    for (const auto& r : log)
        lines.push_back ((r.inputName + "/" + r.outputName + " " + juce::String ((int) r.sampleRate) + " "
                          + juce::String (r.bufferSize) + (r.accepted ? " ok" : " refused"))
                             .toStdString());

    return lines;
}

/** Restarts the open device with another buffer size, as the audio set-up
    dialog does. */
void restartDevice (TestAudioEngine& engine, int bufferSize)
{
    auto& manager = engine.getDeviceManager();
    auto setup = manager.getAudioDeviceSetup();
    setup.bufferSize = bufferSize;
    // setAudioDeviceSetup returns an error string; an empty one means the new buffer size was
    // accepted.
    ASSERT_TRUE (manager.setAudioDeviceSetup (setup, true).isEmpty());
}

juce::BigInteger firstTwoChannels()
{
    juce::BigInteger channels;
    // Bits 0 and 1 set: the first two channels.
    channels.setRange (0, 2, true);
    return channels;
}
} // namespace

// The first pass wants the preferred interface named with Solo or Duo and beats any earlier
// second-pass name; among second-pass names the first listed wins, and no match or an empty list
// gives "".
TEST (PreferredDevice, FirstPassWinsOverAnEarlierSecondPassMatch)
{
    struct Case
    {
        juce::StringArray names;
        juce::String chosen;
    };

    const std::vector<Case> cases {
        { { "M-Audio USB Interface", "M-Track Solo" }, "M-Track Solo" },
        { { "MTRACK_ABC" }, "" },
        { { "M Track Mixer" }, "M Track Mixer" },
        { { "M-Audio Recorder" }, "M-Audio Recorder" },
        { { "m track duo" }, "m track duo" },
        { { "Realtek HD", "M_TRACK-DUO (ASIO)" }, "M_TRACK-DUO (ASIO)" },
        { { "M Track Mixer", "m-audio thing", "MTrack Solo" }, "MTrack Solo" },
        { { "m-audio thing", "M TRACK 8" }, "m-audio thing" },
        { { "Focusrite USB", "ASIO4ALL v2" }, "" },
        { {}, "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (AudioEngine::findPreferredDeviceName (c.names), c.chosen) << c.names.joinIntoString (", ");
}

TEST (PreferredDevice, FirstPassNeedsMTrackAndSoloOrDuoHoweverSpelt)
{
    // The name test ignores case and takes space, hyphen, underscore or nothing between the words,
    // in either order; other model words or a missing part fail.
    for (const auto* name : { "M-Track Solo", "M-TRACK DUO", "m_track_solo", "Duo (M Track)", "MTrackSolo" })
        EXPECT_TRUE (AudioEngine::matchesPreferredInterface (name)) << name;

    for (const auto* name : { "MTRACK_ABC", "M-Track 8", "M Track Mixer", "M-Audio Solo", "Track Solo", "" })
        EXPECT_FALSE (AudioEngine::matchesPreferredInterface (name)) << name;
}

TEST (PreferredDevice, AsioTypesAreThoseNamingAsioInAnyCase)
{
    // Any case-insensitive occurrence of the letters counts; a space inside them ("AS IO") does
    // not.
    for (const auto* name : { "ASIO", "asio", "Steinberg ASIO Driver", "xAsIoX" })
        EXPECT_TRUE (AudioEngine::isAsioTypeName (name)) << name;

    for (const auto* name : { "Windows Audio", "ALSA", "JACK", "DirectSound", "AS IO", "" })
        EXPECT_FALSE (AudioEngine::isAsioTypeName (name)) << name;

    EXPECT_EQ (AudioEngine::asioActiveMessage(), "ASIO low-latency monitoring is active");
    EXPECT_EQ (AudioEngine::nonAsioActiveMessage(), nonAsioStartMessage);
}

//==============================================================================
TEST (DeviceChoice, OpensTheInterfaceOnItsAsioDriverAt48kHzWithTheFirstBufferSizeItAccepts)
{
    struct Case
    {
        // refused: sizes the interface turns down; interfaceRequests: expected log lines after the
        // default open.
        std::set<int> refused;
        int expectedSize;
        std::vector<std::string> interfaceRequests;
    };

    // Sizes are tried in the order 64, 128, 256, always at 48000 Hz, stopping at the first
    // accepted one.
    const std::vector<Case> cases {
        { {}, 64, { "M-Track Solo/M-Track Solo 48000 64 ok" } },
        { { 64 }, 128, { "M-Track Solo/M-Track Solo 48000 64 refused", "M-Track Solo/M-Track Solo 48000 128 ok" } },
        { { 64, 128 }, 256,
          { "M-Track Solo/M-Track Solo 48000 64 refused", "M-Track Solo/M-Track Solo 48000 128 refused",
            "M-Track Solo/M-Track Solo 48000 256 ok" } },
    };

    for (const auto& c : cases)
    {
        const TemporaryConfigFolders freshStart;
        auto log = makeLog();
        TestAudioEngine engine ({ refusingType ("ASIO", { "M-Audio USB Interface", "M-Track Solo" }, "M-Track Solo",
                                                c.refused) },
                                log);

        auto* device = simulatedDeviceOf (engine);
        ASSERT_NE (device, nullptr);
        EXPECT_EQ (device->getInputName(), "M-Track Solo");
        EXPECT_EQ (device->getOutputName(), "M-Track Solo");
        EXPECT_EQ (device->getActiveInputChannels(), firstTwoChannels());
        EXPECT_EQ (device->getActiveOutputChannels(), firstTwoChannels());
        EXPECT_EQ (engine.getSampleRate(), 48000.0);
        EXPECT_EQ (engine.getBufferSize(), c.expectedSize);
        EXPECT_EQ (engine.getDeviceName(), "M-Track Solo");
        EXPECT_EQ (engine.getDeviceTypeName(), "ASIO");

        // Before the search, the device manager opened its default device.
        const auto requests = describe (*log);
        // One extra line for the device manager's default open of the first listed device at 44100
        // Hz and 512 samples.
        ASSERT_EQ (requests.size(), c.interfaceRequests.size() + 1);
        EXPECT_EQ (requests.front(), "M-Audio USB Interface/M-Audio USB Interface 44100 512 ok");
        EXPECT_EQ (std::vector<std::string> (requests.begin() + 1, requests.end()), c.interfaceRequests);
    }
}

TEST (DeviceChoice, WhenTheInterfaceRefusesEverySizeTheDefaultDeviceIsOpenedAgain)
{
    // Each refusal makes the device manager close the device, so after the
    // third one there is no current device to ask, and the engine falls back
    // to the default devices.
    auto log = makeLog();
    TestAudioEngine engine ({ refusingType ("ASIO", { "ASIO4ALL", "M-Track Duo" }, "M-Track Duo", { 64, 128, 256 }) },
                            log);

    // The final line is the default device reopened with its default settings after all three
    // sizes were refused.
    const std::vector<std::string> expected {
        "ASIO4ALL/ASIO4ALL 44100 512 ok",
        "M-Track Duo/M-Track Duo 48000 64 refused",
        "M-Track Duo/M-Track Duo 48000 128 refused",
        "M-Track Duo/M-Track Duo 48000 256 refused",
        "ASIO4ALL/ASIO4ALL 44100 512 ok",
    };

    EXPECT_EQ (describe (*log), expected);
    EXPECT_EQ (engine.getDeviceName(), "ASIO4ALL");
    // The message depends on the type name, so the fallback device on that type still reports the
    // low-latency message.
    EXPECT_EQ (engine.getStatusText(), "ASIO4ALL" + dot + "ASIO" + dot + "ASIO low-latency monitoring is active");
}

TEST (DeviceChoice, AnInterfaceListedOnlyAmongOutputsIsAskedForUnderThatNameBothWays)
{
    // The search fills the missing input name with the output name. The
    // device manager only opens inputs its type lists, so it turns all three
    // requests down before they reach a device, and the defaults come back.
    auto log = makeLog();
    TestAudioEngine engine ({ deviceType ("ASIO", { "Line In" }, { "Speakers", "M-Track Duo" }) }, log);

    // Both lines are default opens; no request ever reaches the interface named only among
    // outputs.
    const std::vector<std::string> expected { "Line In/Speakers 44100 512 ok", "Line In/Speakers 44100 512 ok" };
    EXPECT_EQ (describe (*log), expected);
    EXPECT_EQ (engine.getDeviceName(), "Speakers");
}

TEST (DeviceChoice, WithoutThePreferredInterfaceTheCurrentDeviceIsAskedForLowLatency)
{
    struct Case
    {
        const char* name;
        Description type;
        std::vector<std::string> requests;
        juce::String status;
    };

    // Without the interface, the open device is retried at 48000 Hz from 64 samples up; if every
    // size is refused, defaults come back and the non-ASIO start message stays.
    const std::vector<Case> cases {
        { "no ASIO type", refusingType ("Simulated", { "Built-in", "USB Box" }, "", {}),
          { "Built-in/Built-in 44100 512 ok", "Built-in/Built-in 48000 64 ok" },
          "Built-in" + dot + "Simulated" + dot + nonAsioStartMessage },
        { "ASIO type without an M-Track", refusingType ("ASIO", { "ASIO4ALL" }, "", {}),
          { "ASIO4ALL/ASIO4ALL 44100 512 ok", "ASIO4ALL/ASIO4ALL 48000 64 ok" },
          "ASIO4ALL" + dot + "ASIO" + dot + "ASIO low-latency monitoring is active" },
        { "64 refused", refusingType ("Simulated", { "Built-in" }, "Built-in", { 64 }),
          { "Built-in/Built-in 44100 512 ok", "Built-in/Built-in 48000 64 refused", "Built-in/Built-in 48000 128 ok" },
          "Built-in" + dot + "Simulated" + dot + nonAsioStartMessage },
        { "all refused: the device stays as the defaults open it",
          refusingType ("Simulated", { "Built-in" }, "Built-in", { 64, 128, 256 }),
          { "Built-in/Built-in 44100 512 ok", "Built-in/Built-in 48000 64 refused",
            "Built-in/Built-in 48000 128 refused", "Built-in/Built-in 48000 256 refused",
            "Built-in/Built-in 44100 512 ok" },
          "Built-in" + dot + "Simulated" + dot + nonAsioStartMessage },
    };

    for (const auto& c : cases)
    {
        const TemporaryConfigFolders freshStart;
        auto log = makeLog();
        TestAudioEngine engine ({ c.type }, log);
        EXPECT_EQ (describe (*log), c.requests) << c.name;
        EXPECT_EQ (engine.getStatusText(), c.status) << c.name;
    }
}

TEST (DeviceChoice, SwitchesToTheAsioTypeWhenAnotherTypeOpenedFirst)
{
    auto log = makeLog();
    TestAudioEngine engine ({ deviceType ("Simulated", { "Built-in" }, { "Built-in" }),
                              deviceType ("ASIO", { "M-Track Solo" }, { "M-Track Solo" }) },
                            log);

    // The default type opens first; the last request is the interface on the ASIO type.
    EXPECT_EQ (describe (*log).front(), "Built-in/Built-in 44100 512 ok");
    EXPECT_EQ (describe (*log).back(), "M-Track Solo/M-Track Solo 48000 64 ok");
    EXPECT_EQ (engine.getDeviceTypeName(), "ASIO");
    EXPECT_EQ (engine.getStatusText(), "M-Track Solo" + dot + "ASIO" + dot + "ASIO low-latency monitoring is active");
}

TEST (DeviceChoice, WithoutAnyDeviceTheEngineStaysRegisteredAndStartsWhenOneOpens)
{
    TestAudioEngine nothing;
    // With no device the names are empty and the xrun count reads -1.
    EXPECT_EQ (nothing.getStatusText(), "No audio device is available");
    EXPECT_EQ (nothing.getDeviceName(), "");
    EXPECT_EQ (nothing.getDeviceTypeName(), "");
    EXPECT_EQ (nothing.getXRunCount(), -1);

    // A device that refuses to open until it is plugged in.
    auto pluggedIn = std::make_shared<bool> (false);
    Behaviour behaviour;
    // The flag is read on each request, so setting it later makes the same device accept.
    behaviour.accepts = [pluggedIn] (const juce::String&, int) { return *pluggedIn; };
    TestAudioEngine engine ({ deviceType ("Simulated", { "USB Box" }, { "USB Box" }, behaviour) });

    EXPECT_EQ (engine.getDeviceManager().getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (engine.getStatusText(), "No audio device is available");

    // Chosen later, for instance in the audio set-up dialog.
    *pluggedIn = true;
    auto setup = engine.getDeviceManager().getAudioDeviceSetup();
    setup.inputDeviceName = setup.outputDeviceName = "USB Box";
    ASSERT_TRUE (engine.getDeviceManager().setAudioDeviceSetup (setup, true).isEmpty());

    EXPECT_EQ (engine.getStatusText(), "USB Box" + dot + "Simulated" + dot + "Audio monitoring is active");

    // The device now runs the engine's callback.
    auto* device = simulatedDeviceOf (engine);
    ASSERT_NE (device, nullptr);
    // One sample of -0.5 among zeros: 20·log10(0.5) ≈ -6.0206 dB, so the level is taken from the
    // peak.
    std::vector<float> input (256, 0.0f), output (256, 1.0f);
    input[10] = -0.5f;
    // Both input channels share one buffer.
    const float* inputs[] { input.data(), input.data() };
    float* outputs[] { output.data() };
    device->process (inputs, 2, outputs, 1, 256);

    EXPECT_NEAR (engine.getInputLevelDb(), -6.0206f, 0.0001f);
    EXPECT_EQ (engine.tunerPublishedIndex.load(), 64u);
}

//==============================================================================
TEST (StatusMessage, FollowsStartRestartsChangesAndStops)
{
    // One event: a label for failures, the action taken on the engine, and the status expected
    // after it.
    struct Step
    {
        const char* event;
        std::function<void (TestAudioEngine&)> action;
        juce::String statusText;
    };

    struct Case
    {
        Description type;
        juce::String prefix, startMessage;
    };

    const std::vector<Case> cases {
        { deviceType ("Simulated", { "Built-in" }, { "Built-in" }), "Built-in" + dot + "Simulated" + dot,
          nonAsioStartMessage },
        { deviceType ("ASIO", { "M-Track Solo" }, { "M-Track Solo" }), "M-Track Solo" + dot + "ASIO" + dot,
          "ASIO low-latency monitoring is active" },
    };

    for (const auto& c : cases)
    {
        const bool asio = c.type.typeName == "ASIO";
        // The start message for a non-ASIO type differs from the one shown after a restart.
        const juce::String restartMessage = asio ? "ASIO low-latency monitoring is active" : "Audio monitoring is active";

        // Steps run in order on one engine: once the device is closed the name and type prefix
        // goes, and a notification without a device leaves the message as it was.
        const std::vector<Step> steps {
            { "after start", [] (TestAudioEngine&) {}, c.prefix + c.startMessage },
            { "after a restart", [] (TestAudioEngine& e) { restartDevice (e, 128); }, c.prefix + restartMessage },
            { "after the change notification",
              [] (TestAudioEngine& e) { e.getDeviceManager().dispatchPendingMessages(); },
              c.prefix + "Audio device settings changed" },
            { "after another restart", [] (TestAudioEngine& e) { restartDevice (e, 256); }, c.prefix + restartMessage },
            { "once the device has stopped", [] (TestAudioEngine& e) { e.getDeviceManager().closeAudioDevice(); },
              restartMessage },
            { "after a notification without a device", [] (TestAudioEngine& e) { e.changeListenerCallback (nullptr); },
              restartMessage },
        };

        const TemporaryConfigFolders freshStart;
        TestAudioEngine engine ({ c.type });

        for (const auto& step : steps)
        {
            step.action (engine);
            EXPECT_EQ (engine.getStatusText(), step.statusText) << c.type.typeName << ", " << step.event;
        }

        // The name and type stay those of the last device.
        EXPECT_EQ (engine.getDeviceName(), c.type.outputNames[0]);
        // Closing the device does not clear the type name either.
        EXPECT_EQ (engine.getDeviceTypeName(), c.type.typeName);
    }
}

TEST (StatusMessage, StopLeavesTheMessageAloneButHidesTheDevice)
{
    TestAudioEngine engine ({ deviceType ("Simulated", { "Built-in" }, { "Built-in" }) });
    engine.getDeviceManager().dispatchPendingMessages();
    // After stop the status keeps the change message and the device name is still reported, while
    // setStatusMessage can still replace the text.
    engine.stop();

    EXPECT_EQ (engine.getStatusText(), "Audio device settings changed");
    EXPECT_EQ (engine.getDeviceName(), "Built-in");

    engine.setStatusMessage ("Something else");
    EXPECT_EQ (engine.getStatusText(), "Something else");
}

TEST (StatusMessage, UpdateDeviceInfoIgnoresANullDevice)
{
    TestAudioEngine engine ({ deviceType ("Simulated", { "Built-in" }, { "Built-in" }) });
    const auto before = engine.getStatusText();

    // A null device changes neither the status text nor the reported device name.
    engine.updateDeviceInfo (nullptr, "Never shown");
    EXPECT_EQ (engine.getStatusText(), before);
    EXPECT_EQ (engine.getDeviceName(), "Built-in");
}
} // namespace tonegarth
