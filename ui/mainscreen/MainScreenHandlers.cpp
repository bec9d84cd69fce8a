#include "MainScreen.h"

#include "MainScreenTables.h"

#include <algorithm>

namespace tonegarth
{
namespace
{
constexpr auto relaxed = std::memory_order_relaxed;

/** A list with nothing chosen (id 0) stands for value 0. */
int chosenValue (const juce::ComboBox& box)
{
    return juce::jmax (box.getSelectedId() - 1, 0);
}
} // namespace

void MainComponent::Impl::onLibraryClose()
{
    showPedalLibrary (false);
}

// The library stays open, so several pedals can be added in a row.
void MainComponent::Impl::onLibraryAddPedal (int pedal)
{
    addPedalToBoard (pedal);
}

void MainComponent::Impl::onRemoveClicked()
{
    if (selectedPedal < 0)
        return;

    const auto removed = selectedPedal;
    const auto found = std::find (boardOrder.begin(), boardOrder.end(), removed);
    const auto position = (size_t) std::distance (boardOrder.begin(), found);

    if (found != boardOrder.end())
        boardOrder.erase (found);

    onBoard[(size_t) removed] = false;
    setPedalEnabled (removed, false);

    if (boardOrder.empty())
    {
        // The strip keeps its selected stage.
        selectedPedal = -1;
        rebuildPedalEditor();
        updateControlVisibility();
        resized();
        repaint (pedalboardArea);
    }
    else
    {
        // The pedal that followed the removed one, or the new last one.
        selectPedal (boardOrder[std::min (position, boardOrder.size() - 1)]);
    }

    refreshPedalIndicators();
}

// The pedal stays on the board with its light off.
void MainComponent::Impl::onEffectOnClicked()
{
    if (selectedEnableFlag != nullptr)
        selectedEnableFlag->store (effectOnToggle.getToggleState(), relaxed);

    refreshPedalIndicators();
}

// The radio group switches the previously selected card off with a click
// notification of its own, before the clicked card turns on. Selecting that
// card again would turn it back on beside the clicked one; only a card that
// is on now stands for a selection.
void MainComponent::Impl::onBoardCardClicked (int pedal)
{
    if (boardCards[(size_t) juce::jlimit (0, numPedalTypes - 1, pedal)]->getToggleState())
        selectPedal (pedal);
}

void MainComponent::Impl::onLimiterClicked()
{
    engine.settings.limiterOn.store (limiterToggle.getToggleState(), relaxed);
}

void MainComponent::Impl::onCabinetClicked()
{
    engine.settings.cabOn.store (cabinetToggle.getToggleState(), relaxed);
    updateSignalChainStatus();
}

void MainComponent::Impl::onCabinetChanged()
{
    engine.settings.cabModel.store (chosenValue (cabinetBox), relaxed);
}

// The amplifier knobs sit on the face at places that depend on the model.
void MainComponent::Impl::onAmpChanged()
{
    const auto model = chosenValue (ampBox);
    engine.settings.ampModel.store (model, relaxed);
    ampHero.setAmpModel (model);
    resized();
}

void MainComponent::Impl::onNoiseGateClicked()
{
    engine.settings.gateOn.store (noiseGateToggle.getToggleState(), relaxed);
}

void MainComponent::Impl::onInputChanged()
{
    engine.inputChannel.store (chosenValue (inputBox), relaxed);
}

// MONITOR and MUTE OUTPUT are two views of one flag; the partner is set
// without notification so that its own handler does not run.
void MainComponent::Impl::onMonitorClicked()
{
    engine.setOutputEnabled (monitorButton.getToggleState());
    muteOutputButton.setToggleState (! engine.isOutputEnabled(), juce::dontSendNotification);
    updateSignalChainStatus();
}

void MainComponent::Impl::onMuteOutputClicked()
{
    engine.setOutputEnabled (! muteOutputButton.getToggleState());
    monitorButton.setToggleState (engine.isOutputEnabled(), juce::dontSendNotification);
    updateSignalChainStatus();
}

// The board shows what the preset switched on, in PedalType order, whatever
// order the player had built; the flags themselves are left as the preset set
// them.
void MainComponent::Impl::onPresetChanged()
{
    engine.applyPreset (chosenValue (presetBox));

    boardOrder.clear();
    onBoard.fill (false);

    for (int pedal = 0; pedal < numPedalTypes; ++pedal)
    {
        if (isPedalEnabled (pedal))
        {
            boardOrder.push_back (pedal);
            onBoard[(size_t) pedal] = true;
        }
    }

    selectedPedal = boardOrder.empty() ? -1 : boardOrder.front();

    // Show the new selection as a click on its card would: the card the
    // editor edits is the highlighted one, and the strip points at its stage.
    if (selectedPedal >= 0)
    {
        boardCards[(size_t) selectedPedal]->setToggleState (true, juce::dontSendNotification);
        signalChain.setSelectedStage ((int) mainscreen::chainStageOf (selectedPedal));
    }

    syncControlsFromEngine();
    repaint (pedalboardArea);
}

void MainComponent::Impl::onStageClicked (int stage)
{
    // The first pedal on the board of the clicked kind, or -1.
    const auto firstOnBoard = [this] (bool postAmp)
    {
        const auto found = std::find_if (boardOrder.begin(), boardOrder.end(),
                                         [postAmp] (int pedal) { return mainscreen::isPostAmpEffect (pedal) == postAmp; });
        return found != boardOrder.end() ? *found : -1;
    };

    const auto selectFirstOrOpenLibrary = [this, &firstOnBoard] (bool postAmp)
    {
        const auto pedal = firstOnBoard (postAmp);

        if (pedal >= 0)
            selectPedal (pedal);
        else
            showPedalLibrary (true);
    };

    switch (stage)
    {
        case (int) ChainStage::input:
        case (int) ChainStage::amp:
        case (int) ChainStage::cab:
        case (int) ChainStage::output:
            showRigControls();
            break;

        case (int) ChainStage::tuner:
            showTuner (true);
            // Powers the tuner, through its own handler, only when it was off.
            tunerPowerButton.setToggleState (true, juce::sendNotification);
            break;

        case (int) ChainStage::stomps:
            selectFirstOrOpenLibrary (false);
            break;

        case (int) ChainStage::postFx:
            selectFirstOrOpenLibrary (true);
            break;

        default:
            break;
    }
}

void MainComponent::Impl::onTunerPowerClicked()
{
    tunerDisplay.setTunerEnabled (tunerPowerButton.getToggleState());
    updateSignalChainStatus();
}

void MainComponent::Impl::onLibraryCtaClicked()
{
    showPedalLibrary (libraryCtaButton.getToggleState());
}

void MainComponent::Impl::onPedalsClicked()
{
    showPedalLibrary (pedalsButton.getToggleState());
}

void MainComponent::Impl::onTunerClicked()
{
    showTuner (tunerButton.getToggleState());
}
} // namespace tonegarth
