#include "MainScreenTesting.h"
#include "MessageLoop.h"
#include "app/ModalWindows.h"
#include "look/Palette.h"

#include <gtest/gtest.h>
#include <juce_audio_utils/juce_audio_utils.h>

namespace tonegarth
{
using namespace test;

namespace
{
juce::DialogWindow* openDialog()
{
    auto& modal = *juce::ModalComponentManager::getInstance();
    return modal.getNumModalComponents() == 1 ? dynamic_cast<juce::DialogWindow*> (modal.getModalComponent (0)) : nullptr;
}

/** Deletes a dialog that a failed test left open, before the screen goes. */
struct ClosesModalWindows
{
    ~ClosesModalWindows() { closeModalWindows(); }
};
} // namespace

TEST (MainScreenAudioSetup, OpensADialogOnTheEnginesDevicesThatEscapeCloses)
{
    auto screen = makeScreen();
    const ClosesModalWindows cleanUp;

    click (screen->audioSetupButton);

    auto* dialog = openDialog();
    ASSERT_NE (dialog, nullptr) << "no modal dialog after AUDIO SETUP";
    EXPECT_EQ (dialog->getName(), "Tonegarth Audio Setup");
    EXPECT_TRUE (dialog->isOnDesktop()) << "a window of its own";
    ASSERT_NE (dialog->getPeer(), nullptr);
    EXPECT_NE (dialog->getPeer()->getNativeHandle(), nullptr);
    EXPECT_TRUE (dialog->isUsingNativeTitleBar());
    EXPECT_TRUE (dialog->isResizable());
    EXPECT_EQ (dialog->getBackgroundColour().getARGB(), Palette::panelDeep);
    EXPECT_EQ (&dialog->getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel()) << "the framework's own look";

    // The selector sets its own height from the controls it shows.
    auto* selector = dynamic_cast<juce::AudioDeviceSelectorComponent*> (dialog->getContentComponent());
    ASSERT_NE (selector, nullptr);
    EXPECT_GE (selector->getWidth(), 640);

    // Modal: the main screen takes no clicks while the dialog is open.
    EXPECT_TRUE (screen->isCurrentlyBlockedByAnotherModalComponent());
    click (screen->tunerButton);
    EXPECT_FALSE (screen->tunerVisible);

    const juce::Component::SafePointer<juce::Component> dialogWatch (dialog), selectorWatch (selector);
    EXPECT_TRUE (dialog->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey)));

    EXPECT_TRUE (runMessageLoopUntil ([&] { return dialogWatch == nullptr; }, 5000))
        << "Escape should close and delete the dialog";
    EXPECT_EQ (selectorWatch, nullptr) << "the dialog owns its selector";
    EXPECT_FALSE (screen->isCurrentlyBlockedByAnotherModalComponent());

    // It opens again once closed; being modal, it is among the windows that
    // the application closes at shut-down, before the engine goes.
    click (screen->audioSetupButton);
    auto* second = openDialog();
    ASSERT_NE (second, nullptr);
    const juce::Component::SafePointer<juce::Component> secondWatch (second),
        secondSelector (second->getContentComponent());
    ASSERT_NE (secondSelector, nullptr);

    closeModalWindows();
    EXPECT_EQ (secondWatch, nullptr);
    EXPECT_EQ (secondSelector, nullptr);
}
} // namespace tonegarth
