#pragma once

#include "platform/InstanceChannel.h"
#include "platform/X11EventQueueWatch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace tonegarth
{
/** The application object: one main window, one running instance. */
class TonegarthApplication : public juce::JUCEApplication
{
public:
    TonegarthApplication() = default;
    ~TonegarthApplication() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override;

    class MainWindow : public juce::DocumentWindow
    {
    public:
        explicit MainWindow (const juce::String& name);
        ~MainWindow() override;

        void closeButtonPressed() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
    };

private:
    std::unique_ptr<MainWindow> mainWindow;
    InstanceChannel instanceChannel;
    X11EventQueueWatch x11EventQueueWatch;
};
} // namespace tonegarth
