#include "MainScreenTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>

namespace tonegarth
{
using namespace test;

namespace
{
/** Plays a block whose input peak is `amplitude` and returns the input level
    that the engine publishes for it. */
float publishInputPeak (Screen& s, float amplitude)
{
    std::vector<float> block (64, 0.0f);
    block[0] = amplitude;
    playBlock (s, block);
    return s.engine.getInputLevelDb();
}

float amplitudeOf (float levelDb)
{
    return std::pow (10.0f, levelDb / 20.0f);
}

juce::uint32 bitsOf (float value)
{
    juce::uint32 bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

float floatOf (juce::uint32 bits)
{
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

/** An amplitude between `low` and `high` whose published level is exactly
    `level`, if the engine has one: bisection over the floats between them
    (positive floats order like their bit patterns). */
std::optional<float> amplitudeWithLevel (Screen& s, float level, float low, float high)
{
    auto lowBits = bitsOf (low), highBits = bitsOf (high);

    while (highBits - lowBits > 1)
    {
        const auto middle = lowBits + (highBits - lowBits) / 2;

        if (publishInputPeak (s, floatOf (middle)) < level)
            lowBits = middle;
        else
            highBits = middle;
    }

    if (publishInputPeak (s, floatOf (highBits)) == level)
        return floatOf (highBits);

    return std::nullopt;
}

juce::String bullet()
{
    return juce::String (juce::CharPointer_UTF8 ("  \xe2\x80\xa2  "));
}

void powerTunerOff (Screen& s)
{
    s.showTuner (true);
    click (s.tunerPowerButton);
    s.showTuner (false);
    ASSERT_FALSE (s.tunerDisplay.isTunerEnabled());
}

/** 8192 samples of A4 at the device's 48 kHz, enough to fill the tuner's
    window twice. */
void playA4At48kHz (Screen& s)
{
    ASSERT_EQ (s.engine.getSampleRate(), 48000.0);
    ASSERT_TRUE (playA4 (s));
}
} // namespace

// A level exactly 0.15 dB from the stored one, either side, is dropped; found
// among the levels that the engine really publishes near -0.3 dB, where
// floats are fine enough to hold a difference of exactly 0.15.
TEST (RefreshTimer, MeterKeepsItsLevelForAChangeOfExactly0Point15Decibels)
{
    auto screen = makeScreen();
    auto& s = *screen;

    std::optional<float> low, high;
    float lowLevel = 0.0f, highLevel = 0.0f;

    for (auto bits = bitsOf (amplitudeOf (-0.3f)); ! high && bits < bitsOf (amplitudeOf (-0.3f)) + 400; ++bits)
    {
        lowLevel = publishInputPeak (s, floatOf (bits));
        highLevel = lowLevel + 0.15f;

        if (highLevel - lowLevel == 0.15f)
        {
            low = floatOf (bits);
            high = amplitudeWithLevel (s, highLevel, *low, 1.0f);
        }
    }

    ASSERT_TRUE (high.has_value()) << "no two published levels exactly 0.15 dB apart";

    auto& repaints = RepaintCounter::attachTo (s.inputMeter);
    const auto tickWith = [&] (float amplitude)
    {
        publishInputPeak (s, amplitude);
        s.timerCallback();
        return s.inputMeter.getLevel();
    };

    EXPECT_EQ (tickWith (*low), lowLevel);
    EXPECT_EQ (tickWith (*high), lowLevel) << "0.15 dB up";
    EXPECT_EQ (repaints.count(), 1);

    EXPECT_EQ (tickWith (0.0f), -100.0f);
    EXPECT_EQ (tickWith (*high), highLevel);
    EXPECT_EQ (tickWith (*low), highLevel) << "0.15 dB down";
    EXPECT_EQ (repaints.count(), 3);
}

TEST (RefreshTimer, MetersFollowThePublishedLevelsOutsideTheirDeadBand)
{
    struct Case
    {
        const char* name;
        std::vector<float> levels;   // published on successive ticks, after -20 dB
        std::vector<bool> takenOver; // on each of those ticks
    };

    const Case cases[] {
        { "creeping up 0.1 dB a tick is taken over every second tick", { -19.9f, -19.8f, -19.7f, -19.6f }, { false, true, false, true } },
        { "creeping down likewise", { -20.1f, -20.2f, -20.3f, -20.4f }, { false, true, false, true } },
        { "0.14 dB either side is dropped", { -19.86f, -20.14f }, { false, false } },
        { "0.16 dB either side is taken", { -19.84f, -20.0f }, { true, true } },
        { "silence", { -100.0f }, { true } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto screen = makeScreen();
        auto& s = *screen;

        publishInputPeak (s, amplitudeOf (-20.0f));
        s.timerCallback();
        auto stored = s.engine.getInputLevelDb();
        ASSERT_EQ (s.inputMeter.getLevel(), stored);
        EXPECT_EQ (s.outputMeter.getLevel(), s.engine.getOutputLevelDb());

        auto& repaints = RepaintCounter::attachTo (s.inputMeter);
        int takenOver = 0;

        for (size_t i = 0; i < c.levels.size(); ++i)
        {
            const auto published = publishInputPeak (s, c.levels[i] <= -100.0f ? 0.0f : amplitudeOf (c.levels[i]));
            s.timerCallback();

            if (c.takenOver[i])
            {
                stored = published;
                ++takenOver;
            }

            EXPECT_EQ (s.inputMeter.getLevel(), stored) << "tick " << i + 1;
        }

        EXPECT_EQ (repaints.count(), takenOver);
    }
}

TEST (RefreshTimer, WritesTheStatusTextsAlsoWhileTheyAreHidden)
{
    struct NoTextChange : juce::Label::Listener
    {
        void labelTextChanged (juce::Label* label) override { ADD_FAILURE() << "a notification from " << label->getText(); }
    } listener;

    // With no device type at all no device ever opens: no names, no rate.
    Screen deviceless ([] (juce::OwnedArray<juce::AudioIODeviceType>&) {});
    ASSERT_FALSE (deviceless.deviceLabel.isVisible());

    for (auto* label : { &deviceless.deviceLabel, &deviceless.statusLabel, &deviceless.performanceLabel,
                         &deviceless.gainReductionLabel })
        label->addListener (&listener);

    deviceless.timerCallback();

    EXPECT_EQ (deviceless.deviceLabel.getText(), bullet());
    EXPECT_EQ (deviceless.deviceLabel.getText().length(), 5);
    EXPECT_EQ (deviceless.statusLabel.getText(), deviceless.engine.getStatusText());
    EXPECT_EQ (deviceless.performanceLabel.getText(),
               "Latency unavailable     0.0% DSP     Dropout count unavailable");
    EXPECT_EQ (deviceless.gainReductionLabel.getText(), "GAIN REDUCTION  0.0 dB");

    auto screen = makeScreen();
    auto& s = *screen;
    ASSERT_FALSE (s.statusLabel.isVisible());
    ASSERT_TRUE (s.engine.getDeviceName().isNotEmpty());

    // A loud rig, so that the limiter reports a reduction.
    s.engine.settings.ampVolume = 1.0f;
    s.engine.settings.masterDb = 12.0f;
    playA4At48kHz (s);
    s.engine.setStatusMessage ("Audio device settings changed");
    ASSERT_GT (s.engine.getGainReductionDb(), 0.0f);
    s.timerCallback();

    EXPECT_EQ (s.deviceLabel.getText(), s.engine.getDeviceName() + bullet() + s.engine.getDeviceTypeName());
    EXPECT_TRUE (s.statusLabel.getText().endsWith ("Audio device settings changed")) << s.statusLabel.getText();
    EXPECT_EQ (s.statusLabel.getText(), s.engine.getStatusText());

    EXPECT_EQ (s.performanceLabel.getText(), s.engine.getLatencyText() + "     " + s.engine.getDspLoadText() + "     "
                                                 + s.engine.getDropoutText());
    EXPECT_TRUE (s.performanceLabel.getText().startsWith (juce::String (s.engine.getBufferSize()) + " samples @ 48.0 kHz"))
        << s.performanceLabel.getText();
    EXPECT_TRUE (s.engine.getDspLoadText().matchesWildcard ("*.?% DSP", false)) << s.engine.getDspLoadText();

    EXPECT_EQ (s.gainReductionLabel.getText(),
               "GAIN REDUCTION  " + juce::String::formatted ("%.1f", (double) s.engine.getGainReductionDb()) + " dB");
    EXPECT_NE (s.gainReductionLabel.getText(), "GAIN REDUCTION  0.0 dB");
}

TEST (RefreshTimer, TunerFollowsTheInputWhileHiddenAndIgnoresItWhileSwitchedOff)
{
    auto screen = makeScreen();
    auto& s = *screen;
    playA4At48kHz (s);

    // Hidden, but powered: the reading is taken, ready for when it is shown.
    ASSERT_FALSE (s.tunerDisplay.isVisible());
    s.timerCallback();
    EXPECT_EQ (s.tunerDisplay.getNoteText(), "A4");

    powerTunerOff (s);

    const auto reading = s.engine.detectPitch();
    ASSERT_TRUE (reading.locked);
    ASSERT_EQ (reading.midiNote, 69);

    auto& repaints = RepaintCounter::attachTo (s.tunerDisplay);

    for (int tick = 0; tick < 3; ++tick)
        s.timerCallback();

    EXPECT_EQ (repaints.count(), 0);
    EXPECT_FALSE (s.tunerDisplay.isShowingReading());
    EXPECT_EQ (s.tunerDisplay.getNoteText(), "OFF");

    // Powered, the same input shows at once, and every tick repaints.
    s.showTuner (true);
    click (s.tunerPowerButton);
    ASSERT_TRUE (s.tunerDisplay.isTunerEnabled());
    EXPECT_EQ (s.tunerDisplay.getNoteText(), "--") << "switching on shows no note before a reading";
    repaints.clear();

    for (int tick = 0; tick < 3; ++tick)
        s.timerCallback();

    EXPECT_EQ (repaints.count(), 3);
    EXPECT_EQ (s.tunerDisplay.getNoteText(), "A4");
}

TEST (RefreshTimer, BringsThePedalLightsUpToDateWithTheFlags)
{
    auto screen = makeScreen();
    auto& s = *screen;
    s.addPedalToBoard (drive);
    s.addPedalToBoard (delay);
    ASSERT_TRUE (s.boardCards[(size_t) drive]->isLedOn());

    // Switched off by someone else than the board (a preset, say).
    s.engine.settings.pedalEnableFlag (drive)->store (false);
    s.engine.settings.pedalEnableFlag (delay)->store (false);
    s.timerCallback();

    EXPECT_FALSE (s.boardCards[(size_t) drive]->isLedOn());
    EXPECT_FALSE (s.boardCards[(size_t) delay]->isLedOn());
    EXPECT_FALSE (s.signalChain.isStageActive ((int) ChainStage::stomps));
    EXPECT_FALSE (s.signalChain.isStageActive ((int) ChainStage::postFx));
    EXPECT_TRUE (libraryCard (s, drive).isLedOn()) << "still on the board";
}

// Over three seconds' worth of ticks an idle screen asks for no drawing but
// where something changed: a meter whose level moved, a powered tuner.
TEST (RefreshTimer, IdleScreenRepaintsOnlyWhatChanged)
{
    auto screen = makeScreen();
    auto& s = *screen;
    s.setSize (1320, 900);
    powerTunerOff (s);
    s.timerCallback();

    auto& repaints = RepaintCounter::attachTo (s);

    for (int tick = 0; tick < 72; ++tick)
        s.timerCallback();

    EXPECT_TRUE (repaints.areas.empty()) << repaints.areas.size() << " repaints, the first " << repaints.areas.front().toString();

    publishInputPeak (s, 0.25f);
    ASSERT_NE (s.engine.getInputLevelDb(), s.inputMeter.getLevel());

    for (int tick = 0; tick < 72; ++tick)
        s.timerCallback();

    ASSERT_FALSE (repaints.areas.empty());

    for (const auto& area : repaints.areas)
        EXPECT_TRUE (s.inputMeter.getBounds().contains (area) || s.outputMeter.getBounds().contains (area))
            << area.toString();

    // The tuner shown and powered repaints on every tick, and nothing else does.
    s.showTuner (true);
    click (s.tunerPowerButton);
    s.timerCallback();
    repaints.clear();

    for (int tick = 0; tick < 72; ++tick)
        s.timerCallback();

    EXPECT_EQ (repaints.areas.size(), 72u);

    for (const auto& area : repaints.areas)
        EXPECT_EQ (area, s.tunerDisplay.getBounds());
}
} // namespace tonegarth
