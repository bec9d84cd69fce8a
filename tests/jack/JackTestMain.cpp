#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The engine's device manager, its JACK device and its settings file need
// JUCE's message manager; the tests run on this thread, which becomes the
// message thread and runs the message loop while they wait for audio.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
