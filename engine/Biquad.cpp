/*
 * Designs the coefficients of a Biquad section from a frequency plus a q, a gain in dB, or both.
 * Each design builds its angle terms through Angle, forms the six raw coefficients and hands them
 * to setCoefficients, which divides by a0 so that process can treat a0 as 1.
 */
#include "Biquad.h"

#include "DspMath.h"

#include <cmath>

namespace tonegarth
{
namespace
{
/** The cookbook's angle terms for a design frequency, which is first limited
    to 0.45 fs (so the section stays well below Nyquist) and then to 15 Hz. */
struct Angle
{
    // At 48 kHz the limit is 21600 Hz, so a request for 30 kHz is designed at 21600 Hz, giving w0
    // = 21600 × 2π / 48000 ≈ 2.83 rad.
    Angle (double sampleRate, float frequency) noexcept
    {
        const auto limit = static_cast<float> (0.45 * sampleRate);
        const float f = clampUpperFirst (frequency, 15.0f, limit);
        const float w0 = f * twoPi / static_cast<float> (sampleRate);
        cosW0 = std::cos (w0);
        sinW0 = std::sin (w0);
    }

    float cosW0, sinW0;
};

// The amplitude is the square root of the linear gain: +6 dB gives A = 10^0.15 ≈ 1.41, whose
// square ≈ 2 is the full boost.
float shelfAmplitude (float gainDb) noexcept
{
    return std::pow (10.0f, gainDb / 40.0f);
}
} // namespace

void Biquad::reset() noexcept
{
    // Only the state words are cleared, so the last input's ringing stops while the design stays.
    z1 = 0.0f;
    z2 = 0.0f;
}

void Biquad::makeHighPass (double sampleRate, float frequency, float q) noexcept
{
    const Angle w (sampleRate, frequency);
    // q must be positive; a larger q gives a smaller alpha and a sharper resonance at the cutoff.
    const float alpha = w.sinW0 / (2.0f * q);
    setCoefficients ((1.0f + w.cosW0) / 2.0f, -(1.0f + w.cosW0), (1.0f + w.cosW0) / 2.0f,
                     1.0f + alpha, -2.0f * w.cosW0, 1.0f - alpha);
}

void Biquad::makeLowPass (double sampleRate, float frequency, float q) noexcept
{
    const Angle w (sampleRate, frequency);
    const float alpha = w.sinW0 / (2.0f * q);
    setCoefficients ((1.0f - w.cosW0) / 2.0f, 1.0f - w.cosW0, (1.0f - w.cosW0) / 2.0f,
                     1.0f + alpha, -2.0f * w.cosW0, 1.0f - alpha);
}

void Biquad::makePeak (double sampleRate, float frequency, float q, float gainDb) noexcept
{
    const Angle w (sampleRate, frequency);
    const float alpha = w.sinW0 / (2.0f * q);
    // With gainDb 0, A is 1, the numerator matches the denominator and the section passes its
    // input unchanged.
    const float A = shelfAmplitude (gainDb);
    setCoefficients (1.0f + alpha * A, -2.0f * w.cosW0, 1.0f - alpha * A,
                     1.0f + alpha / A, -2.0f * w.cosW0, 1.0f - alpha / A);
}

void Biquad::makeLowShelf (double sampleRate, float frequency, float gainDb) noexcept
{
    const Angle w (sampleRate, frequency);
    const float A = shelfAmplitude (gainDb);
    // With a shelf slope of 1, 2 sqrt(A) alpha reduces to sqrt(2A) sin w0.
    const float beta = std::sqrt (2.0f * A) * w.sinW0;
    setCoefficients (A * ((A + 1.0f) - (A - 1.0f) * w.cosW0 + beta),
                     2.0f * A * ((A - 1.0f) - (A + 1.0f) * w.cosW0),
                     A * ((A + 1.0f) - (A - 1.0f) * w.cosW0 - beta),
                     (A + 1.0f) + (A - 1.0f) * w.cosW0 + beta,
                     -2.0f * ((A - 1.0f) + (A + 1.0f) * w.cosW0),
                     (A + 1.0f) + (A - 1.0f) * w.cosW0 - beta);
}

void Biquad::makeHighShelf (double sampleRate, float frequency, float gainDb) noexcept
{
    const Angle w (sampleRate, frequency);
    const float A = shelfAmplitude (gainDb);
    const float beta = std::sqrt (2.0f * A) * w.sinW0;
    // Mirrors the low shelf with the signs of the cosW0 terms flipped, so the gain applies above
    // the frequency instead of below it.
    setCoefficients (A * ((A + 1.0f) + (A - 1.0f) * w.cosW0 + beta),
                     -2.0f * A * ((A - 1.0f) + (A + 1.0f) * w.cosW0),
                     A * ((A + 1.0f) + (A - 1.0f) * w.cosW0 - beta),
                     (A + 1.0f) - (A - 1.0f) * w.cosW0 + beta,
                     2.0f * ((A - 1.0f) - (A + 1.0f) * w.cosW0),
                     (A + 1.0f) - (A - 1.0f) * w.cosW0 - beta);
}

void Biquad::setCoefficients (float newB0, float newB1, float newB2,
                              float a0, float newA1, float newA2) noexcept
{
    // Normalising once here spares process a division per sample; a0 itself is not kept.
    b0 = newB0 / a0;
    b1 = newB1 / a0;
    b2 = newB2 / a0;
    a1 = newA1 / a0;
    a2 = newA2 / a0;
}
} // namespace tonegarth
