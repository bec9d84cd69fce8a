#pragma once

#include <string_view>

namespace tonegarth
{
/** True when `bytes` is well-formed UTF-8 without a NUL byte, so that it may
    become a juce::String. The framework decodes whatever it is given, and
    malformed input makes its own copies of the text go wrong: overlong
    forms, UTF-16 surrogates, code points above U+10FFFF and cut-off
    sequences are refused, and so is NUL, at which a juce::String ends. */
bool isStrictUtf8Text (std::string_view bytes) noexcept;
} // namespace tonegarth
