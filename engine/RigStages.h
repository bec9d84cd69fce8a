#pragma once

#include "AllpassFilter.h"
#include "AmpModel.h"
#include "Biquad.h"
#include "CombFilter.h"
#include "DelayLine.h"
#include "DspMath.h"
#include "OnePole.h"

#include <algorithm>
#include <array>
#include <cmath>

/** The arithmetic of each stage of the rig, one sample at a time.

    RigProcessor::processSample() calls these once per sample on the
    processor's own state; RigProcessor::processBlock() copies the same state
    into locals and loops them over a part of the block. Each function takes
    the state it moves by reference and the block's constants by value, so
    that both paths run the very same expressions and give the same bits.
    Where a stage is split in two (a stateless shaper or modulation step and
    the recurrence that needs its result), the block path runs the first
    part over the whole part of the block before the second, so that the slow
    library functions of successive samples overlap.
*/
namespace tonegarth::stage
{
/** Returns the sine of an LFO phase, then advances the phase by one sample
    (rate x 2 pi / fs) and wraps it once at 2 pi. */
inline float lfoSine (float& phase, float increment) noexcept
{
    const float s = std::sin (phase);
    phase += increment;

    if (phase >= twoPi)
        phase -= twoPi;

    return s;
}

//==============================================================================
/** Noise gate, on: instant attack, the envelope falls with the release
    coefficient; the gain opens by 0.72 of the way per sample, closes with
    the release, and is applied squared. */
inline float gate (float x, float& envelope, float& gain,
                   float threshold, float releaseCoef, float thresholdFloor) noexcept
{
    const float a = std::abs (x);
    envelope = a > envelope ? a : (envelope - a) * releaseCoef + a;

    const float target = envelope >= threshold ? 1.0f : clampUpperFirst (envelope / thresholdFloor, 0.0f, 1.0f);
    const float coef = target > gain ? 0.72f : releaseCoef;
    gain = (gain - target) * coef + target;
    return x * gain * gain;
}

/** Noise gate, off: the envelope follows the signal and the gain is held
    open, so switching the gate on starts from open. */
inline void gateOff (float x, float& envelope, float& gain) noexcept
{
    envelope = std::abs (x);
    gain = 1.0f;
}

//==============================================================================
/** What a compressor needs per sample, worked out once per block. */
struct CompressorSettings
{
    float thresholdDb;
    float slope;          // 1 - 1 / ratio
    float quietEnvelope;  // envelopes below this are under the threshold for sure
    float attackCoef, releaseCoef, makeupGain, mix;
};

/** Compressor, on, first half: follows the envelope one sample and returns
    the gain it calls for; raises `reductionDb` to the reduction weighted by
    the mix. Below the threshold the reduction is 0 dB and 10^0 is exactly 1,
    so the logarithm and the power are only taken above it. */
inline float compressorTarget (float x, float& envelope, float& reductionDb, const CompressorSettings& c) noexcept
{
    const float a = std::abs (x);
    envelope = (envelope - a) * (a > envelope ? c.attackCoef : c.releaseCoef) + a;

    float reduction = 0.0f;
    float target = c.makeupGain;

    if (envelope >= c.quietEnvelope)
    {
        reduction = c.slope * std::max (linearToDb (envelope) - c.thresholdDb, 0.0f);

        if (reduction != 0.0f)
            target = std::pow (10.0f, -reduction * 0.05f) * c.makeupGain;
    }

    reductionDb = std::max (reductionDb, c.mix * reduction);
    return target;
}

/** Compressor, on, second half: moves the gain one sample toward the target
    and mixes the compressed sample into the dry one. */
inline float compressorApply (float x, float target, float& gain, const CompressorSettings& c) noexcept
{
    gain = (gain - target) * (gain > target ? c.attackCoef : c.releaseCoef) + target;
    return x + (gain * x - x) * c.mix;
}

/** Compressor, off: the gain relaxes toward 1, so that switching it back on
    starts near neutral; the envelope is held. */
inline void compressorRelax (float& gain) noexcept
{
    gain = gain + (1.0f - gain) * 0.001f;
}

//==============================================================================
/** Amber Drive's shaper (no state). */
inline float driveShape (float x, float factor) noexcept
{
    return std::tanh (factor * x);
}

/** Amber Drive: the shaped sample `s` through the tone filter, mixed in. */
inline float drive (float x, float s, OnePole& tone, float wetGain, float mix) noexcept
{
    const float y = tone.process (s);
    const float wet = (0.35f * s + 0.65f * y) * wetGain;
    return x + (wet - x) * mix;
}

/** Velvet Fuzz's shaper (no state): an offset hard clip. */
inline float fuzzShape (float x, float factor) noexcept
{
    return clampUpperFirst (factor * x + 0.12f, -1.0f, 1.0f) - 0.12f;
}

/** Velvet Fuzz: the clipped sample through the tone filter, mixed in. */
inline float fuzz (float x, OnePole& tone, float factor, float wetGain, float mix) noexcept
{
    const float c = fuzzShape (x, factor);
    const float y = tone.process (c);
    const float wet = (0.78f * y + 0.22f * c) * wetGain;
    return x + (wet - x) * mix;
}

/** Bottom Drive's shaper (no state): drives what lies above the split
    filter's output `low`. */
inline float bassDriveShape (float x, float low, float factor) noexcept
{
    return std::tanh (factor * (x - low));
}

/** Bottom Drive: the shaped highs through the tone filter, the clean lows
    added back, blended in. */
inline float bassDrive (float x, float s, float low, OnePole& tone, float wetGain, float blend) noexcept
{
    const float y = tone.process (s);
    const float wet = (0.3f * s + 0.7f * y) * wetGain + 0.98f * low;
    return x + (wet - x) * blend;
}

//==============================================================================
/** What the amplifier's shapers take, worked out once per block. */
struct AmpShaperSettings
{
    float drive;       // G = 10^((gain k1 + k0) / 20)
    float gain;        // the second stage's gain of the stacked shapers
    float offset;      // the bias inside the tanh, 0 where there is none
    float offsetTanh;  // its tanh, subtracted so that silence stays silence
};

/** The tanh of the driven sample with the bias inside, less the bias's own
    tanh, so that silence stays silence (the shapers with an offset). */
inline float biasedTanh (float y, const AmpShaperSettings& a) noexcept
{
    return std::tanh (a.drive * y + a.offset) - a.offsetTanh;
}

/** Calls `fn` with the shaper of amplifier `model`: a callable
    float (float y, const AmpShaperSettings&) without state. A caller chooses
    the model once and may then run the shaper on a whole part of a block.
    Each shaper is a lambda of its own type, so `fn` is compiled for each
    and the shaper inlined; a model outside the list takes the last. */
template <typename Fn>
void withAmpShaper (int model, Fn&& fn)
{
    switch (static_cast<AmpModel> (model))
    {
        case AmpModel::velvetClean:
            fn ([] (float y, const AmpShaperSettings& a) { return 0.92f * std::tanh (a.drive * y); });
            return;

        case AmpModel::copper65:
            fn ([] (float y, const AmpShaperSettings& a) { return 0.82f * biasedTanh (y, a); });
            return;

        case AmpModel::britStack:
            fn ([] (float y, const AmpShaperSettings& a)
                { return 0.78f * std::tanh (std::tanh (a.drive * y) * 0.72f * a.gain); });
            return;

        case AmpModel::nightLead:
            fn ([] (float y, const AmpShaperSettings& a)
                {
                    const float s1 = std::tanh (a.drive * y);
                    const float s2 = std::tanh (s1 * 0.62f * a.gain);
                    return 0.72f * std::tanh (s2 * 0.72f * 1.7f);
                });
            return;

        case AmpModel::ivoryClassA:
            fn ([] (float y, const AmpShaperSettings& a)
                {
                    const float s = 0.86f * biasedTanh (y, a);
                    return 0.22f * std::tanh (1.45f * s) + 0.78f * s;
                });
            return;

        case AmpModel::deepTube800:
            fn ([] (float y, const AmpShaperSettings& a) { return 0.9f * biasedTanh (y, a); });
            return;

        case AmpModel::blueCurrent410:
        default:
            fn ([] (float y, const AmpShaperSettings& a) { return std::tanh (a.drive * y) * 0.94f * 0.82f + 0.18f * y; });
            return;
    }
}

/** The amplifier's tone stack after the shaper, then its volume. */
inline float ampToneStack (float z, Biquad& bass, Biquad& mid, Biquad& treble, Biquad& presence,
                           float outputGain) noexcept
{
    z = bass.process (z);
    z = mid.process (z);
    z = treble.process (z);
    z = presence.process (z);
    return z * outputGain;
}

/** The cabinet: its peak sits between the high and the low pass. */
inline float cabinet (float x, Biquad& highPass, Biquad& peak, Biquad& lowPass) noexcept
{
    return lowPass.process (peak.process (highPass.process (x)));
}

//==============================================================================
/** Prism Chorus's delay in samples for this sample; advances its LFO. */
inline float chorusDelay (float& phase, float increment, float depthSamples, float depth, float centreSamples) noexcept
{
    const float s = lfoSine (phase, increment);
    return depthSamples * depth * s + centreSamples;
}

/** Prism Chorus: reads the line before this sample is written to it. */
inline float chorus (float x, float delay, DelayLine& line, float mix) noexcept
{
    const float wet = line.readFractional (delay);
    line.write (x);
    return x + (wet - x) * mix;
}

/** Orbit Phaser's allpass coefficient for this sample; advances its LFO and
    leaves the sweep frequency in `sweepHz`. */
inline float phaserCoefficient (float& phase, float& sweepHz, float increment, float depth, float fs) noexcept
{
    const float lfo = 0.5f * lfoSine (phase, increment) + 0.5f;
    sweepHz = depth * 1700.0f * lfo + 180.0f;
    const float t = std::tan (3.1415927f * sweepHz / fs);
    return (t - 1.0f) / (t + 1.0f);
}

/** Orbit Phaser: four first-order allpasses with coefficient `a` and a
    feedback path around them, mixed in. */
inline float phaser (float x, float a, std::array<float, 4>& stages, float& feedbackSample,
                     float feedback, float mix) noexcept
{
    float u = feedback * feedbackSample + x;

    for (auto& stage : stages)
    {
        const float v = a * u + stage;
        stage = u - a * v;
        u = v;
    }

    feedbackSample = u;
    return x + (u - x) * mix;
}

/** Pulse Tremolo's gain for this sample; advances its LFO. */
inline float tremoloGain (float& phase, float increment, float depth) noexcept
{
    const float lfo = 0.5f * lfoSine (phase, increment) + 0.5f;
    return depth * lfo + 1.0f - depth;
}

/** Tape Echo's delay in samples for this sample, with its wow; advances the
    wow's LFO. */
inline float echoDelay (float& phase, float increment, float delaySamples, float wowDepthSamples) noexcept
{
    const float w = lfoSine (phase, increment);
    return delaySamples + w * wowDepthSamples;
}

/** Tape Echo: the repeats fed back pass the tone filter and a tanh; the echo
    added to the output is the delayed signal itself. */
inline float echo (float x, float delay, DelayLine& line, OnePole& tone, float feedback, float mix) noexcept
{
    const float r = line.readFractional (delay);
    const float y = tone.process (r);
    line.write (std::tanh (y * feedback + x));
    return x + r * mix;
}

/** Studio Space: four damped combs in parallel, two allpasses in series. */
inline float reverb (float x, std::array<CombFilter, 4>& combs, std::array<AllpassFilter, 2>& allpasses,
                     float feedback, float damping, float mix) noexcept
{
    const float in = x * 0.28f;
    const float sum = combs[0].process (in, feedback, damping) + combs[1].process (in, feedback, damping)
                    + combs[2].process (in, feedback, damping) + combs[3].process (in, feedback, damping);
    const float out = allpasses[1].process (allpasses[0].process (sum * 0.25f));

    return x + out * mix;
}

//==============================================================================
/** Safety limiter: pulls the gain down at once to keep |x| at the ceiling,
    releases it by 0.0008 of the way per sample, and clips what is left.
    Raises `reductionDb` to its reduction. `measuredGain` and `measuredDb`
    remember the last gain and its reduction: while the gain stands still
    (almost always) the logarithm need not be taken again. */
inline float limiter (float x, float ceiling, float& gain, float& measuredGain, float& measuredDb,
                      float& reductionDb) noexcept
{
    const float magnitude = std::abs (x);
    const float target = magnitude > ceiling ? ceiling / std::max (magnitude, 0.000001f) : 1.0f;

    if (gain > target)
        gain = target;
    else
        gain = gain + (target - gain) * 0.0008f;

    if (gain != measuredGain)
    {
        measuredGain = gain;
        measuredDb = -linearToDb (std::max (gain, 0.00001f));
    }

    reductionDb = std::max (reductionDb, measuredDb);
    return clampUpperFirst (gain * x, -ceiling, ceiling);
}
} // namespace tonegarth::stage
