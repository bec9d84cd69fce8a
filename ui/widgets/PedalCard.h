#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace tonegarth
{
/** The tile that stands for one pedal: photograph, short name and status LED.

    Board cards show the selected pedal through their toggle state and the
    pedal's on/off flag through the LED; library cards show "on the board"
    through both, and only they (pedalIndex 0 or more) start a drag carrying
    "pedal:" and the pedal number. The card draws with fixed colours and takes
    nothing from the look-and-feel.
*/
class PedalCard : public juce::Button
{
public:
    PedalCard (const juce::String& name, const juce::String& description, const juce::Image& image);
    ~PedalCard() override;

    /** Repaints only when the state really changes. */
    void setLedOn (bool on);
    bool isLedOn() const noexcept { return ledOn; }

    /** Makes the card a drag source for that pedal; -1 means never drag. */
    void setPedalIndex (int index) noexcept { pedalIndex = index; }
    int getPedalIndex() const noexcept { return pedalIndex; }

    /** True once a drag has been started during the current press. */
    bool hasStartedDrag() const noexcept { return dragStarted; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void startDragIfMovedFarEnough (const juce::MouseEvent& e);

    juce::String pedalName;
    juce::String pedalDescription;
    juce::Image pedalImage;
    bool ledOn = false;
    bool dragStarted = false;
    int pedalIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PedalCard)
};

/** Creates a card that the caller owns. */
std::unique_ptr<PedalCard> makePedalCard (const juce::String& name,
                                          const juce::String& description,
                                          const juce::Image& image);
} // namespace tonegarth
