#include "AudioEngine.h"
#include "JackProbe.h"
#include "MessageLoop.h"
#include "TemporaryConfigFolders.h"

#include <gtest/gtest.h>
#include <jack/jack.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace tonegarth
{
namespace
{
float peakOf (const std::vector<float>& samples)
{
    float peak = 0.0f;

    for (auto x : samples)
        peak = std::max (peak, std::abs (x));

    return peak;
}

/** A reading whose window held no dropout: the server reported none while
    the window filled (4096 samples, 85 ms at 48 kHz) and until it was read.
    Nothing when there was one. */
std::optional<TunerReading> readingWithoutDropouts (AudioEngine& engine)
{
    const int xruns = engine.getXRunCount();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (120);
    const auto reading = engine.detectPitch();

    if (engine.getXRunCount() != xruns)
        return std::nullopt;

    return reading;
}

bool isTunedTo (const TunerReading& r, int note, float frequency)
{
    // The detector lands within about 0.26 Hz at 440 Hz (1.02 cents).
    return r.locked && r.midiNote == note && std::abs (r.frequencyHz - frequency) <= 0.26f;
}
} // namespace

TEST (JackEngine, PlaysTheRigAndTunesTheInputThroughARealAudioServer)
{
    const TemporaryConfigFolders folders;

    JackProbe probe;
    ASSERT_TRUE (probe.isOpen()) << "No JACK server: run the tests through scripts/test.sh";
    ASSERT_EQ (probe.getSampleRate(), 48000.0);
    probe.play (440.0, 0.5f);

    // The player chose the JACK server's own ports in an earlier session.
    {
        juce::PropertiesFile settings (folders.getUserSettingsFile(), {});
        settings.setValue ("audioDeviceState",
                           "<DEVICESETUP deviceType=\"JACK\" audioOutputDeviceName=\"system\" "
                           "audioInputDeviceName=\"system\"/>");
        ASSERT_TRUE (settings.save());
    }

    auto engine = std::make_unique<AudioEngine>();
    ASSERT_EQ (engine->getDeviceTypeName(), "JACK");
    EXPECT_EQ (engine->getDeviceName(), "system");
    EXPECT_EQ (engine->getSampleRate(), 48000.0);
    EXPECT_EQ (engine->getBufferSize(), 128);

    // Drive the rig hard, so that the safety limiter has work to do.
    engine->settings.ampVolume = 1.0f;
    engine->settings.masterDb = 12.0f;

    const auto engineInputs = probe.findPorts ("^JUCEJack[^:]*:in_", JackPortIsInput);
    const auto engineOutputs = probe.findPorts ("^JUCEJack[^:]*:out_", JackPortIsOutput);
    ASSERT_EQ (engineInputs.size(), 2u);
    ASSERT_EQ (engineOutputs.size(), 2u);

    for (const auto& port : engineInputs)
        ASSERT_TRUE (probe.sendSineTo (port)) << port;

    ASSERT_TRUE (probe.recordFrom (engineOutputs[0]));

    // A4 on the tuner, from the second input as chosen by default. A busy
    // machine makes the server drop out now and then; a window with a gap
    // in the wave is no test of the tuner, so those readings are skipped.
    TunerReading reading;
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return isTunedTo (reading = engine->detectPitch(), 69, 440.0f); },
                                            10000))
        << "reading " << reading.frequencyHz << " Hz, note " << reading.midiNote << ", locked " << reading.locked;

    int cleanReadings = 0;

    test::runMessageLoopUntil ([&]
                               {
                                   if (const auto r = readingWithoutDropouts (*engine))
                                   {
                                       ++cleanReadings;
                                       EXPECT_TRUE (isTunedTo (*r, 69, 440.0f)) << r->frequencyHz << " Hz, note " << r->midiNote;
                                       EXPECT_NEAR (r->cents, 0.0f, 1.02f);
                                   }

                                   return cleanReadings == 10;
                               },
                               30000);

    EXPECT_EQ (cleanReadings, 10) << "the server dropped out too often to read the tuner";
    const auto inputShowsThePlayedLevel = [&] { return std::abs (engine->getInputLevelDb() - 20.0f * std::log10 (0.5f)) < 0.01f; };
    EXPECT_TRUE (test::runMessageLoopUntil (inputShowsThePlayedLevel, 10000)) << engine->getInputLevelDb() << " dB";

    const auto played = probe.record (0.5);
    ASSERT_EQ (played.size(), 24000u);
    const float ceiling = std::pow (10.0f, -1.0f / 20.0f);
    EXPECT_GT (peakOf (played), 0.5f * ceiling) << "the output is silent or faint";
    EXPECT_LE (peakOf (played), ceiling);
    EXPECT_GT (engine->getGainReductionDb(), 0.0f);
    EXPECT_GT (engine->getOutputLevelDb(), -10.0f);
    EXPECT_LE (engine->getOutputLevelDb(), -1.0f + 0.0001f);

    // Muted: silence out, while the tuner follows a new note.
    engine->setOutputEnabled (false);
    probe.play (329.63, 0.5f);
    ASSERT_TRUE (test::runMessageLoopUntil ([&]
                                            {
                                                const auto r = readingWithoutDropouts (*engine);
                                                return r.has_value() && isTunedTo (reading = *r, 64, 329.63f);
                                            },
                                            10000))
        << "reading " << reading.frequencyHz << " Hz, note " << reading.midiNote;

    const auto muted = probe.record (0.25);
    ASSERT_EQ (muted.size(), 12000u);
    EXPECT_EQ (peakOf (muted), 0.0f);
    EXPECT_EQ (engine->getOutputLevelDb(), -100.0f);
    EXPECT_TRUE (test::runMessageLoopUntil (inputShowsThePlayedLevel, 10000));

    const auto texts = engine->getStatusText() + " | " + engine->getLatencyText() + " | " + engine->getDropoutText();
    EXPECT_TRUE (engine->getStatusText().startsWith ("system" + juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 ")) + "JACK"))
        << texts;
    EXPECT_TRUE (engine->getLatencyText().startsWith ("128 samples @ 48.0 kHz")) << texts;
    EXPECT_TRUE (engine->getDropoutText().endsWith ("dropouts") || engine->getDropoutText() == "1 dropout") << texts;

    engine.reset();

    // The set-up went back to the settings file, as the engine saved it.
    const auto stored = juce::parseXML (
        juce::PropertiesFile (folders.getUserSettingsFile(), {}).getValue ("audioDeviceState"));
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->getTagName(), "DEVICESETUP");
    EXPECT_EQ (stored->getStringAttribute ("deviceType"), "JACK");
    EXPECT_EQ (stored->getStringAttribute ("audioOutputDeviceName"), "system");
    EXPECT_EQ (stored->getStringAttribute ("audioInputDeviceName"), "system");
    EXPECT_EQ (stored->getDoubleAttribute ("audioDeviceRate"), 48000.0);
    EXPECT_EQ (stored->getStringAttribute ("audioDeviceInChans"), "11");
    EXPECT_EQ (stored->getStringAttribute ("audioDeviceOutChans"), "11");
}
} // namespace tonegarth
