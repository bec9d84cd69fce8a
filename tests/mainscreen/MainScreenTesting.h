#pragma once

#include "../ui/WidgetTesting.h"
#include "SimulatedDeviceType.h"
#include "mainscreen/MainScreen.h"

#include <memory>
#include <vector>

namespace tonegarth::test
{
using Screen = MainComponent::Impl;

/** One simulated device type with two devices, so the screen's engine opens
    a device and runs its callback only when a test feeds it blocks. */
inline AudioEngine::DeviceTypeFactory simulatedDevices()
{
    return [] (juce::OwnedArray<juce::AudioIODeviceType>& types)
    {
        types.add (new SimulatedDeviceType ({ "Simulated", { "Card", "USB Box" }, { "Card", "USB Box" }, {} }));
    };
}

inline std::unique_ptr<Screen> makeScreen()
{
    return std::make_unique<Screen> (simulatedDevices());
}

/** The simulated device that the screen's engine opened. */
inline SimulatedAudioDevice& deviceOf (Screen& screen)
{
    auto* device = dynamic_cast<SimulatedAudioDevice*> (screen.engine.getDeviceManager().getCurrentAudioDevice());
    jassert (device != nullptr);
    return *device;
}

/** Runs one block through the engine's callback, the same samples on both
    inputs, as the device's driver would. */
inline void playBlock (Screen& screen, const std::vector<float>& samples)
{
    std::vector<float> left (samples.size()), right (samples.size());
    const float* inputs[] { samples.data(), samples.data() };
    float* outputs[] { left.data(), right.data() };
    deviceOf (screen).process (inputs, 2, outputs, 2, (int) samples.size());
}

/** The pedals whose on/off flag is set, in PedalType order. */
inline std::vector<int> enabledPedals (const Screen& screen)
{
    std::vector<int> pedals;

    for (int pedal = 0; pedal < numPedalTypes; ++pedal)
        if (screen.engine.settings.pedalEnableFlag (pedal)->load())
            pedals.push_back (pedal);

    return pedals;
}

/** The library card of a pedal (the panel's first child is CLOSE). */
inline PedalCard& libraryCard (Screen& screen, int pedal)
{
    return *dynamic_cast<PedalCard*> (screen.pedalLibrary->getChildComponent (pedal + 1));
}

/** Releases the mouse over the centre of a box of the signal-chain strip,
    which must have a size. */
inline void clickStage (Screen& screen, ChainStage stage)
{
    const auto box = screen.signalChain.stageBounds()[(size_t) stage];
    screen.signalChain.mouseUp (mouseEvent (screen.signalChain, box.getCentre()));
}

/** Chooses a list entry as the player does, so the list's handler runs. */
inline void choose (juce::ComboBox& box, int itemId)
{
    box.setSelectedId (itemId, juce::sendNotificationSync);
}
} // namespace tonegarth::test
