#pragma once

namespace tonegarth
{
/** The main window's opening size and minimum size. The defaults apply when
    there is no primary display. */
struct WindowSizing
{
    static constexpr int maxWidth = 1900;
    static constexpr int maxHeight = 1300;

    int width = 1320;
    int height = 900;
    int minWidth = 1100;
    int minHeight = 760;

    /** Fits the window 48 px inside the display's user area (task bars and
        docks excluded), never larger than the default, at least 1 px. The
        area's size is rounded to whole pixels first, halves to even. */
    static WindowSizing forUserArea (double userWidth, double userHeight);
};
} // namespace tonegarth
