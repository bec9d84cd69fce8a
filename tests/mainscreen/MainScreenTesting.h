#pragma once

#include "../ui/WidgetTesting.h"
#include "TestAudioEngine.h"
#include "mainscreen/MainScreen.h"

#include <cmath>
#include <memory>
#include <vector>

namespace tonegarth::test
{
using Screen = MainComponent::Impl;

/** One simulated device type with these devices, so the screen's engine
    opens a device and runs its callback only when a test feeds it blocks. */
inline AudioEngine::DeviceTypeFactory simulatedDevices (juce::StringArray deviceNames = { "Card", "USB Box" })
{
    return [deviceNames] (juce::OwnedArray<juce::AudioIODeviceType>& types)
    {
        types.add (new SimulatedDeviceType ({ "Simulated", deviceNames, deviceNames, {} }));
    };
}

inline std::unique_ptr<Screen> makeScreen()
{
    return std::make_unique<Screen> (simulatedDevices());
}

/** The screen of the layout's worked example: 1320 x 900, tuner shown, the
    pedal library open, comp, drive and delay on the board. */
inline std::unique_ptr<Screen> workedExampleScreen (AudioEngine::DeviceTypeFactory devices = simulatedDevices())
{
    auto screen = std::make_unique<Screen> (std::move (devices));
    screen->setSize (1320, 900);
    screen->showTuner (true);
    screen->showPedalLibrary (true);

    for (const auto pedal : { comp, drive, delay })
        screen->addPedalToBoard (pedal);

    return screen;
}

/** The simulated device that the screen's engine opened. */
inline SimulatedAudioDevice& deviceOf (Screen& screen)
{
    auto* device = simulatedDeviceOf (screen.engine);
    jassert (device != nullptr);
    return *device;
}

/** Runs one block through the device's callback, the same samples on both
    inputs, as the device's driver would. */
inline void playBlock (SimulatedAudioDevice& device, const std::vector<float>& samples)
{
    std::vector<float> left (samples.size()), right (samples.size());
    const float* inputs[] { samples.data(), samples.data() };
    float* outputs[] { left.data(), right.data() };
    device.process (inputs, 2, outputs, 2, (int) samples.size());
}

inline void playBlock (Screen& screen, const std::vector<float>& samples)
{
    playBlock (deviceOf (screen), samples);
}

/** Plays A4 (440 Hz at -6 dB) in 64-sample blocks into the screen's device,
    at the device's rate; 128 blocks fill the tuner's window twice at 48 kHz.
    False when the engine has no simulated device open. */
inline bool playA4 (Screen& screen, int numBlocks = 128)
{
    auto* device = simulatedDeviceOf (screen.engine);

    if (device == nullptr)
        return false;

    const auto rate = device->getCurrentSampleRate();
    std::vector<float> block (64);
    int n = 0;

    for (int b = 0; b < numBlocks; ++b)
    {
        for (auto& x : block)
            x = 0.5f * (float) std::sin (6.283185307179586 * 440.0 * n++ / rate);

        playBlock (*device, block);
    }

    return true;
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
