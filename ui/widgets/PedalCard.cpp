/*
 * Draws one pedal tile as a Button and can start a drag-and-drop from it. Each mouse handler first
 * passes the event to Button, then tracks the drag. mouseDown clears dragStarted, and mouseDrag
 * starts at most one drag per press once the pointer has moved more than 6 px. mouseUp clears the
 * flag only after Button has handled the release. paintButton builds the tile from fixed colours
 * in layers: shadow, gradient body, photograph, name strip, LED and outline.
 */
#include "PedalCard.h"

#include "look/Palette.h"

namespace tonegarth
{
PedalCard::PedalCard (const juce::String& name, const juce::String& description, const juce::Image& image)
    : juce::Button (name),
      pedalName (name),
      pedalDescription (description),
      pedalImage (image)
{
    // The description becomes the component's title, the text JUCE gives to accessibility clients.
    setTitle (pedalDescription);
}

PedalCard::~PedalCard() = default;

void PedalCard::setLedOn (bool on)
{
    if (on != ledOn)
    {
        ledOn = on;
        repaint();
    }
}

void PedalCard::mouseDown (const juce::MouseEvent& e)
{
    // Each press starts with no drag, so a drag from an earlier press cannot block this one.
    dragStarted = false;
    juce::Button::mouseDown (e);
}

void PedalCard::mouseDrag (const juce::MouseEvent& e)
{
    juce::Button::mouseDrag (e);
    startDragIfMovedFarEnough (e);
}

void PedalCard::mouseUp (const juce::MouseEvent& e)
{
    // Button::mouseUp runs the click first, so a click handler can still ask hasStartedDrag and
    // ignore a press that became a drag.
    juce::Button::mouseUp (e);
    dragStarted = false;
}

void PedalCard::startDragIfMovedFarEnough (const juce::MouseEvent& e)
{
    // Board cards never drag, a press starts at most one drag, and short
    // movements leave the press a plain click.
    if (pedalIndex < 0 || dragStarted || e.getDistanceFromDragStart() <= 6)
        return;

    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);

    if (container == nullptr)
        return;

    dragStarted = true;
    // The drag carries a string such as "pedal:3". The empty image makes the container use a
    // snapshot of the card, and false keeps the drag inside this window.
    container->startDragging (juce::var ("pedal:" + juce::String (pedalIndex)), this, juce::ScaledImage(), false, nullptr, nullptr);
}

void PedalCard::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto width = getWidth();
    // The body is inset 2 px on each side; a card 4 px or smaller in either direction draws
    // nothing.
    const auto w = juce::jmax (width - 4, 0);
    const auto h = juce::jmax (getHeight() - 4, 0);

    if (w == 0 || h == 0)
        return;

    const auto card = juce::Rectangle<int> (2, 2, w, h).toFloat();

    g.setColour (juce::Colour (0xb8000000));
    // A shadow shifted 3 px down shows below the body.
    g.fillRoundedRectangle (card.translated (0.0f, 3.0f), 6.0f);

    // Hover brightens the base colour and a press darkens it.
    auto base = juce::Colour (shouldDrawButtonAsHighlighted ? 0xff2e2e2d : 0xff1a1a18);

    if (shouldDrawButtonAsDown)
        base = base.darker (0.16f);

    g.setGradientFill (juce::ColourGradient (base.brighter (0.08f), 2.0f, 2.0f,
                                             base.darker (0.18f), 2.0f, (float) (h + 2), false));
    g.fillRoundedRectangle (card, 6.0f);

    if (pedalImage.isValid())
    {
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        // The photograph sits in the area above the name strip, inset 9 px left and 7 px top. It
        // is shrunk to fit but never enlarged.
        g.drawImageWithin (pedalImage, 9, 7, juce::jmax (0, w - 14), juce::jmax (0, h - 33),
                           juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
    }

    // The name strip is the bottom 23 px of the body: for h = 100, stripTop = 2 + 100 − 23 = 79.
    const auto stripHeight = juce::jmin (h, 23);
    const auto stripTop = 2 + h - stripHeight;
    g.setColour (juce::Colour (0xf00a0a09));
    g.fillRoundedRectangle (juce::Rectangle<int> (2, stripTop, w, stripHeight).toFloat(), 3.0f);

    const auto toggled = getToggleState();
    g.setColour (juce::Colour (toggled ? Palette::amber : Palette::cream));
    // The font is 9% of the width, kept between 9 and 11.5: width 100 gives 9, and width 120 gives
    // 10.8.
    g.setFont (juce::Font (juce::jlimit (9.0f, 11.5f, (float) width * 0.09f), juce::Font::bold));
    g.drawText (pedalName, juce::Rectangle<int> (7, stripTop, juce::jmax (0, w - 10), stripHeight),
                juce::Justification::centred, true);

    const auto right = (float) width;

    // A faint halo is drawn behind the lit LED.
    if (ledOn)
    {
        g.setColour (Palette::withAlpha (Palette::green, 0x38));
        g.fillEllipse (right - 21.0f, 5.0f, 16.0f, 16.0f);
    }

    g.setColour (juce::Colour (ledOn ? Palette::green : 0xff514d45));
    g.fillEllipse (right - 16.5f, 9.5f, 7.0f, 7.0f);
    g.setColour (juce::Colour (ledOn ? 0xbfffffff : 0x2effffff));
    g.fillEllipse (right - 14.8f, 11.0f, 2.2f, 2.2f);

    // A toggled card gets a thicker amber border; otherwise the outline is thin.
    g.setColour (toggled ? juce::Colour (Palette::amber) : Palette::withAlpha (Palette::controlOutline, 0xe6));
    g.drawRoundedRectangle (2.5f, 2.5f, (float) juce::jmax (w - 1, 0), (float) juce::jmax (h - 1, 0),
                            6.0f, toggled ? 2.3f : 1.0f);
}

std::unique_ptr<PedalCard> makePedalCard (const juce::String& name,
                                          const juce::String& description,
                                          const juce::Image& image)
{
    return std::make_unique<PedalCard> (name, description, image);
}
} // namespace tonegarth
