/*
 * Maps a PedalType value to the atomic on/off field of that pedal, so a caller can switch a pedal
 * by its type; the const overload reuses the same switch.
 */
#include "RigSettings.h"

#include "PedalType.h"

namespace tonegarth
{
std::atomic<bool>* RigSettings::pedalEnableFlag (int pedalType) noexcept
{
    switch (pedalType)
    {
        case PedalType::comp:      return &compOn;
        case PedalType::drive:     return &driveOn;
        case PedalType::fuzz:      return &fuzzOn;
        case PedalType::chorus:    return &chorusOn;
        case PedalType::phaser:    return &phaserOn;
        case PedalType::tremolo:   return &tremoloOn;
        case PedalType::delay:     return &delayOn;
        case PedalType::reverb:    return &reverbOn;
        case PedalType::bassComp:  return &bassCompOn;
        case PedalType::bassDrive: return &bassDriveOn;
        // Any other value, including gate, cabinet and limiter, gives null, which callers must
        // check.
        default:                   return nullptr;
    }
}

const std::atomic<bool>* RigSettings::pedalEnableFlag (int pedalType) const noexcept
{
    // Casting away const only lets the shared switch run; nothing is written, and the address
    // returned is const again.
    return const_cast<RigSettings*> (this)->pedalEnableFlag (pedalType);
}
} // namespace tonegarth
