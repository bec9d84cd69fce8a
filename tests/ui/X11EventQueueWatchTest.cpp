// Recreates, step by step, the moment in which a close request used to be
// lost: the request reaches the program while its message thread waits for a
// reply from the X server, so Xlib takes it off the connection into its own
// queue and the connection is left with nothing to read.

#include "platform/X11EventQueueWatch.h"

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "CloseRequest.h"
#include "DisplayPointerLock.h"
#include "MessageLoop.h"

#include <poll.h>

namespace tonegarth
{
namespace
{
struct CloseCountingWindow : public juce::DocumentWindow
{
    CloseCountingWindow() : DocumentWindow ("close-request", juce::Colours::black, juce::DocumentWindow::closeButton)
    {
        setUsingNativeTitleBar (true);
        setSize (320, 200);
        setVisible (true);
    }

    void closeButtonPressed() override { ++closeRequests; }

    void paint (juce::Graphics& g) override
    {
        DocumentWindow::paint (g);
        ++paints;
    }

    int closeRequests = 0;
    int paints = 0;
};

/** True once the connection has something to read, within `milliseconds`. */
bool connectionHasData (::Display* display, int milliseconds)
{
    pollfd descriptor { ConnectionNumber (display), POLLIN, 0 };
    return ::poll (&descriptor, 1, milliseconds) == 1;
}

} // namespace

TEST (X11EventQueueWatch, HandsOnACloseRequestThatXlibReadWhileWaitingForAReply)
{
    // The window must get no event but the close request: no pointer moving
    // over it and no window manager, which the tests holding this lock bring.
    const DisplayPointerLock pointer;
    ASSERT_TRUE (pointer.isHeld());

    X11EventQueueWatch watch;
    ASSERT_TRUE (watch.start());

    auto* juceDisplay = juce::XWindowSystem::getInstance()->getDisplay();
    auto* sender = XOpenDisplay (nullptr);
    ASSERT_NE (sender, nullptr);

    {
        CloseCountingWindow window;
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);

        // Let the window be mapped and painted, so that no event of its own
        // is still on the way.
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return window.paints != 0; }, 10000))
            << "the window was never painted";

        test::sendCloseRequest (sender, (::Window) (juce::pointer_sized_uint) peer->getNativeHandle());
        ASSERT_TRUE (connectionHasData (juceDisplay, 5000)) << "the close request never reached the window";

        // What the framework's own focus timer does every 1.7 s: a property
        // query, during which Xlib reads the close request into its queue.
        EXPECT_FALSE (peer->isMinimised());
        ASSERT_GT (XEventsQueued (juceDisplay, QueuedAlready), 0);
        ASSERT_FALSE (connectionHasData (juceDisplay, 0)) << "the moment to recreate has passed";

        test::runMessageLoopUntil ([&] { return window.closeRequests != 0; }, 1000);

        EXPECT_EQ (window.closeRequests, 1);
    }

    XCloseDisplay (sender);
}

TEST (X11EventQueueWatch, OnlyOneWatchAtATimeAndARestartAfterStopping)
{
    X11EventQueueWatch first, second;
    ASSERT_TRUE (first.start());
    EXPECT_FALSE (second.start());
    EXPECT_FALSE (second.isWatching());

    first.stop();
    EXPECT_FALSE (first.isWatching());
    EXPECT_TRUE (second.start());
    EXPECT_TRUE (second.isWatching());
}
} // namespace tonegarth
