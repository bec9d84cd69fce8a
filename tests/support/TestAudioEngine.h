#pragma once

#include "AudioEngine.h"
#include "SimulatedDeviceType.h"

#include <optional>
#include <vector>

namespace tonegarth
{
/** An AudioEngine whose device manager sees only simulated device types
    (none at all by default), with the tuner ring and the processor opened up
    for inspection, an optional stand-in for the callback's clock and, if
    asked for, a shorter wait before the settings file is written. */
class TestAudioEngine : public AudioEngine
{
public:
    explicit TestAudioEngine (std::vector<SimulatedDeviceType::Description> types = {},
                              std::shared_ptr<SimulatedAudioDevice::RequestLog> log = {},
                              int millisecondsBeforeSaving = defaultMillisecondsBeforeSaving);

    using AudioEngine::getProcessor;
    using AudioEngine::tunerPublishedIndex;
    using AudioEngine::tunerRing;

    /** From now on the clock advances by exactly this many ticks every time
        the callback reads it, so every block takes that long. */
    void setTicksPerClockRead (juce::int64 ticks) { ticksPerRead = ticks; }

protected:
    juce::int64 readHighResolutionTicks() const noexcept override;

private:
    std::optional<juce::int64> ticksPerRead;
    mutable juce::int64 fakeNow = 0;
};

/** The simulated device that the engine's device manager has open, if any. */
SimulatedAudioDevice* simulatedDeviceOf (AudioEngine& engine);
} // namespace tonegarth
