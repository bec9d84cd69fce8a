/*
 * Draws everything on the main screen that is not a child component: a dark gradient backdrop with
 * faint vertical lines, the header with its icon and title, the framed panels, the wooden
 * drop-zone shelf and the tuner-panel details. paint reads the areas stored by resized, plus
 * dropZoneHighlighted and the engine's sample rate, so it depends on a layout having run.
 * drawPanel paints one framed panel, and outlineOf keeps hairlines sharp.
 */
#include "MainScreen.h"

#include "look/Palette.h"

namespace tonegarth
{
namespace
{
/** One-pixel outlines are drawn half a pixel inside their shape, so that the
    line covers the shape's outer ring of whole pixels instead of blurring
    over two. */
juce::Rectangle<float> outlineOf (juce::Rectangle<float> shape)
{
    // For example, {15, 6, 46, 46} becomes {15.5, 6.5, 45, 45}, so a 1 px stroke covers exactly
    // pixels 15 to 61.
    return shape.reduced (0.5f);
}

void drawPanel (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& title, juce::Colour accent)
{
    const auto x = (float) area.getX();
    const auto y = (float) area.getY();
    const auto w = (float) area.getWidth();
    const auto h = (float) area.getHeight();

    // An area under one pixel in either direction draws nothing, not even its shadow; the later
    // jmax clamps keep very small panels from producing negative sizes.
    if (w < 1.0f || h < 1.0f)
        return;

    // A translucent copy shifted 4 px down serves as the drop shadow under the body.
    g.setColour (juce::Colour (0x94000000));
    g.fillRoundedRectangle (x, y + 4.0f, w, h, 8.0f);

    juce::ColourGradient body (juce::Colour (0xff20211f), x, y, juce::Colour (Palette::panelDeep), x, y + h, false);
    body.addColour (0.12, juce::Colour (0xff292824));
    g.setGradientFill (body);
    g.fillRoundedRectangle (x, y, w, h, 8.0f);

    g.setColour (juce::Colour (0xff554c3e));
    g.drawRoundedRectangle (x + 0.5f, y + 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f), 8.0f, 1.0f);

    g.setColour (juce::Colour (0xd1000000));
    // The dark title strip is inset 7 px on each side. The title text inside it is at most 22 px
    // tall; for example, h = 30 gives min(22, 16) = 16.
    g.fillRoundedRectangle (x + 7.0f, y + 7.0f, juce::jmax (0.0f, w - 14.0f), 25.0f, 3.0f);

    g.setColour (accent);
    g.setFont (juce::Font (11.5f, juce::Font::bold));
    g.drawText (title,
                juce::Rectangle<float> (x + 15.0f, y + 7.0f, juce::jmax (0.0f, w - 30.0f),
                                        juce::jmin (22.0f, juce::jmax (0.0f, h - 14.0f))),
                juce::Justification::centredLeft, true);

    // There are four screws, each 8 px in from a corner, each with a short dark slot across its
    // head.
    const juce::Point<float> screws[] { { x + 8.0f, y + 8.0f }, { x + w - 8.0f, y + 8.0f },
                                        { x + 8.0f, y + h - 8.0f }, { x + w - 8.0f, y + h - 8.0f } };

    for (const auto centre : screws)
    {
        g.setColour (juce::Colour (0xff77736a));
        g.fillEllipse (centre.x - 2.0f, centre.y - 2.0f, 4.0f, 4.0f);
        g.setColour (juce::Colour (0x8c000000));
        g.drawLine (centre.x - 1.2f, centre.y, centre.x + 1.2f, centre.y, 0.7f);
    }
}
} // namespace

void MainComponent::Impl::paint (juce::Graphics& g)
{
    const auto width = getWidth();
    const auto height = getHeight();

    juce::ColourGradient background (juce::Colour (0xff211c15), 0.0f, 0.0f,
                                     juce::Colour (0xff070706), 0.0f, (float) height, false);
    background.addColour (0.22, juce::Colour (0xff111210));
    g.setGradientFill (background);
    g.fillAll();

    g.setColour (juce::Colour (0x04ffffff));

    // Faint one-pixel lines are drawn every 46 px across the width, for example at x = 0, 46 and
    // 92 on a 100 px screen.
    for (int x = 0; x < width; x += 46)
        g.fillRect (x, 0, 1, height);

    // The glow ring and the icon are both skipped when no header image is valid.
    if (headerIcon.isValid())
    {
        g.setColour (juce::Colour (0x24d79537));
        g.fillEllipse (13.0f, 4.0f, 50.0f, 50.0f);
        g.setColour (juce::Colour (0x6bffcd70));
        g.drawEllipse (outlineOf ({ 15.0f, 6.0f, 46.0f, 46.0f }), 1.0f);

        // Images take the opacity of the current colour: the icon itself is
        // drawn whole, not at the ring's alpha.
        g.setOpacity (1.0f);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImageWithin (headerIcon, 16, 7, 44, 44,
                           juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, false);
    }

    g.setColour (juce::Colour (Palette::cream));
    g.setFont (juce::Font (27.0f, juce::Font::bold));
    g.drawText ("TONEGARTH", juce::Rectangle<float> (66.0f, 9.0f, 220.0f, 34.0f), juce::Justification::centredLeft, true);

    g.setColour (juce::Colour (Palette::orange));
    g.setFont (juce::Font (9.5f, juce::Font::bold));
    g.drawText ("LOW-LATENCY NATIVE AMP ROOM", juce::Rectangle<float> (68.0f, 40.0f, 218.0f, 15.0f),
                juce::Justification::centredLeft, true);

    g.setColour (juce::Colour (0xa6d79537));
    // The header rule shrinks with the window: at width 1200 it runs 440 px from x = 287, and
    // below 760 it disappears.
    g.fillRect (287, 27, juce::jmax (0, width - 760), 1);

    // The tuner panel is drawn only when the layout gave it a non-empty area.
    if (! tunerPanelArea.isEmpty())
        drawPanel (g, tunerPanelArea, "PITCHWARD  /  LIVE INPUT", juce::Colour (Palette::amber));

    drawPanel (g, inputPanelArea, "INPUT / GATE", juce::Colour (Palette::teal));
    drawPanel (g, ampPanelArea, "AMPLIFIER ROOM", juce::Colour (Palette::orange));
    drawPanel (g, masterPanelArea, "MASTER OUTPUT", juce::Colour (Palette::amber));
    drawPanel (g, pedalboardArea, "STOMPBOX PEDALBOARD", juce::Colour (Palette::teal));

    // The shelf is painted after the pedalboard panel, so it sits on top of that panel.
    if (! dropZoneArea.isEmpty())
    {
        const auto shelf = dropZoneArea.toFloat();
        const auto x = shelf.getX();
        const auto y = shelf.getY();
        const auto w = shelf.getWidth();
        const auto h = shelf.getHeight();

        juce::ColourGradient wood (juce::Colour (0xff56351f), x, y, juce::Colour (0xff24160f), x + w, y + h, false);
        wood.addColour (0.48, juce::Colour (0xff71452a));
        g.setGradientFill (wood);
        g.fillRoundedRectangle (shelf, 6.0f);

        // Two dark grooves are drawn at 36% and 72% of the height, for example at y + 36 and y +
        // 72 on a 100 px shelf; they are skipped when the shelf is too narrow.
        if (w - 10.0f > 0.0f)
        {
            g.setColour (juce::Colour (0x6b000000));
            g.fillRect (x + 5.0f, y + 0.36f * h, w - 10.0f, 4.0f);
            g.fillRect (x + 5.0f, y + 0.72f * h, w - 10.0f, 4.0f);
        }

        if (dropZoneHighlighted)
        {
            const juce::Rectangle<float> frame (x + 2.0f, y + 2.0f, juce::jmax (0.0f, w - 4.0f), juce::jmax (0.0f, h - 4.0f));
            g.setColour (juce::Colour (0x2effcd70));
            g.fillRoundedRectangle (frame, 6.0f);
            g.setColour (juce::Colour (Palette::amber));
            g.drawRoundedRectangle (frame, 6.0f, 2.5f);
            g.setFont (juce::Font (16.0f, juce::Font::bold));
            g.drawText ("DROP TO ADD PEDAL", shelf, juce::Justification::centred, true);
        }
    }

    if (! tunerPanelArea.isEmpty())
    {
        const auto panel = tunerPanelArea.toFloat();
        const auto x = panel.getX();
        const auto y = panel.getY();
        const auto w = panel.getWidth();
        const auto h = panel.getHeight();

        // The status dot is green once the engine reports a positive sample rate, and red
        // otherwise.
        g.setColour (juce::Colour (engine.getSampleRate() > 0.0 ? Palette::green : Palette::red));
        g.fillEllipse (x + 15.0f, y + h - 20.0f, 8.0f, 8.0f);

        // The slots leave 28 px above and below: h = 200 gives a 144 px slot running from y + 28
        // to y + 172.
        const auto slotHeight = juce::jmax (0.0f, h - 56.0f);
        g.setColour (juce::Colour (0xd1050505));
        g.fillRoundedRectangle (x + 10.0f, y + 28.0f, 7.0f, slotHeight, 3.0f);
        g.fillRoundedRectangle (x, y + 28.0f, 7.0f, slotHeight, 3.0f);

        g.setColour (juce::Colour (0xa68a7658));
        g.drawRoundedRectangle (outlineOf ({ x + 4.0f, y + 4.0f, juce::jmax (0.0f, w - 8.0f), juce::jmax (0.0f, h - 8.0f) }),
                                7.0f, 1.0f);
    }
}
} // namespace tonegarth
