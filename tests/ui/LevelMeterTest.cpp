/*
 * Checks the level meter widget: the pure mapping from decibels to the filled fraction of its bar,
 * the dead band that decides when setLevel stores a new level and repaints, and, through rendered
 * images of a 40 x 130 meter, where the bar, its colour gradient, its outline and its scale lines
 * land.
 */
#include "widgets/LevelMeter.h"
#include "WidgetTesting.h"

#include <gtest/gtest.h>

#include <tuple>

namespace tonegarth
{
using namespace test;

TEST (LevelMeter, MapsSixtyDecibelsOntoTheBar)
{
    // The fraction rises linearly over -60..0 dB and is clamped at both ends: -45 dB gives (-45 +
    // 60) / 60 = 0.25, while -100 and +6 land on 0 and 1.
    const std::pair<float, float> cases[] { { -100.0f, 0.0f }, { -60.0f, 0.0f }, { -45.0f, 0.25f }, { -30.0f, 0.5f },
                                            { 0.0f, 1.0f }, { 6.0f, 1.0f } };

    for (const auto& [level, fraction] : cases)
        EXPECT_FLOAT_EQ (levelToFraction (level), fraction) << level;
}

TEST (LevelMeter, DeadBandIsMeasuredAgainstTheStoredLevel)
{
    LevelMeter meter;
    auto& repaints = RepaintCounter::attachTo (meter);

    // The stored level reads -100 dB after this call, so a 0.1 dB move is swallowed by the dead
    // band without a repaint, while the 0.2 dB move below is stored and repaints once.
    meter.setLevel (-99.9f);
    EXPECT_FLOAT_EQ (meter.getLevel(), -100.0f);
    EXPECT_EQ (repaints.count(), 0);

    meter.setLevel (-99.8f);
    EXPECT_FLOAT_EQ (meter.getLevel(), -99.8f);
    EXPECT_EQ (repaints.count(), 1);

    // A creep of 0.1 dB per call moves the stored level on every second call.
    meter.setLevel (-20.0f);
    repaints.clear();

    // Traced: -19.9 is only 0.1 from the stored -20 and is ignored, -19.8 is stored, -19.7 is
    // ignored, -19.6 is stored, and so on, giving five repaints and ending at -19.0.
    for (int step = 1; step <= 10; ++step)
        meter.setLevel (-20.0f + 0.1f * (float) step);

    EXPECT_EQ (repaints.count(), 5);
    EXPECT_NEAR (meter.getLevel(), -19.0f, 1.0e-4f);
}

TEST (LevelMeter, BarRisesFromTheBottomOverTheWellGradient)
{
    const juce::Colour well (0xff070a0f);
    LevelMeter meter;
    meter.setSize (40, 130); // well 2..128, inner 5..125, scale lines at rows 23, 44, 65, 86, 107

    auto image = render (meter);
    EXPECT_EQ (argbAt (image, 20, 100), well.getARGB()) << "no bar at -100 dB";
    EXPECT_EQ (argbAt (image, 20, 65), 0xff3d372du) << "scale line";

    meter.setLevel (-30.0f);
    image = render (meter);
    // At -30 dB the fraction is 0.5, so the bar fills the lower 60 of the 120 inner rows and its
    // top sits at row 125 - 60 = 65, between rows 63 and 67.
    EXPECT_EQ (argbAt (image, 20, 63), well.getARGB()) << "half of the inner area stays empty";
    EXPECT_NE (argbAt (image, 20, 67), well.getARGB());
    EXPECT_TRUE (isNear (image.getPixelAt (20, 124), juce::Colour (0xff50d890), 12)) << "green at the bottom";

    meter.setLevel (0.0f);
    image = render (meter);
    EXPECT_TRUE (isNear (image.getPixelAt (20, 5), juce::Colour (0xffff5c65), 25)) << "red at the top";
    EXPECT_TRUE (isNear (image.getPixelAt (20, 37), juce::Colour (0xffffcd70), 6)) << "amber at 0.28 of the well";
}

TEST (LevelMeter, OutlineCoversTheWellsEdgePixelsExactly)
{
    // The one-pixel outline lies half a pixel inside the well (2..38 x 2..128),
    // so it fills the well's outermost columns and rows and nothing outside.
    LevelMeter meter;
    meter.setSize (40, 130);
    const auto image = render (meter);

    const std::tuple<int, int, juce::uint32> cases[] { { 1, 60, 0x00000000 }, { 2, 60, 0xff3d372d },
                                                       { 37, 60, 0xff3d372d }, { 38, 60, 0x00000000 },
                                                       { 20, 1, 0x00000000 }, { 20, 2, 0xff3d372d },
                                                       { 20, 127, 0xff3d372d }, { 20, 128, 0x00000000 } };

    for (const auto& [x, y, colour] : cases)
        EXPECT_EQ (argbAt (image, x, y), colour) << x << ", " << y;
}

TEST (LevelMeter, ScaleLinesNeedAWellWiderThanFourPixels)
{
    // Lines run from x 4 to the well's width; at 8 px wide that is nothing.
    const std::pair<int, juce::uint32> cases[] { { 8, 0xff070a0f }, { 9, 0xff3d372d } };

    for (const auto& [width, colour] : cases)
    {
        LevelMeter meter;
        meter.setSize (width, 130);
        EXPECT_EQ (argbAt (render (meter), 4, 65), colour) << width;
    }
}
} // namespace tonegarth
