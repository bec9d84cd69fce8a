/*
 * Implements a juce::AudioIODeviceType for tests whose input names, output names, device behaviour
 * and request log are all fixed by the Description and log given at construction. The device
 * manager asks it for names and indices, then calls createDevice, which checks the requested names
 * against those lists and gives each new SimulatedAudioDevice the same behaviour and the same
 * shared log.
 */
#include "SimulatedDeviceType.h"

namespace tonegarth
{
SimulatedDeviceType::SimulatedDeviceType (Description d, std::shared_ptr<SimulatedAudioDevice::RequestLog> requestLog)
    : juce::AudioIODeviceType (d.typeName),
      description (std::move (d)),
      log (std::move (requestLog))
{
}

void SimulatedDeviceType::scanForDevices()
{
    // The lists are fixed when the type is made.
}

juce::StringArray SimulatedDeviceType::getDeviceNames (bool wantInputNames) const
{
    return wantInputNames ? description.inputNames : description.outputNames;
}

int SimulatedDeviceType::getDefaultDeviceIndex (bool) const
{
    // The first listed name is the default for inputs and outputs alike.
    return 0;
}

int SimulatedDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    if (auto* simulated = dynamic_cast<SimulatedAudioDevice*> (device))
        return asInput ? description.inputNames.indexOf (simulated->getInputName())
                       : description.outputNames.indexOf (simulated->getOutputName());

    // A device that is not a SimulatedAudioDevice is never found in these lists.
    return -1;
}

bool SimulatedDeviceType::hasSeparateInputsAndOutputs() const
{
    return true;
}

juce::AudioIODevice* SimulatedDeviceType::createDevice (const juce::String& outputDeviceName,
                                                        const juce::String& inputDeviceName)
{
    // An empty name means that direction is not wanted and passes; a non-empty one must be listed.
    // For example, a listed output with an empty input gives a device, while an unlisted name, or
    // both names empty, gives nullptr.
    const bool knowsInput = inputDeviceName.isEmpty() || description.inputNames.contains (inputDeviceName);
    const bool knowsOutput = outputDeviceName.isEmpty() || description.outputNames.contains (outputDeviceName);

    if (! knowsInput || ! knowsOutput || (inputDeviceName.isEmpty() && outputDeviceName.isEmpty()))
        return nullptr;

    return new SimulatedAudioDevice (getTypeName(), inputDeviceName, outputDeviceName, description.behaviour, log);
}
} // namespace tonegarth
