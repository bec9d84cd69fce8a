/*
 * Checks RigProcessor bit for bit against ReferenceRig, a sample-by-sample restatement of the same
 * effect chain. ReferenceRig::update designs the filters once per block and keeps a pointer to the
 * settings. process then re-reads, clamps and converts every other setting on every sample. The
 * test drives both with the same guitar signal through every preset and then 600 random settings
 * changes. It updates both once per block, compares every output sample with memcmp, and compares
 * gainReductionDb at the end of each block. It runs at three sample rates and once unprepared.
 */
#include "RigFields.h"
#include "RigProcessor.h"
#include "RigSwitches.h"

#include "TestAudioEngine.h"
#include "GuitarSignal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <type_traits>

namespace tonegarth
{
namespace
{
/** The chain written the plain way: every setting read, clamped and
    converted where it is used, every sample. The processor may move work
    from the sample to the block, but its output must stay bit-identical. */
class ReferenceRig
{
public:
    // Rates of 1000 or below, and NaN, fall back to 48 kHz. The lines get 60 ms and 2.1 s of room
    // plus 8 samples of slack. Reverb tunings are given at 44.1 kHz and scaled to the rate.
    void prepare (double rate)
    {
        fs = rate > 1000.0 ? rate : 48000.0;
        chorusLine.resize ((int) std::ceil (fs * 0.06) + 8);
        delayLine.resize ((int) std::ceil (fs * 2.1) + 8);
        const int combTunings[] = { 1116, 1188, 1277, 1356 };
        const int allpassTunings[] = { 556, 441 };

        for (int i = 0; i < 4; ++i)
            combs[(size_t) i].resize ((int) std::round (combTunings[i] * (fs / 44100.0)));

        for (int i = 0; i < 2; ++i)
            allpasses[(size_t) i].resize ((int) std::round (allpassTunings[i] * (fs / 44100.0)));
    }

    // Keeps a pointer to the settings, which must outlive every later process call. Only the
    // filter designs are fixed here, so a setting changed between updates reaches everything else
    // at once but reaches the filters only at the next update.
    void update (const RigSettings& settings)
    {
        s = &settings;
        const auto unit = [] (const std::atomic<float>& f) { return clampUpperFirst (f.load(), 0.0f, 1.0f); };
        const int amp = clampUpperFirst (settings.ampModel.load(), 0, 6);
        const int cab = clampUpperFirst (settings.cabModel.load(), 0, 4);

        driveTone.setCutoff (fs, 800.0f + 8200.0f * unit (settings.driveTone));
        fuzzTone.setCutoff (fs, 650.0f + 6000.0f * unit (settings.fuzzTone));
        split.setCutoff (fs, 190.0f);
        bassDriveTone.setCutoff (fs, 900.0f + 6200.0f * unit (settings.bassDriveTone));
        delayTone.setCutoff (fs, 900.0f + 7900.0f * unit (settings.delayTone));

        // Model 3 uses a 92 Hz input high-pass, models 5 and 6 use 28 Hz, and the rest use 48 Hz.
        // The mid peak follows the same split.
        pre.makeHighPass (fs, amp == 3 ? 92.0f : amp >= 5 ? 28.0f : 48.0f, 0.7071f);
        // A unit setting minus 0.5, times 22, gives the shelf gain in dB. For example, bass 0.75
        // gives +5.5 dB. Mid spans ±12 dB and presence ±8 dB.
        bass.makeLowShelf (fs, 135.0f, (unit (settings.ampBass) - 0.5f) * 22.0f);
        mid.makePeak (fs, amp == 3 ? 720.0f : amp >= 5 ? 430.0f : 620.0f, 0.72f, (unit (settings.ampMid) - 0.5f) * 24.0f);
        treble.makeHighShelf (fs, 2800.0f, (unit (settings.ampTreble) - 0.5f) * 22.0f);
        presence.makeHighShelf (fs, 5200.0f, (unit (settings.ampPresence) - 0.5f) * 16.0f);

        // Each row is one cab: high-pass Hz and Q, low-pass Hz and Q, then peak Hz, Q and gain in
        // dB. For example, cab 1 is 78 Hz, 5150 Hz and a -2.2 dB dip at 2250 Hz.
        const float cabs[5][7] = { { 62, 0.72f, 6800, 0.66f, 1150, 0.85f, 1.8f },
                                   { 78, 0.75f, 5150, 0.68f, 2250, 0.82f, -2.2f },
                                   { 70, 0.72f, 6250, 0.72f, 3550, 0.95f, -1.4f },
                                   { 33, 0.68f, 5200, 0.66f, 760, 0.78f, 1.8f },
                                   { 31, 0.68f, 6900, 0.70f, 980, 0.84f, -1.0f } };
        const auto* c = cabs[cab];
        cabHigh.makeHighPass (fs, c[0], c[1]);
        cabLow.makeLowPass (fs, c[2], c[3]);
        cabPeak.makePeak (fs, c[4], c[5], c[6]);

        // The reading is a peak over one block, so it restarts with each update, as the
        // processor's does.
        gainReductionDb = 0.0f;
    }

    float process (float input)
    {
        const auto get = [] (const std::atomic<float>& f, float lo, float hi) { return clampUpperFirst (f.load(), lo, hi); };
        const auto unit = [&] (const std::atomic<float>& f) { return get (f, 0.0f, 1.0f); };
        // Advances the phase by 2π·rate/fs radians and wraps once. Callers read sin before
        // advancing, so the first sample uses phase 0.
        const auto lfo = [this] (float& phase, float rate)
        {
            phase += rate * 6.2831855f / (float) fs;
            if (phase >= 6.2831855f)
                phase -= 6.2831855f;
        };
        const float f32 = (float) fs;

        float x = input * dbToLinear (get (s->inputGainDb, -24, 24));

        // The envelope jumps up at once and falls with the release coefficient. Below the
        // threshold the target is the envelope's fraction of it. Gain opens with a fixed 0.72
        // coefficient, closes at the release rate, and is applied squared.
        if (s->gateOn)
        {
            const float threshold = dbToLinear (get (s->gateThresholdDb, -90, -10));
            const float release = msToCoefficient (get (s->gateReleaseMs, 10, 1000), fs);
            const float a = std::abs (x);
            gateEnv = a > gateEnv ? a : (gateEnv - a) * release + a;
            const float target = gateEnv >= threshold ? 1.0f
                                                      : clampUpperFirst (gateEnv / std::max (threshold, 0.000001f), 0.0f, 1.0f);
            gateGain = (gateGain - target) * (target > gateGain ? 0.72f : release) + target;
            x = x * gateGain * gateGain;
        }
        else
        {
            // While off, the gate tracks the signal and stays fully open, so switching it on
            // starts with no attenuation.
            gateEnv = std::abs (x);
            gateGain = 1.0f;
        }

        // The guitar compressor and then the bass compressor run in series. They use different
        // attack and release ranges but share one gain-reduction reading.
        x = compress (x, s->compOn, get (s->compThresholdDb, -60, 0), get (s->compRatio, 1, 20),
                      msToCoefficient (get (s->compAttackMs, 0.1f, 200), fs), msToCoefficient (get (s->compReleaseMs, 5, 2000), fs),
                      dbToLinear (get (s->compMakeupDb, -12, 24)), unit (s->compMix), compEnv, compGain);
        x = compress (x, s->bassCompOn, get (s->bassCompThresholdDb, -60, 0), get (s->bassCompRatio, 1, 20),
                      msToCoefficient (get (s->bassCompAttackMs, 1, 250), fs), msToCoefficient (get (s->bassCompReleaseMs, 10, 2500), fs),
                      dbToLinear (get (s->bassCompMakeupDb, -12, 24)), unit (s->bassCompMix), bassCompEnv, bassCompGain);

        if (s->driveOn)
        {
            // The tanh input gain runs from 1 to 25. The output blends 35% raw shaped signal with
            // 65% tone-filtered signal, scaled by a level of 0.22 to 1.67, then crossfaded with
            // the dry signal by the mix.
            const float sh = std::tanh ((unit (s->drive) * 24.0f + 1.0f) * x);
            const float y = driveTone.process (sh);
            x = x + ((0.35f * sh + 0.65f * y) * (unit (s->driveLevel) * 1.45f + 0.22f) - x) * unit (s->driveMix);
        }

        if (s->fuzzOn)
        {
            // The signal is hard-clipped with a 0.12 offset so that clipping is asymmetric, then
            // the offset is subtracted. The gain runs from 5 to 80.
            const float c = clampUpperFirst ((unit (s->fuzzSustain) * 75.0f + 5.0f) * x + 0.12f, -1.0f, 1.0f) - 0.12f;
            const float y = fuzzTone.process (c);
            x = x + ((0.78f * y + 0.22f * c) * (unit (s->fuzzLevel) * 1.25f + 0.16f) - x) * unit (s->fuzzMix);
        }

        // The 190 Hz split runs on every sample, whether or not bass drive is on, so its state
        // always follows the signal.
        const float low = split.process (x);

        if (s->bassDriveOn)
        {
            // Only the part above the split is shaped. The low band is added back at 0.98, so the
            // bass stays clean.
            const float sh = std::tanh ((unit (s->bassDrive) * 28.0f + 1.0f) * (x - low));
            const float y = bassDriveTone.process (sh);
            const float wet = (0.3f * sh + 0.7f * y) * (unit (s->bassDriveLevel) * 1.35f + 0.2f) + 0.98f * low;
            x = x + (wet - x) * unit (s->bassDriveBlend);
        }

        {
            const int model = clampUpperFirst (s->ampModel.load(), 0, 6);
            const float k1[] = { 19, 29, 34, 37, 25, 22, 17 };
            const float k0[] = { 2, 7, 10, 15, 5, 3, 1 };
            const float g = unit (s->ampGain);
            const float y = pre.process (x);
            // Drive in dB is gain * k1 + k0. For example, model 0 at gain 0.5 gives 11.5 dB, a
            // factor of about 3.76.
            const float drive = std::pow (10.0f, (g * k1[model] + k0[model]) * 0.05f);
            float z;

            switch (model)
            {
                case 0: z = 0.92f * std::tanh (drive * y); break;
                // Adding an offset inside tanh and subtracting tanh of that offset makes the curve
                // asymmetric while keeping zero output for zero input.
                case 1: z = 0.82f * (std::tanh (drive * y + offsets[1]) - std::tanh (offsets[1])); break;
                case 2: z = 0.78f * std::tanh (std::tanh (drive * y) * 0.72f * (2.8f * g + 1.35f)); break;
                case 3:
                {
                    const float s1 = std::tanh (drive * y);
                    const float s2 = std::tanh (s1 * 0.62f * (3.8f * g + 2.2f));
                    z = 0.72f * std::tanh (s2 * 0.72f * 1.7f);
                    break;
                }
                case 4:
                {
                    const float a = 0.86f * (std::tanh (drive * y + offsets[4]) - std::tanh (offsets[4]));
                    z = 0.22f * std::tanh (1.45f * a) + 0.78f * a;
                    break;
                }
                case 5: z = 0.9f * (std::tanh (drive * y + offsets[5]) - std::tanh (offsets[5])); break;
                // Model 6, the only model this default can see after clamping, mixes 18% of the
                // unshaped filtered signal back in.
                default: z = std::tanh (drive * y) * 0.94f * 0.82f + 0.18f * y; break;
            }

            z = presence.process (treble.process (mid.process (bass.process (z))));
            x = z * (unit (s->ampVolume) * 1.25f + 0.12f);
        }

        // When off, the cab filters are not run, so their state stays as it was.
        if (s->cabOn)
            x = cabLow.process (cabPeak.process (cabHigh.process (x)));

        if (s->chorusOn)
        {
            const float sn = std::sin (chorusPhase);
            lfo (chorusPhase, get (s->chorusRateHz, 0.05f, 8));
            // The delay centres on 14 ms and swings by up to 7.5 ms times depth. At 48 kHz that is
            // 672 ± 360 samples. The line is read before it is written.
            const float d = (float) (fs * 0.0075) * unit (s->chorusDepth) * sn + (float) (fs * 0.014);
            const float wet = chorusLine.readFractional (d);
            chorusLine.write (x);
            x = x + (wet - x) * unit (s->chorusMix);
        }
        else
        {
            // The chorus line is written even while off, so it holds recent signal when the chorus
            // is switched on.
            chorusLine.write (x);
        }

        if (s->phaserOn)
        {
            const float l = 0.5f * std::sin (phaserPhase) + 0.5f;
            lfo (phaserPhase, get (s->phaserRateHz, 0.03f, 10));
            // The sweep runs from 180 Hz up to 1880 Hz at full depth. a = (t - 1) / (t + 1), with
            // t = tan(π f / fs), is the first-order allpass coefficient for that frequency.
            const float f = unit (s->phaserDepth) * 1700.0f * l + 180.0f;
            const float t = std::tan (3.1415927f * f / f32);
            const float a = (t - 1.0f) / (t + 1.0f);
            float u = get (s->phaserFeedback, -0.85f, 0.85f) * phaserFeedbackSample + x;

            // Four allpass stages in series, each keeping one state value. The last stage's output
            // is fed back into the next sample's input.
            for (auto& st : phaserStages)
            {
                const float v = a * u + st;
                st = u - a * v;
                u = v;
            }

            phaserFeedbackSample = u;
            x = x + (u - x) * unit (s->phaserMix);
        }

        if (s->tremoloOn)
        {
            const float l = 0.5f * std::sin (tremoloPhase) + 0.5f;
            lfo (tremoloPhase, get (s->tremoloRateHz, 0.1f, 16));
            const float depth = unit (s->tremoloDepth);
            // The gain swings between 1 - depth and 1.
            x = x * (depth * l + 1.0f - depth);
        }

        if (s->delayOn)
        {
            // Wow runs at a fixed rate, independent of any setting, and adds up to ±1.8 ms of
            // delay-time modulation.
            const float w = std::sin (wowPhase);
            wowPhase += 1.4451327f / f32;
            if (wowPhase >= 6.2831855f)
                wowPhase -= 6.2831855f;

            // Delay in samples: for example, 500 ms at 48 kHz is 24000 ± 86.4 samples.
            const float d = get (s->delayTimeMs, 20, 1800) * 0.001f * f32 + w * (float) (fs * 0.0018);
            const float r = delayLine.readFractional (d);
            const float y = delayTone.process (r);
            // Feedback passes through the tone filter and a tanh before it is written, so the
            // recirculating level is limited to ±1.
            delayLine.write (std::tanh (y * get (s->delayFeedback, 0, 0.92f) + x));
            x = x + r * unit (s->delayMix);
        }
        else
        {
            // Writing zeros while off empties the line, so switching the delay back on does not
            // replay old echoes.
            delayLine.write (0.0f);
        }

        if (s->reverbOn)
        {
            // Comb feedback runs from 0.72 to 0.94 and damping from 0.06 to 0.84. The sum is
            // written out left to right because float addition order changes the last bits.
            const float feedback = unit (s->reverbSize) * 0.22f + 0.72f;
            const float damping = unit (s->reverbDamping) * 0.78f + 0.06f;
            const float in = x * 0.28f;
            float sum = combs[0].process (in, feedback, damping);
            sum = sum + combs[1].process (in, feedback, damping);
            sum = sum + combs[2].process (in, feedback, damping);
            sum = sum + combs[3].process (in, feedback, damping);
            const float out = allpasses[1].process (allpasses[0].process (sum * 0.25f));
            x = x + out * get (s->reverbMix, 0, 0.65f);
        }

        x = x * dbToLinear (get (s->masterDb, -60, 12));

        if (! s->limiterOn)
            return x;

        // Gain drops to the target at once and recovers by 0.0008 of the gap per sample. The final
        // clamp holds the output within ±ceiling regardless.
        const float c = dbToLinear (get (s->limiterCeilingDb, -12, 0));
        const float target = std::abs (x) > c ? c / std::max (std::abs (x), 0.000001f) : 1.0f;
        limiterGain = limiterGain > target ? target : limiterGain + (target - limiterGain) * 0.0008f;
        // The 0.00001 floor caps the reported reduction at 100 dB.
        gainReductionDb = std::max (gainReductionDb, -linearToDb (std::max (limiterGain, 0.00001f)));
        return clampUpperFirst (limiterGain * x, -c, c);
    }

    // Peak reduction since the last update, from either compressor (weighted by its mix) or the
    // limiter.
    float gainReductionDb = 0.0f;

private:
    // When off, the gain drifts back toward 1 at 0.001 per sample. Reduction is (1 - 1/ratio)
    // times the overshoot in dB. For example, ratio 4 with the envelope at -20 dB and the
    // threshold at -40 dB gives 15 dB. The gain uses the attack coefficient when it must fall.
    float compress (float x, bool on, float thresholdDb, float ratio, float attack, float release,
                    float makeup, float mix, float& env, float& gain)
    {
        if (! on)
        {
            gain = gain + (1.0f - gain) * 0.001f;
            return x;
        }

        const float a = std::abs (x);
        env = (env - a) * (a > env ? attack : release) + a;
        const float r = (1.0f - 1.0f / ratio) * std::max (linearToDb (env) - thresholdDb, 0.0f);
        const float target = std::pow (10.0f, -r * 0.05f) * makeup;
        gain = (gain - target) * (gain > target ? attack : release) + target;
        gainReductionDb = std::max (gainReductionDb, mix * r);
        return x + (gain * x - x) * mix;
    }

    // Null until update, so process must not be called before update.
    const RigSettings* s = nullptr;
    double fs = 48000.0;
    // The shapers' offsets, read at run time so that the compiler cannot fold
    // their tanh from a literal: it must be the same call as the signal's.
    float offsets[7] { 0.0f, 0.075f, 0.0f, 0.0f, 0.045f, 0.035f, 0.0f };
    float gateEnv = 0, gateGain = 0, compEnv = 0, compGain = 1, bassCompEnv = 0, bassCompGain = 1, limiterGain = 1;
    Biquad pre, bass, mid, treble, presence, cabHigh, cabLow, cabPeak;
    OnePole driveTone, fuzzTone, split, bassDriveTone, delayTone;
    DelayLine chorusLine, delayLine;
    float chorusPhase = 0, wowPhase = 0, phaserPhase = 0, phaserFeedbackSample = 0, tremoloPhase = 0;
    std::array<float, 4> phaserStages {};
    std::array<CombFilter, 4> combs;
    std::array<AllpassFilter, 2> allpasses;
};

// Compares bits, not values: matching NaNs count as equal and +0 differs from -0, so the check is
// stricter than ==.
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

// Each float setting is NaN 3% of the time, otherwise drawn from its range widened by 20% on each
// side. For example, 0..1 becomes -0.2..1.2. Int fields go from one below to two above their
// range, and each switch is on 60% of the time. The order of draws from the generator fixes the
// sequence.
void randomise (RigSettings& s, std::mt19937& rng)
{
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    const auto pick = [&] (float lo, float hi)
    {
        const float u = unit (rng);

        if (u < 0.03f)
            return std::numeric_limits<float>::quiet_NaN();

        return lo - 0.2f * (hi - lo) + 1.4f * (hi - lo) * unit (rng);
    };

    test::forEachField ([&] (const auto& field)
    {
        using Field = std::decay_t<decltype (field)>;

        if constexpr (std::is_same_v<Field, test::FloatField>)
        {
            // The attack is drawn from 0 ms rather than its 0.1 ms floor:
            // the sequence of settings this test has always run.
            const float lower = field.member == &RigSettings::compAttackMs ? 0.0f : field.lower;
            (s.*field.member).store (pick (lower, field.upper));
        }
        else if constexpr (std::is_same_v<Field, test::IntField>)
        {
            (s.*field.member).store (std::uniform_int_distribution<int> (field.lower - 1, field.upper + 2) (rng));
        }
    });

    test::forEachSwitch (s, [&] (std::atomic<bool>& flag) { flag.store (unit (rng) < 0.6f); });
}

class RigReference : public ::testing::TestWithParam<double> {};

TEST_P (RigReference, ProcessorMatchesThePlainChainBitForBit)
{
    const double rate = GetParam();
    TestAudioEngine engine;
    auto& settings = engine.settings;
    RigProcessor processor;
    ReferenceRig reference;

    // A rate of 0 leaves both unprepared: empty lines and reverb.
    if (rate > 0.0)
    {
        processor.prepare (rate);
        reference.prepare (rate);
    }

    // Unprepared, both chains run at their 48 kHz default, so the signal is made at that rate.
    GuitarSignal guitar (rate > 0.0 ? rate : 48000.0, 21, 1.2f);
    // A fixed seed makes every failure repeat with the same settings.
    std::mt19937 rng (99);
    long sample = 0;

    // Both chains are updated together once per block and never recreated, so state carries across
    // presets and random changes.
    const auto runBlocks = [&] (int numBlocks, int blockSize)
    {
        for (int b = 0; b < numBlocks; ++b)
        {
            processor.updateParameters (settings);
            reference.update (settings);

            for (int n = 0; n < blockSize; ++n, ++sample)
            {
                const float x = guitar.next();
                const float expected = reference.process (x);
                const float actual = processor.processSample (x);
                ASSERT_TRUE (sameBits (actual, expected)) << "sample " << sample << ": " << actual << " vs " << expected;
            }

            ASSERT_TRUE (sameBits (processor.gainReductionDb, reference.gainReductionDb)) << "block ending at " << sample;
        }
    };

    // Each of the 7 presets runs 12800 samples.
    for (int preset = 0; preset < 7; ++preset)
    {
        engine.applyPreset (preset);
        ASSERT_NO_FATAL_FAILURE (runBlocks (200, 64));
    }

    // Each random setting runs 512 samples, in four updates.
    for (int change = 0; change < 600; ++change)
    {
        randomise (settings, rng);
        ASSERT_NO_FATAL_FAILURE (runBlocks (4, 128));
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, RigReference, ::testing::Values (48000.0, 44100.0, 96000.0, 0.0));
} // namespace
} // namespace tonegarth
