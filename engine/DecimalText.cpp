/*
 * Builds the text with a fixed-notation std::ostringstream at precision 1, then wraps it in a
 * juce::String.
 */
#include "DecimalText.h"

#include <iomanip>
#include <sstream>

namespace tonegarth
{
juce::String withOneDecimal (double value)
{
    std::ostringstream stream;
    stream << std::fixed << std::setprecision (1) << value;
    return juce::String (stream.str());
}
} // namespace tonegarth
