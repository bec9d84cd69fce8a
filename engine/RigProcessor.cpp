/*
 * Runs one sample at a time through the rig: input gain, gate, two compressors, drive, fuzz, bass
 * drive, the amplifier, cabinet, chorus, phaser, tremolo, echo, reverb, master gain and limiter.
 * updateParameters reads the atomic settings once per block, clamps them into params, redesigns
 * the tone and voicing filters and then refreshes the derived block constants, which processSample
 * only reads. prepare must run before audio: it fixes the rate, sizes the chorus and echo lines,
 * combs and all-passes, and resets all state. The constructor derives block constants only from
 * the default params. The stage:: helpers do the per-sample work on state held here.
 */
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
// Each setting is a separate atomic loaded with relaxed ordering, so one block can mix values
// written at different times; the clamps still keep each one in range.
constexpr auto relaxed = std::memory_order_relaxed;

// Clamps upper bound first, so a NaN stored in a setting arrives as the upper bound; a NaN
// compRatio, for example, becomes 20.
float load (const std::atomic<float>& field, float lower, float upper) noexcept
{
    return clampUpperFirst (field.load (relaxed), lower, upper);
}

// The high-pass corner ahead of the shaper and the mid peak's centre, both in Hz.
struct AmpVoicing
{
    float preHighPassHz, midPeakHz;
};

// nightLead cuts more lows and raises the mid; the two bass models open the lows down to 28 Hz
// with a lower mid; the remaining models fall through to 48 and 620 Hz.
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

// The high-pass and low-pass corners with their Q, then the centre, Q and gain in dB of one peak
// filter.
struct CabinetVoicing
{
    float highPassHz, highPassQ, lowPassHz, lowPassQ, peakHz, peakQ, peakGainDb;
};

// openBack2x12 falls through to the set below.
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
    // With britStack (34, 10) and a gain of 0.5 the drive is 10^((17 + 10) / 20), about 22.4.
    float k1, k0;
};

// blueCurrent410 takes the range below, the narrowest here: 1 dB at gain 0, 18 dB at gain 1.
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
    // Indexed by the model number, which updateParameters has already clamped to 0..numAmpModels -
    // 1.
    static constexpr float offsets[numAmpModels] { 0.0f, 0.075f, 0.0f, 0.0f, 0.045f, 0.035f, 0.0f };
    return offsets[model];
}
} // namespace

// Gives processSample finite coefficients before any block has been read; the lines and combs stay
// empty until prepare.
RigProcessor::RigProcessor()
{
    updateBlockConstants();
}

void RigProcessor::prepare (double newSampleRate)
{
    // Rates at or below 1000 Hz, and NaN (the comparison fails), fall back to 48 kHz, so every
    // later division by the rate stays finite.
    sampleRate = newSampleRate > 1000.0 ? newSampleRate : 48000.0;
    // Recomputed here because the LFO increments and the sample counts depend on the rate.
    updateBlockConstants();

    // 60 ms plus 8 guard samples, 2888 samples at 48 kHz, comfortably above the 14 ms centre plus
    // 7.5 ms depth.
    chorusLine.resize (static_cast<int> (std::ceil (sampleRate * 0.06)) + 8);
    // 2.1 s leaves room above the longest echo time of 1800 ms and its 1.8 ms wow.
    delayLine.resize (static_cast<int> (std::ceil (sampleRate * 2.1)) + 8);

    // Freeverb's tunings are in samples at 44.1 kHz.
    const double scale = sampleRate / 44100.0;
    // At 48 kHz the first comb becomes round (1116 x 1.0884) = 1215 samples.
    const auto scaled = [scale] (int tuning) { return static_cast<int> (std::round (tuning * scale)); };

    const int combTunings[] = { 1116, 1188, 1277, 1356 };
    const int allpassTunings[] = { 556, 441 };

    for (size_t i = 0; i < combs.size(); ++i)
        combs[i].resize (scaled (combTunings[i]));

    for (size_t i = 0; i < allpasses.size(); ++i)
        allpasses[i].resize (scaled (allpassTunings[i]));

    // Clears the filters, envelopes and phases as well.
    reset();
}

void RigProcessor::reset() noexcept
{
    for (auto* b : { &ampPreFilter, &ampBassShelf, &ampMidPeak, &ampTrebleShelf, &ampPresenceShelf,
                     &cabHighPass, &cabLowPass, &cabPeak })
        b->reset();

    // OnePole::reset zeroes only the state, so each tone filter keeps its cutoff.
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
    // The gate starts closed at gain 0, while both compressors and the limiter start at unity
    // gain.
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

// Every value is loaded, clamped and converted before the filters are redesigned and the block
// constants refreshed, so a changed model or knob takes effect from the next sample. The
// coefficients use the rate prepare set.
void RigProcessor::updateParameters (const RigSettings& s) noexcept
{
    const double fs = sampleRate;
    auto& p = params;

    // 6 dB, for example, gives 10^0.3, about 2.0.
    p.inputGain = dbToLinear (load (s.inputGainDb, -24.0f, 24.0f));

    p.gateOn = s.gateOn.load (relaxed);
    p.gateThreshold = dbToLinear (load (s.gateThresholdDb, -90.0f, -10.0f));
    // 100 ms at 48 kHz gives exp (-1 / 4800), about 0.99979.
    p.gateReleaseCoef = msToCoefficient (load (s.gateReleaseMs, 10.0f, 1000.0f), fs);

    p.compOn = s.compOn.load (relaxed);
    p.compThresholdDb = load (s.compThresholdDb, -60.0f, 0.0f);
    // A ratio of 1 makes the slope 1 - 1 / ratio in updateBlockConstants zero, so the compressor
    // does not compress.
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

    // Integer settings are clamped the same way, which keeps the voicing lookups and the offset
    // table in bounds.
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
    // Feedback may be negative, and the limit of 0.85 keeps its size below 1.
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

    // Each tone knob maps linearly onto a cutoff: a drive tone of 0.5 gives 800 + 4100 = 4900 Hz.
    driveToneFilter.setCutoff (fs, 800.0f + 8200.0f * driveTone);
    fuzzToneFilter.setCutoff (fs, 650.0f + 6000.0f * fuzzTone);
    // A fixed 190 Hz split for the bass drive's low band.
    bassDriveSplitFilter.setCutoff (fs, 190.0f);
    bassDriveToneFilter.setCutoff (fs, 900.0f + 6200.0f * bassDriveTone);
    delayToneFilter.setCutoff (fs, 900.0f + 7900.0f * delayTone);

    const auto amp = getAmpVoicing (p.ampModel);
    // Knobs at 0.5 are flat at 0 dB; bass at 0 cuts 11 dB and mid at 1 boosts 12 dB.
    ampPreFilter.makeHighPass (fs, amp.preHighPassHz, 0.7071f);
    ampBassShelf.makeLowShelf (fs, 135.0f, (ampBass - 0.5f) * 22.0f);
    ampMidPeak.makePeak (fs, amp.midPeakHz, 0.72f, (ampMid - 0.5f) * 24.0f);
    ampTrebleShelf.makeHighShelf (fs, 2800.0f, (ampTreble - 0.5f) * 22.0f);
    ampPresenceShelf.makeHighShelf (fs, 5200.0f, (ampPresence - 0.5f) * 16.0f);

    const auto cab = getCabinetVoicing (p.cabModel);
    cabHighPass.makeHighPass (fs, cab.highPassHz, cab.highPassQ);
    cabLowPass.makeLowPass (fs, cab.lowPassHz, cab.lowPassQ);
    cabPeak.makePeak (fs, cab.peakHz, cab.peakQ, cab.peakGainDb);

    // Must come after params is filled, since every block constant is derived from it.
    updateBlockConstants();
    // Zeroed each block before the compressors and the limiter are handed it during processSample.
    gainReductionDb = 0.0f;
}

void RigProcessor::updateBlockConstants() noexcept
{
    const auto& p = params;
    auto& b = block;
    b.fs = static_cast<float> (sampleRate);

    // The lowest setting, -90 dB, is about 0.0000316, well above this floor.
    b.gateThresholdFloor = std::max (p.gateThreshold, 0.000001f);

    // A margin of 0.1 % keeps the quiet shortcut clear of the logarithm's rounding.
    b.comp = { p.compThresholdDb, 1.0f - 1.0f / p.compRatio, dbToLinear (p.compThresholdDb) * 0.999f,
               p.compAttackCoef, p.compReleaseCoef, p.compMakeupGain, p.compMix };
    // The same layout as comp: threshold in dB, slope 1 - 1 / ratio (ratio 4 gives 0.75), the
    // linear threshold 0.1 % low, both coefficients, makeup and mix.
    b.bassComp = { p.bassCompThresholdDb, 1.0f - 1.0f / p.bassCompRatio, dbToLinear (p.bassCompThresholdDb) * 0.999f,
                   p.bassCompAttackCoef, p.bassCompReleaseCoef, p.bassCompMakeupGain, p.bassCompMix };

    // The knobs (0..1) become factors: drive gives 1..25, fuzz sustain 5..80 and bass drive 1..29;
    // each wet gain follows its level knob in the same linear way.
    b.driveFactor = p.drive * 24.0f + 1.0f;
    b.driveWetGain = p.driveLevel * 1.45f + 0.22f;
    b.fuzzFactor = p.fuzzSustain * 75.0f + 5.0f;
    b.fuzzWetGain = p.fuzzLevel * 1.25f + 0.16f;
    b.bassDriveFactor = p.bassDrive * 28.0f + 1.0f;
    b.bassDriveWetGain = p.bassDriveLevel * 1.35f + 0.2f;

    const auto range = getAmpDriveRange (p.ampModel);
    const float g = p.ampGain;
    // At the default gain of 0.29, blueCurrent410 gives 10^((4.93 + 1) / 20), about 1.98.
    b.amp.drive = std::pow (10.0f, (g * range.k1 + range.k0) * 0.05f);
    // nightLead gets a steeper curve, 2.2..6.0, against 1.35..4.15 for the other models.
    b.amp.gain = static_cast<AmpModel> (p.ampModel) == AmpModel::nightLead ? 3.8f * g + 2.2f : 2.8f * g + 1.35f;
    b.amp.offset = getAmpShaperOffset (p.ampModel);
    b.amp.offsetTanh = std::tanh (b.amp.offset);
    b.ampOutputGain = p.ampVolume * 1.25f + 0.12f;

    // A depth of 7.5 ms and a centre of 14 ms, which is 360 and 672 samples at 48 kHz.
    b.chorusDepthSamples = static_cast<float> (sampleRate * 0.0075);
    b.chorusCentreSamples = static_cast<float> (sampleRate * 0.014);
    // Phase steps in radians per sample: a 0.72 Hz chorus at 48 kHz advances about 0.0000942 per
    // sample.
    b.chorusIncrement = p.chorusRateHz * twoPi / b.fs;
    b.phaserIncrement = p.phaserRateHz * twoPi / b.fs;
    b.tremoloIncrement = p.tremoloRateHz * twoPi / b.fs;

    // The wow runs at a fixed 1.4451327 radians per second, about 0.23 Hz, with a depth of 1.8 ms.
    b.wowIncrement = 1.4451327f / b.fs;
    b.wowDepthSamples = static_cast<float> (sampleRate * 0.0018);
    // 360 ms at 48 kHz is 17280 samples.
    b.delaySamples = p.delayTimeMs * 0.001f * b.fs;

    // A room size of 0..1 gives a comb feedback of 0.72..0.94, and damping of 0..1 gives
    // 0.06..0.84.
    b.reverbFeedback = p.reverbSize * 0.22f + 0.72f;
    b.reverbDamping = p.reverbDamping * 0.78f + 0.06f;
}

// Before prepare the empty lines read 0 and ignore writes, and the empty combs output 0.
float RigProcessor::processSample (float input) noexcept
{
    const auto& p = params;
    const auto& b = block;

    // The modulation depends only on the LFO phases, never on the signal, so
    // it is worked out first, where it can overlap the signal's long chain.
    float chorusDelay = 0.0f, phaserCoefficient = 0.0f, tremoloGain = 1.0f, echoDelay = 0.0f;

    // A pedal that is off keeps the neutral value set above: no delay, a zero coefficient, a
    // tremolo gain of 1.
    if (p.chorusOn)
        chorusDelay = stage::chorusDelay (chorusPhase, b.chorusIncrement, b.chorusDepthSamples, p.chorusDepth,
                                          b.chorusCentreSamples);

    if (p.phaserOn)
        phaserCoefficient = stage::phaserCoefficient (phaserPhase, phaserSweepHz, b.phaserIncrement, p.phaserDepth, b.fs);

    if (p.tremoloOn)
        tremoloGain = stage::tremoloGain (tremoloPhase, b.tremoloIncrement, p.tremoloDepth);

    if (p.delayOn)
        echoDelay = stage::echoDelay (wowPhase, b.wowIncrement, b.delaySamples, b.wowDepthSamples);

    float x = input * p.inputGain;

    if (p.gateOn)
        x = stage::gate (x, gateEnvelope, gateGain, p.gateThreshold, p.gateReleaseCoef, b.gateThresholdFloor);
    else
        stage::gateOff (x, gateEnvelope, gateGain);

    // Both compressors and the limiter are handed the same gainReductionDb for this sample.
    if (p.compOn)
        x = stage::compressorApply (x, stage::compressorTarget (x, compEnvelope, gainReductionDb, b.comp), compGain, b.comp);
    else
        stage::compressorRelax (compGain);

    if (p.bassCompOn)
        x = stage::compressorApply (x, stage::compressorTarget (x, bassCompEnvelope, gainReductionDb, b.bassComp),
                                    bassCompGain, b.bassComp);
    else
        stage::compressorRelax (bassCompGain);

    if (p.driveOn)
        x = stage::drive (x, stage::driveShape (x, b.driveFactor), driveToneFilter, b.driveWetGain, p.driveMix);

    if (p.fuzzOn)
        x = stage::fuzz (x, fuzzToneFilter, b.fuzzFactor, b.fuzzWetGain, p.fuzzMix);

    // The split filter tracks the input even while the pedal is off.
    const float low = bassDriveSplitFilter.process (x);

    if (p.bassDriveOn)
        x = stage::bassDrive (x, stage::bassDriveShape (x, low, b.bassDriveFactor), low, bassDriveToneFilter,
                              b.bassDriveWetGain, p.bassDriveBlend);

    // The amplifier has no switch.
    const float y = ampPreFilter.process (x);
    // The lambda stores the output of the model's shaper for y in z.
    float z = 0.0f;
    stage::withAmpShaper (p.ampModel, [&] (auto shaper) { z = shaper (y, b.amp); });
    // The shaped sample then runs through the four tone filters and the output gain set by
    // ampVolume.
    x = stage::ampToneStack (z, ampBassShelf, ampMidPeak, ampTrebleShelf, ampPresenceShelf, b.ampOutputGain);

    if (p.cabOn)
        x = stage::cabinet (x, cabHighPass, cabPeak, cabLowPass);

    // The chorus line is written even while the pedal is off, so switching it
    // on gives a full chorus at once.
    if (p.chorusOn)
        x = stage::chorus (x, chorusDelay, chorusLine, p.chorusMix);
    else
        chorusLine.write (x);

    if (p.phaserOn)
        x = stage::phaser (x, phaserCoefficient, phaserStages, phaserFeedbackSample, p.phaserFeedback, p.phaserMix);

    // The tremolo gain was worked out at the top; here it only scales the sample.
    if (p.tremoloOn)
        x = x * tremoloGain;

    // While the echo is off its line is filled with silence, so old repeats
    // never come back when it is switched on again.
    if (p.delayOn)
        x = stage::echo (x, echoDelay, delayLine, delayToneFilter, p.delayFeedback, p.delayMix);
    else
        delayLine.write (0.0f);

    if (p.reverbOn)
        x = stage::reverb (x, combs, allpasses, b.reverbFeedback, b.reverbDamping, p.reverbMix);

    // Master gain comes after the reverb and before the limiter, so the ceiling applies to the
    // final level.
    x = x * p.masterGain;

    // With the limiter off, its gain and measured state stay as they were.
    if (! p.limiterOn)
        return x;

    return stage::limiter (x, p.limiterCeiling, limiterGain, limiterGainMeasured, limiterReductionDb, gainReductionDb);
}
} // namespace tonegarth
