/*
 * Implements a captioned rotary knob that mirrors one atomic float. bind stores the pointer and
 * scale, sets range and suffix, records a double-click value and pulls the field's value into the
 * slider without notification. From then on the slider's change callback writes slider value ×
 * scale back into the field. unbind clears the pointer and the callback before hiding, so later
 * slider moves write nothing. setAmpFaceStyle sets a flag that resized checks on every layout.
 */
#include "Dial.h"

#include "look/Palette.h"

namespace tonegarth
{
Dial::Dial (const juce::String& captionText)
{
    caption.setText (captionText, juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::centred);
    caption.setColour (juce::Label::textColourId, juce::Colour (Palette::mutedText));
    caption.setFont (juce::Font (12.0f));
    addAndMakeVisible (caption);

    // A 295.2 degree sweep, open at the bottom.
    constexpr auto pi = juce::MathConstants<float>::pi;
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // The final true stops the knob at both ends instead of letting a drag wrap past the gap.
    slider.setRotaryParameters (pi * 1.18f, pi * 2.82f, true);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 78, 20);
    // A drag of 170 px covers the whole range.
    slider.setMouseDragSensitivity (170);
    addAndMakeVisible (slider);
}

Dial::~Dial() = default;

void Dial::bind (const juce::String& captionText,
                 std::atomic<float>* target,
                 double minimum,
                 double maximum,
                 double interval,
                 const juce::String& suffix,
                 float scaleFactor)
{
    boundValue = target;
    scale = scaleFactor;

    caption.setText (captionText, juce::dontSendNotification);
    slider.setRange (minimum, maximum, interval);
    slider.setTextValueSuffix (suffix);

    // Resetting returns to the value the field held when it was bound.
    if (target != nullptr && scaleFactor != 0.0f)
    {
        // Divides the field value back into display units, for example 0.5 with scale 0.01 gives
        // 50; the zero-scale guard avoids dividing by zero.
        const auto resetValue = (double) target->load() / (double) scaleFactor;
        slider.setDoubleClickReturnValue (true, juce::jlimit (minimum, maximum, resetValue));
    }

    // The callback is reinstalled on every bind because unbind removes it.
    slider.onValueChange = [this] { onSliderValueChange(); };
    refreshFromTarget();

    // Undoes the hiding done by unbind.
    setVisible (true);
    setEnabled (true);
}

void Dial::unbind()
{
    boundValue = nullptr;
    slider.onValueChange = nullptr;
    setVisible (false);
}

void Dial::refreshFromTarget()
{
    // Same conversion as bind: a field of 0.25 with scale 0.01 shows 25.
    if (boundValue != nullptr && scale != 0.0f)
        slider.setValue (boundValue->load() / scale, juce::dontSendNotification);
}

void Dial::setAmpFaceStyle()
{
    ampFaceStyle = true;
    caption.setVisible (false);
    slider.setComponentID ("ampFaceKnob");
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 78, 20);
    // The value bubble appears while dragging and disappears 2000 ms later.
    slider.setPopupDisplayEnabled (true, false, nullptr, 2000);
    // Relayout is needed here because only the flag changed, not the bounds.
    resized();
    repaint();
}

void Dial::resized()
{
    if (ampFaceStyle)
    {
        caption.setBounds ({});
        slider.setBounds (getLocalBounds());
        return;
    }

    // The caption takes up to 18 px: height 100 gives 18 and 82, while height 10 leaves the slider
    // 0 px.
    const auto captionHeight = juce::jmin (getHeight(), 18);
    caption.setBounds (0, 0, getWidth(), captionHeight);
    slider.setBounds (0, captionHeight, getWidth(), getHeight() - captionHeight);
}

void Dial::onSliderValueChange()
{
    // Multiplies back into field units, for example 50 × 0.01 stores 0.5.
    if (boundValue != nullptr)
        boundValue->store ((float) slider.getValue() * scale, std::memory_order_relaxed);
}
} // namespace tonegarth
