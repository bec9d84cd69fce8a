#pragma once

namespace tonegarth
{
/** Amplifier models; the value of RigSettings::ampModel. */
enum class AmpModel : int
{
    velvetClean = 0,
    copper65,
    britStack,
    nightLead,
    ivoryClassA,
    deepTube800,
    blueCurrent410
};

constexpr int numAmpModels = 7;
} // namespace tonegarth
