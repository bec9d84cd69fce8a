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
    /** How long the start waits for the X display to answer. */
    static constexpr int displayPatienceMs = 3000;

    /** The exit status of a start that cannot run: no display, or the
        instance holding the machine's single-instance lock is out of reach. */
    static constexpr int refusedStartStatus = 1;

    /** What became of this start. shutdown() runs in every case, and must
        hand the command line over only for a start the framework refused. */
    enum class StartState
    {
        // The framework found a running instance and never calls initialise().
        refusedAsSecondStart,
        noDisplay,
        running
    };

    void handOverToRunningInstance();

    StartState startState = StartState::refusedAsSecondStart;
    std::unique_ptr<MainWindow> mainWindow;
    InstanceChannel instanceChannel;
    X11EventQueueWatch x11EventQueueWatch;
};
} // namespace tonegarth
