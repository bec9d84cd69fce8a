/*
 * Tests the pedal card button built by makePedalCard: its name, title and default state, the LED
 * and toggle colours, where the photograph and name strip fall on a 150 x 96 card, when it
 * repaints, and when a mouse drag starts drag-and-drop. Pixels are checked through the shared
 * render, argbAt, isNear and countNear helpers, and drags need a parent that is a
 * DragAndDropContainer, which DragContainer supplies.
 */
#include "widgets/PedalCard.h"
#include "WidgetTesting.h"

#include <gtest/gtest.h>

namespace tonegarth
{
using namespace test;

namespace
{
constexpr juce::uint32 amber = 0xffffcd70;
constexpr juce::uint32 cream = 0xfff4eee4;
constexpr juce::uint32 green = 0xff50d890;

juce::Image solidImage (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, false);
    image.clear (image.getBounds(), colour);
    return image;
}

// An empty image means no photograph; every test card shares one name and description, so only its
// size and image vary.
std::unique_ptr<PedalCard> makeCard (const juce::Image& image = {}, int width = 150, int height = 96)
{
    auto card = makePedalCard ("DRIVE", "BOSS SD-1 Super OverDrive", image);
    card->setSize (width, height);
    return card;
}

// Adds nothing of its own: mixing in DragAndDropContainer is what lets a child card find a
// container to drag into.
struct DragContainer : juce::Component, juce::DragAndDropContainer
{
};
} // namespace

TEST (PedalCard, IsNamedAfterThePedalAndTitledWithItsDescription)
{
    const auto card = makeCard();

    EXPECT_EQ (card->getName(), "DRIVE");
    EXPECT_EQ (card->getButtonText(), "DRIVE");
    EXPECT_EQ (card->getTitle(), "BOSS SD-1 Super OverDrive");
    EXPECT_EQ (card->getTooltip(), juce::String());
    EXPECT_FALSE (card->isLedOn());
    // A card made without setPedalIndex reports -1, which the drag tests use for a card on the
    // board.
    EXPECT_EQ (card->getPedalIndex(), -1);
}

TEST (PedalCard, LedShowsItsStateInTheTopRightCorner)
{
    const auto card = makeCard();

    // The LED of a 150 px card is centred at (137, 13).
    EXPECT_EQ (argbAt (render (*card), 138, 14), 0xff514d45u);

    card->setLedOn (true);
    const auto lit = render (*card);
    EXPECT_EQ (argbAt (lit, 138, 14), green);
    EXPECT_GT (lit.getPixelAt (136, 12).getBrightness(), lit.getPixelAt (138, 14).getBrightness()) << "glint";
    // The glow is checked by comparing a pixel left of the LED with the same pixel on an unlit
    // card, not against a fixed colour.
    EXPECT_NE (argbAt (lit, 130, 13), argbAt (render (*makeCard()), 130, 13)) << "glow";
}

TEST (PedalCard, ToggleStateTurnsOutlineAndNameAmber)
{
    const auto card = makeCard();
    const juce::Rectangle<int> nameArea (10, 74, 130, 17);

    auto image = render (*card);
    EXPECT_NE (argbAt (image, 2, 48), amber);
    EXPECT_TRUE (isNear (image.getPixelAt (2, 48), juce::Colour (0xff3d372d), 12)) << "dim one-pixel outline";
    EXPECT_GT (countNear (image, nameArea, juce::Colour (cream)), 0);
    EXPECT_EQ (countNear (image, nameArea, juce::Colour (amber)), 0);

    card->setToggleState (true, juce::dontSendNotification);
    image = render (*card);
    EXPECT_EQ (argbAt (image, 2, 48), amber);
    EXPECT_GT (countNear (image, nameArea, juce::Colour (amber)), 0);
    EXPECT_EQ (countNear (image, nameArea, juce::Colour (cream)), 0);
}

TEST (PedalCard, PhotographIsCentredAndNeverEnlarged)
{
    const auto red = juce::Colours::red;

    // Photograph area of a 150 x 96 card: (9, 7, 132, 59), centre (75, 36.5).
    const auto small = render (*makeCard (solidImage (20, 20, red)));
    // The 20 x 20 image keeps its own size: centred on (75, 36.5) it spans columns 65..85 and rows
    // about 26..46, so (60, 36) and (75, 20) fall outside it.
    EXPECT_EQ (small.getPixelAt (75, 36), red);
    EXPECT_NE (small.getPixelAt (60, 36), red);
    EXPECT_NE (small.getPixelAt (75, 20), red);

    // 400 x 100 is scaled to 132 x 33, rows 20 to 53.
    const auto wide = render (*makeCard (solidImage (400, 100, red)));
    // Worked: 132 / 400 scales the height of 100 to 33, and (59 - 33) / 2 = 13 spare rows above
    // put the image's top at 7 + 13 = 20.
    EXPECT_EQ (wide.getPixelAt (10, 36), red);
    EXPECT_EQ (wide.getPixelAt (139, 36), red);
    EXPECT_NE (wide.getPixelAt (75, 17), red);
    EXPECT_NE (wide.getPixelAt (75, 56), red);

    const auto none = render (*makeCard());
    EXPECT_TRUE (isNear (none.getPixelAt (75, 36), juce::Colour (0xff201f1e), 8)) << "the body shows through";
}

TEST (PedalCard, NameStripRunsAlongTheBottom)
{
    // At 150 x 96 the strip is (2, 71, 146, 23), almost black over the body.
    const auto image = render (*makeCard());
    EXPECT_TRUE (isNear (image.getPixelAt (20, 72), juce::Colour (0xff0b0b0a), 3));
    EXPECT_TRUE (isNear (image.getPixelAt (140, 92), juce::Colour (0xff0b0b0a), 3));
    EXPECT_FALSE (isNear (image.getPixelAt (20, 69), juce::Colour (0xff0b0b0a), 6)) << "the body above it";
}

TEST (PedalCard, TinyCardsDrawNothing)
{
    const std::pair<int, int> sizes[] { { 4, 96 }, { 150, 4 }, { 3, 3 } };

    for (const auto& [width, height] : sizes)
    {
        const auto image = render (*makeCard ({}, width, height));
        // A count of width x height transparent pixels means every pixel was left untouched.
        EXPECT_EQ (countNear (image, image.getBounds(), juce::Colours::transparentBlack), width * height)
            << width << " x " << height;
    }
}

TEST (PedalCard, LowCardIsAllNameStrip)
{
    // At 31 px high the strip covers the whole card body (h = 27).
    const auto image = render (*makeCard (solidImage (20, 20, juce::Colours::red), 150, 31));
    // No red pixel survives, so none of the photograph shows once the strip takes the whole body.
    EXPECT_EQ (countNear (image, image.getBounds(), juce::Colours::red), 0);
}

TEST (PedalCard, SetLedOnRepaintsOnlyOnChange)
{
    const auto card = makeCard();
    auto& repaints = RepaintCounter::attachTo (*card);

    // Each pair is the state to set and the running repaint total: setting the LED to the state it
    // already has adds no repaint.
    const std::pair<bool, int> steps[] { { false, 0 }, { true, 1 }, { true, 1 }, { false, 2 } };

    for (const auto& [on, expected] : steps)
    {
        card->setLedOn (on);
        EXPECT_EQ (card->isLedOn(), on);
        EXPECT_EQ (repaints.count(), expected);
    }
}

TEST (PedalCard, LibraryCardStartsOneDragPerPressBeyondSixPixels)
{
    DragContainer container;
    container.setSize (400, 400);
    const auto card = makeCard();
    container.addAndMakeVisible (*card);
    card->setPedalIndex (3);

    const juce::Point<float> press (20.0f, 20.0f);
    card->mouseDown (mouseEvent (*card, press));

    // None of these starts a drag, 6.5 px included; only the 7 px move below does.
    const float distances[] { 3.0f, 6.0f, 6.5f };

    for (auto distance : distances)
    {
        card->mouseDrag (mouseEvent (*card, press.translated (distance, 0.0f), press));
        EXPECT_FALSE (card->hasStartedDrag()) << distance;
    }

    card->mouseDrag (mouseEvent (*card, press.translated (7.0f, 0.0f), press));
    EXPECT_TRUE (card->hasStartedDrag());

    card->mouseUp (mouseEvent (*card, press.translated (7.0f, 0.0f), press));
    // Releasing clears the started flag, so each press can start at most one drag.
    EXPECT_FALSE (card->hasStartedDrag()) << "the next press may drag again";
}

TEST (PedalCard, BoardCardOrCardWithoutContainerNeverDrags)
{
    DragContainer container;
    const auto boardCard = makeCard();
    container.addAndMakeVisible (*boardCard);

    const auto orphan = makeCard();
    orphan->setPedalIndex (2);

    // The board card has a container but index -1; the orphan has an index but no
    // DragAndDropContainer parent. Each lacks one condition, so even a 50 px drag starts nothing.
    for (auto* card : { boardCard.get(), orphan.get() })
    {
        const juce::Point<float> press (20.0f, 20.0f);
        card->mouseDown (mouseEvent (*card, press));
        card->mouseDrag (mouseEvent (*card, press.translated (0.0f, 50.0f), press));
        EXPECT_FALSE (card->hasStartedDrag()) << card->getPedalIndex();
    }
}
} // namespace tonegarth
