/*
 * Turns the screen size and a few flags into the bounds of every main-screen control, as pure
 * arithmetic on juce rectangles. The height picks one of two Metrics sets, and compute then carves
 * an inset outer rectangle. The header comes off the top, then the tuner panel if it is visible
 * and the signal-chain strip off the bottom. Next comes the rig row with its input, amplifier and
 * master panels, and the pedalboard takes what is left. Each removeFrom call shrinks the rectangle
 * that later steps use, so the call order decides every position. The library panel is placed
 * last, over the right edge, independent of the rest.
 */
#include "ScreenLayout.h"

#include <algorithm>

namespace tonegarth
{
namespace
{
/** The sizes that differ between the normal and the compact layout. */
struct Metrics
{
    int outerInset;

    int headerHeight, headerControlInset, pedalsButtonWidth, titleWidth, tunerBoxWidth, tunerBoxHeight;
    int gapBelowHeader;

    int tunerPanelHeight, tunerPanelInsetX, tunerTitleHeight, tunerFooterHeight, tunerSwitchWidth;
    int tunerDisplayInsetX, tunerDisplayInsetY;

    // Used three times, each time as a fixed strip removed between neighbouring sections.
    int panelGap; // below the tuner panel, above the signal-chain strip, below the rig row
    int signalChainHeight;
    // Rig row height = max(min, min(max, remaining - reserve)); in normal metrics 600 px remaining
    // gives 600 - 240 = 360, capped to 340.
    int rigRowMin, rigRowMax, rigRowReserve;

    int inputInset, inputTitleHeight, inputBoxHeight, inputBoxGap, noiseGateHeight, noiseGateGap;
    int ampInset, ampTitleHeight, ampRowHeight, ampFaceGap;
    int masterInset, masterTitleHeight, limiterHeight, limiterGap, gainReductionHeight;

    int boardInset, boardTitleHeight, libraryCtaWidth;
    // Pedal strip heights: the reserve is subtracted from the board's height under its title, the
    // result is capped at the max, and the min always wins.
    int cardStripMin, emptyStripReserve, emptyStripMax, cardStripReserve, cardStripMax;
    int editorGap, editorRowHeight, effectOnWidth, removeGap, removeWidth;
};

// Positional initialiser: each value lands in the member at the same position, so adding or
// reordering a Metrics field shifts every later value.
constexpr Metrics normalMetrics {
    18,
    58, 8, 102, 305, 132, 40,
    8,
    118, 30, 25, 23, 132,
    12, 2,
    10,
    72,
    290, 340, 240,
    13, 28, 30, 5, 26, 5,
    14, 28, 31, 7,
    14, 28, 27, 5, 24,
    14, 28, 146,
    96, 34, 150, 114, 120,
    6, 29, 126, 8, 94
};

// Used whenever the height is below compactBelowHeight.
constexpr Metrics compactMetrics {
    12,
    48, 5, 88, 258, 112, 34,
    6,
    92, 25, 22, 20, 112,
    4, 1,
    6,
    60,
    250, 286, 205,
    10, 24, 28, 3, 24, 2,
    10, 24, 28, 5,
    10, 24, 24, 3, 21,
    10, 24, 122,
    72, 28, 126, 91, 112,
    4, 25, 112, 6, 82
};

constexpr int compactBelowHeight = 790;
constexpr int narrowBelowWidth = 1200;

// Horizontal gap between neighbouring pedal cards on the board.
constexpr int cardGap = 7;
constexpr int minCardWidth = 68;
constexpr int maxCardWidth = 150;
constexpr int maxEditorDialWidth = 142;

// The library panel's width is a quarter of the screen width, clamped to these limits.
constexpr int minLibraryWidth = 292;
constexpr int maxLibraryWidth = 354;
constexpr int libraryGapBelowHeader = 6;
constexpr int libraryBottomMargin = 12;

using Bounds = ScreenLayout::Bounds;

void layOutHeader (ScreenLayout& l, Bounds header, const Metrics& m)
{
    // Controls are taken from the right edge inward; in normal metrics they use
    // 122+8+108+14+240+8+102 = 602 px.
    l.audioSetupButton = header.removeFromRight (122);
    header.removeFromRight (8);
    l.monitorButton = header.removeFromRight (108);
    header.removeFromRight (14);
    l.presetBox = header.removeFromRight (240).reduced (0, m.headerControlInset);
    header.removeFromRight (8);
    l.pedalsButton = header.removeFromRight (m.pedalsButtonWidth).reduced (0, m.headerControlInset);

    // The title is painted on the left; the button is centred in what is
    // left beside it and keeps its size even when nothing is left.
    header.removeFromLeft (m.titleWidth);
    // reduced(2) trims 2 px on every side, so the normal 132×40 box becomes 128×36.
    l.tunerButton = header.withSizeKeepingCentre (m.tunerBoxWidth, m.tunerBoxHeight).reduced (2);
}

void layOutTunerPanel (ScreenLayout& l, Bounds panel, const Metrics& m)
{
    l.tunerPanelArea = panel;

    auto inner = panel.reduced (m.tunerPanelInsetX, 6);
    inner.removeFromTop (m.tunerTitleHeight);
    auto footer = inner.removeFromBottom (m.tunerFooterHeight);

    l.tunerPowerButton = inner.removeFromLeft (m.tunerSwitchWidth).reduced (7, 9);
    l.muteOutputButton = inner.removeFromRight (m.tunerSwitchWidth).reduced (7, 9);
    l.tunerDisplay = inner.reduced (m.tunerDisplayInsetX, m.tunerDisplayInsetY);

    // Performance text takes up to 42 % of the footer, the device text up to half of what is left,
    // and the status the rest. A 1000 px footer splits as 420, 290 and 290.
    l.performanceLabel = footer.removeFromRight (std::min (455, footer.getWidth() * 42 / 100));
    l.deviceLabel = footer.removeFromLeft (std::min (390, footer.getWidth() * 50 / 100));
    l.statusLabel = footer;
}

void layOutInputPanel (ScreenLayout& l, const Metrics& m)
{
    auto inner = l.inputPanelArea.reduced (m.inputInset);
    inner.removeFromTop (m.inputTitleHeight);
    l.inputBox = inner.removeFromTop (m.inputBoxHeight);
    inner.removeFromTop (m.inputBoxGap);
    l.noiseGateToggle = inner.removeFromTop (m.noiseGateHeight);
    inner.removeFromTop (m.noiseGateGap);

    l.inputMeter = inner.removeFromRight (21).reduced (2, 6);
    inner.removeFromRight (3);

    // The 62 px floor lets the two upper dials take up to 124 px, so on a short panel the release
    // dial gets less, or nothing.
    const auto dialHeight = std::max (62, inner.getHeight() / 3);
    l.inputDial = inner.removeFromTop (dialHeight);
    l.thresholdDial = inner.removeFromTop (dialHeight);
    l.releaseDial = inner;
}

void layOutAmpPanel (ScreenLayout& l, const Metrics& m)
{
    auto inner = l.ampPanelArea.reduced (m.ampInset);
    inner.removeFromTop (m.ampTitleHeight);

    auto row = inner.removeFromTop (m.ampRowHeight);
    // Half the row less 6 px, but at least 160; a 500 px row gives 244 px.
    l.ampBox = row.removeFromLeft (std::max (160, row.getWidth() / 2 - 6));
    row.removeFromLeft (8);
    l.cabinetToggle = row.removeFromLeft (92);
    l.cabinetBox = row;

    inner.removeFromTop (m.ampFaceGap);
    l.ampHero = inner;
}

void layOutMasterPanel (ScreenLayout& l, const Metrics& m)
{
    auto inner = l.masterPanelArea.reduced (m.masterInset);
    inner.removeFromTop (m.masterTitleHeight);
    l.limiterToggle = inner.removeFromTop (m.limiterHeight);
    inner.removeFromTop (m.limiterGap);
    // Taken off the bottom before the meter, so the meter and master dial share only the height
    // above this label.
    l.gainReductionLabel = inner.removeFromBottom (m.gainReductionHeight);
    l.outputMeter = inner.removeFromRight (23).reduced (2, 7);
    l.masterDial = inner;
}

/** Cards keep at least their minimum width; a row wider than the strip
    overflows it on both sides, the odd pixel on the right. */
void layOutCards (ScreenLayout& l, Bounds strip, const std::vector<int>& boardOrder)
{
    const auto n = (int) boardOrder.size();
    // n is never 0 here because layOutPedalboard calls this only for a non-empty board. With a
    // 1000 px strip and 5 cards, (1000 - 28) / 5 = 194 is capped at 150, so the row is 778 px wide
    // and starts 111 px in.
    const auto cardWidth = juce::jlimit (minCardWidth, maxCardWidth, (strip.getWidth() - cardGap * (n - 1)) / n);
    const auto rowWidth = n * cardWidth + cardGap * (n - 1);
    // With 15 cards on 1000 px the width rises to the 68 px minimum, making a 1118 px row. (1000 -
    // 1118) / 2 truncates to -59, so the row sticks out 59 px on the left and 60 px on the right.
    auto x = strip.getX() + (strip.getWidth() - rowWidth) / 2;

    for (const auto pedal : boardOrder)
    {
        // A number that is no pedal keeps its slot but has no card to place.
        if (juce::isPositiveAndBelow (pedal, numPedalTypes))
            l.boardCards[(size_t) pedal] = Bounds (x, strip.getY(), cardWidth, strip.getHeight());

        x += cardWidth + cardGap;
    }
}

void layOutPedalboard (ScreenLayout& l, const ScreenLayout::Input& input, const Metrics& m)
{
    auto inner = l.pedalboardArea.reduced (m.boardInset);

    auto title = inner.removeFromTop (m.boardTitleHeight);
    l.libraryCtaButton = title.removeFromRight (m.libraryCtaWidth).reduced (0, 1);

    // The strip is sized from the height left below the title strip; an empty
    // board gives the label nearly all of it.
    const auto empty = input.boardOrder == nullptr || input.boardOrder->empty();
    // In normal metrics a 300 px board gives cards 300 - 114 = 186, capped to 120, and an empty
    // board 300 - 34 = 266, capped to 150. A 180 px board gives cards 66, which is raised to 96.
    const auto stripHeight = [&]
    {
        const auto v = inner.getHeight() - (empty ? m.emptyStripReserve : m.cardStripReserve);
        return v < m.cardStripMin ? m.cardStripMin : std::min (empty ? m.emptyStripMax : m.cardStripMax, v);
    }();

    const auto strip = inner.removeFromTop (stripHeight);
    // The drop target extends 4 px left and right and 3 px up and down beyond the strip, so a drop
    // just outside the cards still lands.
    l.dropZoneArea = strip.expanded (4, 3);

    if (empty)
        l.emptyBoardLabel = strip;
    else
        layOutCards (l, strip, *input.boardOrder);

    inner.removeFromTop (m.editorGap);

    auto editorRow = inner.removeFromTop (m.editorRowHeight);
    l.effectOnToggle = editorRow.removeFromLeft (m.effectOnWidth);
    editorRow.removeFromLeft (m.removeGap);
    l.removeButton = editorRow.removeFromRight (m.removeWidth);
    editorRow.removeFromRight (m.removeGap);
    l.pedalTitleLabel = editorRow;

    inner.removeFromTop (1);

    // Visible dials are packed from the left in index order, each at most 142 px wide, so three
    // visible dials on 300 px get 100 px each.
    const auto visibleDials = (int) std::count (input.editorDialVisible.begin(), input.editorDialVisible.end(), true);

    if (visibleDials > 0)
    {
        const auto dialWidth = std::min (maxEditorDialWidth, inner.getWidth() / visibleDials);

        for (size_t i = 0; i < l.editorDials.size(); ++i)
            if (input.editorDialVisible[i])
                l.editorDials[i] = inner.removeFromLeft (dialWidth);
    }
}
} // namespace

ScreenLayout ScreenLayout::compute (const Input& input)
{
    ScreenLayout l;
    l.compact = input.height < compactBelowHeight;
    const auto& m = l.compact ? compactMetrics : normalMetrics;

    auto outer = Bounds (input.width, input.height).reduced (m.outerInset);

    const auto header = outer.removeFromTop (m.headerHeight);
    layOutHeader (l, header, m);
    outer.removeFromTop (m.gapBelowHeader);

    if (input.tunerVisible)
    {
        // When the tuner is hidden its fields keep their default, empty bounds and the rig row
        // moves up.
        layOutTunerPanel (l, outer.removeFromTop (m.tunerPanelHeight), m);
        outer.removeFromTop (m.panelGap);
    }

    // Taken from the bottom before the rig row is sized, so the rig row's reserve arithmetic sees
    // only the middle height.
    l.signalChain = outer.removeFromBottom (m.signalChainHeight);
    outer.removeFromBottom (m.panelGap);

    auto rigRow = outer.removeFromTop (std::max (m.rigRowMin, std::min (m.rigRowMax, outer.getHeight() - m.rigRowReserve)));
    const auto narrow = input.width < narrowBelowWidth;
    // Side panels are fixed widths, narrower below 1200 px, and the amplifier panel takes whatever
    // lies between them.
    l.inputPanelArea = rigRow.removeFromLeft (narrow ? 208 : 226);
    rigRow.removeFromLeft (8);
    l.masterPanelArea = rigRow.removeFromRight (narrow ? 180 : 196);
    rigRow.removeFromRight (8);
    l.ampPanelArea = rigRow;

    layOutInputPanel (l, m);
    layOutAmpPanel (l, m);
    layOutMasterPanel (l, m);

    outer.removeFromTop (m.panelGap);
    l.pedalboardArea = outer;
    layOutPedalboard (l, input, m);

    if (input.libraryExists)
    {
        // A 1600 px screen gives 400 px, capped at 354. A 200 px screen is clamped to 292 and then
        // cut to the screen's 200 px.
        const auto width = std::min (juce::jlimit (minLibraryWidth, maxLibraryWidth, input.width / 4), input.width);
        const auto top = header.getBottom() + libraryGapBelowHeader;
        // Height is floored at 0 so a very short window cannot give a negative height.
        l.pedalLibrary = Bounds (input.width - width, top, width, std::max (0, input.height - top - libraryBottomMargin));
    }

    return l;
}
} // namespace tonegarth
