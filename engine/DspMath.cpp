#include "DspMath.h"

#include <algorithm>

namespace tonegarth
{
float msToCoefficient (float ms, double sampleRate) noexcept
{
    // Seconds in single precision, the product with the rate in double.
    const float seconds = std::max (ms * 0.001f, 0.0001f);
    const auto samples = static_cast<float> (static_cast<double> (seconds) * sampleRate);
    return std::exp (-1.0f / samples);
}
} // namespace tonegarth
