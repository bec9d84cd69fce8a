#pragma once

#include "app/MainComponent.h"

#include "AudioEngine.h"
#include "ScreenLayout.h"
#include "look/StudioLookAndFeel.h"
#include "widgets/AmpHero.h"
#include "widgets/Dial.h"
#include "widgets/LevelMeter.h"
#include "widgets/PedalCard.h"
#include "widgets/PedalLibraryPanel.h"
#include "widgets/SignalChain.h"
#include "widgets/TunerDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace tonegarth
{
/** Sets a label's font height (default typeface), text colour and justification. */
void styleLabel (juce::Label& label, float fontHeight, juce::Colour textColour, juce::Justification justification);

/** The main screen: one component that owns the look-and-feel, the audio
    engine, every control, the pedalboard state and the refresh timer.

    Its code is spread over the files of ui/mainscreen by concern:
    construction and teardown (MainScreen.cpp), rig controls and the pedal
    editor, the board, the control handlers, the audio set-up dialog, the
    layout, painting, the refresh timer and drag and drop.

    Members are declared in the order they must be built: the engine comes
    second, so the audio device runs before any control exists, and every
    control is destroyed before the engine. The order of adding children in
    the constructor is their stacking order.
*/
struct MainComponent::Impl : public juce::Component,
                             public juce::DragAndDropContainer,
                             public juce::DragAndDropTarget,
                             public juce::Timer
{
    /** Builds the screen on an engine that opens the platform's audio
        devices, or, given a factory, only the device types it makes (tests). */
    explicit Impl (AudioEngine::DeviceTypeFactory deviceTypes = {});
    ~Impl() override;

    //==============================================================================
    // Layout and painting
    void paint (juce::Graphics& g) override;
    void resized() override;

    // The board's drop zone
    bool isInterestedInDragSource (const SourceDetails& dragSourceDetails) override;
    void itemDragMove (const SourceDetails& dragSourceDetails) override;
    void itemDragExit (const SourceDetails& dragSourceDetails) override;
    void itemDropped (const SourceDetails& dragSourceDetails) override;

    // The 24 Hz refresh
    void timerCallback() override;

    //==============================================================================
    // Rig controls and pedal editor
    void setUpRigDials();
    void syncControlsFromEngine();
    void rebuildPedalEditor();
    void bindPercentDial (int dialIndex, const juce::String& caption, std::atomic<float>& field);
    bool isPedalEnabled (int pedal) const;

    // Pedalboard
    void setPedalEnabled (int pedal, bool on);
    void clearBoard();
    void addPedalToBoard (int pedal);
    void selectPedal (int pedal);
    void showPedalLibrary (bool show);
    void showRigControls();
    void showTuner (bool show);
    void updateControlVisibility();
    void updateSignalChainStatus();
    void refreshPedalIndicators();

    // Control handlers
    void onLibraryClose();
    void onLibraryAddPedal (int pedal);
    void onRemoveClicked();
    void onEffectOnClicked();
    void onBoardCardClicked (int pedal);
    void onLimiterClicked();
    void onCabinetClicked();
    void onCabinetChanged();
    void onAmpChanged();
    void onNoiseGateClicked();
    void onInputChanged();
    void onMonitorClicked();
    void onAudioSetupClicked();
    void onPresetChanged();
    void onStageClicked (int stage);
    void onMuteOutputClicked();
    void onTunerPowerClicked();
    void onLibraryCtaClicked();
    void onPedalsClicked();
    void onTunerClicked();

    //==============================================================================
    StudioLookAndFeel lookAndFeel;
    AudioEngine engine;

    juce::ComboBox presetBox, inputBox, ampBox, cabinetBox;

    juce::TextButton audioSetupButton, monitorButton, tunerButton, pedalsButton, libraryCtaButton,
        tunerPowerButton, muteOutputButton, removeButton;

    juce::ToggleButton noiseGateToggle, cabinetToggle, limiterToggle, effectOnToggle;

    juce::Label deviceLabel, statusLabel, performanceLabel, pedalTitleLabel, gainReductionLabel, emptyBoardLabel;

    Dial inputDial, thresholdDial, releaseDial, gainDial, bassDial, midDial, trebleDial, presenceDial,
        volumeDial, masterDial;

    LevelMeter inputMeter, outputMeter;
    AmpHero ampHero;
    TunerDisplay tunerDisplay;
    SignalChain signalChain;
    std::unique_ptr<PedalLibraryPanel> pedalLibrary;
    juce::Image headerIcon;
    std::array<std::unique_ptr<PedalCard>, numPedalTypes> boardCards;
    std::array<Dial, ScreenLayout::numEditorDials> editorDials;

    // Pedalboard state
    std::array<bool, numPedalTypes> onBoard {};
    std::vector<int> boardOrder;
    int selectedPedal = -1;
    bool rigControlsVisible = true;
    bool tunerVisible = false;
    bool dropZoneHighlighted = false;
    std::atomic<bool>* selectedEnableFlag = nullptr;

    // Set by the layout; painted, and tested by the drop zone
    juce::Rectangle<int> tunerPanelArea, inputPanelArea, ampPanelArea, masterPanelArea, pedalboardArea, dropZoneArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Impl)
};
} // namespace tonegarth
