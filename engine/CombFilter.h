#pragma once

#include <cstddef>
#include <vector>

namespace tonegarth
{
/** The reverb's comb filter with a one-pole low-pass in its feedback path
    (Freeverb's damped comb). An empty filter outputs 0 and keeps nothing. */
class CombFilter
{
public:
    /** Allocates max (numSamples, 4) zeroed samples. Not for the audio thread. */
    void resize (int numSamples);

    /** Zeroes the samples and the damping state and rewinds the position. */
    void clear() noexcept;

    /** Returns the stored sample and writes back x plus its damped feedback. */
    float process (float x, float feedback, float damping) noexcept
    {
        if (samples.empty())
            return 0.0f;

        float& slot = samples[static_cast<std::size_t> (position)];
        const float out = slot;
        dampingState = (1.0f - damping) * out + damping * dampingState;
        slot = dampingState * feedback + x;

        if (++position == static_cast<int> (samples.size()))
            position = 0;

        return out;
    }

    int getLength() const noexcept { return static_cast<int> (samples.size()); }

private:
    std::vector<float> samples;
    int position = 0;
    float dampingState = 0.0f;
};
} // namespace tonegarth
