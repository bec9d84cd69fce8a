/*
 * Checks the screen as its constructor leaves it: which controls are visible, the initial texts
 * and toggle states, and the entries of each list. It also checks the button, label and card
 * settings, the stacking order of children, and the colours of inner labels that sliders and combo
 * boxes build. The last test covers the order of events when the screen is destroyed. Each test
 * builds its own screen through makeScreen. The teardown test also points the settings file at
 * temporary folders and watches the last member's deletion to see what has already happened by
 * then.
 */
#include "MainScreenTesting.h"
#include "TemporaryConfigFolders.h"
#include "look/Palette.h"

#include <gtest/gtest.h>

#include <functional>

namespace tonegarth
{
using namespace test;

namespace
{
/** The entries of a list as "id:text", with "|" for a separator. */
juce::StringArray listEntries (juce::ComboBox& box)
{
    juce::StringArray entries;

    // Walks the root menu's items in order; a separator becomes "|" and any other item "id:text",
    // so one expected list shows both the ids and where the separators fall.
    for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
    {
        const auto& item = it.getItem();
        entries.add (item.isSeparator ? juce::String ("|") : juce::String (item.itemID) + ":" + item.text);
    }

    return entries;
}
} // namespace

TEST (MainScreenConstruction, ShowsTheRigControlsWithAnEmptyBoardAndTheTunerHidden)
{
    auto screen = makeScreen();
    auto& s = *screen;

    // Every control that must be on screen right after construction, including both library
    // buttons and the empty-board message.
    const std::vector<juce::Component*> shown { &s.presetBox, &s.inputBox, &s.ampBox, &s.cabinetBox,
                                                &s.audioSetupButton, &s.monitorButton, &s.tunerButton,
                                                &s.pedalsButton, &s.libraryCtaButton, &s.noiseGateToggle,
                                                &s.cabinetToggle, &s.limiterToggle, &s.gainReductionLabel,
                                                &s.emptyBoardLabel, &s.inputDial, &s.thresholdDial,
                                                &s.releaseDial, &s.gainDial, &s.bassDial, &s.midDial,
                                                &s.trebleDial, &s.presenceDial, &s.volumeDial, &s.masterDial,
                                                &s.inputMeter, &s.outputMeter, &s.ampHero, &s.signalChain };
    // The tuner panel, the pedal editor and the library start hidden, because the tuner is not
    // shown and nothing is selected.
    std::vector<juce::Component*> hidden { &s.tunerDisplay, &s.tunerPowerButton, &s.muteOutputButton,
                                           &s.deviceLabel, &s.statusLabel, &s.performanceLabel,
                                           &s.pedalTitleLabel, &s.effectOnToggle, &s.removeButton,
                                           s.pedalLibrary.get() };

    // All editor dials and all board cards join the hidden list, since the board starts empty.
    for (auto& dial : s.editorDials)
        hidden.push_back (&dial);

    for (auto& card : s.boardCards)
        hidden.push_back (card.get());

    for (auto* c : shown)
        EXPECT_TRUE (c->isVisible()) << c->getComponentID() << " " << typeid (*c).name();

    for (auto* c : hidden)
        EXPECT_FALSE (c->isVisible()) << typeid (*c).name();

    // Preset, amp and cabinet lists start on their first entries, the input list on its second.
    EXPECT_EQ (s.presetBox.getText(), "Studio Clean");
    EXPECT_EQ (s.inputBox.getText(), "Input 2 / Guitar");
    EXPECT_EQ (s.ampBox.getText(), "Velvet Clean");
    EXPECT_EQ (s.cabinetBox.getText(), "Open Back 2x12");
    EXPECT_EQ (s.emptyBoardLabel.getText(), "PEDALBOARD EMPTY  |  OPEN PEDALS TO ADD AN EFFECT");

    EXPECT_TRUE (s.monitorButton.getToggleState());
    EXPECT_FALSE (s.muteOutputButton.getToggleState());
    EXPECT_FALSE (s.tunerButton.getToggleState());
    EXPECT_EQ (s.tunerButton.getButtonText(), "TUNER");
    EXPECT_FALSE (s.pedalsButton.getToggleState());
    EXPECT_FALSE (s.libraryCtaButton.getToggleState());
    // The tuner is powered although its panel is hidden, so the display reports itself enabled.
    EXPECT_TRUE (s.tunerPowerButton.getToggleState()) << "on, although hidden";
    EXPECT_TRUE (s.tunerDisplay.isTunerEnabled());
    EXPECT_TRUE (s.noiseGateToggle.getToggleState());
    EXPECT_TRUE (s.cabinetToggle.getToggleState());
    EXPECT_TRUE (s.limiterToggle.getToggleState());

    // The first preset switches the compressor, chorus and reverb on; every
    // start begins with all of them off all the same.
    EXPECT_TRUE (enabledPedals (s).empty());
    // Board, selection and selected enable flag all start empty; rig controls start shown, the
    // tuner hidden and the drop zone unhighlighted.
    EXPECT_TRUE (s.boardOrder.empty());
    EXPECT_EQ (s.selectedPedal, -1);
    EXPECT_EQ (s.selectedEnableFlag, nullptr);
    EXPECT_TRUE (s.rigControlsVisible);
    EXPECT_FALSE (s.tunerVisible);
    EXPECT_FALSE (s.dropZoneHighlighted);

    // The timer runs from construction at 1000 / 24 ms, which integer division makes 41 ms.
    EXPECT_TRUE (s.isTimerRunning());
    EXPECT_EQ (s.getTimerInterval(), 1000 / 24);
    // The screen is opaque and uses its own look-and-feel member rather than the default one.
    EXPECT_TRUE (s.isOpaque());
    EXPECT_EQ (&s.getLookAndFeel(), &s.lookAndFeel);
}

TEST (MainScreenConstruction, ListsOfferTheirEntriesWithSeparators)
{
    auto screen = makeScreen();

    // Item ids start at 1 in every list; the amp and cabinet lists put a separator between the
    // guitar models and the bass models.
    const std::pair<juce::ComboBox*, juce::StringArray> lists[] {
        { &screen->presetBox,
          { "1:Studio Clean", "2:Edge of Breakup", "3:British Crunch", "4:Night Lead", "5:Ambient Glass" } },
        { &screen->inputBox, { "1:Input 1 / Mic", "2:Input 2 / Guitar" } },
        { &screen->ampBox,
          { "1:Velvet Clean", "2:Copper '65", "3:Brit Stack", "4:Night Lead", "5:Ivory Class A", "|",
            "6:Deep Tube 800  [BASS]", "7:Blue Current 410  [BASS]" } },
        { &screen->cabinetBox,
          { "1:Open Back 2x12", "2:Vintage 4x12", "3:Modern 4x12", "|", "4:Bass 8x10", "5:Bass 4x10" } },
    };

    for (const auto& [box, expected] : lists)
        EXPECT_EQ (listEntries (*box), expected);

    // The two bass rigs among the engine's presets are never offered.
    EXPECT_EQ (screen->presetBox.indexOfItemId (6), -1);
    EXPECT_EQ (screen->presetBox.indexOfItemId (7), -1);
}

TEST (MainScreenConstruction, ConfiguresButtonsLabelsAndCards)
{
    auto screen = makeScreen();
    auto& s = *screen;

    // Each button paired with whether a click toggles it: audio setup and REMOVE act once, the
    // others latch.
    const std::pair<juce::Button*, bool> textButtons[] {
        { &s.audioSetupButton, false }, { &s.monitorButton, true },    { &s.tunerButton, true },
        { &s.pedalsButton, true },      { &s.libraryCtaButton, true }, { &s.tunerPowerButton, true },
        { &s.muteOutputButton, true },  { &s.removeButton, false },
    };

    for (const auto& [button, toggles] : textButtons)
        EXPECT_EQ (button->getClickingTogglesState(), toggles) << button->getButtonText();

    EXPECT_EQ (s.libraryCtaButton.getButtonText(), "+  PEDALS");
    EXPECT_EQ (s.libraryCtaButton.getComponentID(), "pedalLibraryCta");
    // The call-to-action text keeps one colour whether the button is on or off.
    EXPECT_EQ (s.libraryCtaButton.findColour (juce::TextButton::textColourOffId).getARGB(), 0xff201404u);
    EXPECT_EQ (s.libraryCtaButton.findColour (juce::TextButton::textColourOnId).getARGB(), 0xff201404u);
    EXPECT_EQ (s.effectOnToggle.getButtonText(), "EFFECT ON");
    EXPECT_EQ (s.limiterToggle.getButtonText(), "SAFETY LIMITER");

    // Font height, text colour and justification expected of one label.
    struct LabelStyle
    {
        juce::Label* label;
        float height;
        juce::uint32 colour;
        juce::Justification justification;
    };

    const LabelStyle labels[] {
        { &s.deviceLabel, 14.0f, 0xfff4eee4, juce::Justification::centredLeft },
        { &s.statusLabel, 12.5f, 0xffaaa092, juce::Justification::centredLeft },
        { &s.performanceLabel, 13.0f, 0xffaaa092, juce::Justification::centredRight },
        { &s.pedalTitleLabel, 13.0f, 0xffaaa092, juce::Justification::centredLeft },
        { &s.gainReductionLabel, 12.0f, 0xffaaa092, juce::Justification::centred },
        { &s.emptyBoardLabel, 15.0f, 0xffaaa092, juce::Justification::centred },
    };

    for (const auto& style : labels)
    {
        // Heights are compared exactly as floats, so 12.5 must be set as written; no label may use
        // a bold font.
        EXPECT_EQ (style.label->getFont().getHeight(), style.height);
        EXPECT_FALSE (style.label->getFont().isBold());
        EXPECT_EQ (style.label->findColour (juce::Label::textColourId).getARGB(), style.colour);
        EXPECT_EQ (style.label->getJustificationType(), style.justification);
    }

    // Card names indexed by pedal value, so COMP is pedal 0 and BASS DRIVE pedal 9.
    const char* names[] { "COMP", "DRIVE", "FUZZ", "CHORUS", "PHASER", "TREMOLO", "DELAY", "REVERB", "BASS COMP", "BASS DRIVE" };

    for (int pedal = 0; pedal < numPedalTypes; ++pedal)
    {
        const auto& card = *s.boardCards[(size_t) pedal];
        EXPECT_EQ (card.getName(), names[pedal]);
        // The board card and library card of one pedal carry the same name and title.
        EXPECT_EQ (card.getName(), libraryCard (s, pedal).getName());
        EXPECT_EQ (card.getTitle(), libraryCard (s, pedal).getTitle());
        // All board cards share one radio group id, so that only one can be on at a time.
        EXPECT_EQ (card.getRadioGroupId(), 4201);
        EXPECT_TRUE (card.getClickingTogglesState());
        EXPECT_EQ (card.getPedalIndex(), -1) << "board cards never start a drag";
    }

    // Titles are the long names of the first and last pedal types.
    EXPECT_EQ (s.boardCards[0]->getTitle(), "BOSS CS-3 Compression Sustainer");
    EXPECT_EQ (s.boardCards[9]->getTitle(), "Tonegarth Bottom Drive Bass Blend");
}

TEST (MainScreenConstruction, StacksChildrenInTheOrderTheyAreAdded)
{
    auto screen = makeScreen();
    auto& s = *screen;

    // 53 children in a fixed order that sets their stacking, since later children are painted
    // above earlier ones. The amp hero, tuner display and signal chain come first, at the bottom.
    EXPECT_EQ (s.getNumChildComponents(), 53);
    EXPECT_EQ (s.getChildComponent (0), &s.ampHero);
    EXPECT_EQ (s.getChildComponent (1), &s.tunerDisplay);
    EXPECT_EQ (s.getChildComponent (2), &s.signalChain);

    // The amplifier knobs lie over the face, the board cards over the meters.
    for (auto* knob : { &s.gainDial, &s.bassDial, &s.midDial, &s.trebleDial, &s.presenceDial, &s.volumeDial })
    {
        // Each knob must come after the amp hero so that it is drawn over the face, and its inner
        // slider must carry the ampFaceKnob ID.
        EXPECT_GT (s.getIndexOfChildComponent (knob), s.getIndexOfChildComponent (&s.ampHero));
        EXPECT_EQ (knob->getSlider().getComponentID(), "ampFaceKnob");
    }

    EXPECT_LT (s.getIndexOfChildComponent (&s.outputMeter), s.getIndexOfChildComponent (s.boardCards[0].get()));
    // The empty-board message also lies below the first editor dial in the stacking.
    EXPECT_LT (s.getIndexOfChildComponent (&s.emptyBoardLabel), s.getIndexOfChildComponent (&s.editorDials[0]));

    s.showPedalLibrary (true);
    EXPECT_EQ (s.getChildComponent (s.getNumChildComponents() - 1), s.pedalLibrary.get()) << "shown above everything";
}

// Sliders and combo boxes copy colours into their inner labels; built before
// the screen had its look-and-feel, they must still show the studio colours.
TEST (MainScreenConstruction, InnerLabelsOfSlidersAndListsTakeTheStudioColours)
{
    auto screen = makeScreen();
    auto& dial = screen->inputDial;
    // Bounds let the dial lay out its text box and be rendered below.
    dial.setBounds (0, 0, 120, 110);

    // The slider's first child is taken as its value text box and the combo box's first child as
    // its text; the asserts stop the test if either is not a Label.
    auto* textBox = dynamic_cast<juce::Label*> (dial.getSlider().getChildComponent (0));
    ASSERT_NE (textBox, nullptr);
    EXPECT_EQ (textBox->findColour (juce::Label::textColourId).getARGB(), Palette::cream);
    // A fully transparent outline, so the text box draws no frame.
    EXPECT_EQ (textBox->findColour (juce::Label::outlineColourId).getAlpha(), 0);

    auto* listText = dynamic_cast<juce::Label*> (screen->presetBox.getChildComponent (0));
    ASSERT_NE (listText, nullptr);
    EXPECT_EQ (listText->findColour (juce::Label::textColourId).getARGB(), Palette::cream);

    // The value "0 dB" is drawn in cream on the dark background, not in the
    // framework's white.
    const auto image = render (dial, juce::Colours::black);
    // The text box's bounds mapped into the dial's coordinates, so that only the value text's
    // pixels are counted.
    const auto textArea = dial.getLocalArea (textBox, textBox->getLocalBounds());
    // With a tolerance of 2 per channel, some cream pixels must appear and no white ones.
    EXPECT_GT (countNear (image, textArea, juce::Colour (Palette::cream), 2), 0);
    EXPECT_EQ (countNear (image, textArea, juce::Colours::white, 2), 0);
}

// Saving and detaching the callback come before the first member goes. The
// device outlives the controls, so a loud block can still be run through it
// then: it must no longer reach the engine, which was told the device stopped
// and shows silence.
TEST (MainScreenConstruction, TeardownSavesTheDeviceStateAndStopsAudioBeforeAnyMemberGoes)
{
    // Folders of the test's own, which name the file that the screen saves.
    const TemporaryConfigFolders folders;
    const auto settingsFile = folders.getUserSettingsFile();
    auto screen = makeScreen();
    // The engine's simulated device lets the test push audio blocks itself.
    auto* device = simulatedDeviceOf (screen->engine);
    ASSERT_NE (device, nullptr);
    // Because the file is absent now, finding DEVICESETUP in it later shows that the teardown
    // wrote it.
    ASSERT_FALSE (settingsFile.existsAsFile()) << "nothing saved before the teardown";

    // A block of 64 samples at 0.5 lifts the input level above the -100 dB the engine shows for
    // silence.
    const std::vector<float> loudBlock (64, 0.5f);
    playBlock (*device, loudBlock);
    ASSERT_GT (screen->engine.getInputLevelDb(), -100.0f) << "audio runs while the screen exists";

    // Its checks run inside componentBeingDeleted, so they see the state at the moment the watched
    // member is destroyed, while the rest of the screen still exists.
    struct FirstMemberWatch : juce::ComponentListener
    {
        void componentBeingDeleted (juce::Component&) override
        {
            ran = true;
            // The saved settings must already hold the device setup.
            stateSaved = settingsFile.loadFileAsString().contains ("DEVICESETUP");
            // A loud block is then pushed through the device, which still exists; the level read
            // right after shows whether the block reached the engine.
            runLoudBlock();
            levelAfterLoudBlock = engine->getInputLevelDb();
        }

        std::function<void()> runLoudBlock;
        juce::File settingsFile;
        const AudioEngine* engine = nullptr;
        bool ran = false, stateSaved = false;
        float levelAfterLoudBlock = 0.0f;
    } watch;

    // Captures the device pointer and the block by reference; both outlive the screen's reset.
    watch.runLoudBlock = [device, &loudBlock] { playBlock (*device, loudBlock); };
    watch.settingsFile = settingsFile;
    watch.engine = &screen->engine;

    // The last member declared is the first destroyed.
    screen->editorDials.back().addComponentListener (&watch);
    // Destroying the screen fires the listener during member destruction.
    screen.reset();

    // If the listener never ran, the remaining expectations would only see default values, so the
    // test stops here.
    ASSERT_TRUE (watch.ran);
    EXPECT_TRUE (watch.stateSaved);
    EXPECT_EQ (watch.levelAfterLoudBlock, -100.0f) << "a block reached the engine after the teardown began";
}
} // namespace tonegarth
