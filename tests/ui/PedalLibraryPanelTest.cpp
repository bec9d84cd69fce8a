/*
 * Tests the pedal library panel: it holds a CLOSE button followed by one card per pedal type, lays
 * them out in two columns, marks the cards of pedals already on the board, and reports clicks
 * through onAddPedal and onClose. The Library fixture builds placeholder names, descriptions and
 * empty images for numPedalTypes pedals and reaches the children by their order in the panel.
 */
#include "widgets/PedalLibraryPanel.h"
#include "WidgetTesting.h"

#include <gtest/gtest.h>

namespace tonegarth
{
using namespace test;

namespace
{
struct Library
{
    // Names and descriptions carry the index, so each card's text can be matched back to its pedal
    // type.
    Library()
    {
        for (int i = 0; i < numPedalTypes; ++i)
        {
            names[(size_t) i] = "PEDAL " + juce::String (i);
            descriptions[(size_t) i] = "Description " + juce::String (i);
        }

        panel = std::make_unique<PedalLibraryPanel> (names, descriptions, images);
    }

    PedalCard& card (int index) const
    {
        // Child 0 is the CLOSE button; the cards follow in PedalType order.
        return *dynamic_cast<PedalCard*> (panel->getChildComponent (index + 1));
    }

    juce::Button& closeButton() const
    {
        return *dynamic_cast<juce::Button*> (panel->getChildComponent (0));
    }

    std::array<juce::String, numPedalTypes> names, descriptions;
    std::array<juce::Image, numPedalTypes> images;
    std::unique_ptr<PedalLibraryPanel> panel;
};
} // namespace

TEST (PedalLibraryPanel, HoldsTenDraggableCardsAndACloseButton)
{
    const Library library;

    EXPECT_TRUE (library.panel->isOpaque());
    // Eleven children: the close button plus ten cards, one for each of the numPedalTypes entries.
    EXPECT_EQ (library.panel->getNumChildComponents(), 11);
    EXPECT_EQ (library.closeButton().getButtonText(), "CLOSE");

    for (int i = 0; i < numPedalTypes; ++i)
    {
        const auto& card = library.card (i);
        EXPECT_EQ (card.getName(), library.names[(size_t) i]);
        EXPECT_EQ (card.getTitle(), library.descriptions[(size_t) i]);
        EXPECT_EQ (card.getPedalIndex(), i);
        EXPECT_TRUE (card.isVisible());
        EXPECT_FALSE (card.getClickingTogglesState());
        EXPECT_EQ (card.getRadioGroupId(), 0);
    }
}

TEST (PedalLibraryPanel, LaysOutTwoColumnsOfFiveRows)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> close;
        int oddX, cardWidth, cardHeight, rowPitch;
    };

    // In these cases card width is (width - 45) / 2 rounded down, e.g. (330 - 45) / 2 = 142.5
    // gives 142; the odd column starts at 18 + 142 + 9 = 169, and rows sit 9 px apart, so the
    // pitch is card height + 9. CLOSE is 72 px wide with its right edge 18 px from the panel's
    // edge, shrinking to the inner width when the panel is narrower.
    const Case cases[] {
        { 330, 806, { 240, 23, 72, 40 }, 169, 142, 135, 144 },
        { 320, 400, { 230, 23, 72, 40 }, 164, 137, 86, 95 }, // rows held at the 86 px minimum
        { 100, 400, { 18, 23, 64, 40 }, 54, 27, 86, 95 },    // CLOSE as wide as the inner area
    };

    for (const auto& c : cases)
    {
        const Library library;
        library.panel->setSize (c.width, c.height);
        EXPECT_EQ (library.closeButton().getBounds(), c.close) << c.width << " x " << c.height;

        for (int i = 0; i < numPedalTypes; ++i)
        {
            const juce::Rectangle<int> expected (i % 2 == 0 ? 18 : c.oddX, 76 + (i / 2) * c.rowPitch, c.cardWidth, c.cardHeight);
            EXPECT_EQ (library.card (i).getBounds(), expected) << c.width << " x " << c.height << ", card " << i;
        }
    }
}

TEST (PedalLibraryPanel, SetPedalOnBoardMarksTheCardWithoutAClick)
{
    const Library library;
    int clicks = 0;
    library.panel->onAddPedal = [&] (int) { ++clicks; };

    auto& card = library.card (4);
    auto& repaints = RepaintCounter::attachTo (card);

    // Indices outside 0..numPedalTypes - 1 are ignored and leave every card untouched.
    for (auto index : { -1, 10, 1000 })
        library.panel->setPedalOnBoard (index, true);

    for (int i = 0; i < numPedalTypes; ++i)
    {
        EXPECT_FALSE (library.card (i).isLedOn()) << i;
        EXPECT_FALSE (library.card (i).getToggleState()) << i;
    }

    library.panel->setPedalOnBoard (4, true);
    EXPECT_TRUE (card.isLedOn());
    EXPECT_TRUE (card.getToggleState());
    const auto repaintsAfterChange = repaints.count();
    EXPECT_GT (repaintsAfterChange, 0);

    library.panel->setPedalOnBoard (4, true);
    EXPECT_EQ (repaints.count(), repaintsAfterChange) << "nothing changes";

    library.panel->setPedalOnBoard (4, false);
    EXPECT_FALSE (card.isLedOn());
    EXPECT_FALSE (card.getToggleState());
    // Marking a card sets its LED and toggle state directly and never fires onAddPedal.
    EXPECT_EQ (clicks, 0);
}

TEST (PedalLibraryPanel, ClicksReportThePedalOrTheCloseRequest)
{
    const Library library;

    // Before the owner sets the callbacks, clicks do nothing.
    click (library.card (2));
    click (library.closeButton());

    std::vector<int> added;
    int closes = 0;
    library.panel->onAddPedal = [&] (int pedal) { added.push_back (pedal); };
    library.panel->onClose = [&] { ++closes; };

    click (library.card (7));
    click (library.card (0));
    click (library.closeButton());

    EXPECT_EQ (added, (std::vector<int> { 7, 0 }));
    EXPECT_EQ (closes, 1);
    // Clicking reports the pedal but leaves its toggle off; only setPedalOnBoard turns it on.
    EXPECT_FALSE (library.card (7).getToggleState()) << "library cards do not toggle on click";
}

TEST (PedalLibraryPanel, PaintsAnAmberAccentBesideADarkEdge)
{
    const Library library;
    library.panel->setSize (330, 806);
    const auto image = render (*library.panel);

    // At 330 x 806, column 5 holds the amber accent and column 2, nearer the edge, stays near
    // black; the two countNear boxes find the title and subtitle text.
    EXPECT_EQ (argbAt (image, 5, 400), 0xffffcd70u);
    EXPECT_TRUE (isNear (image.getPixelAt (2, 400), juce::Colours::black, 12));
    EXPECT_GT (countNear (image, { 22, 17, 218, 28 }, juce::Colour (0xfff4eee4)), 0) << "title";
    EXPECT_GT (countNear (image, { 23, 47, 286, 18 }, juce::Colour (0xffaaa092), 8), 0) << "subtitle";
}
} // namespace tonegarth
