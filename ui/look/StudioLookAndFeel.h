#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tonegarth
{
/** The dark studio look of the main window: the colour scheme of the standard
    controls, button backgrounds, toggle buttons drawn as sliding switches and
    rotary sliders drawn as ticked knobs with a value arc.

    A text button with the component ID "pedalLibraryCta" is drawn as the
    call-to-action button; a slider with the ID "ampFaceKnob" as an amplifier
    knob.
*/
class StudioLookAndFeel : public juce::LookAndFeel_V4
{
public:
    StudioLookAndFeel();
    ~StudioLookAndFeel() override;

    void drawButtonBackground (juce::Graphics& g,
                               juce::Button& button,
                               const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;

    void drawToggleButton (juce::Graphics& g,
                           juce::ToggleButton& button,
                           bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    void drawRotarySlider (juce::Graphics& g,
                           int x,
                           int y,
                           int width,
                           int height,
                           float sliderPosProportional,
                           float rotaryStartAngle,
                           float rotaryEndAngle,
                           juce::Slider& slider) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StudioLookAndFeel)
};

/** Decodes an embedded PNG or JPEG block through the framework's image cache,
    so later calls with the same data reuse the picture. A block that does not
    decode gives a null image. */
juce::Image loadImage (const void* data, int numBytes);
} // namespace tonegarth
