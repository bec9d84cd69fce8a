/*
 * Tests RigProcessor's chain one sample at a time at 48 kHz against closed-form expectations. The
 * cases cover the bare amplifier rebuilt from Biquad filters and tanh, silence through every
 * amplifier model, the gate's opening, settling and squared gain, and compressors at ratio 1 and
 * when switched off. They also cover the limiter ceiling, echo and chorus across switching, the
 * phaser sweep range, and a processor that was never prepared. Each test sets switches on a
 * RigSettings, prepares a processor, passes the settings through updateParameters, then feeds
 * GuitarSignal output or constants, often comparing against a second processor with other
 * settings.
 */
#include "RigProcessor.h"
#include "RigSwitches.h"

#include "AmpModel.h"
#include "GuitarSignal.h"
#include "RigSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tonegarth
{
namespace
{
constexpr double fs = 48000.0;

// The same seed gives the same samples, so every test repeats exactly.
std::vector<float> guitar (int numSamples, unsigned seed, float loudest = 1.0f)
{
    GuitarSignal source (fs, seed, loudest);
    std::vector<float> out ((size_t) numSamples);

    for (auto& x : out)
        x = source.next();

    return out;
}

TEST (RigChain, WithEverySwitchOffOnlyTheAmplifierAndMasterRemain)
{
    RigSettings s;
    test::setEverySwitch (s, false);
    s.masterDb = -6.0f;

    RigProcessor processor;
    processor.prepare (fs);
    processor.updateParameters (s);

    // The default rig's amplifier (velvetClean), built from the primitives.
    Biquad pre, bass, mid, treble, presence;
    // Each gain mirrors a default knob: bass 0.51 becomes a (0.51 - 0.5) × 22 = 0.22 dB shelf.
    pre.makeHighPass (fs, 48.0f, 0.7071f);
    bass.makeLowShelf (fs, 135.0f, (0.51f - 0.5f) * 22.0f);
    mid.makePeak (fs, 620.0f, 0.72f, (0.47f - 0.5f) * 24.0f);
    treble.makeHighShelf (fs, 2800.0f, (0.61f - 0.5f) * 22.0f);
    presence.makeHighShelf (fs, 5200.0f, (0.55f - 0.5f) * 16.0f);
    // Gain 0.29 gives 10^((0.29 × 19 + 2) × 0.05) = 10^0.3755, about 2.37.
    const float drive = std::pow (10.0f, (0.29f * 19.0f + 2.0f) * 0.05f);
    // Volume 0.69 maps to 0.69 × 1.25 + 0.12 = 0.9825.
    const float volume = 0.69f * 1.25f + 0.12f;
    const float master = dbToLinear (-6.0f);

    for (float x : guitar (24000, 1))
    {
        // High-pass, then drive into tanh scaled by 0.92, then the four tone filters, then volume
        // and master.
        float z = 0.92f * std::tanh (drive * pre.process (x));
        z = presence.process (treble.process (mid.process (bass.process (z))));
        // ASSERT_FLOAT_EQ allows four ulps, so the rebuilt chain needs to match only closely, not
        // bit for bit.
        ASSERT_FLOAT_EQ (processor.processSample (x), z * volume * master);
    }
}

TEST (RigChain, SilenceStaysSilentThroughEveryAmplifierModel)
{
    // The shapers with an offset inside the tanh subtract the tanh of that
    // offset; both must come out of the same function, or silence turns into
    // a tiny constant that the tone stack and the echo carry on.
    for (int model = 0; model < numAmpModels; ++model)
    {
        RigSettings s;
        test::setEverySwitch (s, true);
        // Full gain and +12 dB master make any leftover offset as large as possible.
        s.ampModel = model;
        s.ampGain = 1.0f;
        s.masterDb = 12.0f;

        RigProcessor processor;
        processor.prepare (fs);

        for (int block = 0; block < 10; ++block)
        {
            // A refresh every 480 samples, as a caller processing in blocks would do.
            processor.updateParameters (s);

            for (int i = 0; i < 480; ++i)
                ASSERT_EQ (processor.processSample (0.0f), 0.0f) << "model " << model << ", sample " << block * 480 + i;
        }
    }
}

TEST (RigChain, GateOpensByShrinkingTheRemainingDistanceTo072OfItself)
{
    RigSettings s;
    test::setEverySwitch (s, false);
    s.gateOn = true;
    s.gateThresholdDb = -60.0f;

    RigProcessor processor;
    processor.prepare (fs);
    processor.updateParameters (s);
    // The gate is shut before any sample arrives.
    ASSERT_EQ (processor.getGateGain(), 0.0f);

    for (int n = 1; n <= 30; ++n)
    {
        processor.processSample (0.1f);
        // With 0.1 far above -60 dB, the gain after n samples is 1 - 0.72^n: 0.28 after one
        // sample, 0.4816 after two.
        ASSERT_NEAR (processor.getGateGain(), 1.0 - std::pow (0.72, n), 1e-6) << "sample " << n;
    }
}

TEST (RigChain, GateBelowThresholdSettlesAtTheEnvelopeRatio)
{
    RigSettings s;
    test::setEverySwitch (s, false);
    s.gateOn = true;
    s.gateThresholdDb = -40.0f; // 0.01
    s.gateReleaseMs = 20.0f;

    RigProcessor processor;
    processor.prepare (fs);
    processor.updateParameters (s);

    // 4800 samples at 0.5 (0.1 s), far above 0.01, open the gate fully.
    for (int n = 0; n < 4800; ++n)
        processor.processSample (0.5f);

    ASSERT_FLOAT_EQ (processor.getGateGain(), 1.0f);

    float previous = 1.0f;

    for (int n = 0; n < 48000; ++n)
    {
        // 0.0025 is a quarter of the 0.01 threshold.
        processor.processSample (0.0025f);
        ASSERT_LE (processor.getGateGain(), previous);
        previous = processor.getGateGain();
    }

    // The gain falls without ever rising and settles at 0.0025 / 0.01 = 0.25.
    EXPECT_NEAR (processor.getGateGain(), 0.25f, 1e-4f);
}

TEST (RigChain, GateAppliesItsSmoothedGainSquared)
{
    // A gated rig and an ungated one fed the input pre-scaled by the first
    // one's gain squared must produce the same output, sample for sample.
    RigSettings gated, open;
    test::setEverySwitch (gated, false);
    test::setEverySwitch (open, false);
    gated.gateOn = true;
    gated.gateThresholdDb = -30.0f;

    RigProcessor a, b;
    a.prepare (fs);
    b.prepare (fs);
    a.updateParameters (gated);
    b.updateParameters (open);

    for (float x : guitar (96000, 2))
    {
        const float y = a.processSample (x);
        const float g = a.getGateGain();
        // Exact equality holds because b's gate is off and the pre-scaled sample enters the same
        // chain.
        ASSERT_EQ (y, b.processSample (x * g * g));
    }
}

TEST (RigChain, CompressorAtRatioOneOnlyAppliesItsMakeupMixed)
{
    struct Compressor
    {
        // Member pointers to one compressor's settings, so one loop body covers both the guitar
        // and bass compressors.
        std::atomic<bool> RigSettings::* on;
        std::atomic<float> RigSettings::* ratio, RigSettings::* threshold, RigSettings::* attack,
            RigSettings::* release, RigSettings::* makeup, RigSettings::* mix;
    };

    for (const auto& c : { Compressor { &RigSettings::compOn, &RigSettings::compRatio, &RigSettings::compThresholdDb,
                                        &RigSettings::compAttackMs, &RigSettings::compReleaseMs,
                                        &RigSettings::compMakeupDb, &RigSettings::compMix },
                           Compressor { &RigSettings::bassCompOn, &RigSettings::bassCompRatio,
                                        &RigSettings::bassCompThresholdDb, &RigSettings::bassCompAttackMs,
                                        &RigSettings::bassCompReleaseMs, &RigSettings::bassCompMakeupDb,
                                        &RigSettings::bassCompMix } })
    {
        RigSettings compressed, plain;
        test::setEverySwitch (compressed, false);
        test::setEverySwitch (plain, false);
        (compressed.*c.on) = true;
        (compressed.*c.ratio) = 1.0f;
        (compressed.*c.threshold) = -60.0f;
        (compressed.*c.attack) = 1.0f;
        (compressed.*c.release) = 10.0f;
        (compressed.*c.makeup) = 6.0f;
        (compressed.*c.mix) = 0.5f;

        RigProcessor a, b;
        a.prepare (fs);
        b.prepare (fs);
        a.updateParameters (compressed);
        b.updateParameters (plain);

        // Tells the two apart by which on-flag the entry holds.
        const bool bass = c.on == &RigSettings::bassCompOn;
        const auto gain = [&] { return bass ? a.getBassCompGain() : a.getCompGain(); };

        // Whatever the level, the applied gain is the smoothed make-up only.
        for (float x : guitar (96000, 3))
        {
            const float y = a.processSample (x);
            const float g = gain();
            // Mix 0.5 puts the output halfway between x and g × x.
            ASSERT_EQ (y, b.processSample (x + (g * x - x) * 0.5f));
        }

        // The smoothing stalls a few hundred ulps short of its target.
        EXPECT_NEAR (gain(), dbToLinear (6.0f), 1e-4f);
        // Ratio 1 reports no gain reduction.
        EXPECT_EQ (a.gainReductionDb, 0.0f);
    }
}

TEST (RigChain, SwitchedOffCompressorsRelaxTowardUnity)
{
    for (bool bass : { false, true })
    {
        RigSettings s;
        test::setEverySwitch (s, false);
        // A reference to the flag, so switching it off later acts on s.
        auto& on = bass ? s.bassCompOn : s.compOn;
        on = true;
        (bass ? s.bassCompThresholdDb : s.compThresholdDb) = -40.0f;
        (bass ? s.bassCompRatio : s.compRatio) = 10.0f;
        (bass ? s.bassCompMakeupDb : s.compMakeupDb) = 0.0f;

        RigProcessor processor;
        processor.prepare (fs);
        processor.updateParameters (s);
        const auto gain = [&] { return bass ? processor.getBassCompGain() : processor.getCompGain(); };

        for (int n = 0; n < 9600; ++n)
            processor.processSample (0.5f);

        const float reduced = gain();
        // 0.5 is far above -40 dB, so at ratio 10 the gain falls below 0.3.
        ASSERT_LT (reduced, 0.3f);

        on = false;
        processor.updateParameters (s);

        for (int n = 0; n < 1000; ++n)
            processor.processSample (0.5f);

        // Switched off, the gain closes 0.1% of its gap to 1 per sample; after 1000 samples about
        // 0.368 of the gap is left.
        EXPECT_NEAR (gain(), 1.0 - (1.0 - reduced) * std::pow (0.999, 1000), 1e-4);
    }
}

TEST (RigChain, LimiterHoldsTheCeilingAndLetsEverythingThroughWhenOff)
{
    RigSettings s;
    // +24 dB input, +12 dB master and drive on push the rig far past any ceiling.
    s.inputGainDb = 24.0f;
    s.masterDb = 12.0f;
    s.driveOn = true;
    s.ampVolume = 1.0f;

    // A loud sine sweep from 20 Hz to 20 kHz over two seconds.
    std::vector<float> sweep (96000);
    double phase = 0.0;

    for (size_t n = 0; n < sweep.size(); ++n)
    {
        sweep[n] = (float) std::sin (phase);
        // The instantaneous frequency is 20 × 1000^(n/N) Hz, so the phase advance rises from 20 Hz
        // to 20 kHz per sample.
        phase += 2.0 * 3.14159265358979 * 20.0 * std::pow (1000.0, (double) n / (double) sweep.size()) / fs;
    }

    for (float ceilingDb : { -1.0f, -6.0f, -12.0f, 0.0f })
    {
        s.limiterOn = true;
        s.limiterCeilingDb = ceilingDb;
        RigProcessor processor;
        processor.prepare (fs);
        processor.updateParameters (s);
        // Reads back the linear ceiling the processor derived, so the test never converts dB
        // itself.
        const float ceiling = processor.getParameters().limiterCeiling;
        float peak = 0.0f;

        for (float x : sweep)
            peak = std::max (peak, std::abs (processor.processSample (x)));

        EXPECT_LE (peak, ceiling) << ceilingDb << " dB";
        // The peak must come within 10% of the ceiling, and the gain reduction at the sweep's end
        // must exceed 6 dB.
        EXPECT_GT (peak, 0.9f * ceiling) << ceilingDb << " dB";
        EXPECT_GT (processor.gainReductionDb, 6.0f);
    }

    s.limiterOn = false;
    RigProcessor unlimited;
    unlimited.prepare (fs);
    unlimited.updateParameters (s);
    float peak = 0.0f;

    for (float x : sweep)
        peak = std::max (peak, std::abs (unlimited.processSample (x)));

    // Unlimited, the same input peaks above 2.0.
    EXPECT_GT (peak, 2.0f);
}

// Fills a 500 ms echo for one second, switches the pedal off for the pause, switches it back on
// with silent input and returns the loudest sample over two seconds; anything above zero is an old
// repeat.
float peakAfterEchoPause (double pauseSeconds)
{
    RigSettings s;
    test::setEverySwitch (s, false);
    s.delayOn = true;
    s.delayTimeMs = 500.0f;
    // Without feedback the echo's tone filter, held while the pedal is off,
    // cannot feed anything back into the line.
    s.delayFeedback = 0.0f;
    s.masterDb = 0.0f;

    RigProcessor processor;
    processor.prepare (fs);
    processor.updateParameters (s);

    for (float x : guitar (48000, 4))
        processor.processSample (x);

    s.delayOn = false;
    processor.updateParameters (s);

    for (int n = 0; n < (int) (pauseSeconds * fs); ++n)
        processor.processSample (0.0f);

    s.delayOn = true;
    processor.updateParameters (s);
    float peak = 0.0f;

    for (int n = 0; n < 96000; ++n)
        peak = std::max (peak, std::abs (processor.processSample (0.0f)));

    return peak;
}

TEST (RigChain, EchoSwitchedOffLongerThanItsLineForgetsOldRepeats)
{
    // After 0.4 s off, repeats are still audible; after 2.2 s nothing above 1e-6 comes back.
    EXPECT_GT (peakAfterEchoPause (0.4), 0.01f);
    EXPECT_LT (peakAfterEchoPause (2.2), 1e-6f);
}

TEST (RigChain, ChorusSwitchedOnIsImmediatelyFull)
{
    RigSettings s;
    test::setEverySwitch (s, false);
    s.masterDb = 0.0f;
    // With mix 1 and depth 0, the wet signal is a fixed delay of the amplifier output.
    s.chorusMix = 1.0f;
    s.chorusDepth = 0.0f;

    // dry never turns its chorus on and gives the reference stream.
    RigProcessor switched, dry;
    switched.prepare (fs);
    dry.prepare (fs);
    switched.updateParameters (s);
    dry.updateParameters (s);

    const auto input = guitar (48000, 5);
    std::vector<float> dryOut;

    for (size_t n = 0; n < 24000; ++n)
    {
        switched.processSample (input[n]);
        dryOut.push_back (dry.processSample (input[n]));
    }

    // At depth 0 the wet signal is the amplifier's output from exactly
    // fs x 0.014 = 672 samples earlier, written while the chorus was off.
    s.chorusOn = true;
    switched.updateParameters (s);

    for (size_t n = 24000; n < 24008; ++n)
    {
        // The same amplifier output 672 samples back, since both processors ran identically until
        // the switch.
        const float expected = dryOut[n - 672];
        // Guards against the comparison passing trivially on near-silence.
        ASSERT_GT (std::abs (expected), 1e-4f);
        EXPECT_NEAR (switched.processSample (input[n]), expected, 1e-6f);
    }
}

TEST (RigChain, PhaserSweepsBetween180And1880Hz)
{
    struct Case { float depth, lowest, highest; };
    const float nan = std::numeric_limits<float>::quiet_NaN();

    // The expected top is 180 + depth × 1700: 1030 Hz at 0.5 and 1880 Hz at 1. A NaN depth must
    // still keep the sweep between 180 and 1880 Hz.
    for (const auto& c : { Case { 0.0f, 180.0f, 180.0f }, Case { 0.5f, 180.0f, 1030.0f },
                           Case { 1.0f, 180.0f, 1880.0f }, Case { nan, 180.0f, 1880.0f } })
    {
        RigSettings s;
        s.phaserOn = true;
        s.phaserDepth = c.depth;
        // 9600 samples at 48 kHz span 0.2 s, two sweeps at 10 Hz.
        s.phaserRateHz = 10.0f;

        RigProcessor processor;
        processor.prepare (fs);
        processor.updateParameters (s);
        float lowest = 1e9f, highest = 0.0f;

        for (float x : guitar (9600, 6))
        {
            processor.processSample (x);
            lowest = std::min (lowest, processor.getPhaserSweepHz());
            highest = std::max (highest, processor.getPhaserSweepHz());
        }

        EXPECT_GE (lowest, 180.0f);
        EXPECT_LE (highest, 1880.0f);
        EXPECT_NEAR (lowest, c.lowest, 0.5f) << "depth " << c.depth;
        EXPECT_NEAR (highest, c.highest, 0.5f) << "depth " << c.depth;
    }
}

TEST (RigChain, BeforePrepareTheChorusIsDryAndEchoAndReverbAddNothing)
{
    RigSettings withEffects, without;
    test::setEverySwitch (withEffects, false);
    test::setEverySwitch (without, false);
    withEffects.masterDb = without.masterDb = 0.0f;
    withEffects.chorusOn = true;
    withEffects.chorusMix = 0.25f;
    withEffects.delayOn = true;
    withEffects.delayMix = 1.0f;
    withEffects.reverbOn = true;
    withEffects.reverbMix = 0.65f;

    RigProcessor a, b;
    // Neither processor is prepared.
    a.updateParameters (withEffects);
    b.updateParameters (without);

    for (float x : guitar (4800, 7))
        ASSERT_EQ (a.processSample (x), b.processSample (x) * 0.75f);
}
} // namespace
} // namespace tonegarth
