#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace tonegarth
{
/** A captioned rotary knob bound to one float field of the rig settings.

    The slider works in display units and the field in its own unit:
    field = slider value x scale (0.01 for percent dials). Only the player's
    changes write the field; binding and refreshing set the slider without
    notification, so they never do.
*/
class Dial : public juce::Component
{
public:
    explicit Dial (const juce::String& captionText = {});
    ~Dial() override;

    /** Binds the dial to a field (which may be null) and shows it. The field's
        current value, clamped to the range, becomes the double-click value. */
    void bind (const juce::String& captionText,
               std::atomic<float>* target,
               double minimum,
               double maximum,
               double interval,
               const juce::String& suffix,
               float scaleFactor);

    /** Disconnects the field and hides the dial; range and caption remain. */
    void unbind();

    /** Shows the field's current value, without notification. */
    void refreshFromTarget();

    bool isBound() const noexcept { return boundValue != nullptr; }

    /** Switches, for good, to the amplifier-knob look: no caption and no text
        box, the value shown in a bubble while dragging. */
    void setAmpFaceStyle();

    juce::Slider& getSlider() noexcept { return slider; }
    const juce::Label& getCaption() const noexcept { return caption; }

    void resized() override;

private:
    void onSliderValueChange();

    juce::Label caption;
    juce::Slider slider;
    std::atomic<float>* boundValue = nullptr;
    float scale = 1.0f;
    bool ampFaceStyle = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Dial)
};
} // namespace tonegarth
