#pragma once

#include "AllpassFilter.h"
#include "Biquad.h"
#include "CombFilter.h"
#include "DelayLine.h"
#include "OnePole.h"
#include "ProcessedParameters.h"
#include "RigStages.h"

#include <array>

namespace tonegarth
{
struct RigSettings;

/** The fixed rig that every input sample runs through: input gain, gate,
    two compressors, three drives, amplifier, cabinet, chorus, phaser,
    tremolo, echo, reverb, master and safety limiter, in that order.

    Call prepare() whenever the device starts, updateParameters() at the
    start of every block and then processBlock() for the block, or
    processSample() for each of its samples: both give the same bits, as
    both run each stage through its one definition in RigStages.h. Only
    prepare() allocates; the others are safe on the audio thread.
*/
class RigProcessor
{
public:
    RigProcessor();

    /** Sizes the delay lines and reverb for a sample rate (rates of 1000 Hz
        or less, or not a number, fall back to 48000 Hz), then resets. */
    void prepare (double newSampleRate);

    /** Clears all signal state; coefficients and parameters stay. */
    void reset() noexcept;

    /** Takes one block's settings: clamps each field once, recomputes every
        coefficient and restarts the block's gain-reduction reading. */
    void updateParameters (const RigSettings& settings) noexcept;

    /** Runs one sample through the whole chain. */
    float processSample (float input) noexcept;

    /** Runs a block through the chain a stage at a time: each stage takes the
        whole block (in parts of blockPartSize samples) before the next one
        starts, so that the long latencies of tanh, log10, pow, sin and tan
        overlap between samples instead of queueing in one chain. Samples,
        state and gain reduction come out bit for bit as from processSample()
        on each sample in turn. `output` may be the same buffer as `input`. */
    void processBlock (const float* input, float* output, int numSamples) noexcept;

    /** The longest part that processBlock() takes through the chain at once. */
    static constexpr int blockPartSize = 256;

    /** The largest gain reduction in dB (the compressors' weighted by their
        mix, the limiter's) since the last updateParameters(). */
    float gainReductionDb = 0.0f;

    const ProcessedParameters& getParameters() const noexcept { return params; }
    double getSampleRate() const noexcept { return sampleRate; }

    // Read-only views of the state, for inspection.
    float getGateGain() const noexcept { return gateGain; }
    float getCompGain() const noexcept { return compGain; }
    float getBassCompGain() const noexcept { return bassCompGain; }
    /** The phaser's sweep frequency at its last sample, Hz. */
    float getPhaserSweepHz() const noexcept { return phaserSweepHz; }
    const Biquad& getAmpPresenceShelf() const noexcept { return ampPresenceShelf; }
    const Biquad& getCabHighPass() const noexcept { return cabHighPass; }
    const OnePole& getDriveToneFilter() const noexcept { return driveToneFilter; }
    const DelayLine& getChorusLine() const noexcept { return chorusLine; }
    const DelayLine& getDelayLine() const noexcept { return delayLine; }
    const std::array<CombFilter, 4>& getCombs() const noexcept { return combs; }
    const std::array<AllpassFilter, 2>& getAllpasses() const noexcept { return allpasses; }

private:
    /** Values that depend only on the block's parameters and the rate,
        computed the same way the per-sample formulas would compute them. */
    struct BlockConstants
    {
        float fs;
        float gateThresholdFloor;
        stage::CompressorSettings comp, bassComp;
        float driveFactor, driveWetGain;
        float fuzzFactor, fuzzWetGain;
        float bassDriveFactor, bassDriveWetGain;
        stage::AmpShaperSettings amp;
        float ampOutputGain;
        float chorusDepthSamples, chorusCentreSamples, chorusIncrement;
        float phaserIncrement, tremoloIncrement;
        float wowIncrement, wowDepthSamples, delaySamples;
        float reverbFeedback, reverbDamping;
    };

    void updateBlockConstants() noexcept;

    // processBlock()'s stages, each over one part of the block, in place.
    void processPart (const float* input, float* x, int n) noexcept;
    void gatePart (float* x, int n) noexcept;
    void compressorPart (float* x, int n, bool on, const stage::CompressorSettings& settings,
                         float& envelope, float& gain) noexcept;
    void drivesPart (float* x, int n) noexcept;
    void amplifierPart (float* x, int n) noexcept;
    void cabinetPart (float* x, int n) noexcept;
    void chorusPart (float* x, int n) noexcept;
    void phaserPart (float* x, int n) noexcept;
    void tremoloPart (float* x, int n) noexcept;
    void echoPart (float* x, int n) noexcept;
    void reverbPart (float* x, int n) noexcept;
    void limiterPart (float* x, int n) noexcept;

    ProcessedParameters params;
    BlockConstants block {};
    double sampleRate = 48000.0;

    float gateEnvelope = 0.0f, gateGain = 0.0f;
    float compEnvelope = 0.0f, compGain = 1.0f;
    float bassCompEnvelope = 0.0f, bassCompGain = 1.0f;
    float limiterGain = 1.0f;
    // The limiter's last gain and its reduction in dB: while the gain stands
    // still (almost always) the logarithm need not be taken again.
    float limiterGainMeasured = 1.0f, limiterReductionDb = 0.0f;

    Biquad ampPreFilter, ampBassShelf, ampMidPeak, ampTrebleShelf, ampPresenceShelf;
    Biquad cabHighPass, cabLowPass, cabPeak;

    OnePole driveToneFilter, fuzzToneFilter, bassDriveSplitFilter, bassDriveToneFilter, delayToneFilter;

    DelayLine chorusLine, delayLine;

    float chorusPhase = 0.0f, wowPhase = 0.0f;
    std::array<float, 4> phaserStages {};
    float phaserPhase = 0.0f, phaserFeedbackSample = 0.0f, tremoloPhase = 0.0f;
    float phaserSweepHz = 180.0f;

    std::array<CombFilter, 4> combs;
    std::array<AllpassFilter, 2> allpasses;

    /** Per-sample values that a stage of processBlock() works out for a
        whole part before its recurrence runs (targets, tanh, coefficients). */
    std::array<std::array<float, blockPartSize>, 2> partScratch {};
};
} // namespace tonegarth
