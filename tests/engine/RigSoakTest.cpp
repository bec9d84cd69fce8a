#include "AmpModel.h"
#include "RigFields.h"
#include "RigProcessor.h"

#include "TestAudioEngine.h"
#include "GuitarSignal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace tonegarth
{
namespace
{
/** Mostly in range, often far outside it, sometimes not a number or infinite. */
class RandomSettings
{
public:
    explicit RandomSettings (unsigned seed) : rng (seed) {}

    void changeEverything (RigSettings& s)
    {
        for (const auto& f : test::floatFields)
            (s.*f.member).store (valueFor (f));

        for (const auto& f : test::switchFields)
            (s.*f.member).store (coin (rng) < 0.5);

        for (const auto& f : test::intFields)
            (s.*f.member).store (modelNumber (f.lower, f.upper));
    }

    void changeOneThing (RigSettings& s)
    {
        const auto numFloats = std::size (test::floatFields), numSwitches = std::size (test::switchFields);
        const auto which = std::uniform_int_distribution<size_t> (0, numFloats + numSwitches) (rng);

        if (which < numFloats)
            (s.*test::floatFields[which].member).store (valueFor (test::floatFields[which]));
        else if (which < numFloats + numSwitches)
            (s.*test::switchFields[which - numFloats].member).store (coin (rng) < 0.5);
        else
            s.ampModel = modelNumber (0, numAmpModels - 1);
    }

    int blockSize() { return std::uniform_int_distribution<int> (1, 1024) (rng); }
    bool now (double probability) { return coin (rng) < probability; }

private:
    float valueFor (const test::FloatField& f)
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

    /** From three below the list of models to four beyond it. */
    int modelNumber (int lower, int upper) { return std::uniform_int_distribution<int> (lower - 3, upper + 4) (rng); }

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
    TestAudioEngine engine;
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
