/*
 * Checks how SignalChain lays out, selects and colours its seven stage boxes. Each test sizes a
 * fresh strip and then reads the results back. stageBounds gives the box geometry, mouseUp and the
 * setters drive the selection, and a RepaintCounter counts the repaints. The expected numbers show
 * that the boxes are centred in the width, so they can spill past both edges. They also show that
 * the strip has no boxes below 184 pixels, and that stage 3 starts out selected.
 */
#include "widgets/SignalChain.h"
#include "WidgetTesting.h"

#include <gtest/gtest.h>

namespace tonegarth
{
using namespace test;

TEST (SignalChain, SevenBoxesCentredInTheStrip)
{
    struct Case
    {
        int width, height;
        // Expected box origin, box width, gap between boxes, top edge and box height for a strip
        // of the given size.
        float firstX, boxWidth, gap, top, boxHeight;
    };

    // Each row is centred: at 600, 7 × 64.178 + 6 × 17.792 ≈ 556, which leaves 22 on each side. At
    // 184 the run is 7 × 42 + 6 × 11 = 360, so it starts at (184 − 360) / 2 = −88.
    const Case cases[] {
        { 600, 66, 22.0f, 64.178f, 17.792f, 9.0f, 33.0f },   // fills the box area exactly
        { 1000, 80, 121.224f, 82.0f, 30.592f, 15.5f, 34.0f }, // widest boxes
        { 184, 66, -88.0f, 42.0f, 11.0f, 9.0f, 33.0f },       // narrowest boxes overflow both sides
        { 344, 66, -8.0f, 42.0f, 11.0f, 9.0f, 33.0f },
        { 600, 33, 22.0f, 64.178f, 17.792f, 9.0f, 0.0f },     // no height left for boxes
    };

    for (const auto& c : cases)
    {
        SignalChain strip;
        strip.setSize (c.width, c.height);
        const auto boxes = strip.stageBounds();
        ASSERT_EQ (boxes.size(), 7u) << c.width;

        for (size_t i = 0; i < boxes.size(); ++i)
        {
            // Box i starts one box plus one gap further on, so at 600 box 1 starts at 22 + 81.97 =
            // 103.97. The looser tolerance absorbs the float error that builds up over the seven
            // steps.
            EXPECT_NEAR (boxes[i].getX(), c.firstX + (float) i * (c.boxWidth + c.gap), 2.0e-3f) << c.width << ", box " << i;
            EXPECT_NEAR (boxes[i].getWidth(), c.boxWidth, 1.0e-3f) << c.width << ", box " << i;
            EXPECT_FLOAT_EQ (boxes[i].getY(), c.top) << c.width << ", box " << i;
            EXPECT_FLOAT_EQ (boxes[i].getHeight(), c.boxHeight) << c.width << ", box " << i;
        }
    }

    // One pixel below the narrowest laid-out width, the strip returns no boxes at all.
    SignalChain narrow;
    narrow.setSize (183, 66);
    EXPECT_TRUE (narrow.stageBounds().empty());
}

TEST (SignalChain, ClickOnABoxSelectsAndReportsIt)
{
    SignalChain strip;
    strip.setSize (600, 66);
    auto& repaints = RepaintCounter::attachTo (strip);
    std::vector<int> clicked;

    // Only mouseUp is sent, so a release alone is enough to select a box.
    const auto clickAt = [&] (float x, float y) { strip.mouseUp (mouseEvent (strip, { x, y })); };

    // Before a callback is set, a box click still selects and repaints.
    clickAt (60.0f, 20.0f);
    // At 600 × 66, box 0 spans x 22 to 86 and y 9 to 42, so (60, 20) falls inside it.
    EXPECT_EQ (strip.getSelectedStage(), 0);
    EXPECT_EQ (repaints.count(), 1);

    strip.onStageClicked = [&] (int stage) { clicked.push_back (stage); };

    // Box 0 ends at 86.18 and box 1 begins at 103.97; x 95 lies between them. The boxes end at y
    // 42, so y 50 is below them.
    clickAt (95.0f, 25.0f);  // gap between the first two boxes
    clickAt (60.0f, 50.0f);  // on the name under the first box
    EXPECT_TRUE (clicked.empty());
    // Neither click missed a box by being outside the strip, yet neither was reported or
    // repainted.
    EXPECT_EQ (repaints.count(), 1);

    clickAt (104.0f, 9.0f);  // top-left corner of box 1 is inside
    clickAt (104.0f, 9.0f);  // again: reported, no repaint
    // The last box starts at 22 + 6 × 81.97 = 513.8 and ends at 578.0, with its bottom at 42. The
    // point (577.9, 41.9) is just inside that corner.
    clickAt (577.9f, 41.9f); // last box, near its far corner
    EXPECT_EQ (clicked, (std::vector<int> { 1, 1, 6 }));
    EXPECT_EQ (strip.getSelectedStage(), 6);
    // Two repaints come from the changes to 1 and then to 6. The repeated click on box 1 is
    // reported but does not change the selection.
    EXPECT_EQ (repaints.count(), 3);

    SignalChain narrow;
    narrow.setSize (183, 66);
    narrow.onStageClicked = [&] (int stage) { clicked.push_back (stage); };
    narrow.mouseUp (mouseEvent (narrow, { 90.0f, 25.0f }));
    EXPECT_EQ (clicked.size(), 3u);
    // A strip with no boxes ignores the click, and its selection stays at the initial stage 3.
    EXPECT_EQ (narrow.getSelectedStage(), 3);
}

TEST (SignalChain, SettersRepaintOnlyOnChange)
{
    SignalChain strip;
    auto& repaints = RepaintCounter::attachTo (strip);
    int reports = 0;
    strip.onStageClicked = [&] (int) { ++reports; };

    // Each tuple holds the requested stage, the stage expected afterwards and the running repaint
    // count. Out-of-range values clamp to 0..6, and asking for the stage already selected does not
    // repaint.
    const std::tuple<int, int, int> selections[] { { 3, 3, 0 }, { 9, 6, 1 }, { -2, 0, 2 }, { 0, 0, 2 } };

    for (const auto& [stage, selected, expectedRepaints] : selections)
    {
        strip.setSelectedStage (stage);
        EXPECT_EQ (strip.getSelectedStage(), selected) << stage;
        EXPECT_EQ (repaints.count(), expectedRepaints) << stage;
    }

    // Setting the selection in code never fires onStageClicked.
    EXPECT_EQ (reports, 0);

    strip.setStageStates (true, false, true, false, true); // the initial flags
    EXPECT_EQ (repaints.count(), 2);

    // A change of flags repaints once. Sending the same flags again does not.
    strip.setStageStates (false, true, false, true, false);
    strip.setStageStates (false, true, false, true, false);
    EXPECT_EQ (repaints.count(), 3);

    // The five flags land on stages 1, 2, 4, 5 and 6 in order, while stages 0 and 3 report active
    // regardless.
    const bool expected[] { true, false, true, true, false, true, false };

    for (int stage = 0; stage < numChainStages; ++stage)
        EXPECT_EQ (strip.isStageActive (stage), expected[stage]) << stage;
}

TEST (SignalChain, OutlinesShowSelectionAndActivity)
{
    // At 344 x 66 boxes 1, 2 and 3 start on whole pixels: x 45, 98 and 151.
    constexpr juce::uint32 amber = 0xffffcd70, green = 0xff50d890, dark = 0xff5a554c;

    SignalChain strip;
    strip.setSize (344, 66);

    // The pixels are sampled on each box's left edge at y 25, within the box's height of 9 to 42,
    // where the outline colour is drawn.
    auto image = render (strip);
    EXPECT_EQ (argbAt (image, 45, 25), green) << "tuner active";
    EXPECT_EQ (argbAt (image, 98, 25), dark) << "stomps inactive";
    EXPECT_EQ (argbAt (image, 151, 25), amber) << "amp selected";

    strip.setSelectedStage ((int) ChainStage::stomps);
    image = render (strip);
    EXPECT_EQ (argbAt (image, 98, 25), amber) << "selected wins over inactive";
    // Once the selection moves away, the amp box falls back to green because its stage is active.
    EXPECT_EQ (argbAt (image, 151, 25), green);

    // The rectangle starting at x 94, y 45 is the label area under box 2. The rectangle at x 147
    // is the area under box 3.
    EXPECT_GT (countNear (image, { 94, 45, 50, 15 }, juce::Colour (amber)), 0) << "selected name";
    EXPECT_EQ (countNear (image, { 147, 45, 50, 15 }, juce::Colour (amber)), 0);
}
} // namespace tonegarth
