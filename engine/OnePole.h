#pragma once

namespace tonegarth
{
/** A one-pole low-pass: y = (1 - c) x + c y[n-1]. Zero coefficient and state when new. */
class OnePole
{
public:
    float process (float x) noexcept
    {
        state = (state - x) * coefficient + x;
        return state;
    }

    /** Sets the cutoff, limited to 0.45 fs and then to at least 20 Hz. */
    void setCutoff (double sampleRate, float frequency) noexcept;

    void reset() noexcept { state = 0.0f; }

    float coefficient = 0.0f;
    float state = 0.0f;
};
} // namespace tonegarth
