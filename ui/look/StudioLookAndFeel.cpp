/*
 * Builds the studio look on top of LookAndFeel_V4. The constructor sets colour IDs for labels,
 * combo boxes, menus, sliders and buttons. Three draw overrides replace button backgrounds, toggle
 * buttons and rotary sliders. The overrides read only the control's state and component ID, and
 * two IDs select special variants. Knob geometry scales with the smaller side of the slider's
 * area, and ticks use the same clockwise-from-twelve angle as the rotated pointer.
 */
#include "StudioLookAndFeel.h"

#include "Palette.h"

namespace tonegarth
{
namespace
{
/** The point at `angle` (clockwise from twelve o'clock) and `distance` from the centre. */
juce::Point<float> pointOnCircle (juce::Point<float> centre, float distance, float angle)
{
    // Screen y grows downward, so the cosine is subtracted. Angle 0 gives the point straight above
    // the centre, and π/2 gives (centre.x + distance, centre.y).
    return { centre.x + distance * std::sin (angle), centre.y - distance * std::cos (angle) };
}
} // namespace

// These colours apply to any control drawn with this look that sets no colour of its own for the
// same ID.
StudioLookAndFeel::StudioLookAndFeel()
{
    setColour (juce::Label::textColourId, juce::Colour (Palette::cream));
    setColour (juce::ComboBox::backgroundColourId, juce::Colour (Palette::controlSurface));
    setColour (juce::ComboBox::outlineColourId, juce::Colour (Palette::controlOutline));
    setColour (juce::ComboBox::textColourId, juce::Colour (Palette::cream));
    setColour (juce::ComboBox::arrowColourId, juce::Colour (Palette::orange));
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (Palette::controlSurface));
    setColour (juce::PopupMenu::textColourId, juce::Colour (Palette::cream));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff2a3547));
    setColour (juce::Slider::textBoxTextColourId, juce::Colour (Palette::cream));
    // A fully transparent background and outline let the slider's value text sit straight on the
    // panel.
    setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0x00000000));
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    setColour (juce::TextButton::textColourOffId, juce::Colour (Palette::cream));
    setColour (juce::TextButton::textColourOnId, juce::Colour (0xff080a0e));
    setColour (juce::ToggleButton::textColourId, juce::Colour (Palette::cream));
}

StudioLookAndFeel::~StudioLookAndFeel() = default;

void StudioLookAndFeel::drawButtonBackground (juce::Graphics& g,
                                              juce::Button& button,
                                              const juce::Colour&,
                                              bool shouldDrawButtonAsHighlighted,
                                              bool shouldDrawButtonAsDown)
{
    // A toggled button and the call-to-action button share the orange fill and amber outline,
    // whatever colour the button itself asks for.
    const auto accented = button.getToggleState() || button.getComponentID() == "pedalLibraryCta";

    auto base = juce::Colour (accented ? Palette::orange : Palette::controlSurface);

    if (shouldDrawButtonAsHighlighted)
        base = base.brighter (0.1f);

    // Darkening comes after brightening, so a button pressed under the pointer gets both changes.
    if (shouldDrawButtonAsDown)
        base = base.darker (0.12f);

    // Shrinking by half a pixel keeps the 1 px outline, which is stroked centred on the edge,
    // inside the button's bounds.
    const auto area = button.getLocalBounds().toFloat().reduced (0.5f);

    // The gradient runs vertically from the top to the bottom of the area, lighter above and
    // darker below.
    g.setGradientFill (juce::ColourGradient (base.brighter (0.08f), 0.5f, 0.5f,
                                             base.darker (0.16f), 0.5f, 0.5f + area.getHeight(), false));
    g.fillRoundedRectangle (area, 5.0f);

    g.setColour (juce::Colour (accented ? Palette::amber : Palette::controlOutline));
    g.drawRoundedRectangle (area, 5.0f, 1.0f);
}

void StudioLookAndFeel::drawToggleButton (juce::Graphics& g,
                                          juce::ToggleButton& button,
                                          bool shouldDrawButtonAsHighlighted,
                                          bool shouldDrawButtonAsDown)
{
    const auto on = button.getToggleState();
    // The track is 20 px tall, so its top is half the height minus 10. A 30 px button puts it at y
    // = 5.
    const auto trackTop = (float) button.getHeight() / 2.0f - 10.0f;

    auto track = juce::Colour (on ? Palette::green : 0xff303949);

    if (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown)
        track = track.brighter (0.1f);

    g.setColour (track);
    g.fillRoundedRectangle (0.0f, trackTop, 36.0f, 20.0f, 10.0f);

    g.setColour (juce::Colour (Palette::cream));
    // The 14 px knob sits 3 px in from either end of the 36 px track. It starts at x = 3 when off
    // and x = 19 when on, and 19 + 14 + 3 = 36.
    g.fillEllipse (on ? 19.0f : 3.0f, trackTop + 3.0f, 14.0f, 14.0f);

    // The button's own colour, else ours; never the parents'.
    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.setFont (g.getCurrentFont().withHeight (13.0f));
    // The label starts at x = 45, 9 px past the track's right end, and is cut to the remaining
    // width.
    g.drawText (button.getButtonText(), juce::Rectangle<int> (45, 0, button.getWidth() - 45, button.getHeight()),
                juce::Justification::centredLeft, true);
}

void StudioLookAndFeel::drawRotarySlider (juce::Graphics& g,
                                          int x,
                                          int y,
                                          int width,
                                          int height,
                                          float sliderPosProportional,
                                          float rotaryStartAngle,
                                          float rotaryEndAngle,
                                          juce::Slider& slider)
{
    // The amplifier knob is larger, sits lower and has a brighter rim.
    const auto ampKnob = slider.getComponentID() == "ampFaceKnob";
    // Radius is a fraction of the smaller side. In a 100×80 area an ordinary knob gets 0.30 × 80 =
    // 24 and the amplifier knob 27.2.
    const auto radius = (ampKnob ? 0.34f : 0.30f) * (float) juce::jmin (width, height);
    const juce::Point<float> centre ((float) x + (float) width / 2.0f,
                                     (float) y + (ampKnob ? 0.52f : 0.48f) * (float) height);
    const auto knob = juce::Rectangle<float> (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);

    const auto sweep = rotaryEndAngle - rotaryStartAngle;
    // This angle is shared by the value arc's end and the pointer, so both always agree.
    const auto angle = rotaryStartAngle + sliderPosProportional * sweep;
    // With radius 24 the arc is 2.16 px thick. Below a radius of about 22 it stays at 2 px.
    const auto arcThickness = juce::jmax (0.09f * radius, 2.0f);
    // For example, position 0.44 rounds to 4, lighting ticks 0 through 4. Tick 0 is lit even at
    // position 0.
    const auto litTicks = juce::roundToInt (sliderPosProportional * 10.0f);

    // There are 11 ticks at tenths of the sweep. Ticks 0, 5 and 10 are major: longer and thicker.
    for (int i = 0; i <= 10; ++i)
    {
        const auto major = i == 0 || i == 5 || i == 10;
        const auto tickAngle = rotaryStartAngle + (float) i * sweep / 10.0f;
        // Ticks begin on the arc's own radius (1.14 r) and reach outward to 1.31 r, or 1.40 r for
        // major ticks.
        const auto inner = pointOnCircle (centre, 1.14f * radius, tickAngle);
        const auto outer = pointOnCircle (centre, (major ? 1.40f : 1.31f) * radius, tickAngle);

        g.setColour (juce::Colour (i <= litTicks ? Palette::amber : 0xff5b554b));
        g.drawLine ({ inner, outer }, major ? 1.8f : 1.0f);
    }

    g.setColour (juce::Colour (0xbf000000));
    // A translucent black disc, 10% of the radius lower and 26% larger all round, shades the knob
    // from below.
    g.fillEllipse (knob.translated (0.0f, 0.1f * radius).expanded (0.26f * radius));

    // The body's gradient runs diagonally from the top-left to the bottom-right of the knob, with
    // a middle stop at 0.48.
    juce::ColourGradient body (juce::Colour (ampKnob ? 0xff777a78 : 0xff5a5d5d), knob.getX(), knob.getY(),
                               juce::Colour (0xff111111), knob.getRight(), knob.getBottom(), false);
    body.addColour (0.48, juce::Colour (ampKnob ? 0xff292b2a : 0xff303333));
    g.setGradientFill (body);
    g.fillEllipse (knob);

    g.setColour (juce::Colour (ampKnob ? 0xffc0b397 : 0xff85847d));
    g.drawEllipse (knob.reduced (0.5f), ampKnob ? 1.4f : 1.0f);

    const juce::PathStrokeType arcStroke (arcThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    const auto arcRadius = 1.14f * radius;

    // The full track is stroked first so the value arc, drawn over it on the same radius, covers
    // its start.
    juce::Path track;
    track.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (juce::Colour (0xff4b463d));
    g.strokePath (track, arcStroke);

    juce::Path value;
    // The value arc runs from the start angle to the current angle, so it has no length at
    // position 0.
    value.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, rotaryStartAngle, angle, true);
    // The value arc's colour runs horizontally from orange at the knob's left edge to amber at its
    // right.
    g.setGradientFill (juce::ColourGradient (juce::Colour (Palette::orange), knob.getX(), centre.y,
                                             juce::Colour (Palette::amber), knob.getRight(), centre.y, false));
    g.strokePath (value, arcStroke);

    const auto pointerWidth = juce::jmax (0.08f * radius, 2.0f);
    juce::Path pointer;
    // The pointer is built around the origin pointing up, from 0.74 r to 0.16 r above the centre.
    // Rotating by the angle and moving it to the centre matches pointOnCircle's convention.
    pointer.addRoundedRectangle (-pointerWidth / 2.0f, -0.74f * radius, pointerWidth, 0.58f * radius, pointerWidth / 2.0f);
    g.setColour (juce::Colour (Palette::cream));
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (centre));

    g.setColour (juce::Colour (Palette::capBlack));
    // A 6 px dark cap drawn last covers the middle where the pointer would otherwise meet the
    // body.
    g.fillEllipse (centre.x - 3.0f, centre.y - 3.0f, 6.0f, 6.0f);
}

juce::Image loadImage (const void* data, int numBytes)
{
    // Decoding goes through the framework's image cache, keyed on the data.
    return juce::ImageCache::getFromMemory (data, numBytes);
}
} // namespace tonegarth
