/*
 * Loads the seven factory presets into the shared RigSettings atomics. applyPreset clamps the
 * index, writes a common base through storeCommonPart and then overwrites parts of it with the
 * chosen preset's amp, effect and mix values, so a later store wins over the base. Each store is a
 * separate relaxed atomic write with no ordering between fields, so a reader on another thread can
 * see a blend of old and new values while a preset loads. Fields that no helper touches, such as
 * the drive amounts in a preset without drive, keep whatever they held before.
 */
#include "AudioEngine.h"

#include <algorithm>

namespace tonegarth
{
namespace
{
// Every write in this file goes through here; relaxed order makes each field's store atomic on its
// own but orders it with no other store.
template <typename T>
void storeRelaxed (std::atomic<T>& field, T value)
{
    field.store (value, std::memory_order_relaxed);
}

// Explicit instantiations for the three field types the presets write: bool switches, int model
// numbers and float amounts.
template void storeRelaxed<bool> (std::atomic<bool>&, bool);
template void storeRelaxed<int> (std::atomic<int>&, int);
template void storeRelaxed<float> (std::atomic<float>&, float);

/** What every preset writes before its own values. */
void storeCommonPart (RigSettings& s)
{
    storeRelaxed (s.inputGainDb, 0.0f);
    storeRelaxed (s.gateOn, true);
    storeRelaxed (s.gateThresholdDb, -54.0f);
    storeRelaxed (s.gateReleaseMs, 110.0f);
    storeRelaxed (s.compOn, true);
    storeRelaxed (s.compThresholdDb, -22.0f);
    storeRelaxed (s.compRatio, 3.0f);
    storeRelaxed (s.compAttackMs, 10.0f);
    storeRelaxed (s.compReleaseMs, 120.0f);
    storeRelaxed (s.compMakeupDb, 2.0f);
    storeRelaxed (s.compMix, 0.72f);
    storeRelaxed (s.driveOn, false);
    storeRelaxed (s.fuzzOn, false);
    storeRelaxed (s.bassCompOn, false);
    storeRelaxed (s.bassDriveOn, false);
    storeRelaxed (s.cabOn, true);
    storeRelaxed (s.chorusOn, false);
    storeRelaxed (s.phaserOn, false);
    storeRelaxed (s.tremoloOn, false);
    storeRelaxed (s.delayOn, false);
    storeRelaxed (s.reverbOn, true);
    storeRelaxed (s.limiterOn, true);
    storeRelaxed (s.limiterCeilingDb, -1.0f);
    storeRelaxed (s.masterDb, -12.0f);
}

// Model and cabinet are stored as int indexes; the tone controls and volume are written exactly as
// passed.
void storeAmp (RigSettings& s, int model, float gain, float bass, float mid,
               float treble, float presence, float volume, int cabinet)
{
    storeRelaxed (s.ampModel, model);
    storeRelaxed (s.ampGain, gain);
    storeRelaxed (s.ampBass, bass);
    storeRelaxed (s.ampMid, mid);
    storeRelaxed (s.ampTreble, treble);
    storeRelaxed (s.ampPresence, presence);
    storeRelaxed (s.ampVolume, volume);
    storeRelaxed (s.cabModel, cabinet);
}

void storeDrive (RigSettings& s, float drive, float tone, float level, float mix)
{
    // The common part has just switched drive off, so this store is what makes a preset driven.
    storeRelaxed (s.driveOn, true);
    storeRelaxed (s.drive, drive);
    storeRelaxed (s.driveTone, tone);
    storeRelaxed (s.driveLevel, level);
    storeRelaxed (s.driveMix, mix);
}

void storeBassComp (RigSettings& s, float thresholdDb, float ratio, float attackMs,
                    float releaseMs, float makeupDb, float mix)
{
    // Undoes the common part's compOn so the bass presets run only the bass compressor; it works
    // only because it runs after storeCommonPart.
    storeRelaxed (s.compOn, false);
    storeRelaxed (s.bassCompOn, true);
    storeRelaxed (s.bassCompThresholdDb, thresholdDb);
    storeRelaxed (s.bassCompRatio, ratio);
    storeRelaxed (s.bassCompAttackMs, attackMs);
    storeRelaxed (s.bassCompReleaseMs, releaseMs);
    storeRelaxed (s.bassCompMakeupDb, makeupDb);
    storeRelaxed (s.bassCompMix, mix);
}

void storeChorus (RigSettings& s, float rateHz, float depth, float mix)
{
    // Like storeDrive, it switches the effect on and sets only rate, depth and mix.
    storeRelaxed (s.chorusOn, true);
    storeRelaxed (s.chorusRateHz, rateHz);
    storeRelaxed (s.chorusDepth, depth);
    storeRelaxed (s.chorusMix, mix);
}

void storeDelay (RigSettings& s, float timeMs, float feedback, float tone, float mix)
{
    // Sets time, feedback, tone and mix and switches delay on, which the common part had switched
    // off.
    storeRelaxed (s.delayOn, true);
    storeRelaxed (s.delayTimeMs, timeMs);
    storeRelaxed (s.delayFeedback, feedback);
    storeRelaxed (s.delayTone, tone);
    storeRelaxed (s.delayMix, mix);
}
} // namespace

void AudioEngine::applyPreset (int index)
{
    auto& s = settings;
    // Clamps to the seven cases: 9 becomes min(9, 6) = 6, the bass rig with drive, and -3 becomes
    // max(-3, 0) = 0, Studio Clean.
    index = std::max (std::min (index, 6), 0);

    // Must run before the switch, whose stores override it: case 2 writes compMix 0.43 over the
    // base 0.72.
    storeCommonPart (s);

    switch (index)
    {
        case 0: // Studio Clean
            storeAmp (s, 0, 0.29f, 0.51f, 0.47f, 0.61f, 0.55f, 0.69f, 0);
            storeChorus (s, 0.72f, 0.32f, 0.18f);
            storeRelaxed (s.reverbSize, 0.38f);
            // reverbDamping is written only here and in case 4; the other presets keep its
            // previous value.
            storeRelaxed (s.reverbDamping, 0.55f);
            storeRelaxed (s.reverbMix, 0.13f);
            break;

        case 1: // Edge of Breakup
            storeAmp (s, 1, 0.46f, 0.56f, 0.58f, 0.55f, 0.48f, 0.64f, 0);
            storeDrive (s, 0.18f, 0.50f, 0.58f, 0.55f);
            storeRelaxed (s.reverbSize, 0.31f);
            storeRelaxed (s.reverbMix, 0.10f);
            break;

        case 2: // British Crunch
            storeAmp (s, 2, 0.64f, 0.55f, 0.66f, 0.58f, 0.62f, 0.59f, 1);
            storeRelaxed (s.compMix, 0.43f);
            storeDrive (s, 0.31f, 0.57f, 0.54f, 0.68f);
            storeRelaxed (s.reverbSize, 0.25f);
            storeRelaxed (s.reverbMix, 0.075f);
            break;

        case 3: // Night Lead
            storeAmp (s, 3, 0.78f, 0.58f, 0.55f, 0.60f, 0.63f, 0.53f, 2);
            storeDrive (s, 0.38f, 0.61f, 0.53f, 0.74f);
            storeDelay (s, 385.0f, 0.31f, 0.48f, 0.17f);
            storeRelaxed (s.reverbSize, 0.42f);
            storeRelaxed (s.reverbMix, 0.12f);
            // Overrides the common part's -12 dB master level.
            storeRelaxed (s.masterDb, -14.0f);
            break;

        case 4: // Ambient Glass
            storeAmp (s, 0, 0.24f, 0.44f, 0.42f, 0.69f, 0.65f, 0.62f, 0);
            storeChorus (s, 0.38f, 0.58f, 0.31f);
            storeDelay (s, 520.0f, 0.42f, 0.58f, 0.27f);
            storeRelaxed (s.reverbSize, 0.79f);
            storeRelaxed (s.reverbDamping, 0.42f);
            storeRelaxed (s.reverbMix, 0.31f);
            storeRelaxed (s.masterDb, -15.0f);
            break;

        case 5: // bass rig
            storeAmp (s, 5, 0.38f, 0.62f, 0.53f, 0.48f, 0.42f, 0.66f, 3);
            storeBassComp (s, -20.0f, 4.0f, 24.0f, 180.0f, 2.0f, 0.82f);
            storeRelaxed (s.reverbSize, 0.18f);
            storeRelaxed (s.reverbMix, 0.055f);
            break;

        // Reached only with 6, since the clamp leaves no other value; reverbOn false overrides the
        // common part, while reverb size and mix keep their old values.
        default: // 6: bass rig with the Bottom Drive
            storeAmp (s, 6, 0.52f, 0.58f, 0.61f, 0.55f, 0.50f, 0.60f, 4);
            storeBassComp (s, -18.0f, 3.5f, 30.0f, 150.0f, 1.5f, 0.70f);
            storeRelaxed (s.bassDriveOn, true);
            storeRelaxed (s.bassDrive, 0.42f);
            storeRelaxed (s.bassDriveTone, 0.46f);
            storeRelaxed (s.bassDriveLevel, 0.62f);
            storeRelaxed (s.bassDriveBlend, 0.64f);
            storeRelaxed (s.reverbOn, false);
            break;
    }
}
} // namespace tonegarth
