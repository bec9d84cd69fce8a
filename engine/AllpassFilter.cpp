/*
 * Gives the reverb's allpass its storage: resizing allocates a zeroed buffer of at least four
 * samples, and clearing zeroes it in place.
 */
#include "AllpassFilter.h"

#include <algorithm>

namespace tonegarth
{
void AllpassFilter::resize (int numSamples)
{
    samples.assign (static_cast<size_t> (std::max (numSamples, 4)), 0.0f);
    position = 0;
}

void AllpassFilter::clear() noexcept
{
    std::fill (samples.begin(), samples.end(), 0.0f);
    position = 0;
}
} // namespace tonegarth
