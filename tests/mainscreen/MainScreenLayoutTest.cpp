#include "MainScreenTesting.h"

#include <gtest/gtest.h>

namespace tonegarth
{
using namespace test;

// The real screen at its opening size, as a player has it after showing the
// tuner and putting three pedals on the board: the layout reaches every
// control through the operations that change what is shown.
TEST (MainScreenLayout, TheScreenAppliesTheLayoutAsThePlayerChangesIt)
{
    auto screen = makeScreen();
    auto& s = *screen;
    s.setSize (1320, 900);

    click (s.tunerButton);
    s.showPedalLibrary (true);

    for (auto* card : { &libraryCard (s, comp), &libraryCard (s, drive), &libraryCard (s, delay) })
        click (*card);

    click (*s.boardCards[comp]);
    ASSERT_EQ (s.selectedPedal, comp);

    using R = juce::Rectangle<int>;
    const std::pair<juce::Component*, R> expected[] {
        { &s.audioSetupButton, { 1180, 18, 122, 58 } },  { &s.monitorButton, { 1064, 18, 108, 58 } },
        { &s.presetBox, { 810, 26, 240, 42 } },          { &s.tunerButton, { 447, 29, 128, 36 } },
        { &s.tunerPowerButton, { 55, 124, 118, 40 } },   { &s.tunerDisplay, { 192, 117, 936, 54 } },
        { &s.inputBox, { 31, 253, 200, 30 } },           { &s.masterDial, { 1120, 286, 145, 228 } },
        { s.boardCards[comp].get(), { 428, 604, 150, 96 } },
        { s.boardCards[drive].get(), { 585, 604, 150, 96 } },
        { s.boardCards[delay].get(), { 742, 604, 150, 96 } },
        { &s.effectOnToggle, { 32, 706, 126, 29 } },     { &s.removeButton, { 1194, 706, 94, 29 } },
        { &s.editorDials[0], { 32, 736, 142, 50 } },     { &s.editorDials[4], { 600, 736, 142, 50 } },
        { &s.signalChain, { 18, 810, 1284, 72 } },       { s.pedalLibrary.get(), { 990, 82, 330, 806 } },
    };

    for (const auto& [component, bounds] : expected)
        EXPECT_EQ (component->getBounds(), bounds) << typeid (*component).name() << " " << component->getName();

    EXPECT_EQ (s.tunerPanelArea, R (18, 84, 1284, 118));
    EXPECT_EQ (s.pedalboardArea, R (18, 562, 1284, 238));
    EXPECT_EQ (s.dropZoneArea, R (28, 601, 1264, 102));

    // The library touches the right edge, and the knobs lie on the face.
    EXPECT_EQ (s.pedalLibrary->getRight(), s.getWidth());

    for (auto* knob : { &s.gainDial, &s.bassDial, &s.midDial, &s.trebleDial, &s.presenceDial, &s.volumeDial })
    {
        EXPECT_TRUE (s.ampHero.getBounds().contains (knob->getBounds())) << knob->getBounds().toString();
        EXPECT_GE (knob->getWidth(), 38);
    }

    // Hiding the tuner gives its place back to the rig row.
    click (s.tunerButton);
    EXPECT_TRUE (s.tunerPanelArea.isEmpty());
    EXPECT_EQ (s.inputPanelArea.getY(), 84);
}
} // namespace tonegarth
