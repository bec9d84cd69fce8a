#include "FreshConfigFolders.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The engine's device manager and settings file need JUCE's message manager;
// the tests run on this thread, which becomes the message thread.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    testing::UnitTest::GetInstance()->listeners().Append (new tonegarth::FreshConfigFolders());
    return RUN_ALL_TESTS();
}
