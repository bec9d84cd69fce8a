#pragma once

#include <cmath>

namespace tonegarth
{
/** 2 pi as the single-precision constant every phase and filter design uses. */
constexpr float twoPi = 6.2831855f;

/** Limits a setting to lower..upper, upper bound first, so that a value that
    is not a number ends up at the upper bound instead of poisoning the chain. */
template <typename T>
constexpr T clampUpperFirst (T value, T lower, T upper) noexcept
{
    const T capped = value < upper ? value : upper;
    return lower < capped ? capped : lower;
}

/** The one-pole smoothing coefficient that decays by 1/e in `ms` milliseconds.
    Times below 0.1 ms are treated as 0.1 ms. */
float msToCoefficient (float ms, double sampleRate) noexcept;

/** 20 log10 (x), or -100 dB (the program's silence) at or below 0.00001. */
inline float linearToDb (float x) noexcept
{
    return x > 0.00001f ? 20.0f * std::log10 (x) : -100.0f;
}

/** 10 ^ (dB / 20). */
inline float dbToLinear (float dB) noexcept
{
    return std::pow (10.0f, dB * 0.05f);
}
} // namespace tonegarth
