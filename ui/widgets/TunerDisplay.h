#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "TunerReading.h"

namespace tonegarth
{
/** The chromatic tuner panel: note name, a needle on a -50..+50 cent scale,
    the deviation in cents and the frequency.

    It holds the last locked reading, smooths the cents of a note held on, and
    keeps showing it through unlocked readings for 550 ms so that short gaps in
    detection do not blank the display. It never takes the mouse.
*/
class TunerDisplay : public juce::Component
{
public:
    /** A millisecond counter; tests may give their own. */
    using Clock = double (*)();

    explicit TunerDisplay (Clock clockToUse = &juce::Time::getMillisecondCounterHiRes);
    ~TunerDisplay() override;

    /** Takes a locked reading, or ends the held one when an unlocked reading
        comes more than 550 ms after the last locked one. Ignored while off;
        otherwise always repaints. */
    void setReading (const TunerReading& reading);

    /** Switching off drops the held reading. Repaints only on a change. */
    void setTunerEnabled (bool shouldBeEnabled);

    bool isTunerEnabled() const noexcept { return tunerEnabled; }
    bool isShowingReading() const noexcept { return tunerEnabled && hasReading; }
    /** A reading is shown and lies within 3 cents of its note. */
    bool isInTune() const noexcept;

    float getCents() const noexcept { return cents; }
    float getConfidence() const noexcept { return confidence; }

    /** The texts the panel shows in its current state. */
    juce::String getNoteText() const;
    juce::String getStatusText() const;
    juce::String getCentsText() const;
    juce::String getFrequencyText() const;

    void paint (juce::Graphics& g) override;

private:
    float frequencyHz = 0.0f;
    float cents = 0.0f;
    float confidence = 0.0f;
    int midiNote = -1;
    bool hasReading = false;
    bool tunerEnabled = true;
    double lastReadingMs = 0.0;
    Clock clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TunerDisplay)
};
} // namespace tonegarth
