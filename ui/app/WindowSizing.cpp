/*
 * Fits the default size inside a display's user area, then lowers each minimum so it never exceeds
 * the opening size.
 */
#include "WindowSizing.h"

#include <juce_core/juce_core.h>

#include <algorithm>

namespace tonegarth
{
WindowSizing WindowSizing::forUserArea (double userWidth, double userHeight)
{
    WindowSizing s;
    s.width = std::min (std::max (juce::roundToInt (userWidth) - 48, 1), s.width);
    s.height = std::min (std::max (juce::roundToInt (userHeight) - 48, 1), s.height);
    // For example, a 1280×800 area gives 1232×752, with a minimum of 1100×752.
    s.minWidth = std::min (s.width, s.minWidth);
    s.minHeight = std::min (s.height, s.minHeight);
    return s;
}
} // namespace tonegarth
