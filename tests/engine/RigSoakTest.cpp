#include "RigProcessor.h"

#include "AudioEngine.h"
#include "GuitarSignal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace tonegarth
{
namespace
{
struct FloatField
{
    std::atomic<float> RigSettings::* field;
    float lower, upper;
};

// Every float setting with its working range.
const FloatField floatFields[] {
    { &RigSettings::inputGainDb, -24, 24 }, { &RigSettings::gateThresholdDb, -90, -10 },
    { &RigSettings::gateReleaseMs, 10, 1000 }, { &RigSettings::compThresholdDb, -60, 0 },
    { &RigSettings::compRatio, 1, 20 }, { &RigSettings::compAttackMs, 0.1f, 200 },
    { &RigSettings::compReleaseMs, 5, 2000 }, { &RigSettings::compMakeupDb, -12, 24 },
    { &RigSettings::compMix, 0, 1 }, { &RigSettings::drive, 0, 1 }, { &RigSettings::driveTone, 0, 1 },
    { &RigSettings::driveLevel, 0, 1 }, { &RigSettings::driveMix, 0, 1 }, { &RigSettings::fuzzSustain, 0, 1 },
    { &RigSettings::fuzzTone, 0, 1 }, { &RigSettings::fuzzLevel, 0, 1 }, { &RigSettings::fuzzMix, 0, 1 },
    { &RigSettings::bassCompThresholdDb, -60, 0 }, { &RigSettings::bassCompRatio, 1, 20 },
    { &RigSettings::bassCompAttackMs, 1, 250 }, { &RigSettings::bassCompReleaseMs, 10, 2500 },
    { &RigSettings::bassCompMakeupDb, -12, 24 }, { &RigSettings::bassCompMix, 0, 1 },
    { &RigSettings::bassDrive, 0, 1 }, { &RigSettings::bassDriveTone, 0, 1 }, { &RigSettings::bassDriveLevel, 0, 1 },
    { &RigSettings::bassDriveBlend, 0, 1 }, { &RigSettings::ampGain, 0, 1 }, { &RigSettings::ampBass, 0, 1 },
    { &RigSettings::ampMid, 0, 1 }, { &RigSettings::ampTreble, 0, 1 }, { &RigSettings::ampPresence, 0, 1 },
    { &RigSettings::ampVolume, 0, 1 }, { &RigSettings::chorusRateHz, 0.05f, 8 }, { &RigSettings::chorusDepth, 0, 1 },
    { &RigSettings::chorusMix, 0, 1 }, { &RigSettings::phaserRateHz, 0.03f, 10 }, { &RigSettings::phaserDepth, 0, 1 },
    { &RigSettings::phaserFeedback, -0.85f, 0.85f }, { &RigSettings::phaserMix, 0, 1 },
    { &RigSettings::tremoloRateHz, 0.1f, 16 }, { &RigSettings::tremoloDepth, 0, 1 },
    { &RigSettings::delayTimeMs, 20, 1800 }, { &RigSettings::delayFeedback, 0, 0.92f },
    { &RigSettings::delayTone, 0, 1 }, { &RigSettings::delayMix, 0, 1 }, { &RigSettings::reverbSize, 0, 1 },
    { &RigSettings::reverbDamping, 0, 1 }, { &RigSettings::reverbMix, 0, 0.65f },
    { &RigSettings::limiterCeilingDb, -12, 0 }, { &RigSettings::masterDb, -60, 12 },
};

std::atomic<bool> RigSettings::* const switches[] {
    &RigSettings::gateOn, &RigSettings::compOn, &RigSettings::driveOn, &RigSettings::fuzzOn,
    &RigSettings::bassCompOn, &RigSettings::bassDriveOn, &RigSettings::cabOn, &RigSettings::chorusOn,
    &RigSettings::phaserOn, &RigSettings::tremoloOn, &RigSettings::delayOn, &RigSettings::reverbOn,
    &RigSettings::limiterOn,
};

/** Mostly in range, often far outside it, sometimes not a number or infinite. */
class RandomSettings
{
public:
    explicit RandomSettings (unsigned seed) : rng (seed) {}

    void changeEverything (RigSettings& s)
    {
        for (const auto& f : floatFields)
            (s.*f.field).store (valueFor (f));

        for (auto flag : switches)
            (s.*flag).store (coin (rng) < 0.5);

        s.ampModel = std::uniform_int_distribution<int> (-3, 10) (rng);
        s.cabModel = std::uniform_int_distribution<int> (-3, 8) (rng);
    }

    void changeOneThing (RigSettings& s)
    {
        const auto which = std::uniform_int_distribution<size_t> (0, std::size (floatFields) + std::size (switches)) (rng);

        if (which < std::size (floatFields))
            (s.*floatFields[which].field).store (valueFor (floatFields[which]));
        else if (which < std::size (floatFields) + std::size (switches))
            (s.*switches[which - std::size (floatFields)]).store (coin (rng) < 0.5);
        else
            s.ampModel = std::uniform_int_distribution<int> (-3, 10) (rng);
    }

    int blockSize() { return std::uniform_int_distribution<int> (1, 1024) (rng); }
    bool now (double probability) { return coin (rng) < probability; }

private:
    float valueFor (const FloatField& f)
    {
        const double pick = coin (rng);
        const float span = f.upper - f.lower;

        if (pick < 0.7)
            return std::uniform_real_distribution<float> (f.lower, f.upper) (rng);

        if (pick < 0.85)
            return std::uniform_real_distribution<float> (f.lower - 3 * span, f.upper + 3 * span) (rng);

        if (pick < 0.9)
            return std::numeric_limits<float>::quiet_NaN();

        return pick < 0.95 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }

    std::mt19937 rng;
    std::uniform_real_distribution<double> coin { 0.0, 1.0 };
};

class Soak
{
public:
    Soak() { processor.prepare (48000.0); }

    /** Runs blocks through the processor and checks every sample. */
    void run (const RigSettings& settings, int numSamples)
    {
        processor.updateParameters (settings);
        const auto& p = processor.getParameters();

        for (int n = 0; n < numSamples; ++n)
        {
            const float y = processor.processSample (guitar.next());
            ASSERT_TRUE (std::isfinite (y)) << "after " << samplesRun << " samples";

            if (p.limiterOn)
            {
                ASSERT_LE (std::abs (y), p.limiterCeiling) << "after " << samplesRun << " samples";
            }

            ++samplesRun;
        }

        ASSERT_TRUE (processor.gainReductionDb >= 0.0f && std::isfinite (processor.gainReductionDb));
    }

    long samplesRun = 0;

private:
    RigProcessor processor;
    GuitarSignal guitar { 48000.0, 11, 1.5f };
};

TEST (RigSoak, PresetsThenRandomSettingsStayFiniteAndUnderTheCeiling)
{
    AudioEngine engine;
    auto& settings = engine.settings;
    Soak soak;

    for (int preset = 0; preset < 7; ++preset)
    {
        engine.applyPreset (preset);

        for (int block = 0; block < 1500; ++block)
            ASSERT_NO_FATAL_FAILURE (soak.run (settings, 64));
    }

    RandomSettings random (2024);

    for (int change = 0; change < 5000; ++change)
    {
        if (random.now (0.3))
            random.changeEverything (settings);
        else
            random.changeOneThing (settings);

        ASSERT_NO_FATAL_FAILURE (soak.run (settings, random.blockSize()));
    }

    EXPECT_GT (soak.samplesRun, 48000L * 50);
}
} // namespace
} // namespace tonegarth
