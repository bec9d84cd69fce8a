#include "PitchDetector.h"
#include "TemporaryConfigFolders.h"
#include "TestAudioEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tonegarth
{
namespace
{
constexpr double twoPi = 6.283185307179586;

/** A window as the tuner ring holds it: every fourth sample of a sine (plus
    an offset) played at deviceRate. */
PitchDetector::Window sineWindow (double frequency, double deviceRate, double amplitude,
                                  double phase = 0.3, double offset = 0.0)
{
    PitchDetector::Window window;

    for (size_t i = 0; i < window.size(); ++i)
        window[i] = (float) (offset + amplitude * std::sin (twoPi * frequency * (double) (i * 4) / deviceRate + phase));

    return window;
}

/** Normalised differences that are 1 everywhere except where given. */
PitchDetector::Differences flatDifferences (std::initializer_list<std::pair<int, float>> dips)
{
    PitchDetector::Differences d;
    d.fill (1.0f);

    for (const auto& [lag, value] : dips)
        d[(size_t) lag] = value;

    return d;
}

void expectEmpty (const TunerReading& r, const std::string& context)
{
    EXPECT_EQ (r.frequencyHz, 0.0f) << context;
    EXPECT_EQ (r.cents, 0.0f) << context;
    EXPECT_EQ (r.confidence, 0.0f) << context;
    EXPECT_EQ (r.midiNote, -1) << context;
    EXPECT_FALSE (r.locked) << context;
}

std::string describe (double frequency, double rate)
{
    return std::to_string (frequency) + " Hz at " + std::to_string (rate) + " Hz";
}
} // namespace

TEST (PitchDetector, FindsA440WithinAQuarterHertzWhereverTheWindowStarts)
{
    // The window may start anywhere in the wave; the refined lag lands within
    // about 0.26 Hz (just over a cent) of the true pitch at worst.
    for (int step = 0; step < 64; ++step)
    {
        const double phase = twoPi * step / 64.0;
        const auto r = PitchDetector::analyse (sineWindow (440.0, 48000.0, 0.5, phase), 48000.0);

        EXPECT_NEAR (r.frequencyHz, 440.0f, 0.26f) << "phase " << phase;
        EXPECT_EQ (r.midiNote, 69);
        EXPECT_NEAR (r.cents, 0.0f, 1.02f);
        EXPECT_GT (r.confidence, 0.99f);
        EXPECT_TRUE (r.locked);
    }
}

TEST (PitchDetector, ReadsNotesAcrossTheRangeAtCommonRates)
{
    struct Case
    {
        double frequency, rate;
        int note;
    };

    // Open strings of guitar and bass, and notes high up the neck. The
    // shorter the period, the coarser the parabola through three lags: a
    // couple of cents at the top.
    const std::vector<Case> cases {
        { 55.0, 48000.0, 33 }, { 82.41, 48000.0, 40 }, { 110.0, 44100.0, 45 }, { 146.83, 48000.0, 50 },
        { 196.0, 96000.0, 55 }, { 246.94, 44100.0, 59 }, { 329.63, 48000.0, 64 }, { 880.0, 48000.0, 81 },
        { 1318.51, 96000.0, 88 },
    };

    for (const auto& c : cases)
    {
        const auto r = PitchDetector::analyse (sineWindow (c.frequency, c.rate, 0.3), c.rate);
        EXPECT_EQ (r.midiNote, c.note) << describe (c.frequency, c.rate);
        EXPECT_NEAR (r.frequencyHz, c.frequency, c.frequency * 0.0018) << describe (c.frequency, c.rate);
        EXPECT_NEAR (r.cents, 1200.0 * std::log2 (c.frequency / 440.0) - 100.0 * (c.note - 69), 3.0);
        EXPECT_TRUE (r.locked) << describe (c.frequency, c.rate);
    }
}

TEST (PitchDetector, PeriodsLongerThanTheLongestLagGiveTheEmptyReading)
{
    // A bass's open E at 48 kHz and a guitar's open E at 96 kHz: periods of
    // about 291 ring samples against a longest lag of 240.
    expectEmpty (PitchDetector::analyse (sineWindow (41.2, 48000.0, 0.5), 48000.0), "41.2 Hz at 48 kHz");
    expectEmpty (PitchDetector::analyse (sineWindow (82.4, 96000.0, 0.5), 96000.0), "82.4 Hz at 96 kHz");

    // Just inside the lag range but under 55 Hz.
    expectEmpty (PitchDetector::analyse (sineWindow (54.9, 48000.0, 0.5), 48000.0), "54.9 Hz at 48 kHz");
}

TEST (PitchDetector, AcceptsExactly55And1500HzAndNothingBeyond)
{
    // Lags 8 and 240 are used unrefined, so the device rate sets the
    // frequency exactly: rate / 4 / lag.
    struct Case
    {
        int lag;
        double rate;
        bool accepted;
    };

    const std::vector<Case> cases {
        { 8, 48000.0, true },    // 1500 Hz
        { 8, 48003.2, false },   // 1500.1 Hz
        { 240, 52800.0, true },  // 55 Hz
        { 240, 52704.0, false }, // 54.9 Hz
    };

    for (const auto& c : cases)
    {
        const auto r = PitchDetector::readingFromDifferences (flatDifferences ({ { c.lag, 0.05f } }), c.rate);
        const auto expected = (float) (c.rate * 0.25) / (float) c.lag;

        if (c.accepted)
        {
            EXPECT_EQ (r.frequencyHz, expected) << describe (expected, c.rate);
            EXPECT_TRUE (r.locked);
        }
        else
        {
            expectEmpty (r, describe (expected, c.rate));
        }
    }

    // The same limits hold for played notes: 1500 Hz at 48 kHz is exactly
    // lag 8. A sine just above it still reads 1500 Hz, as lag 7 is never tried.
    EXPECT_EQ (PitchDetector::analyse (sineWindow (1500.0, 48000.0, 0.5), 48000.0).frequencyHz, 1500.0f);
    EXPECT_EQ (PitchDetector::analyse (sineWindow (1500.1, 48000.0, 0.5), 48000.0).frequencyHz, 1500.0f);
}

TEST (PitchDetector, QuietOrConstantWindowsGiveTheEmptyReading)
{
    struct Case
    {
        const char* name;
        double amplitude, offset;
        bool detected;
    };

    // An amplitude of 0.002 has an rms of 0.0014, under the 0.0015 floor;
    // 0.0022 has 0.00156. The mean is removed before the level is measured.
    const std::vector<Case> cases {
        { "silence", 0.0, 0.0, false },
        { "quiet sine", 0.002, 0.0, false },
        { "just audible sine", 0.0022, 0.0, true },
        { "constant offset", 0.0, 0.5, false },
        { "quiet sine on an offset", 0.002, -0.7, false },
        { "loud sine on an offset", 0.2, 0.5, true },
    };

    for (const auto& c : cases)
    {
        const auto r = PitchDetector::analyse (sineWindow (220.0, 48000.0, c.amplitude, 0.3, c.offset), 48000.0);

        if (c.detected)
            EXPECT_EQ (r.midiNote, 57) << c.name;
        else
            expectEmpty (r, c.name);
    }
}

TEST (PitchDetector, HalfwayBetweenNotesRoundsToTheEvenNote)
{
    // Frequencies for which the note number comes out as exactly n.5 in
    // single precision; lag 8 unrefined at rate 32 f gives frequency f.
    struct Case
    {
        double halfNote;
        int note;
        float cents;
    };

    for (const auto& c : { Case { 69.5, 70, -50.0f }, Case { 70.5, 70, 50.0f } })
    {
        // Search the floats around the exact frequency, nearest first.
        const auto exact = (float) (440.0 * std::pow (2.0, (c.halfNote - 69.0) / 12.0));
        float below = exact, above = exact, frequency = 0.0f;
        bool found = false;

        for (int i = 0; i < 64 && ! found; ++i)
        {
            for (const float candidate : { above, below })
            {
                if (! found && 12.0f * std::log2 (candidate / 440.0f) + 69.0f == (float) c.halfNote)
                {
                    frequency = candidate;
                    found = true;
                }
            }

            above = std::nextafter (above, 2.0f * exact);
            below = std::nextafter (below, 0.0f);
        }

        ASSERT_TRUE (found) << c.halfNote;

        const auto r = PitchDetector::readingFromDifferences (flatDifferences ({ { 8, 0.0f } }), 32.0 * frequency);
        EXPECT_EQ (r.frequencyHz, frequency);
        EXPECT_EQ (r.midiNote, c.note) << c.halfNote;
        EXPECT_EQ (r.cents, c.cents) << c.halfNote;
    }
}

TEST (PitchDetector, TakesTheFirstDipUnderTheThresholdFollowedToItsBottom)
{
    const double rate = 48000.0;

    // A deeper dip further on (a sub-harmonic) does not win over the first one.
    const auto r = PitchDetector::readingFromDifferences (
        flatDifferences ({ { 49, 0.4f }, { 50, 0.16f }, { 51, 0.1f }, { 52, 0.05f }, { 53, 0.08f }, { 104, 0.01f } }),
        rate);

    // Parabola through lags 51, 52, 53.
    const float den = 0.1f - 2.0f * 0.05f + 0.08f;
    const float lag = 52.0f + (0.1f - 0.08f) * 0.5f / den;
    EXPECT_EQ (r.frequencyHz, 12000.0f / lag);
    EXPECT_EQ (r.confidence, 1.0f - 0.05f);

    // The walk may run to the longest lag, which is then used as it is
    // (at 96 kHz, where lag 240 is 100 Hz).
    const auto end = PitchDetector::readingFromDifferences (
        flatDifferences ({ { 236, 0.16f }, { 237, 0.12f }, { 238, 0.09f }, { 239, 0.07f }, { 240, 0.06f } }), 96000.0);
    EXPECT_EQ (end.frequencyHz, 24000.0f / 240.0f);
}

TEST (PitchDetector, RefinementMovesTheFrequencyButNotTheConfidence)
{
    const double rate = 48000.0;

    struct Case
    {
        const char* name;
        PitchDetector::Differences d;
        float expectedLag;
        float confidence;
    };

    const std::vector<Case> cases {
        { "refined", flatDifferences ({ { 99, 0.3f }, { 100, 0.1f }, { 101, 0.2f } }),
          100.0f + (0.3f - 0.2f) * 0.5f / (0.3f - 2.0f * 0.1f + 0.2f), 0.9f },
        { "flat bottom: no refinement", flatDifferences ({ { 99, 0.17f }, { 100, 0.1699999f }, { 101, 0.1699999f } }),
          100.0f, 1.0f - 0.1699999f },
        { "shortest lag is not refined", flatDifferences ({ { 8, 0.1f }, { 9, 0.2f } }), 8.0f, 0.9f },
    };

    for (const auto& c : cases)
    {
        const auto r = PitchDetector::readingFromDifferences (c.d, rate);
        EXPECT_EQ (r.frequencyHz, 12000.0f / c.expectedLag) << c.name;
        EXPECT_EQ (r.confidence, c.confidence) << c.name;
        EXPECT_TRUE (r.locked) << c.name;
    }
}

TEST (PitchDetector, FallsBackToTheDeepestDipUpToTheLimit)
{
    const double rate = 48000.0;

    // No lag under 0.17: the deepest one below 1 counts if it is at most 0.34.
    const auto atLimit = PitchDetector::readingFromDifferences (flatDifferences ({ { 60, 0.34f }, { 120, 0.5f } }), rate);
    EXPECT_EQ (atLimit.frequencyHz, 12000.0f / 60.0f);
    EXPECT_EQ (atLimit.confidence, 1.0f - 0.34f);
    // In single precision 1 - 0.34 falls just under 0.66, so a reading at the
    // very limit is not locked; anything deeper is.
    EXPECT_FALSE (atLimit.locked);
    EXPECT_TRUE (PitchDetector::readingFromDifferences (flatDifferences ({ { 60, 0.3399999f } }), rate).locked);

    expectEmpty (PitchDetector::readingFromDifferences (flatDifferences ({ { 60, 0.3401f } }), rate), "0.3401");
    expectEmpty (PitchDetector::readingFromDifferences (flatDifferences ({}), rate), "nothing below 1");

    // Ties keep the first lag, and the fallback reaches lag 240 as well.
    EXPECT_EQ (PitchDetector::readingFromDifferences (flatDifferences ({ { 70, 0.3f }, { 90, 0.3f } }), rate).frequencyHz,
               12000.0f / 70.0f);
    EXPECT_EQ (PitchDetector::readingFromDifferences (flatDifferences ({ { 100, 0.3f }, { 240, 0.25f } }), 96000.0).frequencyHz,
               24000.0f / 240.0f);
}

TEST (PitchDetector, NormalisedDifferencesOfAPeriodicWindowDipAtEveryPeriod)
{
    // 300 Hz at 48 kHz repeats every 40 ring samples exactly.
    auto window = sineWindow (300.0, 48000.0, 0.5, 0.0);
    const auto d = PitchDetector::normalisedDifferences (window);

    EXPECT_EQ (d[0], 1.0f);

    for (const int period : { 40, 80, 120, 160, 200, 240 })
    {
        EXPECT_LT (d[(size_t) period], 0.001f) << period;
        EXPECT_GT (d[(size_t) period - 20], 1.0f) << period;
    }

    // Silence divides by nothing: every lag reads 1.
    window.fill (0.0f);

    for (const auto value : PitchDetector::normalisedDifferences (window))
        EXPECT_EQ (value, 1.0f);
}

//==============================================================================
/** The engine's tuner: the audio callback fills the ring, detectPitch reads it. */
class EngineTuner : public ::testing::Test
{
protected:
    static SimulatedDeviceType::Description deviceAt (double rate)
    {
        SimulatedDeviceType::Description type { "Simulated", { "Built-in" }, { "Built-in" }, {} };
        type.behaviour.sampleRates = { rate };
        return type;
    }

    /** Plays a sine at `rate` into input channel 1, 64 samples a block. */
    void play (TestAudioEngine& engine, double frequency, double rate, int numSamples)
    {
        std::vector<float> input (64), output (64);
        const float* inputs[] { input.data(), input.data() };
        float* outputs[] { output.data() };

        for (int done = 0; done < numSamples; done += 64)
        {
            for (auto& x : input)
            {
                x = (float) (0.4 * std::sin (phase));
                phase += twoPi * frequency / rate;
            }

            engine.audioDeviceIOCallbackWithContext (inputs, 2, outputs, 1, 64, {});
        }
    }

    double phase = 0.0;
};

TEST_F (EngineTuner, ReadsNothingBeforeADeviceStartsOrBefore4096InputSamples)
{
    TestAudioEngine noDevice;
    play (noDevice, 440.0, 48000.0, 8192);
    expectEmpty (noDevice.detectPitch(), "no device");

    TestAudioEngine engine ({ deviceAt (48000.0) });
    play (engine, 440.0, 48000.0, 4096 - 64);
    expectEmpty (engine.detectPitch(), "4032 samples");

    play (engine, 440.0, 48000.0, 64);
    const auto r = engine.detectPitch();
    EXPECT_EQ (r.midiNote, 69);
    EXPECT_NEAR (r.frequencyHz, 440.0f, 0.26f);
    EXPECT_TRUE (r.locked);

    // A device restart empties the ring: nothing until it has filled again.
    engine.audioDeviceAboutToStart (simulatedDeviceOf (engine));
    expectEmpty (engine.detectPitch(), "after restart");
    play (engine, 440.0, 48000.0, 4096);
    EXPECT_EQ (engine.detectPitch().midiNote, 69);
}

TEST_F (EngineTuner, FollowsTheLatestWindowAtEachDeviceRate)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        const TemporaryConfigFolders freshStart;
        TestAudioEngine engine ({ deviceAt (rate) });
        ASSERT_EQ (engine.getSampleRate(), rate);

        // The ring wraps several times; only the newest 1024 samples count.
        play (engine, 110.0, rate, 30000);
        play (engine, 196.0, rate, 4096);

        const auto r = engine.detectPitch();
        EXPECT_EQ (r.midiNote, 55) << rate;
        EXPECT_NEAR (r.frequencyHz, 196.0f, 0.2f) << rate;
    }
}
} // namespace tonegarth
