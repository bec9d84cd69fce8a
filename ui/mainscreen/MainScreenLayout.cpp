/*
 * Turns the current screen state into bounds: resized gathers the size, tuner visibility, board
 * order, whether the library exists and which editor dials show into a ScreenLayout::Input, lets
 * ScreenLayout::compute work out the rectangles, then copies each one onto its control. Panel
 * areas and the drop zone are only stored here, for paint and the drop-zone tests. Callers that
 * change visibility, such as selectPedal, run updateControlVisibility before calling this.
 */
#include "MainScreen.h"

namespace tonegarth
{
void MainComponent::Impl::resized()
{
    ScreenLayout::Input input;
    input.width = getWidth();
    input.height = getHeight();
    input.tunerVisible = tunerVisible;
    input.boardOrder = &boardOrder;
    input.libraryExists = pedalLibrary != nullptr;

    // compute is told which editor dials are visible, so their visibility must be settled before
    // layout runs.
    for (size_t i = 0; i < editorDials.size(); ++i)
        input.editorDialVisible[i] = editorDials[i].isVisible();

    const auto layout = ScreenLayout::compute (input);

    audioSetupButton.setBounds (layout.audioSetupButton);
    monitorButton.setBounds (layout.monitorButton);
    presetBox.setBounds (layout.presetBox);
    pedalsButton.setBounds (layout.pedalsButton);
    tunerButton.setBounds (layout.tunerButton);

    tunerPanelArea = layout.tunerPanelArea;
    tunerPowerButton.setBounds (layout.tunerPowerButton);
    muteOutputButton.setBounds (layout.muteOutputButton);
    tunerDisplay.setBounds (layout.tunerDisplay);
    performanceLabel.setBounds (layout.performanceLabel);
    deviceLabel.setBounds (layout.deviceLabel);
    statusLabel.setBounds (layout.statusLabel);

    signalChain.setBounds (layout.signalChain);

    inputPanelArea = layout.inputPanelArea;
    masterPanelArea = layout.masterPanelArea;
    ampPanelArea = layout.ampPanelArea;

    inputBox.setBounds (layout.inputBox);
    noiseGateToggle.setBounds (layout.noiseGateToggle);
    inputMeter.setBounds (layout.inputMeter);
    inputDial.setBounds (layout.inputDial);
    thresholdDial.setBounds (layout.thresholdDial);
    releaseDial.setBounds (layout.releaseDial);

    ampBox.setBounds (layout.ampBox);
    cabinetToggle.setBounds (layout.cabinetToggle);
    cabinetBox.setBounds (layout.cabinetBox);

    // The knob squares depend on the face's size, so the face goes first;
    // the knobs are raised so that they lie over it.
    ampHero.setBounds (layout.ampHero);
    const auto faceOrigin = layout.ampHero.getPosition();
    Dial* const ampDials[] { &gainDial, &bassDial, &midDial, &trebleDial, &presenceDial, &volumeDial };

    // The six dials map in order to face knob indices 0 to 5, and knobBounds is relative to the
    // face, so the face origin is added. For example, a knob at (40, 60) on a face at (300, 120)
    // lands at (340, 180).
    for (int i = 0; i < 6; ++i)
    {
        ampDials[i]->setBounds (ampHero.knobBounds (i) + faceOrigin);
        ampDials[i]->toFront (false);
    }

    limiterToggle.setBounds (layout.limiterToggle);
    gainReductionLabel.setBounds (layout.gainReductionLabel);
    outputMeter.setBounds (layout.outputMeter);
    masterDial.setBounds (layout.masterDial);

    pedalboardArea = layout.pedalboardArea;
    libraryCtaButton.setBounds (layout.libraryCtaButton);
    dropZoneArea = layout.dropZoneArea;

    // Some rectangles are optional; a control whose rectangle is absent keeps its previous bounds.
    if (layout.emptyBoardLabel)
        emptyBoardLabel.setBounds (*layout.emptyBoardLabel);

    for (size_t pedal = 0; pedal < boardCards.size(); ++pedal)
        if (layout.boardCards[pedal] && boardCards[pedal] != nullptr)
            boardCards[pedal]->setBounds (*layout.boardCards[pedal]);

    effectOnToggle.setBounds (layout.effectOnToggle);
    removeButton.setBounds (layout.removeButton);
    pedalTitleLabel.setBounds (layout.pedalTitleLabel);

    for (size_t i = 0; i < editorDials.size(); ++i)
        if (layout.editorDials[i])
            editorDials[i].setBounds (*layout.editorDials[i]);

    // The library is raised after the amp dials, whose toFront would otherwise lift them above an
    // open library.
    if (pedalLibrary != nullptr)
    {
        pedalLibrary->setBounds (*layout.pedalLibrary);

        if (pedalLibrary->isVisible())
            pedalLibrary->toFront (false);
    }
}
} // namespace tonegarth
