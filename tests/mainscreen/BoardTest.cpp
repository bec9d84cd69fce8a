/*
 * Drives a newly made screen through sequences of pedalboard actions and checks that every view of
 * the board agrees with the resulting state. The actions are adding, selecting, removing,
 * switching effects off, choosing presets and clicking strip stages. Each table case runs its
 * actions on its own screen, then checkBoard compares the board order, selection, enabled pedals,
 * each pedal's board and library card, the editor controls and the signal-chain strip against the
 * case. Further tests cover real clicks on cards, the two buttons that show and close the library,
 * stage clicks that open the library, and which controls the rig switch hides.
 */
#include "MainScreenTesting.h"

#include <gtest/gtest.h>

#include <functional>

namespace tonegarth
{
using namespace test;

namespace
{
// One scripted sequence and the state it must leave. selected is -1 for no selection. enabled
// lists switched-on pedals in pedal-value order while board keeps adding order: the STOMPS case
// expects board delay, fuzz, drive but enabled drive, fuzz, delay.
struct BoardCase
{
    const char* name;
    // Runs on a new screen before any check; an empty lambda tests the screen as constructed.
    std::function<void (Screen&)> actions;
    std::vector<int> board;
    int selected;
    std::vector<int> enabled;
    ChainStage stripStage;
    bool stompsLit, postFxLit;
};

// Adds the pedals one at a time in the given order, passing duplicates and out-of-range values
// straight through so the cases can see how the screen treats them.
void add (Screen& s, std::initializer_list<int> pedals)
{
    for (auto pedal : pedals)
        s.addPedalToBoard (pedal);
}

/** Everything the board shows must agree with its state. */
void checkBoard (Screen& s, const BoardCase& c)
{
    // Labels every failure below with the case name, since all cases share one test.
    SCOPED_TRACE (c.name);

    EXPECT_EQ (s.boardOrder, c.board);
    EXPECT_EQ (s.selectedPedal, c.selected);
    EXPECT_EQ (enabledPedals (s), c.enabled);

    // Loops over every pedal type, not only those in the case, so pedals missing from the board
    // are also checked to be hidden, unlit and unmarked in the library.
    for (int pedal = 0; pedal < numPedalTypes; ++pedal)
    {
        const auto onBoard = std::find (c.board.begin(), c.board.end(), pedal) != c.board.end();
        const auto enabled = std::find (c.enabled.begin(), c.enabled.end(), pedal) != c.enabled.end();
        // Board cards are indexed by pedal value, one per pedal type whether or not it is on the
        // board.
        const auto& card = *s.boardCards[(size_t) pedal];
        auto& inLibrary = libraryCard (s, pedal);

        EXPECT_EQ (s.onBoard[(size_t) pedal], onBoard) << "pedal " << pedal;
        EXPECT_EQ (card.isVisible(), onBoard) << "pedal " << pedal;
        EXPECT_EQ (card.isLedOn(), enabled) << "pedal " << pedal;
        // A library card's light and toggle both mark whether its pedal is on the board,
        // regardless of whether that pedal is switched on.
        EXPECT_EQ (inLibrary.isLedOn(), onBoard) << "pedal " << pedal;
        EXPECT_EQ (inLibrary.getToggleState(), onBoard) << "pedal " << pedal;

        // With no selection the board cards' toggle states are left unchecked; with one, exactly
        // the selected card must be on.
        if (c.selected >= 0)
        {
            EXPECT_EQ (card.getToggleState(), pedal == c.selected) << "pedal " << pedal;
        }
    }

    const auto selected = c.selected >= 0;
    EXPECT_EQ (s.effectOnToggle.isVisible(), selected);
    EXPECT_EQ (s.removeButton.isVisible(), selected);
    EXPECT_EQ (s.pedalTitleLabel.isVisible(), selected);
    EXPECT_EQ (s.emptyBoardLabel.isVisible(), ! selected);
    EXPECT_EQ (s.editorDials[0].isVisible(), selected);
    // The screen keeps a pointer to the selected pedal's enable flag in the engine settings; it
    // must be that very flag, or null when nothing is selected.
    EXPECT_EQ (s.selectedEnableFlag, selected ? s.engine.settings.pedalEnableFlag (c.selected) : nullptr);

    if (selected)
    {
        // EFFECT ON must show the selected pedal's enable flag as currently stored.
        EXPECT_EQ (s.effectOnToggle.getToggleState(), s.selectedEnableFlag->load());
    }

    // In the cases, POST FX is lit only while delay or reverb is switched on and STOMPS while
    // another pedal is; a pedal on the board but switched off lights nothing, as the EFFECT ON
    // case shows.
    EXPECT_EQ (s.signalChain.getSelectedStage(), (int) c.stripStage);
    EXPECT_EQ (s.signalChain.isStageActive ((int) ChainStage::stomps), c.stompsLit);
    EXPECT_EQ (s.signalChain.isStageActive ((int) ChainStage::postFx), c.postFxLit);
}

// Pedal values follow the card names, so comp is 0 and bassDrive 9: the clamping case adds 42 and
// -3 and expects bassDrive and comp. Every case that only adds pedals expects the last one added
// to be selected.
const BoardCase boardCases[] {
    { "nothing done", [] (Screen&) {}, {}, -1, {}, ChainStage::amp, false, false },
    { "a pedal added twice is on the board once",
      [] (Screen& s) { add (s, { chorus, chorus }); }, { chorus }, chorus, { chorus }, ChainStage::stomps, true, false },
    { "values beyond the pedals are clamped",
      [] (Screen& s) { add (s, { 42, -3 }); }, { bassDrive, comp }, comp, { comp, bassDrive }, ChainStage::stomps, true, false },
    { "adding again switches a pedal back on and selects it",
      [] (Screen& s)
      {
          // Drive is selected and EFFECT ON switched off with a synchronous notification, so the
          // handler clears drive's flag before drive is added a second time. The board keeps a
          // single drive, which is back on and selected.
          add (s, { drive, delay });
          s.selectPedal (drive);
          s.effectOnToggle.setToggleState (false, juce::sendNotificationSync);
          s.addPedalToBoard (drive);
      },
      { drive, delay }, drive, { drive, delay }, ChainStage::stomps, true, true },
    { "selecting a pedal that is not on the board changes nothing",
      [] (Screen& s) { add (s, { fuzz }); s.selectPedal (phaser); }, { fuzz }, fuzz, { fuzz }, ChainStage::stomps, true, false },
    { "-1 selects the compressor once it is on the board",
      [] (Screen& s) { add (s, { comp, reverb }); s.selectPedal (-1); },
      { comp, reverb }, comp, { comp, reverb }, ChainStage::stomps, true, true },
    { "delay and reverb select POST FX",
      [] (Screen& s) { add (s, { drive, reverb }); }, { drive, reverb }, reverb, { drive, reverb }, ChainStage::postFx, true, true },
    { "REMOVE in the middle selects the pedal that followed",
      [] (Screen& s) { add (s, { drive, fuzz, delay }); s.selectPedal (fuzz); s.onRemoveClicked(); },
      { drive, delay }, delay, { drive, delay }, ChainStage::postFx, true, true },
    { "REMOVE at the end selects the new last pedal",
      [] (Screen& s) { add (s, { drive, fuzz, delay }); s.onRemoveClicked(); },
      { drive, fuzz }, fuzz, { drive, fuzz }, ChainStage::stomps, true, false },
    { "REMOVE of the only pedal empties the board; the strip keeps its stage",
      [] (Screen& s) { add (s, { phaser }); s.onRemoveClicked(); }, {}, -1, {}, ChainStage::stomps, false, false },
    { "REMOVE without a selection does nothing",
      [] (Screen& s) { s.onRemoveClicked(); }, {}, -1, {}, ChainStage::amp, false, false },
    { "EFFECT ON off keeps the pedal on the board with its light off",
      [] (Screen& s) { add (s, { chorus, delay }); s.effectOnToggle.setToggleState (false, juce::sendNotificationSync); },
      { chorus, delay }, delay, { chorus }, ChainStage::postFx, true, false },
    { "a preset puts its pedals on the board in pedal order and selects the first",
      [] (Screen& s) { add (s, { bassDrive, reverb }); choose (s.presetBox, 5); },
      { comp, chorus, delay, reverb }, comp, { comp, chorus, delay, reverb }, ChainStage::stomps, true, true },
    { "a list with nothing chosen applies the first preset",
      [] (Screen& s) { choose (s.presetBox, 3); choose (s.presetBox, 0); },
      { comp, chorus, reverb }, comp, { comp, chorus, reverb }, ChainStage::stomps, true, true },
    { "STOMPS selects the first stomp box on the board",
      [] (Screen& s) { add (s, { delay, fuzz, drive }); s.onStageClicked ((int) ChainStage::stomps); },
      { delay, fuzz, drive }, fuzz, { drive, fuzz, delay }, ChainStage::stomps, true, true },
    { "POST FX selects whichever of delay and reverb came first",
      [] (Screen& s) { add (s, { reverb, delay, drive }); s.onStageClicked ((int) ChainStage::postFx); },
      { reverb, delay, drive }, reverb, { drive, delay, reverb }, ChainStage::postFx, true, true },
    { "stage values beyond the strip are ignored",
      [] (Screen& s)
      {
          // 7 and -1 lie outside the strip's stages and must leave the tremolo selection and the
          // STOMPS stage as they were.
          add (s, { tremolo });
          s.onStageClicked (7);
          s.onStageClicked (-1);
      },
      { tremolo }, tremolo, { tremolo }, ChainStage::stomps, true, false },
};
} // namespace

// A new screen per case keeps the cases independent; none of these actions opens the library, so
// it must still be hidden at the end.
TEST (MainScreenBoard, SequencesOfBoardActions)
{
    for (const auto& c : boardCases)
    {
        auto screen = makeScreen();
        c.actions (*screen);
        checkBoard (*screen, c);
        EXPECT_FALSE (screen->pedalLibrary->isVisible()) << c.name;
    }
}

// The board holds only a pedal of the other group: delay when STOMPS is clicked, drive when POST
// FX is. The clicked stage has nothing to select, so the library opens on top, both library
// buttons turn on, and the selection stays on the added pedal.
TEST (MainScreenBoard, StompsOrPostFxWithoutSuchPedalsOpenTheLibrary)
{
    for (const auto stage : { ChainStage::stomps, ChainStage::postFx })
    {
        auto screen = makeScreen();
        auto& s = *screen;
        add (s, { stage == ChainStage::stomps ? delay : drive });
        const auto selected = s.selectedPedal;

        s.onStageClicked ((int) stage);

        EXPECT_TRUE (s.pedalLibrary->isVisible());
        // The last child is painted on top, so this checks that the library was raised above every
        // other child.
        EXPECT_EQ (s.getChildComponent (s.getNumChildComponents() - 1), s.pedalLibrary.get());
        EXPECT_TRUE (s.pedalsButton.getToggleState());
        EXPECT_TRUE (s.libraryCtaButton.getToggleState());
        EXPECT_EQ (s.selectedPedal, selected);
    }
}

// Real mouse events on the cards: a library card adds its pedal, a board
// card selects its own.
TEST (MainScreenBoard, ClicksOnCardsAddAndSelectPedals)
{
    auto screen = makeScreen();
    auto& s = *screen;
    // Sizes the screen so the layout gives cards bounds that real mouse clicks can land in.
    s.setSize (1320, 900);
    s.showPedalLibrary (true);

    // Clicking library cards adds their pedals in click order and selects the latest one.
    click (libraryCard (s, delay));
    click (libraryCard (s, comp));
    EXPECT_EQ (s.boardOrder, (std::vector<int> { delay, comp }));
    EXPECT_EQ (s.selectedPedal, comp);
    EXPECT_TRUE (s.pedalLibrary->isVisible()) << "the library stays open";

    auto& delayCard = *s.boardCards[delay];
    // A card with empty bounds could not receive the click, so the test stops here rather than
    // report misleading failures.
    ASSERT_FALSE (delayCard.getBounds().isEmpty()) << "laid out on the board";
    click (delayCard);

    EXPECT_EQ (s.selectedPedal, delay);
    EXPECT_TRUE (delayCard.getToggleState());
    // Board cards share a radio group, so selecting delay turns the compressor card off.
    EXPECT_FALSE (s.boardCards[comp]->getToggleState()) << "one board card on at a time";
    // The title label joins the pedal's title and its description with two spaces, a bar and two
    // spaces.
    EXPECT_EQ (s.pedalTitleLabel.getText(), "Tape Echo  |  warm repeats with filtered feedback");
    EXPECT_EQ (s.signalChain.getSelectedStage(), (int) ChainStage::postFx);

    // Clicking an already selected card must not deselect it.
    click (delayCard);
    EXPECT_TRUE (delayCard.getToggleState()) << "a second click keeps it selected";
    EXPECT_EQ (s.selectedPedal, delay);
}

TEST (MainScreenBoard, LibraryButtonsShowAndCloseTheLibrary)
{
    auto screen = makeScreen();
    auto& s = *screen;

    // PEDALS and the call-to-action button share one state: either one opens the library and turns
    // both on, and either one closes it again.
    click (s.pedalsButton);
    EXPECT_TRUE (s.pedalLibrary->isVisible());
    EXPECT_TRUE (s.libraryCtaButton.getToggleState()) << "the two buttons move together";

    click (s.libraryCtaButton);
    EXPECT_FALSE (s.pedalLibrary->isVisible());
    EXPECT_FALSE (s.pedalsButton.getToggleState());

    // The library is already shown when the amp hero is raised above it, so showing the library
    // again must bring it back to the top.
    s.showPedalLibrary (true);
    s.ampHero.toFront (false);
    s.showPedalLibrary (true);
    EXPECT_EQ (s.getChildComponent (s.getNumChildComponents() - 1), s.pedalLibrary.get());

    // The library's first child is taken as its close button; clicking it hides the library and
    // turns both library buttons off.
    auto& closeButton = *dynamic_cast<juce::Button*> (s.pedalLibrary->getChildComponent (0));
    click (closeButton);
    EXPECT_FALSE (s.pedalLibrary->isVisible());
    EXPECT_FALSE (s.pedalsButton.getToggleState());
    EXPECT_FALSE (s.libraryCtaButton.getToggleState());
}

// Switching the rig controls off hides the input, gate, meters, limiter and master controls, but
// never the six amplifier knobs; clicking the cabinet stage switches the rig controls back on.
TEST (MainScreenBoard, AmplifierKnobsStayVisibleWhateverTheRigControls)
{
    auto screen = makeScreen();
    auto& s = *screen;

    s.rigControlsVisible = false;
    s.updateControlVisibility();

    for (auto* c : std::initializer_list<juce::Component*> { &s.inputBox, &s.noiseGateToggle, &s.inputDial,
                                                            &s.thresholdDial, &s.releaseDial, &s.inputMeter,
                                                            &s.limiterToggle, &s.masterDial, &s.outputMeter,
                                                            &s.gainReductionLabel })
        EXPECT_FALSE (c->isVisible());

    for (auto* knob : { &s.gainDial, &s.bassDial, &s.midDial, &s.trebleDial, &s.presenceDial, &s.volumeDial })
        EXPECT_TRUE (knob->isVisible());

    s.onStageClicked ((int) ChainStage::cab);
    EXPECT_TRUE (s.rigControlsVisible);
    EXPECT_TRUE (s.masterDial.isVisible());
}
} // namespace tonegarth
