#include "TemporaryConfigFolders.h"
#include "platform/X11Display.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
/** Gives every test configuration folders of its own, so that no test sees
    a settings file that another one left, and none touches the real ones. */
class FreshConfigFolders : public testing::EmptyTestEventListener
{
    void OnTestStart (const testing::TestInfo&) override
    {
        folders = std::make_unique<tonegarth::TemporaryConfigFolders>();
    }

    void OnTestEnd (const testing::TestInfo&) override
    {
        folders.reset();
    }

    std::unique_ptr<tonegarth::TemporaryConfigFolders> folders;
};
} // namespace

// The screen needs the framework's GUI support and message manager; the tests
// run on this thread, which becomes the message thread.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI gui;
    tonegarth::prepareX11Display();
    testing::UnitTest::GetInstance()->listeners().Append (new FreshConfigFolders());
    return RUN_ALL_TESTS();
}
