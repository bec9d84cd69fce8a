#pragma once

#include <juce_core/juce_core.h>

namespace tonegarth
{
/** `value` in fixed notation with one decimal, rounded as a standard stream
    prints it; juce::String (value, 1) rounds some halves differently. Every
    one-decimal text the program shows goes through here. */
juce::String withOneDecimal (double value);
} // namespace tonegarth
