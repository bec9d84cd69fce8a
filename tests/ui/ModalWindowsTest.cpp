/*
 * Checks that closeModalWindows dismisses an asynchronously launched dialog that owns its content,
 * while a plain desktop window that was never made modal stays open and must be deleted by the
 * test itself.
 */
#include "app/ModalWindows.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace tonegarth
{
TEST (ModalWindows, ShutDownClosesADialogThatDeletesItself)
{
    auto* content = new juce::Label ({}, "device set-up");
    content->setSize (300, 200);
    juce::Component::SafePointer<juce::Component> contentWatch (content);

    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = "Set-up";
    options.content.setOwned (content);
    options.useNativeTitleBar = true;
    juce::Component::SafePointer<juce::DialogWindow> dialog (options.launchAsync());

    ASSERT_NE (dialog.getComponent(), nullptr);
    ASSERT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);

    closeModalWindows();

    EXPECT_EQ (dialog.getComponent(), nullptr);
    // The SafePointer becomes null once the label is deleted, showing that the dialog's owned
    // content went with it.
    EXPECT_EQ (contentWatch.getComponent(), nullptr);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST (ModalWindows, LeavesOrdinaryWindowsOpen)
{
    auto* window = new juce::DocumentWindow ("main", juce::Colours::black, 0);
    juce::Component::SafePointer<juce::Component> watch (window);
    window->setSize (200, 100);
    window->setVisible (true);

    closeModalWindows();

    ASSERT_NE (watch.getComponent(), nullptr);
    EXPECT_TRUE (window->isOnDesktop());
    delete window;
}
} // namespace tonegarth
