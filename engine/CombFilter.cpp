/*
 * Sizes and empties the reverb comb's buffer; both paths zero every sample, rewind the position
 * and clear the damping state.
 */
#include "CombFilter.h"

#include <algorithm>

namespace tonegarth
{
void CombFilter::resize (int numSamples)
{
    samples.assign (static_cast<size_t> (std::max (numSamples, 4)), 0.0f);
    position = 0;
    dampingState = 0.0f;
}

void CombFilter::clear() noexcept
{
    std::fill (samples.begin(), samples.end(), 0.0f);
    position = 0;
    dampingState = 0.0f;
}
} // namespace tonegarth
