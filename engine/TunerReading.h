#pragma once

namespace tonegarth
{
/** The result of one pitch detection. A default-constructed reading is the
    empty one: nothing was detected. */
struct TunerReading
{
    float frequencyHz = 0.0f; // detected fundamental, Hz
    float cents = 0.0f;       // deviation from the nearest equal-tempered note
    float confidence = 0.0f;  // 0 to 1
    int midiNote = -1;        // nearest MIDI note (A4 = 69), -1 for none
    bool locked = false;      // confident enough to show
};
} // namespace tonegarth
