/*
 * Builds the main screen: it adds and wires every child control to its handler, then brings the
 * screen to its start state. Children are added in stacking order, and the screen's own
 * look-and-feel is handed to them once all exist. The constructor then applies the first preset,
 * syncs the controls and starts a 24 Hz timer. The destructor undoes this in reverse: it stops the
 * timer, then the engine, and only then drops the look-and-feel.
 */
#include "MainScreen.h"

#include "BinaryData.h"
#include "MainScreenTables.h"
#include "look/Palette.h"

#include <utility>

namespace tonegarth
{
// Sets only font height, colour and justification. The label's text and other colours are left as
// they were.
void styleLabel (juce::Label& label, float fontHeight, juce::Colour textColour, juce::Justification justification)
{
    label.setFont (juce::Font (fontHeight));
    label.setColour (juce::Label::textColourId, textColour);
    label.setJustificationType (justification);
}

namespace
{
// Every board card shares this radio group, so turning one card on turns the others off.
constexpr int boardCardRadioGroup = 4201;

void makeToggling (juce::Button& button, const juce::String& text)
{
    button.setButtonText (text);
    // Each click flips the toggle state before onClick runs, so handlers see the new state.
    button.setClickingTogglesState (true);
}
} // namespace

// The order of adding children below is their stacking order: a child added
// later is drawn above the ones before it.
MainComponent::Impl::Impl (AudioEngine::DeviceTypeFactory deviceTypes)
    : engine (std::move (deviceTypes)),
      headerIcon (loadImage (BinaryData::tonegarthicon_png, BinaryData::tonegarthicon_pngSize))
{
    setOpaque (true);
    // The look-and-feel member must stay set until the destructor clears it.
    setLookAndFeel (&lookAndFeel);

    addAndMakeVisible (ampHero);
    addAndMakeVisible (tunerDisplay);
    addAndMakeVisible (signalChain);

    makeToggling (tunerButton, "TUNER");
    tunerButton.onClick = [this] { onTunerClicked(); };
    addAndMakeVisible (tunerButton);

    makeToggling (pedalsButton, "PEDALS");
    pedalsButton.onClick = [this] { onPedalsClicked(); };
    addAndMakeVisible (pedalsButton);

    makeToggling (libraryCtaButton, "+  PEDALS");
    // The component ID makes StudioLookAndFeel draw this button in orange. Dark text colours keep
    // its label readable on that fill in both states.
    libraryCtaButton.setComponentID ("pedalLibraryCta");
    libraryCtaButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff201404));
    libraryCtaButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff201404));
    libraryCtaButton.onClick = [this] { onLibraryCtaClicked(); };
    addAndMakeVisible (libraryCtaButton);

    makeToggling (tunerPowerButton, "TUNER POWER");
    // The tuner power starts switched on. dontSendNotification keeps its handler from running
    // during construction.
    tunerPowerButton.setToggleState (true, juce::dontSendNotification);
    tunerPowerButton.onClick = [this] { onTunerPowerClicked(); };
    addAndMakeVisible (tunerPowerButton);

    makeToggling (muteOutputButton, "MUTE OUTPUT");
    muteOutputButton.onClick = [this] { onMuteOutputClicked(); };
    addAndMakeVisible (muteOutputButton);

    signalChain.onStageClicked = [this] (int stage) { onStageClicked (stage); };

    styleLabel (deviceLabel, 14.0f, juce::Colour (Palette::cream), juce::Justification::centredLeft);
    styleLabel (statusLabel, 12.5f, juce::Colour (Palette::mutedText), juce::Justification::centredLeft);
    styleLabel (performanceLabel, 13.0f, juce::Colour (Palette::mutedText), juce::Justification::centredRight);
    styleLabel (pedalTitleLabel, 13.0f, juce::Colour (Palette::mutedText), juce::Justification::centredLeft);
    styleLabel (gainReductionLabel, 12.0f, juce::Colour (Palette::mutedText), juce::Justification::centred);

    for (auto* label : { &deviceLabel, &statusLabel, &performanceLabel, &pedalTitleLabel, &gainReductionLabel })
        addAndMakeVisible (*label);

    mainscreen::addItems (presetBox, mainscreen::presetItems);
    presetBox.setSelectedId (1, juce::dontSendNotification);
    presetBox.onChange = [this] { onPresetChanged(); };
    addAndMakeVisible (presetBox);

    audioSetupButton.setButtonText ("AUDIO SETUP");
    audioSetupButton.onClick = [this] { onAudioSetupClicked(); };
    addAndMakeVisible (audioSetupButton);

    makeToggling (monitorButton, "MONITOR");
    // The monitor button starts in whatever state the engine's output has, not in a fixed one.
    monitorButton.setToggleState (engine.isOutputEnabled(), juce::dontSendNotification);
    monitorButton.onClick = [this] { onMonitorClicked(); };
    addAndMakeVisible (monitorButton);

    mainscreen::addItems (inputBox, mainscreen::inputItems);
    inputBox.setSelectedId (2, juce::dontSendNotification);
    inputBox.onChange = [this] { onInputChanged(); };
    addAndMakeVisible (inputBox);

    noiseGateToggle.setButtonText ("NOISE GATE");
    // The gate toggle reads the engine's setting, an atomic, once here. Later changes reach it
    // only through code that sets it again.
    noiseGateToggle.setToggleState (engine.settings.gateOn.load(), juce::dontSendNotification);
    noiseGateToggle.onClick = [this] { onNoiseGateClicked(); };
    addAndMakeVisible (noiseGateToggle);

    mainscreen::addItems (ampBox, mainscreen::ampItems);
    ampBox.onChange = [this] { onAmpChanged(); };
    addAndMakeVisible (ampBox);

    mainscreen::addItems (cabinetBox, mainscreen::cabinetItems);
    cabinetBox.onChange = [this] { onCabinetChanged(); };
    addAndMakeVisible (cabinetBox);

    cabinetToggle.setButtonText ("CABINET");
    cabinetToggle.onClick = [this] { onCabinetClicked(); };
    addAndMakeVisible (cabinetToggle);

    limiterToggle.setButtonText ("SAFETY LIMITER");
    limiterToggle.onClick = [this] { onLimiterClicked(); };
    addAndMakeVisible (limiterToggle);

    setUpRigDials();

    addAndMakeVisible (inputMeter);
    addAndMakeVisible (outputMeter);

    {
        // The cards and the library keep their own references to the pictures.
        const auto names = mainscreen::pedalNames();
        const auto descriptions = mainscreen::pedalDescriptions();
        const auto photographs = mainscreen::pedalPhotographs();

        for (int pedal = 0; pedal < numPedalTypes; ++pedal)
        {
            const auto i = (size_t) pedal;
            auto& card = boardCards[i];
            card = makePedalCard (names[i], descriptions[i], photographs[i]);
            // A toggling card in a radio group means selecting a card also deselects the one
            // selected before.
            card->setClickingTogglesState (true);
            card->setRadioGroupId (boardCardRadioGroup);
            // The pedal index is captured by value, so each card reports its own type.
            card->onClick = [this, pedal] { onBoardCardClicked (pedal); };
            addAndMakeVisible (*card);
            // Cards are added, which fixes their stacking position, and then hidden until
            // something shows them.
            card->setVisible (false);
        }

        effectOnToggle.setButtonText ("EFFECT ON");
        effectOnToggle.onClick = [this] { onEffectOnClicked(); };
        addAndMakeVisible (effectOnToggle);

        removeButton.setButtonText ("REMOVE");
        removeButton.onClick = [this] { onRemoveClicked(); };
        addAndMakeVisible (removeButton);

        styleLabel (emptyBoardLabel, 15.0f, juce::Colour (Palette::mutedText), juce::Justification::centred);
        emptyBoardLabel.setText (mainscreen::emptyBoardText, juce::dontSendNotification);
        addAndMakeVisible (emptyBoardLabel);

        for (auto& dial : editorDials)
            addAndMakeVisible (dial);

        // The library gets the same names, descriptions and pictures as the cards. Added last, it
        // is drawn above every other child when shown.
        pedalLibrary = std::make_unique<PedalLibraryPanel> (names, descriptions, photographs);
        pedalLibrary->onAddPedal = [this] (int pedal) { onLibraryAddPedal (pedal); };
        pedalLibrary->onClose = [this] { onLibraryClose(); };
        addAndMakeVisible (*pedalLibrary);
        pedalLibrary->setVisible (false);
    }

    // Sliders and combo boxes copy some colours into their inner labels when
    // they are built or told of a new look-and-feel, and adding a child tells
    // it nothing. Built before they had a parent, they still hold the
    // framework's colours: now that every child is in place, hand them ours.
    sendLookAndFeelChange();

    // Every start plays the first preset with an empty board.
    engine.applyPreset (0);
    // These steps run only after the preset is applied and every child exists, so they can touch
    // any control.
    clearBoard();
    syncControlsFromEngine();
    showRigControls();
    showTuner (false);

    // The timer runs at 24 Hz until the destructor stops it first.
    startTimerHz (24);
}

MainComponent::Impl::~Impl()
{
    // Stopping the timer first keeps any callback from running while the engine and children are
    // being torn down.
    stopTimer();

    // Save the device set-up and detach the audio callback before anything
    // the callback or the device manager's listeners could reach goes.
    engine.stop();

    // The screen drops its reference to its own look-and-feel member before that member is
    // destroyed with it.
    setLookAndFeel (nullptr);
}
} // namespace tonegarth
