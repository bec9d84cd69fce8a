#include "MainScreen.h"

#include "MainScreenTables.h"

namespace tonegarth
{
// Being on the board and being switched on are kept apart: the board puts a
// pedal on and takes it off, EFFECT ON switches a pedal that stays on it.
void MainComponent::Impl::setPedalEnabled (int pedal, bool on)
{
    if (auto* flag = engine.settings.pedalEnableFlag (pedal))
        flag->exchange (on, std::memory_order_seq_cst);
}

// Lays out nothing and refreshes no indicator: its one caller, the
// constructor, synchronises every control right after.
void MainComponent::Impl::clearBoard()
{
    boardOrder.clear();
    onBoard.fill (false);

    for (int pedal = 0; pedal < numPedalTypes; ++pedal)
    {
        setPedalEnabled (pedal, false);
        boardCards[(size_t) pedal]->setVisible (false);

        if (pedalLibrary != nullptr)
            pedalLibrary->setPedalOnBoard (pedal, false);
    }

    selectedPedal = -1;
    rebuildPedalEditor();
}

void MainComponent::Impl::addPedalToBoard (int pedal)
{
    const auto p = juce::jlimit (0, numPedalTypes - 1, pedal);

    if (! onBoard[(size_t) p])
    {
        onBoard[(size_t) p] = true;
        boardOrder.push_back (p);
    }

    // Also switches a pedal back on that EFFECT ON had switched off.
    setPedalEnabled (p, true);
    selectPedal (p);
    refreshPedalIndicators();
}

void MainComponent::Impl::selectPedal (int pedal)
{
    const auto p = juce::jlimit (0, numPedalTypes - 1, pedal);

    if (! onBoard[(size_t) p])
        return;

    selectedPedal = p;
    // The radio group turns every other board card off.
    boardCards[(size_t) p]->setToggleState (true, juce::dontSendNotification);
    rebuildPedalEditor();
    updateControlVisibility();
    signalChain.setSelectedStage ((int) mainscreen::chainStageOf (p));
    resized();
    repaint (pedalboardArea);
}

void MainComponent::Impl::showPedalLibrary (bool show)
{
    pedalsButton.setToggleState (show, juce::dontSendNotification);
    libraryCtaButton.setToggleState (show, juce::dontSendNotification);

    if (pedalLibrary != nullptr)
    {
        pedalLibrary->setVisible (show);

        if (show)
            pedalLibrary->toFront (false);
    }

    resized();
    repaint();
}

void MainComponent::Impl::showRigControls()
{
    rigControlsVisible = true;
    updateControlVisibility();
    resized();
    repaint();
}

void MainComponent::Impl::showTuner (bool show)
{
    tunerVisible = show;
    tunerButton.setToggleState (show, juce::dontSendNotification);
    tunerButton.setButtonText (show ? "HIDE TUNER" : "TUNER");

    for (auto* component : std::initializer_list<juce::Component*> { &tunerDisplay, &tunerPowerButton, &muteOutputButton,
                                                                     &deviceLabel, &statusLabel, &performanceLabel })
        component->setVisible (show);

    resized();
    repaint();
}

// Shows and hides only; the header, the amplifier panel's lists and the
// tuner panel are left to their own operations.
void MainComponent::Impl::updateControlVisibility()
{
    for (auto* component : std::initializer_list<juce::Component*> { &inputBox, &noiseGateToggle, &inputDial,
                                                                     &thresholdDial, &releaseDial, &inputMeter,
                                                                     &limiterToggle, &masterDial, &outputMeter,
                                                                     &gainReductionLabel })
        component->setVisible (rigControlsVisible);

    for (auto* dial : { &gainDial, &bassDial, &midDial, &trebleDial, &presenceDial, &volumeDial })
        dial->setVisible (true);

    for (int pedal = 0; pedal < numPedalTypes; ++pedal)
        boardCards[(size_t) pedal]->setVisible (onBoard[(size_t) pedal]);

    const auto pedalSelected = selectedPedal >= 0;

    for (auto& dial : editorDials)
        dial.setVisible (pedalSelected && dial.isBound());

    effectOnToggle.setVisible (pedalSelected);
    removeButton.setVisible (pedalSelected);
    pedalTitleLabel.setVisible (pedalSelected);
    emptyBoardLabel.setVisible (! pedalSelected);
}

// The strip repaints only when one of its flags really changes, so the
// refresh timer may call this on every tick.
void MainComponent::Impl::updateSignalChainStatus()
{
    bool stomps = false;

    for (int pedal = 0; pedal < numPedalTypes && ! stomps; ++pedal)
        stomps = ! mainscreen::isPostAmpEffect (pedal) && isPedalEnabled (pedal);

    const auto& settings = engine.settings;
    const auto postFx = settings.delayOn.load() || settings.reverbOn.load();

    signalChain.setStageStates (tunerPowerButton.getToggleState(), stomps, settings.cabOn.load(), postFx,
                                engine.outputEnabled.load());
}

void MainComponent::Impl::refreshPedalIndicators()
{
    for (int pedal = 0; pedal < numPedalTypes; ++pedal)
    {
        boardCards[(size_t) pedal]->setLedOn (isPedalEnabled (pedal));

        if (pedalLibrary != nullptr)
            pedalLibrary->setPedalOnBoard (pedal, onBoard[(size_t) pedal]);
    }

    updateSignalChainStatus();
}
} // namespace tonegarth
