#pragma once

#include "TunerReading.h"

#include <array>

namespace tonegarth
{
/** Finds the fundamental of a short window of input for the tuner, with the
    YIN method: difference function, cumulative mean normalisation, absolute
    threshold and parabolic refinement of the chosen lag.

    The window is taken at a quarter of the device rate (the audio callback
    keeps every fourth input sample), so lags 8 to 240 cover fundamentals
    from fs / 32 down to fs / 960. Only 55 to 1500 Hz are reported.

    Everything lives on the stack; nothing is allocated.
*/
class PitchDetector
{
public:
    /** Samples analysed per call, oldest first. */
    static constexpr int windowSize = 1024;
    /** The longest lag tried; the difference sums run over the samples that
        every lag up to this one can reach. */
    static constexpr int maxLag = 240;
    static constexpr int minLag = 8;

    using Window = std::array<float, windowSize>;
    using Differences = std::array<float, maxLag + 1>;

    /** Analyses a window recorded at a quarter of deviceSampleRate, which must
        be at least 1000 Hz. Returns the empty reading when the window is too
        quiet, has no clear period in range, or its pitch lies outside 55 to
        1500 Hz. */
    static TunerReading analyse (const Window& window, double deviceSampleRate) noexcept;

    /** The cumulative-mean-normalised differences d'[0..maxLag] of a
        mean-free window; d'[0] is 1. */
    static Differences normalisedDifferences (const Window& meanFree) noexcept;

    /** Picks the lag from the normalised differences (the first dip below
        0.17 followed to its bottom, else the deepest one up to 0.34), refines
        it and turns it into a reading; empty when nothing qualifies. The
        confidence comes from the unrefined lag. */
    static TunerReading readingFromDifferences (const Differences& normalised, double deviceSampleRate) noexcept;
};
} // namespace tonegarth
