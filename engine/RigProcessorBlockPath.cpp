#include "RigProcessor.h"

#include <algorithm>

namespace tonegarth
{
// The block path: the same stages, each run over a whole part before the next
// one starts. State and constants are copied into locals for the loop and the
// state back afterwards: the samples are floats, so the compiler would
// otherwise have to assume that every store to a sample may change a float
// member, and reload them all on every sample.
//
// The gain reduction is a running maximum that starts at +0 and ignores NaN,
// so raising it stage by stage instead of sample by sample ends in the same
// bits.

void RigProcessor::processBlock (const float* input, float* output, int numSamples) noexcept
{
    for (int start = 0; start < numSamples; start += blockPartSize)
        processPart (input + start, output + start, std::min (numSamples - start, blockPartSize));
}

void RigProcessor::processPart (const float* input, float* x, int n) noexcept
{
    const auto& p = params;

    const float inputGain = p.inputGain;

    for (int i = 0; i < n; ++i)
        x[i] = input[i] * inputGain;

    gatePart (x, n);
    compressorPart (x, n, p.compOn, block.comp, compEnvelope, compGain);
    compressorPart (x, n, p.bassCompOn, block.bassComp, bassCompEnvelope, bassCompGain);
    drivesPart (x, n);
    amplifierPart (x, n);
    cabinetPart (x, n);
    chorusPart (x, n);
    phaserPart (x, n);
    tremoloPart (x, n);
    echoPart (x, n);
    reverbPart (x, n);

    const float masterGain = p.masterGain;

    for (int i = 0; i < n; ++i)
        x[i] = x[i] * masterGain;

    limiterPart (x, n);
}

void RigProcessor::gatePart (float* x, int n) noexcept
{
    if (! params.gateOn)
    {
        // Off, only the part's last sample leaves its mark.
        if (n > 0)
            stage::gateOff (x[n - 1], gateEnvelope, gateGain);

        return;
    }

    const float threshold = params.gateThreshold, release = params.gateReleaseCoef;
    const float thresholdFloor = block.gateThresholdFloor;
    float envelope = gateEnvelope, gain = gateGain;

    for (int i = 0; i < n; ++i)
        x[i] = stage::gate (x[i], envelope, gain, threshold, release, thresholdFloor);

    gateEnvelope = envelope;
    gateGain = gain;
}

void RigProcessor::compressorPart (float* x, int n, bool on, const stage::CompressorSettings& settings,
                                   float& envelopeState, float& gainState) noexcept
{
    float gain = gainState;

    if (! on)
    {
        for (int i = 0; i < n; ++i)
            stage::compressorRelax (gain);

        gainState = gain;
        return;
    }

    // Every sample's target first: the envelope's recurrence is short, so the
    // logarithms and powers of successive samples overlap. Then the gain's
    // recurrence, which needs the targets.
    const auto c = settings;
    float envelope = envelopeState;
    float reduction = gainReductionDb;
    auto& targets = partScratch[0];

    for (int i = 0; i < n; ++i)
        targets[static_cast<size_t> (i)] = stage::compressorTarget (x[i], envelope, reduction, c);

    for (int i = 0; i < n; ++i)
        x[i] = stage::compressorApply (x[i], targets[static_cast<size_t> (i)], gain, c);

    envelopeState = envelope;
    gainState = gain;
    gainReductionDb = reduction;
}

void RigProcessor::drivesPart (float* x, int n) noexcept
{
    const auto& p = params;
    const auto& b = block;

    // The shapers keep no state, so every sample's tanh is taken before the
    // tone filter's recurrence runs.
    auto& shaped = partScratch[0];

    if (p.driveOn)
    {
        const float factor = b.driveFactor, wetGain = b.driveWetGain, mix = p.driveMix;
        auto tone = driveToneFilter;

        for (int i = 0; i < n; ++i)
            shaped[static_cast<size_t> (i)] = stage::driveShape (x[i], factor);

        for (int i = 0; i < n; ++i)
            x[i] = stage::drive (x[i], shaped[static_cast<size_t> (i)], tone, wetGain, mix);

        driveToneFilter = tone;
    }

    if (p.fuzzOn)
    {
        const float factor = b.fuzzFactor, wetGain = b.fuzzWetGain, mix = p.fuzzMix;
        auto tone = fuzzToneFilter;

        for (int i = 0; i < n; ++i)
            x[i] = stage::fuzz (x[i], tone, factor, wetGain, mix);

        fuzzToneFilter = tone;
    }

    auto split = bassDriveSplitFilter;

    if (p.bassDriveOn)
    {
        const float factor = b.bassDriveFactor, wetGain = b.bassDriveWetGain, blend = p.bassDriveBlend;
        auto& low = partScratch[1];
        auto tone = bassDriveToneFilter;

        for (int i = 0; i < n; ++i)
            low[static_cast<size_t> (i)] = split.process (x[i]);

        for (int i = 0; i < n; ++i)
            shaped[static_cast<size_t> (i)] = stage::bassDriveShape (x[i], low[static_cast<size_t> (i)], factor);

        for (int i = 0; i < n; ++i)
            x[i] = stage::bassDrive (x[i], shaped[static_cast<size_t> (i)], low[static_cast<size_t> (i)], tone,
                                     wetGain, blend);

        bassDriveToneFilter = tone;
    }
    else
    {
        for (int i = 0; i < n; ++i)
            split.process (x[i]);
    }

    bassDriveSplitFilter = split;
}

void RigProcessor::amplifierPart (float* x, int n) noexcept
{
    // The pre-filter's recurrence, the shaper (no state at all: its tanh
    // overlap freely) and the tone stack's four recurrences run as three
    // loops; the samples hold the pre-filtered signal in between.
    auto pre = ampPreFilter;

    for (int i = 0; i < n; ++i)
        x[i] = pre.process (x[i]);

    ampPreFilter = pre;

    const auto shaperSettings = block.amp;

    stage::withAmpShaper (params.ampModel, [&] (auto shaper)
    {
        for (int i = 0; i < n; ++i)
            x[i] = shaper (x[i], shaperSettings);
    });

    const float outputGain = block.ampOutputGain;
    auto bass = ampBassShelf, mid = ampMidPeak, treble = ampTrebleShelf, presence = ampPresenceShelf;

    for (int i = 0; i < n; ++i)
        x[i] = stage::ampToneStack (x[i], bass, mid, treble, presence, outputGain);

    ampBassShelf = bass;
    ampMidPeak = mid;
    ampTrebleShelf = treble;
    ampPresenceShelf = presence;
}

void RigProcessor::cabinetPart (float* x, int n) noexcept
{
    if (! params.cabOn)
        return;

    auto highPass = cabHighPass, peak = cabPeak, lowPass = cabLowPass;

    for (int i = 0; i < n; ++i)
        x[i] = stage::cabinet (x[i], highPass, peak, lowPass);

    cabHighPass = highPass;
    cabPeak = peak;
    cabLowPass = lowPass;
}

void RigProcessor::chorusPart (float* x, int n) noexcept
{
    if (! params.chorusOn)
    {
        for (int i = 0; i < n; ++i)
            chorusLine.write (x[i]);

        return;
    }

    const float increment = block.chorusIncrement, depthSamples = block.chorusDepthSamples;
    const float depth = params.chorusDepth, centreSamples = block.chorusCentreSamples, mix = params.chorusMix;
    float phase = chorusPhase;

    for (int i = 0; i < n; ++i)
    {
        const float delay = stage::chorusDelay (phase, increment, depthSamples, depth, centreSamples);
        x[i] = stage::chorus (x[i], delay, chorusLine, mix);
    }

    chorusPhase = phase;
}

void RigProcessor::phaserPart (float* x, int n) noexcept
{
    const auto& p = params;

    if (! p.phaserOn)
        return;

    // The allpass coefficients depend only on the LFO, so all of them are
    // worked out ahead of the stages' feedback loop.
    auto& coefficients = partScratch[0];
    const float increment = block.phaserIncrement, depth = p.phaserDepth, fs = block.fs;
    float phase = phaserPhase, sweepHz = phaserSweepHz;

    for (int i = 0; i < n; ++i)
        coefficients[static_cast<size_t> (i)] = stage::phaserCoefficient (phase, sweepHz, increment, depth, fs);

    phaserPhase = phase;
    phaserSweepHz = sweepHz;

    const float feedback = p.phaserFeedback, mix = p.phaserMix;
    auto stages = phaserStages;
    float feedbackSample = phaserFeedbackSample;

    for (int i = 0; i < n; ++i)
        x[i] = stage::phaser (x[i], coefficients[static_cast<size_t> (i)], stages, feedbackSample, feedback, mix);

    phaserStages = stages;
    phaserFeedbackSample = feedbackSample;
}

void RigProcessor::tremoloPart (float* x, int n) noexcept
{
    if (! params.tremoloOn)
        return;

    const float increment = block.tremoloIncrement, depth = params.tremoloDepth;
    float phase = tremoloPhase;

    for (int i = 0; i < n; ++i)
        x[i] = x[i] * stage::tremoloGain (phase, increment, depth);

    tremoloPhase = phase;
}

void RigProcessor::echoPart (float* x, int n) noexcept
{
    if (! params.delayOn)
    {
        for (int i = 0; i < n; ++i)
            delayLine.write (0.0f);

        return;
    }

    const float increment = block.wowIncrement, delaySamples = block.delaySamples;
    const float wowDepthSamples = block.wowDepthSamples;
    const float feedback = params.delayFeedback, mix = params.delayMix;
    float phase = wowPhase;
    auto tone = delayToneFilter;

    for (int i = 0; i < n; ++i)
    {
        const float delay = stage::echoDelay (phase, increment, delaySamples, wowDepthSamples);
        x[i] = stage::echo (x[i], delay, delayLine, tone, feedback, mix);
    }

    wowPhase = phase;
    delayToneFilter = tone;
}

void RigProcessor::reverbPart (float* x, int n) noexcept
{
    if (! params.reverbOn)
        return;

    const float feedback = block.reverbFeedback, damping = block.reverbDamping, mix = params.reverbMix;

    for (int i = 0; i < n; ++i)
        x[i] = stage::reverb (x[i], combs, allpasses, feedback, damping, mix);
}

void RigProcessor::limiterPart (float* x, int n) noexcept
{
    if (! params.limiterOn)
        return;

    const float ceiling = params.limiterCeiling;
    float gain = limiterGain, measured = limiterGainMeasured, measuredDb = limiterReductionDb;
    float reduction = gainReductionDb;

    for (int i = 0; i < n; ++i)
        x[i] = stage::limiter (x[i], ceiling, gain, measured, measuredDb, reduction);

    limiterGain = gain;
    limiterGainMeasured = measured;
    limiterReductionDb = measuredDb;
    gainReductionDb = reduction;
}
} // namespace tonegarth
