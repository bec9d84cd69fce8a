// One engine run in a process of its own, so that a test can start it as
// another user. It finds its settings through the HOME and XDG variables it
// is given, opens one of two simulated devices, lets the change notification
// of its start arrive, prints the name of the device it opened and ends.

#include "TestAudioEngine.h"

#include <iostream>

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;
    tonegarth::TestAudioEngine engine ({ { "Simulated", { "Built-in", "USB Box" }, { "Built-in", "USB Box" }, {} } });
    engine.getDeviceManager().dispatchPendingMessages();
    std::cout << engine.getDeviceName() << std::endl;
    return 0;
}
