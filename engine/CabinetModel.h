#pragma once

namespace tonegarth
{
/** Cabinet models; the value of RigSettings::cabModel. */
enum class CabinetModel : int
{
    openBack2x12 = 0,
    vintage4x12,
    modern4x12,
    bass8x10,
    bass4x10
};

constexpr int numCabinetModels = 5;
} // namespace tonegarth
