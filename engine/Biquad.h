#pragma once

namespace tonegarth
{
/** A second-order filter section in transposed direct form II.

    The design functions follow the RBJ cookbook in single precision and never
    touch the state, so a running filter can be redesigned between samples.
    A new section passes its input unchanged.
*/
class Biquad
{
public:
    /** Runs one sample through the section. */
    float process (float x) noexcept
    {
        const float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }

    /** Clears the state; the coefficients stay. */
    void reset() noexcept;

    void makeHighPass (double sampleRate, float frequency, float q) noexcept;
    void makeLowPass (double sampleRate, float frequency, float q) noexcept;
    void makePeak (double sampleRate, float frequency, float q, float gainDb) noexcept;
    /** Shelves have a fixed slope of 1. */
    void makeLowShelf (double sampleRate, float frequency, float gainDb) noexcept;
    void makeHighShelf (double sampleRate, float frequency, float gainDb) noexcept;

    /** Stores the coefficients normalised by a0. */
    void setCoefficients (float newB0, float newB1, float newB2,
                          float a0, float newA1, float newA2) noexcept;

    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float z1 = 0.0f, z2 = 0.0f;
};
} // namespace tonegarth
