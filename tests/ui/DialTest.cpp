/*
 * Tests Dial, a captioned rotary slider bound to an atomic float. The slider shows the field
 * divided by a scale and writes its own value times that scale back. Binding fixes the range and
 * the double-click reset value, unbinding hides the dial and cuts the link, and setAmpFaceStyle
 * drops the caption and the text box.
 */
#include "widgets/Dial.h"

#include <gtest/gtest.h>

namespace tonegarth
{
namespace
{
// A 0 to 100 range in steps of 1 with scale 0.01, so a field of 0.5 shows as 50 and a slider at 73
// writes 0.73.
void bindPercent (Dial& dial, std::atomic<float>* field)
{
    dial.bind ("GAIN", field, 0.0, 100.0, 1.0, "%", 0.01f);
}
} // namespace

TEST (Dial, PercentDialShowsAndWritesTheScaledField)
{
    std::atomic<float> field { 0.5f };
    Dial dial;
    bindPercent (dial, &field);

    EXPECT_EQ (dial.getSlider().getValue(), 50.0);
    EXPECT_EQ (field.load(), 0.5f) << "binding never writes the field";
    EXPECT_TRUE (dial.isBound());
    EXPECT_EQ (dial.getCaption().getText(), "GAIN");
    EXPECT_EQ (dial.getSlider().getTextValueSuffix(), "%");

    dial.getSlider().setValue (73.0, juce::sendNotificationSync);
    // Compared exactly against 73 times 0.01 in float, then loosely against 0.73, since that
    // product need not equal the literal.
    EXPECT_EQ (field.load(), 73.0f * 0.01f);
    EXPECT_FLOAT_EQ (field.load(), 0.73f);
}

TEST (Dial, ResetValueIsTheFieldAtBindingClampedToTheRange)
{
    std::atomic<float> field { 1.5f };
    Dial dial;
    bindPercent (dial, &field);

    // 1.5 would show as 150, so the slider and its reset value are clamped to the maximum of 100
    // while the field itself keeps 1.5.
    EXPECT_EQ (dial.getSlider().getValue(), 100.0);
    EXPECT_TRUE (dial.getSlider().isDoubleClickReturnEnabled());
    EXPECT_EQ (dial.getSlider().getDoubleClickReturnValue(), 100.0);
    EXPECT_EQ (field.load(), 1.5f) << "the field keeps its value until the knob moves";

    field = 0.25f;
    // The field is read again: 0.25 at scale 0.01 shows as 25.
    dial.refreshFromTarget();
    EXPECT_EQ (dial.getSlider().getValue(), 25.0);
    EXPECT_EQ (dial.getSlider().getDoubleClickReturnValue(), 100.0) << "only binding sets the reset value";
    EXPECT_EQ (field.load(), 0.25f);
}

TEST (Dial, NullTargetOrZeroScaleSetsNeitherValueNorResetValue)
{
    std::atomic<float> field { 0.5f };
    // Case 0 has no field and case 1 a zero scale, so neither can be read. In both the slider
    // starts at 5, and binding to 10..20 only clamps it up to 10.
    std::atomic<float>* const targets[] { nullptr, &field };
    const float scales[] { 0.01f, 0.0f };

    for (int i = 0; i < 2; ++i)
    {
        Dial dial;
        // Hidden first, to show that bind makes the dial visible even when it has nothing to read.
        dial.setVisible (false);
        dial.getSlider().setValue (5.0, juce::dontSendNotification);
        dial.bind ("RATE", targets[i], 10.0, 20.0, 0.5, " Hz", scales[i]);

        EXPECT_EQ (dial.getCaption().getText(), "RATE") << i;
        EXPECT_EQ (dial.getSlider().getMinimum(), 10.0) << i;
        EXPECT_EQ (dial.getSlider().getMaximum(), 20.0) << i;
        EXPECT_EQ (dial.getSlider().getInterval(), 0.5) << i;
        EXPECT_EQ (dial.getSlider().getTextValueSuffix(), " Hz") << i;
        EXPECT_EQ (dial.getSlider().getValue(), 10.0) << "only clamped into the new range, " << i;
        EXPECT_FALSE (dial.getSlider().isDoubleClickReturnEnabled()) << i;
        EXPECT_TRUE (dial.isVisible()) << i;
        EXPECT_TRUE (dial.isEnabled()) << i;
        EXPECT_EQ (field.load(), 0.5f) << i;
    }
}

TEST (Dial, UnbindHidesAndDisconnects)
{
    std::atomic<float> field { 0.5f };
    Dial dial;
    bindPercent (dial, &field);

    dial.unbind();
    EXPECT_FALSE (dial.isBound());
    EXPECT_FALSE (dial.isVisible());
    // With the link cut, even a synchronous notification from the slider leaves the field at 0.5.
    dial.getSlider().setValue (80.0, juce::sendNotificationSync);
    EXPECT_EQ (field.load(), 0.5f);
    EXPECT_EQ (dial.getCaption().getText(), "GAIN") << "caption and range stay";
    EXPECT_EQ (dial.getSlider().getMaximum(), 100.0);

    // Disabled before rebinding, to show that bind both shows and enables the dial again.
    dial.setEnabled (false);
    bindPercent (dial, &field);
    EXPECT_TRUE (dial.isVisible());
    EXPECT_TRUE (dial.isEnabled());
    EXPECT_EQ (dial.getSlider().getValue(), 50.0);
    dial.getSlider().setValue (20.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (field.load(), 0.2f);
}

TEST (Dial, KnobSweepsOpenAtTheBottom)
{
    Dial dial;
    const auto& slider = dial.getSlider();
    const auto rotary = slider.getRotaryParameters();

    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    // The sweep runs from 1.18 pi to 2.82 pi, 1.64 pi in all, leaving a gap of 0.36 pi centred on
    // the bottom.
    EXPECT_EQ (rotary.startAngleRadians, juce::MathConstants<float>::pi * 1.18f);
    EXPECT_EQ (rotary.endAngleRadians, juce::MathConstants<float>::pi * 2.82f);
    EXPECT_TRUE (rotary.stopAtEnd);
    EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_TRUE (slider.isTextBoxEditable());
    EXPECT_EQ (slider.getTextBoxWidth(), 78);
    EXPECT_EQ (slider.getTextBoxHeight(), 20);
    EXPECT_EQ (slider.getMouseDragSensitivity(), 170);
}

TEST (Dial, CaptionSitsAboveTheKnobUnlessAmpFaceStyle)
{
    struct Case
    {
        int width, height;
        bool ampFace;
        juce::Rectangle<int> caption, slider;
    };

    // Without amp-face style the caption takes the top 18 px and the slider the rest; at 15 px
    // high the caption takes all 15 and the slider gets no height. With the style the caption is
    // empty and the slider fills the dial.
    const Case cases[] {
        { 120, 100, false, { 0, 0, 120, 18 }, { 0, 18, 120, 82 } },
        { 120, 15, false, { 0, 0, 120, 15 }, { 0, 15, 120, 0 } },
        { 60, 60, true, {}, { 0, 0, 60, 60 } },
    };

    for (const auto& c : cases)
    {
        Dial dial;

        if (c.ampFace)
            dial.setAmpFaceStyle();

        dial.setSize (c.width, c.height);
        EXPECT_EQ (dial.getCaption().getBounds(), c.caption) << c.width << " x " << c.height;
        EXPECT_EQ (dial.getSlider().getBounds(), c.slider) << c.width << " x " << c.height;
    }
}

TEST (Dial, AmpFaceStyleDropsCaptionAndTextBox)
{
    Dial dial;
    dial.setSize (100, 100);
    dial.setAmpFaceStyle();

    EXPECT_FALSE (dial.getCaption().isVisible());
    EXPECT_EQ (dial.getCaption().getBounds(), juce::Rectangle<int>());
    EXPECT_EQ (dial.getSlider().getBounds(), juce::Rectangle<int> (0, 0, 100, 100)) << "applied at once";
    EXPECT_EQ (dial.getSlider().getComponentID(), "ampFaceKnob");
    EXPECT_EQ (dial.getSlider().getTextBoxPosition(), juce::Slider::NoTextBox);
}
} // namespace tonegarth
