// Checks the screen's own drawing (its paint, without the children above it)
// at points that the layout's worked example fixes, where no anti-aliasing
// blurs the answer.

#include "MainScreenTesting.h"

#include <gtest/gtest.h>

namespace tonegarth
{
using namespace test;

namespace
{
/** The screen's own layers only, as its paint leaves them. */
juce::Image paintOnly (Screen& s)
{
    juce::Image image (juce::Image::ARGB, s.getWidth(), s.getHeight(), true);
    juce::Graphics g (image);
    s.paint (g);
    return image;
}

juce::Colour over (juce::Colour top, juce::Colour below)
{
    return below.overlaidWith (top);
}

struct Stop
{
    double proportion;
    juce::uint32 argb;
};

/** The colour of a three-stop linear gradient at proportion t. */
juce::Colour gradientAt (double t, Stop a, Stop b, Stop c)
{
    t = juce::jlimit (0.0, 1.0, t);
    const auto& [from, to] = t <= b.proportion ? std::pair (a, b) : std::pair (b, c);
    return juce::Colour (from.argb).interpolatedWith (juce::Colour (to.argb),
                                                      (float) ((t - from.proportion) / (to.proportion - from.proportion)));
}

/** The background at a pixel row of a screen `height` high, between the lines. */
juce::Colour backgroundAt (int y, int height)
{
    return gradientAt ((y + 0.5) / height, { 0.0, 0xff211c15 }, { 0.22, 0xff111210 }, { 1.0, 0xff070706 });
}

/** The shelf's wood at a pixel of the drop zone 28, 601, 1264 x 102. */
juce::Colour shelfAt (int x, int y)
{
    const double dx = 1264.0, dy = 102.0;
    const auto t = ((x + 0.5 - 28.0) * dx + (y + 0.5 - 601.0) * dy) / (dx * dx + dy * dy);
    return gradientAt (t, { 0.0, 0xff56351f }, { 0.48, 0xff71452a }, { 1.0, 0xff24160f });
}

/** A panel's body at a pixel row, for a panel from `top` and `height` high. */
juce::Colour panelBodyAt (int y, int top, int height)
{
    return gradientAt ((y + 0.5 - top) / height, { 0.0, 0xff20211f }, { 0.12, 0xff292824 }, { 1.0, 0xff11110f });
}

// The gradients are drawn through lookup tables: a channel may be 2 off.
constexpr int tolerance = 3;

#define EXPECT_PIXEL(image, x, y, colour) \
    EXPECT_TRUE (isNear ((image).getPixelAt (x, y), colour, tolerance)) \
        << "at " << (x) << ", " << (y) << ": " << (image).getPixelAt (x, y).toString() << " instead of " << (colour).toString()
} // namespace

TEST (MainScreenPainting, TunerPanelOfTheWorkedExample)
{
    auto screen = workedExampleScreen();
    ASSERT_EQ (screen->tunerPanelArea, juce::Rectangle<int> (18, 84, 1284, 118));
    const auto image = paintOnly (*screen);

    const auto border = juce::Colour (0xff554c3e);
    const auto titleBar = juce::Colour (0xd1000000);

    // The one-pixel border covers the panel's outer ring of pixels exactly.
    EXPECT_PIXEL (image, 600, 84, border);
    EXPECT_PIXEL (image, 600, 201, border);
    EXPECT_PIXEL (image, 18, 100, border);
    EXPECT_PIXEL (image, 1301, 140, border);
    EXPECT_PIXEL (image, 600, 83, backgroundAt (83, 900));

    // Below the panel only its shadow, 4 px down.
    EXPECT_PIXEL (image, 600, 205, over (juce::Colour (0x94000000), backgroundAt (205, 900)));
    EXPECT_PIXEL (image, 600, 206, backgroundAt (206, 900));

    // The title bar 25, 91, 1270 x 25 over the body, the body on either side.
    EXPECT_PIXEL (image, 600, 91, over (titleBar, panelBodyAt (91, 84, 118)));
    EXPECT_PIXEL (image, 600, 115, over (titleBar, panelBodyAt (115, 84, 118)));
    EXPECT_PIXEL (image, 600, 90, panelBodyAt (90, 84, 118));
    EXPECT_PIXEL (image, 600, 116, panelBodyAt (116, 84, 118));
    EXPECT_PIXEL (image, 24, 100, panelBodyAt (100, 84, 118));

    // The title in amber in the title box from x 33, nothing of it after it.
    EXPECT_GT (countNear (image, { 33, 91, 300, 22 }, juce::Colour (0xffffcd70), 8), 30);
    EXPECT_EQ (countNear (image, { 25, 91, 8, 25 }, juce::Colour (0xffffcd70), 60), 0);

    // The inner outline 22, 88, 1276 x 110: its one-pixel line on the
    // rectangle's outer ring, over the body.
    const auto inner = juce::Colour (0xa68a7658);
    EXPECT_PIXEL (image, 600, 197, over (inner, panelBodyAt (197, 84, 118)));
    EXPECT_PIXEL (image, 600, 196, panelBodyAt (196, 84, 118));
    EXPECT_PIXEL (image, 1297, 150, over (inner, panelBodyAt (150, 84, 118)));

    // The slots 28, 112 and 18, 112, 7 x 62: the first over the body, the
    // second over the border and the body, the inner outline over it.
    const auto slot = juce::Colour (0xd1050505);
    EXPECT_PIXEL (image, 28, 140, over (slot, panelBodyAt (140, 84, 118)));
    EXPECT_PIXEL (image, 34, 140, over (slot, panelBodyAt (140, 84, 118)));
    EXPECT_PIXEL (image, 35, 140, panelBodyAt (140, 84, 118));
    EXPECT_PIXEL (image, 18, 140, over (slot, border));
    EXPECT_PIXEL (image, 21, 140, over (slot, panelBodyAt (140, 84, 118)));
    EXPECT_PIXEL (image, 22, 140, over (inner, over (slot, panelBodyAt (140, 84, 118))));
    EXPECT_PIXEL (image, 25, 140, panelBodyAt (140, 84, 118));
    EXPECT_PIXEL (image, 31, 173, over (slot, panelBodyAt (173, 84, 118)));
    EXPECT_PIXEL (image, 31, 174, panelBodyAt (174, 84, 118));
}

TEST (MainScreenPainting, ShelfRailsLieAtAThirdAndTwoThirdsOfTheDropZone)
{
    auto screen = workedExampleScreen();
    ASSERT_EQ (screen->dropZoneArea, juce::Rectangle<int> (28, 601, 1264, 102));
    const auto image = paintOnly (*screen);
    const auto rail = juce::Colour (0x6b000000);

    // Rails at y 637.72 and 674.44, 4 high: whole rows inside, the rows they
    // begin and end in partly covered (28 % and 72 %, 56 % and 44 %).
    struct Row
    {
        int y;
        float coverage;
    };

    for (const auto row : { Row { 636, 0.0f }, Row { 637, 0.28f }, Row { 638, 1.0f }, Row { 640, 1.0f },
                            Row { 641, 0.72f }, Row { 642, 0.0f }, Row { 673, 0.0f }, Row { 674, 0.56f },
                            Row { 675, 1.0f }, Row { 677, 1.0f }, Row { 678, 0.44f }, Row { 679, 0.0f } })
    {
        for (const auto x : { 33, 400, 1286 })
        {
            SCOPED_TRACE (row.y);
            EXPECT_PIXEL (image, x, row.y, over (rail.withMultipliedAlpha (row.coverage), shelfAt (x, row.y)));
        }
    }

    // They run 1254 wide from x 33.
    EXPECT_PIXEL (image, 32, 639, shelfAt (32, 639));
    EXPECT_PIXEL (image, 1287, 639, shelfAt (1287, 639));
}

TEST (MainScreenPainting, TunerLedShowsWhetherADeviceHasStarted)
{
    const auto ledAt = [] (Screen& s) { return paintOnly (s).getPixelAt (37, 186); };

    auto deviceless = workedExampleScreen ([] (juce::OwnedArray<juce::AudioIODeviceType>&) {});
    ASSERT_EQ (deviceless->engine.getSampleRate(), 0.0);
    EXPECT_TRUE (isNear (ledAt (*deviceless), juce::Colour (0xffff5c65), 0)) << ledAt (*deviceless).toString();

    auto screen = workedExampleScreen();
    ASSERT_GT (screen->engine.getSampleRate(), 0.0);
    EXPECT_TRUE (isNear (ledAt (*screen), juce::Colour (0xff50d890), 0)) << ledAt (*screen).toString();

    // Hidden with its panel: neither colour anywhere.
    screen->showTuner (false);
    const auto hidden = paintOnly (*screen);
    EXPECT_EQ (countNear (hidden, hidden.getBounds(), juce::Colour (0xff50d890)), 0);
    EXPECT_EQ (countNear (hidden, hidden.getBounds(), juce::Colour (0xffff5c65)), 0);
}

TEST (MainScreenPainting, HeaderRuleBeginsAt287AndEnds473BeforeTheRightEdge)
{
    const auto rule = juce::Colour (0xa6d79537);

    struct Case
    {
        int width;
        int lastRuleX; // -1: no rule
    };

    for (const auto c : { Case { 760, -1 }, Case { 761, 287 }, Case { 1320, 846 } })
    {
        SCOPED_TRACE (c.width);
        auto screen = makeScreen();
        screen->setSize (c.width, 900);
        const auto image = paintOnly (*screen);

        if (c.lastRuleX >= 0)
        {
            EXPECT_PIXEL (image, 287, 27, over (rule, backgroundAt (27, 900)));
            EXPECT_PIXEL (image, c.lastRuleX, 27, over (rule, backgroundAt (27, 900)));
            EXPECT_PIXEL (image, c.lastRuleX + 1, 27, backgroundAt (27, 900));
        }
        else
        {
            EXPECT_PIXEL (image, 287, 27, backgroundAt (27, 900));
        }

        EXPECT_PIXEL (image, 287, 26, backgroundAt (26, 900));
        EXPECT_PIXEL (image, 287, 28, backgroundAt (28, 900));
    }
}

TEST (MainScreenPainting, HeaderIconOnlyWhenItDecoded)
{
    auto screen = makeScreen();
    screen->setSize (1320, 900);
    ASSERT_TRUE (screen->headerIcon.isValid());

    // The circle at 13, 4, 50 x 50, then the ring, then the picture.
    const auto withIcon = paintOnly (*screen);
    EXPECT_PIXEL (withIcon, 14, 29, over (juce::Colour (0x24d79537), backgroundAt (29, 900)));
    // The ring's one-pixel line on the outer ring of 15, 6, 46 x 46; curved,
    // so not quite the whole pixel is covered.
    const auto ringPixel = withIcon.getPixelAt (15, 29);
    EXPECT_TRUE (isNear (ringPixel, over (juce::Colour (0x6bffcd70), over (juce::Colour (0x24d79537), backgroundAt (29, 900))), 8))
        << ringPixel.toString();

    // The picture, shrunk into 16, 7, 44 x 44, at full opacity: where it is
    // opaque, nothing of the circle and the ring below shows.
    juce::Image picture (juce::Image::ARGB, 44, 44, true);
    {
        juce::Graphics g (picture);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImageWithin (screen->headerIcon, 0, 0, 44, 44,
                           juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, false);
    }

    int opaque = 0;

    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 44; ++x)
            if (picture.getPixelAt (x, y).getAlpha() == 255)
            {
                ++opaque;
                EXPECT_PIXEL (withIcon, 16 + x, 7 + y, picture.getPixelAt (x, y));
            }

    EXPECT_GT (opaque, 500);

    // Without it, only the background and its lines are left of the header's
    // first 64 px.
    screen->headerIcon = {};
    const auto without = paintOnly (*screen);
    const auto lineAt = [] (int x) { return x % 46 == 0; };

    for (int y = 0; y < 58; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const auto expected = lineAt (x) ? over (juce::Colour (0x04ffffff), backgroundAt (y, 900)) : backgroundAt (y, 900);

            if (! isNear (without.getPixelAt (x, y), expected, tolerance))
            {
                ADD_FAILURE() << "something drawn at " << x << ", " << y << ": " << without.getPixelAt (x, y).toString();
                return;
            }
        }
}

TEST (MainScreenPainting, DropHighlightFramesTheShelfAndSaysWhatADropDoes)
{
    auto screen = workedExampleScreen();
    const auto plain = paintOnly (*screen);
    screen->dropZoneHighlighted = true;
    const auto lit = paintOnly (*screen);
    const auto amber = juce::Colour (0xffffcd70);

    // The frame 30, 603, 1260 x 98, 2.5 thick: amber across its left edge,
    // the shelf tinted inside, the text in the middle.
    EXPECT_PIXEL (lit, 30, 650, amber);
    EXPECT_PIXEL (lit, 600, 603, amber);
    EXPECT_PIXEL (plain, 30, 650, shelfAt (30, 650));
    EXPECT_PIXEL (lit, 200, 620, over (juce::Colour (0x2effcd70), shelfAt (200, 620)));
    EXPECT_GT (countNear (lit, { 560, 640, 200, 24 }, amber, 8), 100) << "DROP TO ADD PEDAL";
    EXPECT_EQ (countNear (plain, { 560, 640, 200, 24 }, amber, 8), 0);
}

TEST (MainScreenPainting, WithTheTunerHiddenItsPanelIsAbsentAndTheOthersDrawn)
{
    auto screen = makeScreen();
    screen->setSize (1320, 900);
    ASSERT_TRUE (screen->tunerPanelArea.isEmpty());
    const auto image = paintOnly (*screen);
    const auto border = juce::Colour (0xff554c3e);

    // Where the tuner panel's amber title would be, the input panel's teal one.
    EXPECT_EQ (countNear (image, { 33, 91, 200, 22 }, juce::Colour (0xffffcd70), 8), 0);
    EXPECT_GT (countNear (image, { 33, 91, 200, 22 }, juce::Colour (0xff63c5c0), 8), 30);

    for (const auto& area : { screen->inputPanelArea, screen->ampPanelArea, screen->masterPanelArea, screen->pedalboardArea })
    {
        SCOPED_TRACE (area.toString());
        EXPECT_PIXEL (image, area.getCentreX(), area.getY(), border);
        EXPECT_PIXEL (image, area.getX(), area.getCentreY(), border);
    }
}
} // namespace tonegarth
