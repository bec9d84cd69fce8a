#pragma once

#include "PedalType.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>
#include <vector>

namespace tonegarth
{
/** Where the main screen's layout pass puts every control, worked out from
    the screen's size and the little state that changes it. It is plain
    arithmetic, so it can be checked without a display or a screen.

    A control the pass leaves alone (a card of a pedal that is not on the
    board, the empty-board label while cards are on it, a hidden editor dial,
    the library panel before it exists) has no bounds here, and keeps the
    bounds it had.

    The layout is compact when the height is below 790 px; the rig row's side
    panels are narrower when the width is below 1200 px.
*/
struct ScreenLayout
{
    static constexpr int numEditorDials = 5;

    struct Input
    {
        int width = 0;
        int height = 0;
        bool tunerVisible = false;

        /** The PedalType values on the board, in the order they were added;
            not owned, may be null when the board is empty. */
        const std::vector<int>* boardOrder = nullptr;

        std::array<bool, numEditorDials> editorDialVisible {};
        bool libraryExists = false;
    };

    using Bounds = juce::Rectangle<int>;
    using OptionalBounds = std::optional<Bounds>;

    static ScreenLayout compute (const Input& input);

    bool compact = false;

    // Header
    Bounds audioSetupButton, monitorButton, presetBox, pedalsButton, tunerButton;

    // Tuner panel; all zero while the tuner is hidden
    Bounds tunerPanelArea, tunerPowerButton, muteOutputButton, tunerDisplay, deviceLabel, statusLabel,
        performanceLabel;

    // Rig row
    Bounds inputPanelArea, ampPanelArea, masterPanelArea;
    Bounds inputBox, noiseGateToggle, inputMeter, inputDial, thresholdDial, releaseDial;
    Bounds ampBox, cabinetToggle, cabinetBox, ampHero;
    Bounds limiterToggle, gainReductionLabel, outputMeter, masterDial;

    // Pedalboard
    Bounds pedalboardArea, libraryCtaButton, dropZoneArea;
    OptionalBounds emptyBoardLabel;
    std::array<OptionalBounds, numPedalTypes> boardCards;
    Bounds effectOnToggle, removeButton, pedalTitleLabel;
    std::array<OptionalBounds, numEditorDials> editorDials;

    Bounds signalChain;
    OptionalBounds pedalLibrary;
};
} // namespace tonegarth
