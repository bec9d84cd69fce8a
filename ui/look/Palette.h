#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tonegarth
{
/** The named colours shared by all of the program's drawing, as ARGB.
    A translucent shade is one of these with another alpha byte. */
namespace Palette
{
    constexpr juce::uint32 cream          = 0xfff4eee4; // main text, switch knob, knob pointer
    constexpr juce::uint32 mutedText      = 0xffaaa092; // captions, subtitles, unselected names
    constexpr juce::uint32 amber          = 0xffffcd70; // selection, toggled outlines, lit ticks
    constexpr juce::uint32 green          = 0xff50d890; // "on": LEDs, active stages, switch track
    constexpr juce::uint32 red            = 0xffff5c65; // alerts, meter top, indicator lights
    constexpr juce::uint32 orange         = 0xffd79537; // accent: toggled and call-to-action buttons
    constexpr juce::uint32 teal           = 0xff63c5c0; // second accent: panel titles
    constexpr juce::uint32 controlSurface = 0xff1c1d1b; // buttons, combo boxes, pop-up menus
    constexpr juce::uint32 controlOutline = 0xff3d372d; // control outlines, meter outline and scale
    constexpr juce::uint32 panelDeep      = 0xff11110f; // far end of panel gradients
    constexpr juce::uint32 capBlack       = 0xff0b0b0a; // knob caps and screw heads

    /** A palette colour with its alpha byte replaced. */
    inline juce::Colour withAlpha (juce::uint32 argb, juce::uint8 alpha)
    {
        return juce::Colour (argb).withAlpha (alpha);
    }
}
} // namespace tonegarth
