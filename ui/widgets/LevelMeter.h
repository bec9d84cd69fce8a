#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tonegarth
{
/** Maps a level in dB onto the meter's 60 dB scale: -60 dB and below give 0,
    0 dB and above give 1. */
float levelToFraction (float levelDb);

/** A vertical bar showing a signal level in dB, growing from the bottom.

    It has no ballistics: it shows the last accepted level and repaints only
    when the level moved by more than 0.15 dB, so a timer may feed it on
    every tick without causing drawing.
*/
class LevelMeter : public juce::Component
{
public:
    LevelMeter();
    ~LevelMeter() override;

    /** Accepts the level when it differs from the stored one by more than
        0.15 dB; smaller changes are dropped. */
    void setLevel (float newLevelDb);

    float getLevel() const noexcept { return levelDb; }

    void paint (juce::Graphics& g) override;

private:
    float levelDb = -100.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeter)
};
} // namespace tonegarth
