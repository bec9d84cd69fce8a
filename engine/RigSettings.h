#pragma once

#include <atomic>

namespace tonegarth
{
/** Every player-adjustable setting of the rig, one atomic per field.

    The message thread writes fields in place (pedal flags sequentially
    consistent when the board changes, everything else relaxed); the audio
    thread loads each field once per block. No ordering between fields is
    promised, so a block may see a multi-field edit half applied; the
    processor recomputes everything per block, so that is harmless.

    Gains are in dB, times in ms, rates in Hz, knob amounts nominally 0..1. */
struct RigSettings
{
    std::atomic<float> inputGainDb { 0.0f }; // input gain, dB
    std::atomic<bool> gateOn { true }; // noise gate on
    std::atomic<float> gateThresholdDb { -54.0f }; // gate threshold, dB
    std::atomic<float> gateReleaseMs { 110.0f }; // gate release time, ms
    std::atomic<bool> compOn { true }; // "Studio Comp" pedal (PedalType comp) on
    std::atomic<float> compThresholdDb { -22.0f }; // Studio Comp threshold, dB
    std::atomic<float> compRatio { 3.0f }; // Studio Comp ratio (n : 1)
    std::atomic<float> compAttackMs { 10.0f }; // Studio Comp attack, ms
    std::atomic<float> compReleaseMs { 120.0f }; // Studio Comp release, ms
    std::atomic<float> compMakeupDb { 2.0f }; // Studio Comp make-up gain, dB
    std::atomic<float> compMix { 0.72f }; // Studio Comp wet proportion
    std::atomic<bool> driveOn { false }; // "Amber Drive" pedal on
    std::atomic<float> drive { 0.35f }; // Amber Drive amount
    std::atomic<float> driveTone { 0.58f }; // Amber Drive tone
    std::atomic<float> driveLevel { 0.58f }; // Amber Drive output level
    std::atomic<float> driveMix { 0.85f }; // Amber Drive wet proportion
    std::atomic<bool> fuzzOn { false }; // "Velvet Fuzz" pedal on
    std::atomic<float> fuzzSustain { 0.48f }; // Velvet Fuzz sustain (amount)
    std::atomic<float> fuzzTone { 0.52f }; // Velvet Fuzz tone
    std::atomic<float> fuzzLevel { 0.48f }; // Velvet Fuzz output level
    std::atomic<float> fuzzMix { 0.82f }; // Velvet Fuzz wet proportion
    std::atomic<bool> bassCompOn { false }; // "Low Tide" bass compressor pedal on
    std::atomic<float> bassCompThresholdDb { -20.0f }; // Low Tide threshold, dB
    std::atomic<float> bassCompRatio { 4.0f }; // Low Tide ratio (n : 1)
    std::atomic<float> bassCompAttackMs { 24.0f }; // Low Tide attack, ms
    std::atomic<float> bassCompReleaseMs { 180.0f }; // Low Tide release, ms
    std::atomic<float> bassCompMakeupDb { 2.0f }; // Low Tide make-up gain, dB
    std::atomic<float> bassCompMix { 0.82f }; // Low Tide wet proportion
    std::atomic<bool> bassDriveOn { false }; // "Bottom Drive" bass drive pedal on
    std::atomic<float> bassDrive { 0.34f }; // Bottom Drive amount
    std::atomic<float> bassDriveTone { 0.46f }; // Bottom Drive tone
    std::atomic<float> bassDriveLevel { 0.62f }; // Bottom Drive output level
    std::atomic<float> bassDriveBlend { 0.68f }; // Bottom Drive wet/dry blend
    std::atomic<int> ampModel { 0 }; // amplifier model, an AmpModel number 0 to 6
    std::atomic<float> ampGain { 0.29f }; // amplifier gain knob
    std::atomic<float> ampBass { 0.51f }; // amplifier bass knob
    std::atomic<float> ampMid { 0.47f }; // amplifier middle knob
    std::atomic<float> ampTreble { 0.61f }; // amplifier treble knob
    std::atomic<float> ampPresence { 0.55f }; // amplifier presence knob
    std::atomic<float> ampVolume { 0.69f }; // amplifier volume knob
    std::atomic<bool> cabOn { true }; // cabinet simulation on
    std::atomic<int> cabModel { 0 }; // cabinet model, a CabinetModel number 0 to 4
    std::atomic<bool> chorusOn { true }; // "Prism Chorus" pedal on
    std::atomic<float> chorusRateHz { 0.72f }; // Prism Chorus rate, Hz
    std::atomic<float> chorusDepth { 0.32f }; // Prism Chorus depth
    std::atomic<float> chorusMix { 0.18f }; // Prism Chorus wet proportion
    std::atomic<bool> phaserOn { false }; // "Orbit Phaser" pedal on
    std::atomic<float> phaserRateHz { 0.34f }; // Orbit Phaser rate, Hz
    std::atomic<float> phaserDepth { 0.55f }; // Orbit Phaser depth
    std::atomic<float> phaserFeedback { 0.18f }; // Orbit Phaser feedback, signed proportion
    std::atomic<float> phaserMix { 0.3f }; // Orbit Phaser wet proportion
    std::atomic<bool> tremoloOn { false }; // "Pulse Tremolo" pedal on
    std::atomic<float> tremoloRateHz { 4.2f }; // Pulse Tremolo rate, Hz
    std::atomic<float> tremoloDepth { 0.45f }; // Pulse Tremolo depth
    std::atomic<bool> delayOn { false }; // "Tape Echo" pedal on
    std::atomic<float> delayTimeMs { 360.0f }; // Tape Echo delay time, ms
    std::atomic<float> delayFeedback { 0.28f }; // Tape Echo feedback proportion
    std::atomic<float> delayTone { 0.48f }; // Tape Echo feedback tone
    std::atomic<float> delayMix { 0.18f }; // Tape Echo wet proportion
    std::atomic<bool> reverbOn { true }; // "Studio Space" reverb pedal on
    std::atomic<float> reverbSize { 0.38f }; // Studio Space room size
    std::atomic<float> reverbDamping { 0.55f }; // Studio Space damping
    std::atomic<float> reverbMix { 0.13f }; // Studio Space wet proportion
    std::atomic<bool> limiterOn { true }; // safety limiter on
    std::atomic<float> limiterCeilingDb { -1.0f }; // safety limiter ceiling, dB
    std::atomic<float> masterDb { -12.0f }; // master level, dB

    /** The on/off flag of a pedal, given its PedalType value; null for any
        other value. */
    std::atomic<bool>* pedalEnableFlag (int pedalType) noexcept;
    const std::atomic<bool>* pedalEnableFlag (int pedalType) const noexcept;
};

static_assert (std::atomic<bool>::is_always_lock_free
                   && std::atomic<int>::is_always_lock_free
                   && std::atomic<float>::is_always_lock_free,
               "The audio thread must never wait on a settings field");
} // namespace tonegarth
