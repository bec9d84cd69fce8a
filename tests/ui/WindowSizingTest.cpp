/*
 * Checks WindowSizing::forUserArea against display work areas, and the defaults used when there is
 * no display. The expected values show that width and height take the rounded area minus 48,
 * capped at 1320 × 900 and floored at 1. They also show that the minimums are 1100 × 760, lowered
 * to the size when the size is smaller.
 */
#include "app/WindowSizing.h"

#include <gtest/gtest.h>

namespace tonegarth
{
TEST (WindowSizing, FitsTheWindowInsideThePrimaryDisplay)
{
    struct Case
    {
        double userWidth, userHeight;
        int width, height, minWidth, minHeight;
    };

    // For example, 1366 − 48 = 1318 and 728 − 48 = 680. For 808.5, rounding to 808 gives 760. A
    // width of 49 leaves 1, and 0 is floored to 1.
    const Case cases[] {
        { 1920, 1040, 1320, 900, 1100, 760 },
        { 1366, 728, 1318, 680, 1100, 680 },
        { 1024, 768, 976, 720, 976, 720 },
        { 1366.6, 1040, 1319, 900, 1100, 760 }, // 1366.6 counts as 1367
        { 1367.5, 808.5, 1320, 760, 1100, 760 }, // halves go to even: 1368, 808
        { 49, 49, 1, 1, 1, 1 },
        { 10, 2000, 1, 900, 1, 760 },
        { 0, 0, 1, 1, 1, 1 },
    };

    for (const auto& c : cases)
    {
        const auto s = WindowSizing::forUserArea (c.userWidth, c.userHeight);
        EXPECT_EQ (s.width, c.width) << c.userWidth << " x " << c.userHeight;
        EXPECT_EQ (s.height, c.height) << c.userWidth << " x " << c.userHeight;
        EXPECT_EQ (s.minWidth, c.minWidth) << c.userWidth << " x " << c.userHeight;
        EXPECT_EQ (s.minHeight, c.minHeight) << c.userWidth << " x " << c.userHeight;
    }
}

TEST (WindowSizing, WithoutADisplayTheDefaultsStand)
{
    const WindowSizing s;
    EXPECT_EQ (s.width, 1320);
    EXPECT_EQ (s.height, 900);
    EXPECT_EQ (s.minWidth, 1100);
    EXPECT_EQ (s.minHeight, 760);
    // maxWidth and maxHeight are static, read through the type rather than through the instance.
    EXPECT_EQ (WindowSizing::maxWidth, 1900);
    EXPECT_EQ (WindowSizing::maxHeight, 1300);
}
} // namespace tonegarth
