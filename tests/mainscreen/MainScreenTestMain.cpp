#include "FreshConfigFolders.h"
#include "platform/X11Display.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The screen needs the framework's GUI support and message manager; the tests
// run on this thread, which becomes the message thread.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI gui;
    tonegarth::prepareX11Display();
    testing::UnitTest::GetInstance()->listeners().Append (new tonegarth::FreshConfigFolders());
    return RUN_ALL_TESTS();
}
