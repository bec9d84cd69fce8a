/*
 * Builds the test engine by handing AudioEngine a callback that fills its device-type list with
 * one SimulatedDeviceType per description, all sharing one request log. It also lets a test
 * replace the engine's clock read with a counter.
 */
#include "TestAudioEngine.h"

namespace tonegarth
{
TestAudioEngine::TestAudioEngine (std::vector<SimulatedDeviceType::Description> types,
                                  std::shared_ptr<SimulatedAudioDevice::RequestLog> log,
                                  int millisecondsBeforeSaving)
    : AudioEngine ([types, log] (juce::OwnedArray<juce::AudioIODeviceType>& list)
                   {
                       for (const auto& description : types)
                           list.add (new SimulatedDeviceType (description, log));
                   },
                   millisecondsBeforeSaving)
{
}

juce::int64 TestAudioEngine::readHighResolutionTicks() const noexcept
{
    if (! ticksPerRead.has_value())
        return AudioEngine::readHighResolutionTicks();

    // The counter advances before it is returned, so with 100 ticks per read the reads give 100,
    // 200, 300.
    return fakeNow += *ticksPerRead;
}

SimulatedAudioDevice* simulatedDeviceOf (AudioEngine& engine)
{
    return dynamic_cast<SimulatedAudioDevice*> (engine.getDeviceManager().getCurrentAudioDevice());
}
} // namespace tonegarth
