/*
 * Checks that RigProcessor::processBlock leaves the same output bits and meter state as
 * processSample called in a loop. TwinRigs drives two processors from one shared RigSettings. For
 * each block it refreshes both from the settings, feeds one sample by sample and the other the
 * whole block, then compares every output sample, the gain reduction and the gate, compressor and
 * phaser readings. The parameterised test does this at four sample rates and unprepared. It runs
 * through factory presets, every amplifier and cabinet pairing, and random, out-of-range and NaN
 * settings with switches flipped. It finishes with inputs salted with infinities, NaN and a
 * denormal.
 */
#include "RigFields.h"
#include "RigProcessor.h"
#include "RigSwitches.h"
#include "SameBits.h"

#include "GuitarSignal.h"
#include "TestAudioEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace tonegarth
{
namespace
{
// Used both as input samples and as setting values.
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

using test::sameBits;

/** Two processors on the same settings and input, one fed sample by sample
    and one block by block, compared after every block. */
class TwinRigs
{
public:
    // The guitar source falls back to 48000 Hz when the rate is 0, while both processors stay
    // unprepared.
    TwinRigs (double rate, RigSettings& s) : settings (s), guitar (rate > 0.0 ? rate : 48000.0, 31, 1.6f)
    {
        // A rate of 0 leaves both unprepared: empty lines and reverb.
        if (rate > 0.0)
        {
            bySample.prepare (rate);
            byBlock.prepare (rate);
        }
    }

    /** Runs blocks of the sizes below in turn: single samples, odd and
        usual sizes, sixteen whole parts, a part and a tail, and none. */
    void runBlocks (int numBlocks, float wildInputChance = 0.0f)
    {
        // Taken in order through nextSize, which persists across calls, so successive runBlocks
        // calls continue the cycle instead of restarting it.
        static constexpr int sizes[] { 1, 7, 64, 4096, 0, 300, 7 };
        static_assert (300 > RigProcessor::blockPartSize && 4096 % RigProcessor::blockPartSize == 0);

        for (int b = 0; b < numBlocks; ++b)
        {
            const int size = sizes[nextSize++ % std::size (sizes)];
            // A failed ASSERT only returns from runBlock; this wrapper stops the loop at the first
            // mismatch.
            ASSERT_NO_FATAL_FAILURE (runBlock (size, wildInputChance));
        }
    }

    void runBlock (int size, float wildInputChance)
    {
        // actual starts at -1 so a sample that processBlock fails to write is likely to differ
        // from the expected value.
        std::vector<float> input ((size_t) size), expected ((size_t) size), actual ((size_t) size, -1.0f);
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);
        // -nan differs from nan only in its sign bit; denorm_min is the smallest positive
        // subnormal float.
        const float wild[] { inf, -inf, nan, -nan, 3.0e38f, std::numeric_limits<float>::denorm_min() };

        for (auto& x : input)
            x = unit (rng) < wildInputChance ? wild[rng() % std::size (wild)] : guitar.next();

        // Both read the settings once per block at the same point, so changes made between blocks
        // reach them equally.
        bySample.updateParameters (settings);
        byBlock.updateParameters (settings);

        for (size_t i = 0; i < input.size(); ++i)
            expected[i] = bySample.processSample (input[i]);

        // Every other block in place, as a caller with one buffer does it.
        if (blocks % 2 != 0)
        {
            actual = input;
            byBlock.processBlock (actual.data(), actual.data(), size);
        }
        else
        {
            byBlock.processBlock (input.data(), actual.data(), size);
        }

        // Compared with sameBits rather than ==, so NaN outputs can match too.
        for (size_t i = 0; i < input.size(); ++i)
            ASSERT_TRUE (sameBits (actual[i], expected[i]))
                << "block " << blocks << " of " << size << " samples, sample " << i << ": "
                << actual[i] << " instead of " << expected[i];

        // The internal gain and sweep states must also match after each block, not only the
        // output.
        ASSERT_TRUE (sameBits (byBlock.gainReductionDb, bySample.gainReductionDb))
            << "block " << blocks << ": " << byBlock.gainReductionDb << " dB instead of " << bySample.gainReductionDb;
        ASSERT_TRUE (sameBits (byBlock.getGateGain(), bySample.getGateGain())) << "block " << blocks;
        ASSERT_TRUE (sameBits (byBlock.getCompGain(), bySample.getCompGain())) << "block " << blocks;
        ASSERT_TRUE (sameBits (byBlock.getBassCompGain(), bySample.getBassCompGain())) << "block " << blocks;
        ASSERT_TRUE (sameBits (byBlock.getPhaserSweepHz(), bySample.getPhaserSweepHz())) << "block " << blocks;
        ++blocks;
    }

    /** Starts both over from silence, as a device restart would. */
    void prepareAgain (double rate)
    {
        // Preparing both together keeps their states aligned.
        bySample.prepare (rate);
        byBlock.prepare (rate);
    }

    // Public so the test draws its random settings from the same stream, seeded with 17, and every
    // run repeats exactly.
    std::mt19937 rng { 17 };

private:
    RigSettings& settings;
    RigProcessor bySample, byBlock;
    GuitarSignal guitar;
    size_t nextSize = 0;
    int blocks = 0;
};

class RigBlockPath : public ::testing::TestWithParam<double> {};

TEST_P (RigBlockPath, GivesTheSameBitsAsProcessSampleInALoop)
{
    const double rate = GetParam();
    TestAudioEngine engine;
    auto& s = engine.settings;
    TwinRigs rigs (rate, s);
    auto& rng = rigs.rng;
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);

    {
        SCOPED_TRACE ("factory presets");

        for (int preset = 0; preset < 7; ++preset)
        {
            engine.applyPreset (preset);
            // 14 blocks is two full passes through the seven sizes.
            ASSERT_NO_FATAL_FAILURE (rigs.runBlocks (14));
        }
    }

    for (const bool on : { true, false })
    {
        SCOPED_TRACE (on ? "every amplifier and cabinet, every stage on"
                         : "every amplifier and cabinet, every stage off");
        test::setEverySwitch (s, on);

        for (int amp = 0; amp < 7; ++amp)
        {
            for (int cab = 0; cab < 5; ++cab)
            {
                s.ampModel = amp;
                s.cabModel = cab;
                // ampGain goes from 0.0 to 1.0 as amp + cab goes from 0 to 10.
                s.ampGain = (float) (amp + cab) / 10.0f;
                ASSERT_NO_FATAL_FAILURE (rigs.runBlocks (on ? 7 : 2));
            }
        }
    }

    {
        SCOPED_TRACE ("random settings, off their ranges and not numbers, switches flipped between blocks");

        const auto randomValue = [&]
        {
            const float u = unit (rng);
            // About 4% NaN, 2% +inf and 2% -inf; otherwise uniform in -100 to 100.
            return u < 0.04f ? nan : u < 0.06f ? inf : u < 0.08f ? -inf : 200.0f * unit (rng) - 100.0f;
        };

        for (int change = 0; change < 300; ++change)
        {
            // Every 25th change rewrites all float fields; the others change one random float.
            if (change % 25 == 0)
            {
                // Everything at once, within and around the working ranges.
                for (const auto& field : test::floatFields)
                    (s.*field.member).store (unit (rng) < 0.05f ? nan : 2.0f * unit (rng) - 0.5f);

                // The dB, threshold and ratio fields then get spreads on their own scales,
                // replacing the unit-range values just stored.
                s.inputGainDb = 30.0f * unit (rng) - 6.0f;
                s.masterDb = 20.0f * unit (rng) - 14.0f;
                s.limiterCeilingDb = -6.0f * unit (rng);
                s.compThresholdDb = -50.0f * unit (rng);
                s.bassCompThresholdDb = -50.0f * unit (rng);
                s.compRatio = 20.0f * unit (rng);
                s.bassCompRatio = 20.0f * unit (rng);
            }
            else
            {
                (s.*test::floatFields[rng() % std::size (test::floatFields)].member).store (randomValue());
            }

            test::forEachSwitch (s, [&] (std::atomic<bool>& flag)
            {
                if (unit (rng) < 0.15f)
                    flag.store (! flag.load());
            });

            // Model numbers from two below the list to two beyond it.
            for (const auto& field : test::intFields)
                (s.*field.member).store ((int) (rng() % (unsigned) (field.upper - field.lower + 5)) + field.lower - 2);
            // One block per change, so updateParameters sees each change before the next is made.
            ASSERT_NO_FATAL_FAILURE (rigs.runBlocks (1));
        }
    }

    for (const bool on : { true, false })
    {
        SCOPED_TRACE (on ? "wild input samples, every stage on" : "wild input samples, every stage off");

        // The unprepared case stays unprepared.
        if (rate > 0.0)
            rigs.prepareAgain (rate);

        engine.applyPreset (3);
        test::setEverySwitch (s, on);
        // At 0.002, a 4096-sample block gets about eight wild samples.
        ASSERT_NO_FATAL_FAILURE (rigs.runBlocks (14, 0.002f));
    }
}

// Test names come out as "at44100Hz" and the like; rate 0 is named "unprepared".
INSTANTIATE_TEST_SUITE_P (Rates, RigBlockPath, ::testing::Values (22050.0, 44100.0, 48000.0, 96000.0, 0.0),
                          [] (const auto& info)
                          {
                              return info.param > 0.0 ? "at" + std::to_string ((int) info.param) + "Hz"
                                                      : std::string ("unprepared");
                          });
} // namespace
} // namespace tonegarth
