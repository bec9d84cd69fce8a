/*
 * Computes the low-pass coefficient exp(-2 pi f / fs) once the cutoff has been limited.
 */
#include "OnePole.h"

#include "DspMath.h"

#include <cmath>

namespace tonegarth
{
void OnePole::setCutoff (double sampleRate, float frequency) noexcept
{
    // At 48 kHz the ceiling is 21600 Hz; a NaN frequency ends up there.
    const auto limit = static_cast<float> (0.45 * sampleRate);
    const float f = clampUpperFirst (frequency, 20.0f, limit);
    coefficient = std::exp (-(twoPi * f / static_cast<float> (sampleRate)));
}
} // namespace tonegarth
