#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ChainStage.h"

#include <array>
#include <functional>
#include <vector>

namespace tonegarth
{
/** The strip of seven boxes joined by arrows that shows the signal's path from
    input to output, each box lit when its stage is in use and the selected one
    in amber. A click on a box selects it and reports its ChainStage.

    The setters repaint only on a real change, so a timer may call them on
    every tick.
*/
class SignalChain : public juce::Component
{
public:
    SignalChain();
    ~SignalChain() override;

    /** The seven boxes for the current size, in stage order; empty when the
        strip is narrower than 184 px. */
    std::vector<juce::Rectangle<float>> stageBounds() const;

    /** Clamps to 0..6; never reports a click. */
    void setSelectedStage (int stage);
    int getSelectedStage() const noexcept { return selectedStage; }

    /** Input and amp are always active; the others follow the arguments. */
    void setStageStates (bool tuner, bool stomps, bool cab, bool postFx, bool output);
    bool isStageActive (int stage) const noexcept;

    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** Called with the ChainStage of every click on a box, selected or not. */
    std::function<void (int)> onStageClicked;

private:
    std::array<bool, numChainStages> stageActive { true, true, false, true, true, false, true };
    int selectedStage = (int) ChainStage::amp;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SignalChain)
};
} // namespace tonegarth
