#pragma once

#include <cstddef>
#include <vector>

namespace tonegarth
{
/** The reverb's fixed-feedback (0.5) allpass, as in Freeverb.
    An empty filter outputs 0 and keeps nothing. */
class AllpassFilter
{
public:
    /** Allocates max (numSamples, 4) zeroed samples. Not for the audio thread. */
    void resize (int numSamples);

    /** Zeroes the samples and rewinds the position. */
    void clear() noexcept;

    float process (float x) noexcept
    {
        if (samples.empty())
            return 0.0f;

        float& slot = samples[static_cast<std::size_t> (position)];
        const float v = slot;
        slot = v * 0.5f + x;

        if (++position == static_cast<int> (samples.size()))
            position = 0;

        return v - x;
    }

    int getLength() const noexcept { return static_cast<int> (samples.size()); }

private:
    std::vector<float> samples;
    int position = 0;
};
} // namespace tonegarth
