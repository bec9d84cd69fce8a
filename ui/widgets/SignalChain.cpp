/*
 * Draws the seven signal-chain stages as boxes joined by arrows, and turns a mouse release over a
 * box into a selection. stageBounds is the only layout source, used by both paint and mouseUp, so
 * hit areas match what is drawn. When it returns no boxes, only the background is painted and
 * clicks do nothing. The selected stage and the per-stage active flags live here, and each setter
 * repaints only on a real change.
 */
#include "SignalChain.h"

#include "look/Palette.h"

namespace tonegarth
{
namespace
{
// Indexed by ChainStage: the text in the box and the name under it.
constexpr const char* boxTexts[numChainStages] = { "IN", "440", "FX", "A", "C", "D/R", "OUT" };
constexpr const char* stageNames[numChainStages] = { "INPUT", "TUNER", "STOMPS", "AMP", "CAB", "POST FX", "OUTPUT" };
} // namespace

SignalChain::SignalChain()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

SignalChain::~SignalChain() = default;

std::vector<juce::Rectangle<float>> SignalChain::stageBounds() const
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    // A 22 px margin is kept at each side.
    const auto usableWidth = juce::jmax (width - 44.0f, 0.0f);

    // Below 140 usable pixels the component shows no boxes.
    if (usableWidth < 140.0f)
        return {};

    // The bottom 15 px of the box area hold the stage names.
    auto boxAreaHeight = juce::jmax (height - 18.0f, 0.0f);
    // For height 80: 80 − 18 = 62, minus 15 for names leaves 47.
    boxAreaHeight -= juce::jmin (boxAreaHeight, 15.0f);

    // Gap and box width scale with the width. For width 644: usable 600, gap 19.2, boxWidth (600 −
    // 115.2) / 7 ≈ 69.3.
    const auto gap = juce::jlimit (11.0f, 42.0f, usableWidth * 0.032f);
    const auto boxWidth = juce::jlimit (42.0f, 82.0f, (usableWidth - 6.0f * gap) / 7.0f);

    // Centred on the box area; at the minimum box width the row overflows
    // both sides equally.
    const auto firstLeft = usableWidth / 2.0f + 22.0f - (7.0f * boxWidth + 6.0f * gap) / 2.0f;
    const auto boxHeight = juce::jmin (boxAreaHeight, 34.0f);
    // With a 47 px area, boxes are 34 px high and top = 9 + 6.5 = 15.5.
    const auto top = 9.0f + (boxAreaHeight - boxHeight) / 2.0f;

    std::vector<juce::Rectangle<float>> boxes;
    boxes.reserve ((size_t) numChainStages);

    for (int i = 0; i < numChainStages; ++i)
        boxes.emplace_back (firstLeft + (float) i * (boxWidth + gap), top, boxWidth, boxHeight);

    return boxes;
}

void SignalChain::setSelectedStage (int stage)
{
    // Out-of-range stages are clamped rather than rejected: −3 selects input and 10 selects
    // output.
    const auto clamped = juce::jlimit (0, numChainStages - 1, stage);

    if (clamped != selectedStage)
    {
        selectedStage = clamped;
        repaint();
    }
}

void SignalChain::setStageStates (bool tuner, bool stomps, bool cab, bool postFx, bool output)
{
    // Input and amp are always active; the five arguments fill the other slots in ChainStage
    // order.
    const std::array<bool, numChainStages> newStates { true, tuner, stomps, true, cab, postFx, output };

    // The arrays are compared element by element, so an unchanged set of flags causes no repaint.
    if (newStates != stageActive)
    {
        stageActive = newStates;
        repaint();
    }
}

bool SignalChain::isStageActive (int stage) const noexcept
{
    return juce::isPositiveAndBelow (stage, numChainStages) && stageActive[(size_t) stage];
}

void SignalChain::mouseUp (const juce::MouseEvent& e)
{
    // Boxes are recomputed at release time, so hit areas follow the current size.
    const auto boxes = stageBounds();

    for (size_t i = 0; i < boxes.size(); ++i)
    {
        if (boxes[i].contains (e.position))
        {
            // The selection is set before the callback, so the box is already marked when
            // onStageClicked runs.
            setSelectedStage ((int) i);

            if (onStageClicked)
                onStageClicked ((int) i);

            // The gap is at least 11 px, so boxes never overlap and the first hit is the only one.
            return;
        }
    }
}

void SignalChain::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    g.setColour (juce::Colour (0xc7000000));
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, 7.0f);
    g.setColour (juce::Colour (0xff514738));
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (width - 1.0f, 0.0f), juce::jmax (height - 1.0f, 0.0f), 7.0f, 1.0f);

    const auto boxes = stageBounds();

    if (boxes.empty())
        return;

    // All boxes share one top and height, so the first box's midline serves every arrow.
    const auto midY = boxes[0].getY() + boxes[0].getHeight() / 2.0f;
    const auto arrowColour = Palette::withAlpha (Palette::amber, 0xdb);

    for (size_t i = 1; i < boxes.size(); ++i)
    {
        const auto x1 = boxes[i - 1].getRight();
        const auto x2 = boxes[i].getX();

        g.setColour (Palette::withAlpha (Palette::orange, 0x2e));
        // A wide faint line under the thin one gives the connector a glow.
        g.drawLine (x1, midY, x2, midY, 7.0f);
        g.setColour (arrowColour);
        g.drawLine (x1, midY, x2, midY, 2.0f);

        juce::Path arrowHead;
        // The arrow's tip stops 2 px short of the next box.
        arrowHead.addTriangle (x2 - 7.0f, midY - 4.0f, x2 - 7.0f, midY + 4.0f, x2 - 2.0f, midY);
        g.fillPath (arrowHead);
    }

    for (int i = 0; i < numChainStages; ++i)
    {
        // A non-empty boxes vector always holds numChainStages entries, so this index is in range.
        const auto& box = boxes[(size_t) i];
        const auto selected = i == selectedStage;

        g.setColour (juce::Colour (0xb2000000));
        g.fillRoundedRectangle (box.translated (0.0f, 2.0f), 5.0f);

        g.setGradientFill (juce::ColourGradient (juce::Colour (selected ? 0xff59401f : 0xff292925), box.getX(), box.getY(),
                                                 juce::Colour (0xff10100f), box.getX(), box.getBottom(), false));
        g.fillRoundedRectangle (box, 5.0f);

        // Selection wins over activity: selected is amber, otherwise active is green and inactive
        // is grey.
        const auto outline = juce::Colour (selected ? Palette::amber
                                                    : (stageActive[(size_t) i] ? Palette::green : 0xff5a554c));
        g.setColour (outline);
        g.drawRoundedRectangle (box.reduced (0.5f), 5.0f, selected ? 2.0f : 1.0f);

        g.setFont (juce::Font (11.0f, juce::Font::bold));
        // The box text takes the outline colour set just before.
        g.drawText (boxTexts[i],
                    juce::Rectangle<int> (juce::roundToInt (box.getX()), juce::roundToInt (box.getY()),
                                          juce::roundToInt (box.getWidth()), juce::roundToInt (box.getHeight())),
                    juce::Justification::centred, true);

        g.setColour (juce::Colour (selected ? Palette::amber : Palette::mutedText));
        g.setFont (juce::Font (9.0f, juce::Font::bold));
        // The name area is widened 8 px on each side and placed 3 px below the box, in the 15 px
        // band set aside in stageBounds.
        g.drawText (stageNames[i],
                    juce::Rectangle<int> (juce::roundToInt (box.getX() - 8.0f), juce::roundToInt (box.getBottom() + 3.0f),
                                          juce::roundToInt (box.getWidth() + 16.0f), 15),
                    juce::Justification::centred, true);
    }
}
} // namespace tonegarth
