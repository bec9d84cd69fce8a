#pragma once

#include <cstddef>
#include <vector>

namespace tonegarth
{
/** A circular delay line with linearly interpolated fractional reads.

    The write position is the slot the next sample goes to, so a delay of 1
    reads the most recently written sample: read before writing the current
    one. An empty line (before `resize`) reads 0 and ignores writes.
*/
class DelayLine
{
public:
    /** Allocates max (numSamples, 8) zeroed samples. Not for the audio thread. */
    void resize (int numSamples);

    /** Zeroes every sample and rewinds the write position. */
    void clear() noexcept;

    void write (float x) noexcept
    {
        if (samples.empty())
            return;

        samples[static_cast<std::size_t> (writePosition)] = x;

        if (++writePosition == static_cast<int> (samples.size()))
            writePosition = 0;
    }

    /** Reads `delay` samples back (a finite value); 0 reads the oldest sample. */
    float readFractional (float delay) const noexcept
    {
        if (samples.empty())
            return 0.0f;

        const auto length = static_cast<float> (samples.size());
        float r = static_cast<float> (writePosition) - delay;

        while (r < 0.0f)
            r += length;

        while (r >= length)
            r -= length;

        const auto i = static_cast<int> (r);
        const auto next = i + 1 == static_cast<int> (samples.size()) ? 0 : i + 1;
        const float s0 = samples[static_cast<std::size_t> (i)];
        return s0 + (samples[static_cast<std::size_t> (next)] - s0) * (r - static_cast<float> (i));
    }

    int getLength() const noexcept { return static_cast<int> (samples.size()); }
    int getWritePosition() const noexcept { return writePosition; }

private:
    std::vector<float> samples;
    int writePosition = 0;
};
} // namespace tonegarth
