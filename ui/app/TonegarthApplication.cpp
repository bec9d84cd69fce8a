#include "TonegarthApplication.h"

#include "BinaryData.h"
#include "MainComponent.h"
#include "ModalWindows.h"
#include "look/StudioLookAndFeel.h"
#include "WindowSizing.h"
#include "platform/InstanceLockHolder.h"
#include "platform/X11Display.h"
#include "platform/X11DisplayConnection.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include <unistd.h>

namespace tonegarth
{
namespace
{
/** What a refused start that could not hand its message over prints. Whose
    instance holds the lock says why: another user's channel is out of this
    user's reach, while one of this user's own did not take the message. */
std::string refusedStartMessage (const std::optional<InstanceLockHolder>& holder)
{
    if (holder.has_value() && holder->uid == ::geteuid())
        return "Tonegarth is already running for this user (process " + std::to_string (holder->pid)
             + ") but did not answer; only one can run on this machine at a time.";

    const auto who = holder.has_value() ? " (uid " + std::to_string (holder->uid) + ")" : std::string();
    return "Tonegarth is already running on this machine for another user" + who
         + "; only one can run at a time.";
}
} // namespace

TonegarthApplication::~TonegarthApplication()
{
    mainWindow = nullptr;
}

const juce::String TonegarthApplication::getApplicationName()
{
    return "Tonegarth";
}

const juce::String TonegarthApplication::getApplicationVersion()
{
    return "1.0.4";
}

bool TonegarthApplication::moreThanOneInstanceAllowed()
{
    return false;
}

void TonegarthApplication::initialise (const juce::String&)
{
    // Without a display there is nothing to show: the start ends here, before
    // the engine (and its settings) or the instance channel exist. An unset
    // DISPLAY counts as none, not as JUCE's ":0.0".
    const X11DisplayConnection display (std::getenv ("DISPLAY"), displayPatienceMs);

    if (! display.isOpen())
    {
        std::cerr << "Tonegarth needs a graphical session, but " << display.getProblem() << "." << std::endl;
        startState = StartState::noDisplay;
        setApplicationReturnValue (refusedStartStatus);
        quit();
        return;
    }

    startState = StartState::running;

    // The framework notices a second start on Linux but cannot deliver its
    // message. Later starts send it here instead; it is handed to the
    // framework's own broadcast listener (registered once this returns, before
    // the message loop runs what the channel posts), which calls
    // anotherInstanceStarted.
    // Listening before the window opens narrows the time in which a second
    // start finds the instance but no one to talk to.
    instanceChannel.listen ([] (const juce::String& message)
                            { juce::MessageManager::getInstance()->deliverBroadcastMessage (message); });

    // JUCE connects here, while our first connection keeps the server from
    // resetting; that one closes when this returns.
    prepareX11Display();

    // Without it, an event that Xlib reads while the message thread waits for
    // a reply (for a framework timer or a paint) would wait for unrelated
    // traffic; a close request could go unanswered.
    x11EventQueueWatch.start();

    mainWindow = std::make_unique<MainWindow> (getApplicationName());
}

void TonegarthApplication::shutdown()
{
    if (startState == StartState::refusedAsSecondStart)
    {
        handOverToRunningInstance();
        return;
    }

    // Nothing was made.
    if (startState == StartState::noDisplay)
        return;

    instanceChannel.close();

    // The audio set-up dialog refers to the engine's device manager, and the
    // engine dies with the main window.
    closeModalWindows();

    mainWindow = nullptr;
    x11EventQueueWatch.stop();
}

void TonegarthApplication::handOverToRunningInstance()
{
    // Our command line, in the form the instance's broadcast listener
    // expects, giving an instance that is itself just starting a moment to
    // begin listening.
    if (InstanceChannel::send (getApplicationName() + "/" + getCommandLineParameters(), 1000))
        return;

    // The lock is the machine's, the channel this user's: this start must not
    // end as though it had been served.
    std::cerr << refusedStartMessage (InstanceLockHolder::find (getApplicationName())) << std::endl;
    setApplicationReturnValue (refusedStartStatus);
}

void TonegarthApplication::anotherInstanceStarted (const juce::String&)
{
    if (mainWindow != nullptr)
    {
        mainWindow->setVisible (true);
        mainWindow->toFront (true);
    }
}

void TonegarthApplication::systemRequestedQuit()
{
    quit();
}

//==============================================================================
TonegarthApplication::MainWindow::MainWindow (const juce::String& name)
    : DocumentWindow (name, juce::Colour (0xff090c12), juce::DocumentWindow::allButtons, false)
{
    setUsingNativeTitleBar (true);
    setContentOwned (new MainComponent(), true);
    setResizable (true, true);

    const auto* primary = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const auto size = primary != nullptr ? WindowSizing::forUserArea (primary->userArea.getWidth(),
                                                                      primary->userArea.getHeight())
                                         : WindowSizing {};

    setResizeLimits (size.minWidth, size.minHeight, WindowSizing::maxWidth, WindowSizing::maxHeight);
    centreWithSize (size.width, size.height);

    // Only now does the window get its native counterpart: built any earlier,
    // a bare default-sized one would stand on screen while the main component
    // opens the audio device.
    addToDesktop (getDesktopWindowStyleFlags());

    // The emblem for the task bar and window switcher.
    if (auto* peer = getPeer())
        peer->setIcon (loadImage (BinaryData::tonegarthicon_png, BinaryData::tonegarthicon_pngSize));

    setVisible (true);
}

TonegarthApplication::MainWindow::~MainWindow() = default;

void TonegarthApplication::MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}
} // namespace tonegarth
