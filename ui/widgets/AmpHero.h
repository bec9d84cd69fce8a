#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "AmpModel.h"

#include <array>

namespace tonegarth
{
/** The amplifier face: the chosen amplifier's photograph on a dark stage, a
    name plate, a knob strip with captions, screws and a pilot light, and a
    usage hint.

    It only draws and never takes the mouse; the six amplifier knobs are
    separate dials that the layout places over the strip with knobBounds.
*/
class AmpHero : public juce::Component
{
public:
    /** Decodes the seven embedded amplifier photographs. */
    AmpHero();

    /** Uses the given photographs, indexed by AmpModel; a null one draws the
        "AMP ARTWORK UNAVAILABLE" fallback. */
    explicit AmpHero (const std::array<juce::Image, numAmpModels>& photographs);

    ~AmpHero() override;

    /** Clamps to 0..6 and repaints only on a change. */
    void setAmpModel (int model);
    int getAmpModel() const noexcept { return ampModel; }

    /** The knob strip, in this component's coordinates. */
    juce::Rectangle<float> knobStripBounds() const;

    /** The square of knob 0..5 (clamped) under its caption on the strip. */
    juce::Rectangle<int> knobBounds (int knobIndex) const;

    void paint (juce::Graphics& g) override;

private:
    std::array<juce::Image, numAmpModels> ampImages;
    int ampModel = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmpHero)
};
} // namespace tonegarth
