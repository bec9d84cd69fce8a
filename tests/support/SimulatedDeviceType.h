#pragma once

#include "SimulatedAudioDevice.h"

namespace tonegarth
{
/** A device type that lists chosen input and output device names and makes
    SimulatedAudioDevices for them. Name one with "ASIO" in it to stand in for
    an ASIO driver on a platform that has none. */
class SimulatedDeviceType : public juce::AudioIODeviceType
{
public:
    struct Description
    {
        juce::String typeName;
        juce::StringArray inputNames, outputNames;
        SimulatedAudioDevice::Behaviour behaviour;
    };

    explicit SimulatedDeviceType (Description description,
                                  std::shared_ptr<SimulatedAudioDevice::RequestLog> log = {});

    void scanForDevices() override;
    juce::StringArray getDeviceNames (bool wantInputNames) const override;
    int getDefaultDeviceIndex (bool forInput) const override;
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override;
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName,
                                       const juce::String& inputDeviceName) override;

private:
    Description description;
    std::shared_ptr<SimulatedAudioDevice::RequestLog> log;
};
} // namespace tonegarth
