#pragma once

#include "RigSettings.h"

#include <atomic>

namespace tonegarth
{
/** The one object through which the program reaches audio: it holds the rig
    settings that the user interface edits and the audio thread reads. */
class AudioEngine
{
public:
    AudioEngine() = default;

    AudioEngine (const AudioEngine&) = delete;
    AudioEngine& operator= (const AudioEngine&) = delete;

    /** Loads factory preset `index` (clamped to 0..6). Message thread only.
        Only a fixed subset of fields is written; everything else keeps its
        value, so the result depends on what was set before. */
    void applyPreset (int index);

    void setOutputEnabled (bool shouldBeEnabled);
    bool isOutputEnabled() const;

    RigSettings settings;
    /** False silences every output while the chain keeps running. */
    std::atomic<bool> outputEnabled { true };
    /** Device input channel that feeds the chain (0 "Input 1 / Mic", 1 "Input 2 / Guitar"). */
    std::atomic<int> inputChannel { 1 };
};
} // namespace tonegarth
