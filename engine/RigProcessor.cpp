#include "RigProcessor.h"

#include "AmpModel.h"
#include "CabinetModel.h"
#include "RigSettings.h"

#include <algorithm>
#include <cmath>

namespace tonegarth
{
namespace
{
constexpr auto relaxed = std::memory_order_relaxed;

float load (const std::atomic<float>& field, float lower, float upper) noexcept
{
    return clampUpperFirst (field.load (relaxed), lower, upper);
}

/** Advances an LFO phase by one sample (rate x 2 pi / fs) and wraps it once at 2 pi. */
void advancePhase (float& phase, float increment) noexcept
{
    phase += increment;

    if (phase >= twoPi)
        phase -= twoPi;
}

struct AmpVoicing
{
    float preHighPassHz, midPeakHz;
};

AmpVoicing getAmpVoicing (int model) noexcept
{
    switch (static_cast<AmpModel> (model))
    {
        case AmpModel::nightLead:      return { 92.0f, 720.0f };
        case AmpModel::deepTube800:
        case AmpModel::blueCurrent410: return { 28.0f, 430.0f };
        case AmpModel::velvetClean:
        case AmpModel::copper65:
        case AmpModel::britStack:
        case AmpModel::ivoryClassA:    break;
    }

    return { 48.0f, 620.0f };
}

struct CabinetVoicing
{
    float highPassHz, highPassQ, lowPassHz, lowPassQ, peakHz, peakQ, peakGainDb;
};

CabinetVoicing getCabinetVoicing (int model) noexcept
{
    switch (static_cast<CabinetModel> (model))
    {
        case CabinetModel::vintage4x12: return { 78.0f, 0.75f, 5150.0f, 0.68f, 2250.0f, 0.82f, -2.2f };
        case CabinetModel::modern4x12:  return { 70.0f, 0.72f, 6250.0f, 0.72f, 3550.0f, 0.95f, -1.4f };
        case CabinetModel::bass8x10:    return { 33.0f, 0.68f, 5200.0f, 0.66f, 760.0f, 0.78f, 1.8f };
        case CabinetModel::bass4x10:    return { 31.0f, 0.68f, 6900.0f, 0.70f, 980.0f, 0.84f, -1.0f };
        case CabinetModel::openBack2x12: break;
    }

    return { 62.0f, 0.72f, 6800.0f, 0.66f, 1150.0f, 0.85f, 1.8f };
}

/** Drive range of each amplifier model: G = 10^((gain k1 + k0) / 20). */
struct AmpDriveRange
{
    float k1, k0;
};

AmpDriveRange getAmpDriveRange (int model) noexcept
{
    switch (static_cast<AmpModel> (model))
    {
        case AmpModel::velvetClean:    return { 19.0f, 2.0f };
        case AmpModel::copper65:       return { 29.0f, 7.0f };
        case AmpModel::britStack:      return { 34.0f, 10.0f };
        case AmpModel::nightLead:      return { 37.0f, 15.0f };
        case AmpModel::ivoryClassA:    return { 25.0f, 5.0f };
        case AmpModel::deepTube800:    return { 22.0f, 3.0f };
        case AmpModel::blueCurrent410: break;
    }

    return { 17.0f, 1.0f };
}

/** The offset inside the tanh of the shapers that have one, 0 for the rest.
    A table indexed at run time, not a switch of literals: the tanh of the
    offset must come from the same library call as the tanh of the signal.
    Folded by the compiler from a constant it can differ in the last bit,
    and then silence no longer gives silence. */
float getAmpShaperOffset (int model) noexcept
{
    static constexpr float offsets[numAmpModels] { 0.0f, 0.075f, 0.0f, 0.0f, 0.045f, 0.035f, 0.0f };
    return offsets[model];
}

/** Replaces every sample of a part with its shaped value. */
template <typename Shaper>
void shapePart (float* x, int n, Shaper shaper) noexcept
{
    for (int i = 0; i < n; ++i)
        x[i] = shaper (x[i]);
}
} // namespace

RigProcessor::RigProcessor()
{
    updateBlockConstants();
}

void RigProcessor::prepare (double newSampleRate)
{
    sampleRate = newSampleRate > 1000.0 ? newSampleRate : 48000.0;
    updateBlockConstants();

    chorusLine.resize (static_cast<int> (std::ceil (sampleRate * 0.06)) + 8);
    delayLine.resize (static_cast<int> (std::ceil (sampleRate * 2.1)) + 8);

    // Freeverb's tunings are in samples at 44.1 kHz.
    const double scale = sampleRate / 44100.0;
    const auto scaled = [scale] (int tuning) { return static_cast<int> (std::round (tuning * scale)); };

    const int combTunings[] = { 1116, 1188, 1277, 1356 };
    const int allpassTunings[] = { 556, 441 };

    for (size_t i = 0; i < combs.size(); ++i)
        combs[i].resize (scaled (combTunings[i]));

    for (size_t i = 0; i < allpasses.size(); ++i)
        allpasses[i].resize (scaled (allpassTunings[i]));

    reset();
}

void RigProcessor::reset() noexcept
{
    for (auto* b : { &ampPreFilter, &ampBassShelf, &ampMidPeak, &ampTrebleShelf, &ampPresenceShelf,
                     &cabHighPass, &cabLowPass, &cabPeak })
        b->reset();

    for (auto* f : { &driveToneFilter, &fuzzToneFilter, &bassDriveSplitFilter, &bassDriveToneFilter, &delayToneFilter })
        f->reset();

    chorusLine.clear();
    delayLine.clear();

    for (auto& c : combs)
        c.clear();

    for (auto& a : allpasses)
        a.clear();

    phaserStages.fill (0.0f);
    gateEnvelope = 0.0f;
    gateGain = 0.0f;
    compEnvelope = 0.0f;
    compGain = 1.0f;
    bassCompEnvelope = 0.0f;
    bassCompGain = 1.0f;
    limiterGain = 1.0f;
    limiterGainMeasured = 1.0f;
    limiterReductionDb = 0.0f;
    gainReductionDb = 0.0f;

    chorusPhase = 0.0f;
    wowPhase = 0.0f;
    phaserPhase = 0.0f;
    phaserFeedbackSample = 0.0f;
    tremoloPhase = 0.0f;
    phaserSweepHz = 180.0f;
}

void RigProcessor::updateParameters (const RigSettings& s) noexcept
{
    const double fs = sampleRate;
    auto& p = params;

    p.inputGain = dbToLinear (load (s.inputGainDb, -24.0f, 24.0f));

    p.gateOn = s.gateOn.load (relaxed);
    p.gateThreshold = dbToLinear (load (s.gateThresholdDb, -90.0f, -10.0f));
    p.gateReleaseCoef = msToCoefficient (load (s.gateReleaseMs, 10.0f, 1000.0f), fs);

    p.compOn = s.compOn.load (relaxed);
    p.compThresholdDb = load (s.compThresholdDb, -60.0f, 0.0f);
    p.compRatio = load (s.compRatio, 1.0f, 20.0f);
    p.compAttackCoef = msToCoefficient (load (s.compAttackMs, 0.1f, 200.0f), fs);
    p.compReleaseCoef = msToCoefficient (load (s.compReleaseMs, 5.0f, 2000.0f), fs);
    p.compMakeupGain = dbToLinear (load (s.compMakeupDb, -12.0f, 24.0f));
    p.compMix = load (s.compMix, 0.0f, 1.0f);

    p.driveOn = s.driveOn.load (relaxed);
    p.drive = load (s.drive, 0.0f, 1.0f);
    const float driveTone = load (s.driveTone, 0.0f, 1.0f);
    p.driveLevel = load (s.driveLevel, 0.0f, 1.0f);
    p.driveMix = load (s.driveMix, 0.0f, 1.0f);

    p.fuzzOn = s.fuzzOn.load (relaxed);
    p.fuzzSustain = load (s.fuzzSustain, 0.0f, 1.0f);
    const float fuzzTone = load (s.fuzzTone, 0.0f, 1.0f);
    p.fuzzLevel = load (s.fuzzLevel, 0.0f, 1.0f);
    p.fuzzMix = load (s.fuzzMix, 0.0f, 1.0f);

    p.bassCompOn = s.bassCompOn.load (relaxed);
    p.bassCompThresholdDb = load (s.bassCompThresholdDb, -60.0f, 0.0f);
    p.bassCompRatio = load (s.bassCompRatio, 1.0f, 20.0f);
    p.bassCompAttackCoef = msToCoefficient (load (s.bassCompAttackMs, 1.0f, 250.0f), fs);
    p.bassCompReleaseCoef = msToCoefficient (load (s.bassCompReleaseMs, 10.0f, 2500.0f), fs);
    p.bassCompMakeupGain = dbToLinear (load (s.bassCompMakeupDb, -12.0f, 24.0f));
    p.bassCompMix = load (s.bassCompMix, 0.0f, 1.0f);

    p.bassDriveOn = s.bassDriveOn.load (relaxed);
    p.bassDrive = load (s.bassDrive, 0.0f, 1.0f);
    const float bassDriveTone = load (s.bassDriveTone, 0.0f, 1.0f);
    p.bassDriveLevel = load (s.bassDriveLevel, 0.0f, 1.0f);
    p.bassDriveBlend = load (s.bassDriveBlend, 0.0f, 1.0f);

    p.ampModel = clampUpperFirst (s.ampModel.load (relaxed), 0, numAmpModels - 1);
    p.ampGain = load (s.ampGain, 0.0f, 1.0f);
    const float ampBass = load (s.ampBass, 0.0f, 1.0f);
    const float ampMid = load (s.ampMid, 0.0f, 1.0f);
    const float ampTreble = load (s.ampTreble, 0.0f, 1.0f);
    const float ampPresence = load (s.ampPresence, 0.0f, 1.0f);
    p.ampVolume = load (s.ampVolume, 0.0f, 1.0f);

    p.cabOn = s.cabOn.load (relaxed);
    p.cabModel = clampUpperFirst (s.cabModel.load (relaxed), 0, numCabinetModels - 1);

    p.chorusOn = s.chorusOn.load (relaxed);
    p.chorusRateHz = load (s.chorusRateHz, 0.05f, 8.0f);
    p.chorusDepth = load (s.chorusDepth, 0.0f, 1.0f);
    p.chorusMix = load (s.chorusMix, 0.0f, 1.0f);

    p.phaserOn = s.phaserOn.load (relaxed);
    p.phaserRateHz = load (s.phaserRateHz, 0.03f, 10.0f);
    p.phaserDepth = load (s.phaserDepth, 0.0f, 1.0f);
    p.phaserFeedback = load (s.phaserFeedback, -0.85f, 0.85f);
    p.phaserMix = load (s.phaserMix, 0.0f, 1.0f);

    p.tremoloOn = s.tremoloOn.load (relaxed);
    p.tremoloRateHz = load (s.tremoloRateHz, 0.1f, 16.0f);
    p.tremoloDepth = load (s.tremoloDepth, 0.0f, 1.0f);

    p.delayOn = s.delayOn.load (relaxed);
    p.delayTimeMs = load (s.delayTimeMs, 20.0f, 1800.0f);
    p.delayFeedback = load (s.delayFeedback, 0.0f, 0.92f);
    const float delayTone = load (s.delayTone, 0.0f, 1.0f);
    p.delayMix = load (s.delayMix, 0.0f, 1.0f);

    p.reverbOn = s.reverbOn.load (relaxed);
    p.reverbSize = load (s.reverbSize, 0.0f, 1.0f);
    p.reverbDamping = load (s.reverbDamping, 0.0f, 1.0f);
    p.reverbMix = load (s.reverbMix, 0.0f, 0.65f);

    p.limiterOn = s.limiterOn.load (relaxed);
    p.limiterCeiling = dbToLinear (load (s.limiterCeilingDb, -12.0f, 0.0f));
    p.masterGain = dbToLinear (load (s.masterDb, -60.0f, 12.0f));

    driveToneFilter.setCutoff (fs, 800.0f + 8200.0f * driveTone);
    fuzzToneFilter.setCutoff (fs, 650.0f + 6000.0f * fuzzTone);
    bassDriveSplitFilter.setCutoff (fs, 190.0f);
    bassDriveToneFilter.setCutoff (fs, 900.0f + 6200.0f * bassDriveTone);
    delayToneFilter.setCutoff (fs, 900.0f + 7900.0f * delayTone);

    const auto amp = getAmpVoicing (p.ampModel);
    ampPreFilter.makeHighPass (fs, amp.preHighPassHz, 0.7071f);
    ampBassShelf.makeLowShelf (fs, 135.0f, (ampBass - 0.5f) * 22.0f);
    ampMidPeak.makePeak (fs, amp.midPeakHz, 0.72f, (ampMid - 0.5f) * 24.0f);
    ampTrebleShelf.makeHighShelf (fs, 2800.0f, (ampTreble - 0.5f) * 22.0f);
    ampPresenceShelf.makeHighShelf (fs, 5200.0f, (ampPresence - 0.5f) * 16.0f);

    const auto cab = getCabinetVoicing (p.cabModel);
    cabHighPass.makeHighPass (fs, cab.highPassHz, cab.highPassQ);
    cabLowPass.makeLowPass (fs, cab.lowPassHz, cab.lowPassQ);
    cabPeak.makePeak (fs, cab.peakHz, cab.peakQ, cab.peakGainDb);

    updateBlockConstants();
    gainReductionDb = 0.0f;
}

void RigProcessor::updateBlockConstants() noexcept
{
    const auto& p = params;
    auto& b = block;
    b.fs = static_cast<float> (sampleRate);

    b.gateThresholdFloor = std::max (p.gateThreshold, 0.000001f);

    // A margin of 0.1 % keeps the shortcut clear of the logarithm's rounding.
    b.comp = { 1.0f - 1.0f / p.compRatio, dbToLinear (p.compThresholdDb) * 0.999f };
    b.bassComp = { 1.0f - 1.0f / p.bassCompRatio, dbToLinear (p.bassCompThresholdDb) * 0.999f };

    b.driveFactor = p.drive * 24.0f + 1.0f;
    b.driveWetGain = p.driveLevel * 1.45f + 0.22f;
    b.fuzzFactor = p.fuzzSustain * 75.0f + 5.0f;
    b.fuzzWetGain = p.fuzzLevel * 1.25f + 0.16f;
    b.bassDriveFactor = p.bassDrive * 28.0f + 1.0f;
    b.bassDriveWetGain = p.bassDriveLevel * 1.35f + 0.2f;

    const auto range = getAmpDriveRange (p.ampModel);
    const float g = p.ampGain;
    b.ampDrive = std::pow (10.0f, (g * range.k1 + range.k0) * 0.05f);
    b.ampShaperGain = static_cast<AmpModel> (p.ampModel) == AmpModel::nightLead ? 3.8f * g + 2.2f
                                                                                 : 2.8f * g + 1.35f;
    b.ampOutputGain = p.ampVolume * 1.25f + 0.12f;
    b.ampOffset = getAmpShaperOffset (p.ampModel);
    b.ampOffsetTanh = std::tanh (b.ampOffset);

    b.chorusDepthSamples = static_cast<float> (sampleRate * 0.0075);
    b.chorusCentreSamples = static_cast<float> (sampleRate * 0.014);
    b.chorusIncrement = p.chorusRateHz * twoPi / b.fs;
    b.phaserIncrement = p.phaserRateHz * twoPi / b.fs;
    b.tremoloIncrement = p.tremoloRateHz * twoPi / b.fs;

    b.wowIncrement = 1.4451327f / b.fs;
    b.wowDepthSamples = static_cast<float> (sampleRate * 0.0018);
    b.delaySamples = p.delayTimeMs * 0.001f * b.fs;

    b.reverbFeedback = p.reverbSize * 0.22f + 0.72f;
    b.reverbDamping = p.reverbDamping * 0.78f + 0.06f;
}

float RigProcessor::processCompressor (float x, bool on, const CompressorBlock& b, float thresholdDb,
                                       float attackCoef, float releaseCoef, float makeupGain,
                                       float mix, float& envelope, float& gain) noexcept
{
    if (! on)
    {
        // Relax toward unity so that switching back on starts near neutral.
        gain = gain + (1.0f - gain) * 0.001f;
        return x;
    }

    const float a = std::abs (x);
    envelope = (envelope - a) * (a > envelope ? attackCoef : releaseCoef) + a;

    // Below the threshold the reduction is 0 dB and 10^0 is exactly 1, so the
    // logarithm and the power are only needed above it.
    float reductionDb = 0.0f;
    float target = makeupGain;

    if (envelope >= b.quietEnvelope)
    {
        reductionDb = b.slope * std::max (linearToDb (envelope) - thresholdDb, 0.0f);

        if (reductionDb != 0.0f)
            target = std::pow (10.0f, -reductionDb * 0.05f) * makeupGain;
    }

    gain = (gain - target) * (gain > target ? attackCoef : releaseCoef) + target;

    gainReductionDb = std::max (gainReductionDb, mix * reductionDb);
    return x + (gain * x - x) * mix;
}

float RigProcessor::processAmplifier (float x) noexcept
{
    const float y = ampPreFilter.process (x);
    const float driven = block.ampDrive * y;

    float z;

    switch (static_cast<AmpModel> (params.ampModel))
    {
        case AmpModel::velvetClean:
            z = 0.92f * std::tanh (driven);
            break;

        case AmpModel::copper65:
            z = 0.82f * (std::tanh (driven + block.ampOffset) - block.ampOffsetTanh);
            break;

        case AmpModel::britStack:
            z = 0.78f * std::tanh (std::tanh (driven) * 0.72f * block.ampShaperGain);
            break;

        case AmpModel::nightLead:
        {
            const float s1 = std::tanh (driven);
            const float s2 = std::tanh (s1 * 0.62f * block.ampShaperGain);
            z = 0.72f * std::tanh (s2 * 0.72f * 1.7f);
            break;
        }

        case AmpModel::ivoryClassA:
        {
            const float a = 0.86f * (std::tanh (driven + block.ampOffset) - block.ampOffsetTanh);
            z = 0.22f * std::tanh (1.45f * a) + 0.78f * a;
            break;
        }

        case AmpModel::deepTube800:
            z = 0.9f * (std::tanh (driven + block.ampOffset) - block.ampOffsetTanh);
            break;

        case AmpModel::blueCurrent410:
        default:
            z = std::tanh (driven) * 0.94f * 0.82f + 0.18f * y;
            break;
    }

    z = ampBassShelf.process (z);
    z = ampMidPeak.process (z);
    z = ampTrebleShelf.process (z);
    z = ampPresenceShelf.process (z);
    return z * block.ampOutputGain;
}

float RigProcessor::processSample (float input) noexcept
{
    const auto& p = params;
    const auto& b = block;

    // The modulation depends only on the LFO phases, never on the signal, so
    // it is worked out first, where it can overlap the signal's long chain.
    float chorusDelay = 0.0f, phaserCoefficient = 0.0f, tremoloGain = 1.0f, echoDelay = 0.0f;

    if (p.chorusOn)
    {
        const float s = std::sin (chorusPhase);
        advancePhase (chorusPhase, b.chorusIncrement);
        chorusDelay = b.chorusDepthSamples * p.chorusDepth * s + b.chorusCentreSamples;
    }

    if (p.phaserOn)
    {
        const float lfo = 0.5f * std::sin (phaserPhase) + 0.5f;
        advancePhase (phaserPhase, b.phaserIncrement);
        phaserSweepHz = p.phaserDepth * 1700.0f * lfo + 180.0f;
        const float t = std::tan (3.1415927f * phaserSweepHz / b.fs);
        phaserCoefficient = (t - 1.0f) / (t + 1.0f);
    }

    if (p.tremoloOn)
    {
        const float lfo = 0.5f * std::sin (tremoloPhase) + 0.5f;
        advancePhase (tremoloPhase, b.tremoloIncrement);
        tremoloGain = p.tremoloDepth * lfo + 1.0f - p.tremoloDepth;
    }

    if (p.delayOn)
    {
        const float w = std::sin (wowPhase);
        advancePhase (wowPhase, b.wowIncrement);
        echoDelay = b.delaySamples + w * b.wowDepthSamples;
    }

    float x = input * p.inputGain;

    // Noise gate: instant attack, gain smoothed and applied squared.
    if (p.gateOn)
    {
        const float a = std::abs (x);
        gateEnvelope = a > gateEnvelope ? a : (gateEnvelope - a) * p.gateReleaseCoef + a;

        const float target = gateEnvelope >= p.gateThreshold
                               ? 1.0f
                               : clampUpperFirst (gateEnvelope / b.gateThresholdFloor, 0.0f, 1.0f);
        const float coef = target > gateGain ? 0.72f : p.gateReleaseCoef;
        gateGain = (gateGain - target) * coef + target;
        x = x * gateGain * gateGain;
    }
    else
    {
        gateEnvelope = std::abs (x);
        gateGain = 1.0f;
    }

    x = processCompressor (x, p.compOn, b.comp, p.compThresholdDb, p.compAttackCoef, p.compReleaseCoef,
                           p.compMakeupGain, p.compMix, compEnvelope, compGain);
    x = processCompressor (x, p.bassCompOn, b.bassComp, p.bassCompThresholdDb, p.bassCompAttackCoef,
                           p.bassCompReleaseCoef, p.bassCompMakeupGain, p.bassCompMix, bassCompEnvelope, bassCompGain);

    if (p.driveOn)
    {
        const float s = std::tanh (b.driveFactor * x);
        const float y = driveToneFilter.process (s);
        const float wet = (0.35f * s + 0.65f * y) * b.driveWetGain;
        x = x + (wet - x) * p.driveMix;
    }

    if (p.fuzzOn)
    {
        const float c = clampUpperFirst (b.fuzzFactor * x + 0.12f, -1.0f, 1.0f) - 0.12f;
        const float y = fuzzToneFilter.process (c);
        const float wet = (0.78f * y + 0.22f * c) * b.fuzzWetGain;
        x = x + (wet - x) * p.fuzzMix;
    }

    // The split filter tracks the input even while the pedal is off.
    const float low = bassDriveSplitFilter.process (x);

    if (p.bassDriveOn)
    {
        const float s = std::tanh (b.bassDriveFactor * (x - low));
        const float y = bassDriveToneFilter.process (s);
        const float wet = (0.3f * s + 0.7f * y) * b.bassDriveWetGain + 0.98f * low;
        x = x + (wet - x) * p.bassDriveBlend;
    }

    x = processAmplifier (x);

    if (p.cabOn)
        x = cabLowPass.process (cabPeak.process (cabHighPass.process (x)));

    // The chorus line is written even while the pedal is off, so switching it
    // on gives a full chorus at once.
    if (p.chorusOn)
    {
        const float wet = chorusLine.readFractional (chorusDelay);
        chorusLine.write (x);
        x = x + (wet - x) * p.chorusMix;
    }
    else
    {
        chorusLine.write (x);
    }

    if (p.phaserOn)
    {
        const float a = phaserCoefficient;
        float u = p.phaserFeedback * phaserFeedbackSample + x;

        for (auto& stage : phaserStages)
        {
            const float v = a * u + stage;
            stage = u - a * v;
            u = v;
        }

        phaserFeedbackSample = u;
        x = x + (u - x) * p.phaserMix;
    }

    if (p.tremoloOn)
        x = x * tremoloGain;

    // While the echo is off its line is filled with silence, so old repeats
    // never come back when it is switched on again.
    if (p.delayOn)
    {
        const float r = delayLine.readFractional (echoDelay);
        const float y = delayToneFilter.process (r);
        delayLine.write (std::tanh (y * p.delayFeedback + x));
        x = x + r * p.delayMix;
    }
    else
    {
        delayLine.write (0.0f);
    }

    if (p.reverbOn)
    {
        const float in = x * 0.28f;
        const float g = b.reverbFeedback, d = b.reverbDamping;
        const float sum = combs[0].process (in, g, d) + combs[1].process (in, g, d)
                        + combs[2].process (in, g, d) + combs[3].process (in, g, d);
        const float out = allpasses[1].process (allpasses[0].process (sum * 0.25f));

        x = x + out * p.reverbMix;
    }

    x = x * p.masterGain;

    if (! p.limiterOn)
        return x;

    const float c = p.limiterCeiling;
    const float magnitude = std::abs (x);
    const float target = magnitude > c ? c / std::max (magnitude, 0.000001f) : 1.0f;

    if (limiterGain > target)
        limiterGain = target;
    else
        limiterGain = limiterGain + (target - limiterGain) * 0.0008f;

    if (limiterGain != limiterGainMeasured)
    {
        limiterGainMeasured = limiterGain;
        limiterReductionDb = -linearToDb (std::max (limiterGain, 0.00001f));
    }

    gainReductionDb = std::max (gainReductionDb, limiterReductionDb);
    return clampUpperFirst (limiterGain * x, -c, c);
}

//==============================================================================
// The block path. Each stage below is the matching part of processSample()
// with the same operations in the same order, run over a whole part before
// the next stage starts. State is copied into locals for the loop and back
// afterwards: the samples are floats, so the compiler would otherwise have to
// assume that every store to a sample may change a float member, and reload
// the state on every sample.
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

    for (int i = 0; i < n; ++i)
        x[i] = input[i] * p.inputGain;

    gatePart (x, n);
    compressorPart (x, n, p.compOn, block.comp, p.compThresholdDb, p.compAttackCoef, p.compReleaseCoef,
                    p.compMakeupGain, p.compMix, compEnvelope, compGain);
    compressorPart (x, n, p.bassCompOn, block.bassComp, p.bassCompThresholdDb, p.bassCompAttackCoef,
                    p.bassCompReleaseCoef, p.bassCompMakeupGain, p.bassCompMix, bassCompEnvelope, bassCompGain);
    drivesPart (x, n);
    amplifierPart (x, n);
    cabinetPart (x, n);
    chorusPart (x, n);
    phaserPart (x, n);
    tremoloPart (x, n);
    echoPart (x, n);
    reverbPart (x, n);

    for (int i = 0; i < n; ++i)
        x[i] = x[i] * p.masterGain;

    limiterPart (x, n);
}

void RigProcessor::gatePart (float* x, int n) noexcept
{
    if (! params.gateOn)
    {
        // Off, the envelope follows each sample and the gain is held open.
        if (n > 0)
        {
            gateEnvelope = std::abs (x[n - 1]);
            gateGain = 1.0f;
        }

        return;
    }

    const float threshold = params.gateThreshold, release = params.gateReleaseCoef;
    const float thresholdFloor = block.gateThresholdFloor;
    float envelope = gateEnvelope, gain = gateGain;

    for (int i = 0; i < n; ++i)
    {
        const float a = std::abs (x[i]);
        envelope = a > envelope ? a : (envelope - a) * release + a;

        const float target = envelope >= threshold ? 1.0f : clampUpperFirst (envelope / thresholdFloor, 0.0f, 1.0f);
        const float coef = target > gain ? 0.72f : release;
        gain = (gain - target) * coef + target;
        x[i] = x[i] * gain * gain;
    }

    gateEnvelope = envelope;
    gateGain = gain;
}

void RigProcessor::compressorPart (float* x, int n, bool on, const CompressorBlock& b, float thresholdDb,
                                   float attackCoef, float releaseCoef, float makeupGain,
                                   float mix, float& envelopeState, float& gainState) noexcept
{
    float gain = gainState;

    if (! on)
    {
        for (int i = 0; i < n; ++i)
            gain = gain + (1.0f - gain) * 0.001f;

        gainState = gain;
        return;
    }

    // The envelope and each sample's target gain first: the envelope's
    // recurrence is short, so the logarithms and powers of successive samples
    // overlap. Then the gain's recurrence, which needs the targets.
    float envelope = envelopeState;
    float reduction = gainReductionDb;
    auto& targets = partScratch[0];

    for (int i = 0; i < n; ++i)
    {
        const float a = std::abs (x[i]);
        envelope = (envelope - a) * (a > envelope ? attackCoef : releaseCoef) + a;

        float reductionDb = 0.0f;
        float target = makeupGain;

        if (envelope >= b.quietEnvelope)
        {
            reductionDb = b.slope * std::max (linearToDb (envelope) - thresholdDb, 0.0f);

            if (reductionDb != 0.0f)
                target = std::pow (10.0f, -reductionDb * 0.05f) * makeupGain;
        }

        reduction = std::max (reduction, mix * reductionDb);
        targets[static_cast<size_t> (i)] = target;
    }

    for (int i = 0; i < n; ++i)
    {
        const float target = targets[static_cast<size_t> (i)];
        gain = (gain - target) * (gain > target ? attackCoef : releaseCoef) + target;
        x[i] = x[i] + (gain * x[i] - x[i]) * mix;
    }

    envelopeState = envelope;
    gainState = gain;
    gainReductionDb = reduction;
}

void RigProcessor::drivesPart (float* x, int n) noexcept
{
    const auto& p = params;
    const auto& b = block;

    // The drives' tanh keep no state, so every sample's is taken before the
    // tone filter's recurrence runs.
    auto& shaped = partScratch[0];

    if (p.driveOn)
    {
        for (int i = 0; i < n; ++i)
            shaped[static_cast<size_t> (i)] = std::tanh (b.driveFactor * x[i]);

        auto tone = driveToneFilter;

        for (int i = 0; i < n; ++i)
        {
            const float s = shaped[static_cast<size_t> (i)];
            const float y = tone.process (s);
            const float wet = (0.35f * s + 0.65f * y) * b.driveWetGain;
            x[i] = x[i] + (wet - x[i]) * p.driveMix;
        }

        driveToneFilter = tone;
    }

    if (p.fuzzOn)
    {
        auto tone = fuzzToneFilter;

        for (int i = 0; i < n; ++i)
        {
            const float c = clampUpperFirst (b.fuzzFactor * x[i] + 0.12f, -1.0f, 1.0f) - 0.12f;
            const float y = tone.process (c);
            const float wet = (0.78f * y + 0.22f * c) * b.fuzzWetGain;
            x[i] = x[i] + (wet - x[i]) * p.fuzzMix;
        }

        fuzzToneFilter = tone;
    }

    auto split = bassDriveSplitFilter;

    if (p.bassDriveOn)
    {
        auto& low = partScratch[1];

        for (int i = 0; i < n; ++i)
            low[static_cast<size_t> (i)] = split.process (x[i]);

        for (int i = 0; i < n; ++i)
            shaped[static_cast<size_t> (i)] = std::tanh (b.bassDriveFactor * (x[i] - low[static_cast<size_t> (i)]));

        auto tone = bassDriveToneFilter;

        for (int i = 0; i < n; ++i)
        {
            const float s = shaped[static_cast<size_t> (i)];
            const float y = tone.process (s);
            const float wet = (0.3f * s + 0.7f * y) * b.bassDriveWetGain + 0.98f * low[static_cast<size_t> (i)];
            x[i] = x[i] + (wet - x[i]) * p.bassDriveBlend;
        }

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
    const auto& b = block;

    // The pre-filter's recurrence, the shaper (no state at all: its tanh
    // overlap freely) and the tone stack's four recurrences run as three
    // loops; the samples hold the pre-filtered signal in between.
    auto pre = ampPreFilter;

    for (int i = 0; i < n; ++i)
        x[i] = pre.process (x[i]);

    ampPreFilter = pre;

    const float drive = b.ampDrive, gain = b.ampShaperGain;
    const float offset = b.ampOffset, offsetTanh = b.ampOffsetTanh;

    switch (static_cast<AmpModel> (params.ampModel))
    {
        case AmpModel::velvetClean:
            shapePart (x, n, [=] (float y) { return 0.92f * std::tanh (drive * y); });
            break;

        case AmpModel::copper65:
            shapePart (x, n, [=] (float y) { return 0.82f * (std::tanh (drive * y + offset) - offsetTanh); });
            break;

        case AmpModel::britStack:
            shapePart (x, n, [=] (float y) { return 0.78f * std::tanh (std::tanh (drive * y) * 0.72f * gain); });
            break;

        case AmpModel::nightLead:
            shapePart (x, n, [=] (float y)
            {
                const float s1 = std::tanh (drive * y);
                const float s2 = std::tanh (s1 * 0.62f * gain);
                return 0.72f * std::tanh (s2 * 0.72f * 1.7f);
            });
            break;

        case AmpModel::ivoryClassA:
            shapePart (x, n, [=] (float y)
            {
                const float a = 0.86f * (std::tanh (drive * y + offset) - offsetTanh);
                return 0.22f * std::tanh (1.45f * a) + 0.78f * a;
            });
            break;

        case AmpModel::deepTube800:
            shapePart (x, n, [=] (float y) { return 0.9f * (std::tanh (drive * y + offset) - offsetTanh); });
            break;

        case AmpModel::blueCurrent410:
        default:
            shapePart (x, n, [=] (float y) { return std::tanh (drive * y) * 0.94f * 0.82f + 0.18f * y; });
            break;
    }

    auto bass = ampBassShelf, mid = ampMidPeak, treble = ampTrebleShelf, presence = ampPresenceShelf;

    for (int i = 0; i < n; ++i)
    {
        float z = bass.process (x[i]);
        z = mid.process (z);
        z = treble.process (z);
        z = presence.process (z);
        x[i] = z * b.ampOutputGain;
    }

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
        x[i] = lowPass.process (peak.process (highPass.process (x[i])));

    cabHighPass = highPass;
    cabPeak = peak;
    cabLowPass = lowPass;
}

void RigProcessor::chorusPart (float* x, int n) noexcept
{
    const auto& p = params;
    const auto& b = block;

    if (! p.chorusOn)
    {
        for (int i = 0; i < n; ++i)
            chorusLine.write (x[i]);

        return;
    }

    float phase = chorusPhase;

    for (int i = 0; i < n; ++i)
    {
        const float s = std::sin (phase);
        advancePhase (phase, b.chorusIncrement);
        const float delay = b.chorusDepthSamples * p.chorusDepth * s + b.chorusCentreSamples;

        const float wet = chorusLine.readFractional (delay);
        chorusLine.write (x[i]);
        x[i] = x[i] + (wet - x[i]) * p.chorusMix;
    }

    chorusPhase = phase;
}

void RigProcessor::phaserPart (float* x, int n) noexcept
{
    const auto& p = params;
    const auto& b = block;

    if (! p.phaserOn)
        return;

    // The allpass coefficients depend only on the LFO, so all of them are
    // worked out ahead of the stages' feedback loop.
    auto& coefficients = partScratch[0];
    float phase = phaserPhase, sweepHz = phaserSweepHz;

    for (int i = 0; i < n; ++i)
    {
        const float lfo = 0.5f * std::sin (phase) + 0.5f;
        advancePhase (phase, b.phaserIncrement);
        sweepHz = p.phaserDepth * 1700.0f * lfo + 180.0f;
        const float t = std::tan (3.1415927f * sweepHz / b.fs);
        coefficients[static_cast<size_t> (i)] = (t - 1.0f) / (t + 1.0f);
    }

    phaserPhase = phase;
    phaserSweepHz = sweepHz;

    auto stages = phaserStages;
    float feedbackSample = phaserFeedbackSample;

    for (int i = 0; i < n; ++i)
    {
        const float a = coefficients[static_cast<size_t> (i)];
        float u = p.phaserFeedback * feedbackSample + x[i];

        for (auto& stage : stages)
        {
            const float v = a * u + stage;
            stage = u - a * v;
            u = v;
        }

        feedbackSample = u;
        x[i] = x[i] + (u - x[i]) * p.phaserMix;
    }

    phaserStages = stages;
    phaserFeedbackSample = feedbackSample;
}

void RigProcessor::tremoloPart (float* x, int n) noexcept
{
    const auto& p = params;

    if (! p.tremoloOn)
        return;

    float phase = tremoloPhase;

    for (int i = 0; i < n; ++i)
    {
        const float lfo = 0.5f * std::sin (phase) + 0.5f;
        advancePhase (phase, block.tremoloIncrement);
        x[i] = x[i] * (p.tremoloDepth * lfo + 1.0f - p.tremoloDepth);
    }

    tremoloPhase = phase;
}

void RigProcessor::echoPart (float* x, int n) noexcept
{
    const auto& p = params;
    const auto& b = block;

    if (! p.delayOn)
    {
        for (int i = 0; i < n; ++i)
            delayLine.write (0.0f);

        return;
    }

    float phase = wowPhase;
    auto tone = delayToneFilter;

    for (int i = 0; i < n; ++i)
    {
        const float w = std::sin (phase);
        advancePhase (phase, b.wowIncrement);
        const float delay = b.delaySamples + w * b.wowDepthSamples;

        const float r = delayLine.readFractional (delay);
        const float y = tone.process (r);
        delayLine.write (std::tanh (y * p.delayFeedback + x[i]));
        x[i] = x[i] + r * p.delayMix;
    }

    wowPhase = phase;
    delayToneFilter = tone;
}

void RigProcessor::reverbPart (float* x, int n) noexcept
{
    if (! params.reverbOn)
        return;

    const float g = block.reverbFeedback, d = block.reverbDamping, mix = params.reverbMix;

    for (int i = 0; i < n; ++i)
    {
        const float in = x[i] * 0.28f;
        const float sum = combs[0].process (in, g, d) + combs[1].process (in, g, d)
                        + combs[2].process (in, g, d) + combs[3].process (in, g, d);
        const float out = allpasses[1].process (allpasses[0].process (sum * 0.25f));

        x[i] = x[i] + out * mix;
    }
}

void RigProcessor::limiterPart (float* x, int n) noexcept
{
    if (! params.limiterOn)
        return;

    const float c = params.limiterCeiling;
    float gain = limiterGain, measured = limiterGainMeasured, reductionDb = limiterReductionDb;
    float reduction = gainReductionDb;

    for (int i = 0; i < n; ++i)
    {
        const float magnitude = std::abs (x[i]);
        const float target = magnitude > c ? c / std::max (magnitude, 0.000001f) : 1.0f;

        if (gain > target)
            gain = target;
        else
            gain = gain + (target - gain) * 0.0008f;

        if (gain != measured)
        {
            measured = gain;
            reductionDb = -linearToDb (std::max (gain, 0.00001f));
        }

        reduction = std::max (reduction, reductionDb);
        x[i] = clampUpperFirst (gain * x[i], -c, c);
    }

    limiterGain = gain;
    limiterGainMeasured = measured;
    limiterReductionDb = reductionDb;
    gainReductionDb = reduction;
}
} // namespace tonegarth
