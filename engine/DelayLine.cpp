/*
 * Sizing and clearing of the circular delay line; both zero every sample and put the write
 * position back at slot 0.
 */
#include "DelayLine.h"

#include <algorithm>

namespace tonegarth
{
void DelayLine::resize (int numSamples)
{
    samples.assign (static_cast<size_t> (std::max (numSamples, 8)), 0.0f);
    writePosition = 0;
}

void DelayLine::clear() noexcept
{
    std::fill (samples.begin(), samples.end(), 0.0f);
    writePosition = 0;
}
} // namespace tonegarth
