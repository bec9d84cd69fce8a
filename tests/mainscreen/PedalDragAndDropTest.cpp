// Drags pedals with the framework's own mouse handling: the screen is put on
// the test display, the display's pointer is moved, and the window is handed
// the pointer events that the window system would deliver, so that JUCE's
// mouse source, the cards and the drag-and-drop container all run as they do
// for a player.

#include "DisplayPointerLock.h"
#include "MainScreenTesting.h"
#include "MessageLoop.h"

#include <gtest/gtest.h>

namespace tonegarth
{
using namespace test;

namespace
{
/** The screen at its opening size with the pedal library open, in a window of
    its own, and a mouse that acts on that window. */
class DesktopScreen
{
    DisplayPointerLock pointer;
    std::unique_ptr<Screen> screen = makeScreen();

public:
    DesktopScreen()
    {
        EXPECT_TRUE (pointer.isHeld()) << "another test kept the display's pointer";
        s.setSize (1320, 900);
        s.showPedalLibrary (true);
        s.addToDesktop (0);
        s.setVisible (true);
    }

    ~DesktopScreen()
    {
        // The framework's drag image deletes itself on a timer once the
        // button is up, and its fade runs on the desktop's animator: both
        // are done before the screen leaves the desktop.
        EXPECT_TRUE (runMessageLoopUntil ([this]
                                          {
                                              return ! s.isDragAndDropActive()
                                                  && ! juce::Desktop::getInstance().getAnimator().isAnimating();
                                          },
                                          5000))
            << "a drag never ended";
        s.removeFromDesktop();
    }

    void moveTo (juce::Point<float> p) { send (p, pressed); }
    void press (juce::Point<float> p) { moveTo (p); send (p, pressed = true); }
    void release (juce::Point<float> p) { send (p, pressed = false); }

    /** A component's centre in the screen's coordinates. */
    juce::Point<float> centreOf (juce::Component& c) { return s.getLocalArea (&c, c.getLocalBounds()).getCentre().toFloat(); }

    /** A library card lying outside the drop zone. */
    PedalCard& cardAwayFromTheZone (int pedal)
    {
        auto& card = libraryCard (s, pedal);
        EXPECT_FALSE (s.dropZoneArea.contains (centreOf (card).toInt()));
        return card;
    }

    juce::Point<float> insideTheZone() const { return s.dropZoneArea.getCentre().toFloat().withX (300.0f); }
    juce::Point<float> aboveTheZone() const { return insideTheZone().withY ((float) s.dropZoneArea.getY() - 40.0f); }

    Screen& s { *screen };

private:
    void send (juce::Point<float> p, bool buttonDown)
    {
        auto* peer = s.getPeer();
        ASSERT_NE (peer, nullptr);

        // Buttons ask where the pointer is now, not where the event was: the
        // display's pointer goes along, to the nearest whole pixel.
        juce::Desktop::setMousePosition (s.localPointToGlobal (p).roundToInt());
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p,
                                buttonDown ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis() + ++eventCount);
    }

    bool pressed = false;
    int eventCount = 0;
};

juce::DragAndDropTarget::SourceDetails details (Screen& s, const juce::String& description, juce::Point<int> at)
{
    return { juce::var (description), &s, at };
}
} // namespace

TEST (PedalDragAndDrop, ShortMovementsLeaveTheCardAClickAndLongerOnesStartOneDrag)
{
    struct Case
    {
        float distance;
        bool drags;
    };

    for (const auto c : { Case { 6.0f, false }, Case { 6.5f, false }, Case { 7.0f, true } })
    {
        SCOPED_TRACE (c.distance);
        DesktopScreen d;
        auto& card = d.cardAwayFromTheZone (fuzz);
        const auto start = d.centreOf (card);

        // Straight down, so that every position is exact in floating point.
        d.press (start);
        d.moveTo (start.translated (0.0f, c.distance));
        EXPECT_EQ (d.s.isDragAndDropActive(), c.drags);
        EXPECT_EQ (card.hasStartedDrag(), c.drags);

        // Further movement during the same press starts no second drag.
        if (c.drags)
        {
            d.moveTo (start.translated (0.0f, 12.0f));
            d.moveTo (start.translated (0.0f, 20.0f));
            EXPECT_EQ (d.s.getNumCurrentDrags(), 1);
        }

        // Released over the card where it began: a click, which adds the
        // pedal; a drop there lies outside the zone and adds nothing more.
        d.release (start.translated (0.0f, c.drags ? 20.0f : c.distance));
        EXPECT_EQ (d.s.boardOrder, std::vector<int> { fuzz });
        EXPECT_FALSE (card.hasStartedDrag());
        EXPECT_FALSE (d.s.dropZoneHighlighted);
    }
}

TEST (PedalDragAndDrop, BoardCardsNeverDrag)
{
    DesktopScreen d;
    d.s.addPedalToBoard (drive);
    auto& card = *d.s.boardCards[(size_t) drive];
    const auto start = d.centreOf (card);

    d.press (start);

    for (float dy = 10.0f; dy <= 200.0f; dy += 10.0f)
        d.moveTo (start - juce::Point<float> (0.0f, dy));

    EXPECT_FALSE (d.s.isDragAndDropActive());
    EXPECT_FALSE (card.hasStartedDrag());
    d.release (start - juce::Point<float> (0.0f, 200.0f));
}

TEST (PedalDragAndDrop, DropZoneHighlightsWhileADragHoversOverIt)
{
    DesktopScreen d;
    auto& card = d.cardAwayFromTheZone (fuzz);
    const auto start = d.centreOf (card);
    const auto zone = d.s.dropZoneArea.expanded (5);
    auto& repaints = RepaintCounter::attachTo (d.s);

    d.press (start);
    d.moveTo (start + juce::Point<float> (-20.0f, 0.0f));
    ASSERT_TRUE (d.s.isDragAndDropActive());
    d.moveTo (d.aboveTheZone());
    EXPECT_FALSE (d.s.dropZoneHighlighted);
    EXPECT_EQ (repaints.countOf (zone), 0);

    d.moveTo (d.insideTheZone());
    EXPECT_TRUE (d.s.dropZoneHighlighted);
    EXPECT_EQ (repaints.countOf (zone), 1) << "entering";

    d.moveTo (d.insideTheZone() + juce::Point<float> (200.0f, 20.0f));
    d.moveTo (d.insideTheZone() + juce::Point<float> (400.0f, -20.0f));
    EXPECT_TRUE (d.s.dropZoneHighlighted);
    EXPECT_EQ (repaints.countOf (zone), 1) << "moving inside";

    d.moveTo (d.aboveTheZone());
    EXPECT_FALSE (d.s.dropZoneHighlighted);
    EXPECT_EQ (repaints.countOf (zone), 2) << "leaving";

    // Released outside the zone: nothing added, nothing left lit, and the
    // release over no card is no click either.
    d.release (d.aboveTheZone());
    EXPECT_TRUE (d.s.boardOrder.empty());
    EXPECT_FALSE (d.s.dropZoneHighlighted);
    EXPECT_EQ (repaints.countOf (zone), 3) << "a drop repaints the zone";
}

TEST (PedalDragAndDrop, DroppingACardAddsSwitchesOnAndSelectsItsPedal)
{
    DesktopScreen d;
    d.s.addPedalToBoard (comp);

    const auto drag = [&d] (int pedal, juce::Point<float> to)
    {
        const auto start = d.centreOf (libraryCard (d.s, pedal));
        d.press (start);

        for (int step = 1; step <= 10; ++step)
            d.moveTo (start + (to - start) * ((float) step / 10.0f));

        ASSERT_TRUE (d.s.dropZoneHighlighted);
        d.release (to);
        EXPECT_FALSE (d.s.dropZoneHighlighted);
    };

    drag (chorus, d.insideTheZone());
    EXPECT_EQ (d.s.boardOrder, (std::vector<int> { comp, chorus }));
    EXPECT_EQ (enabledPedals (d.s), (std::vector<int> { comp, chorus }));
    EXPECT_EQ (d.s.selectedPedal, chorus);
    EXPECT_TRUE (d.s.boardCards[(size_t) chorus]->isVisible());
    EXPECT_TRUE (d.s.boardCards[(size_t) chorus]->getToggleState());

    // Already on the board, switched off with EFFECT ON: switched on again
    // and selected, without a second card.
    d.s.selectPedal (comp);
    click (d.s.effectOnToggle);
    d.s.selectPedal (chorus);
    ASSERT_EQ (enabledPedals (d.s), std::vector<int> { chorus });

    drag (comp, d.insideTheZone());
    EXPECT_EQ (d.s.boardOrder, (std::vector<int> { comp, chorus }));
    EXPECT_EQ (enabledPedals (d.s), (std::vector<int> { comp, chorus }));
    EXPECT_EQ (d.s.selectedPedal, comp);

    // The inside test uses the position alone: the library panel covers the
    // zone's right end, and a drop there still adds the pedal.
    const auto overTheLibrary = juce::Point<float> ((float) d.s.pedalLibrary->getX() + 40.0f,
                                                    (float) d.s.dropZoneArea.getCentreY());
    ASSERT_TRUE (d.s.pedalLibrary->getBounds().contains (overTheLibrary.toInt()));
    ASSERT_TRUE (d.s.dropZoneArea.contains (overTheLibrary.toInt()));
    drag (reverb, overTheLibrary);
    EXPECT_EQ (d.s.boardOrder, (std::vector<int> { comp, chorus, reverb }));
}

TEST (PedalDragAndDrop, DescriptionsAreReadAsTheCardsWriteThem)
{
    struct Case
    {
        juce::String description;
        bool accepted;
        int pedalAdded;
    };

    const Case cases[] {
        { "pedal:3", true, chorus },
        { "pedal:", true, comp },
        { "pedal:12", true, bassDrive },
        { "pedal:-4", true, comp },
        { "pedal:7 and more", true, reverb },
        { "Pedal:3", false, -1 },
        { "xpedal:3", false, -1 },
        { "drag pedal:3", false, -1 },
        { "", false, -1 },
        { "pedal:" + juce::String::repeatedString ("0", 60) + "5", false, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description.substring (0, 20));
        auto screen = makeScreen();
        auto& s = *screen;
        s.setSize (1320, 900);
        const auto inside = s.dropZoneArea.getCentre();

        ASSERT_EQ (s.isInterestedInDragSource (details (s, c.description, inside)), c.accepted);

        if (c.accepted)
        {
            s.itemDropped (details (s, c.description, inside));
            EXPECT_EQ (s.boardOrder, std::vector<int> { c.pedalAdded });
        }
    }

    // A description of any other kind than text is none of the cards'.
    auto screen = makeScreen();
    EXPECT_FALSE (screen->isInterestedInDragSource ({ juce::var (3), screen.get(), {} }));
}

// Driven directly: the operations that the framework calls, at positions on
// either side of the zone's edges.
TEST (PedalDragAndDrop, InsideTestTakesTheLeftAndTopEdgesButNotTheRightAndBottom)
{
    auto screen = makeScreen();
    auto& s = *screen;
    s.setSize (1320, 900);
    const auto zone = s.dropZoneArea;

    struct Case
    {
        juce::Point<int> at;
        bool inside;
    };

    const Case cases[] { { zone.getTopLeft(), true },
                         { zone.getTopLeft() - juce::Point<int> (1, 0), false },
                         { zone.getTopLeft() - juce::Point<int> (0, 1), false },
                         { zone.getBottomRight() - juce::Point<int> (1, 1), true },
                         { zone.getBottomRight() - juce::Point<int> (0, 1), false },
                         { zone.getBottomRight() - juce::Point<int> (1, 0), false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.at.toString());
        s.itemDragMove (details (s, "pedal:6", c.at));
        EXPECT_EQ (s.dropZoneHighlighted, c.inside);

        s.itemDropped (details (s, "pedal:6", c.at));
        EXPECT_FALSE (s.dropZoneHighlighted);
        EXPECT_EQ (s.onBoard[(size_t) delay], c.inside);

        s.clearBoard();
        s.resized();
        ASSERT_EQ (s.dropZoneArea, zone);
    }

    // Dropped outside while the zone is lit: nothing added, nothing left lit.
    s.itemDragMove (details (s, "pedal:6", zone.getCentre()));
    ASSERT_TRUE (s.dropZoneHighlighted);
    s.itemDropped (details (s, "pedal:6", zone.getTopLeft() - juce::Point<int> (1, 1)));
    EXPECT_FALSE (s.dropZoneHighlighted);
    EXPECT_TRUE (s.boardOrder.empty());

    // Leaving the screen ends the highlight; leaving again changes nothing.
    auto& repaints = RepaintCounter::attachTo (s);
    s.itemDragMove (details (s, "pedal:6", zone.getCentre()));
    s.itemDragExit (details (s, "pedal:6", zone.getCentre()));
    s.itemDragExit (details (s, "pedal:6", zone.getCentre()));
    EXPECT_FALSE (s.dropZoneHighlighted);
    EXPECT_EQ (repaints.countOf (zone.expanded (5)), 2);
}
} // namespace tonegarth
