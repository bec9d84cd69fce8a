// Starts the real program under the test display and checks its window from
// the outside, as a window manager and a player would see it.

// GoogleTest comes before X11, whose macros (None, Bool, ...) it cannot take.
#include <gtest/gtest.h>

#include "ProgramDriver.h"

#include <X11/Xatom.h>

namespace
{
using namespace tonegarth::test;

struct ProgramWindowTest : public testing::Test
{
    void SetUp() override
    {
        ASSERT_NE (x.display, nullptr) << "no X display; run under the test display";
        ASSERT_TRUE (waitUntilNoInstanceRuns (30s)) << "another Tonegarth keeps running on this machine";
    }

    XConnection x;
};
} // namespace

TEST_F (ProgramWindowTest, OpensTitledWindowAndQuitsCleanlyOnCloseRequest)
{
    Program program (TONEGARTH_APP_PATH);
    ASSERT_TRUE (program.started());

    const auto window = waitForWindow (x.display, 30s);
    ASSERT_TRUE (window.has_value()) << "no window titled Tonegarth appeared";

    // Without a window manager the native window is exactly the content area.
    XWindowAttributes attributes {};
    ASSERT_NE (XGetWindowAttributes (x.display, *window, &attributes), 0);
    EXPECT_EQ (attributes.width, 1320);
    EXPECT_EQ (attributes.height, 900);

    // The window carries the program's emblem (width, height, ARGB pixels).
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* icon = nullptr;
    ASSERT_EQ (XGetWindowProperty (x.display, *window, XInternAtom (x.display, "_NET_WM_ICON", False), 0, 2,
                                   False, XA_CARDINAL, &type, &format, &count, &after, &icon),
               Success);
    ASSERT_NE (icon, nullptr) << "no window icon";
    const auto* size = reinterpret_cast<const unsigned long*> (icon);
    EXPECT_EQ (count, 2u);
    EXPECT_EQ (size[0], 256u);
    EXPECT_EQ (size[1], 256u);
    XFree (icon);

    sendCloseRequest (x.display, *window);

    const auto status = program.waitForExit (2s);
    ASSERT_TRUE (status.has_value()) << "still running 2 s after the close request";
    ASSERT_TRUE (WIFEXITED (*status));
    EXPECT_EQ (WEXITSTATUS (*status), 0);
}

TEST_F (ProgramWindowTest, SecondStartRaisesTheFirstWindowAndEnds)
{
    // Window managers hear raise requests as client messages to the root.
    XSelectInput (x.display, DefaultRootWindow (x.display), SubstructureNotifyMask);

    Program first (TONEGARTH_APP_PATH);
    ASSERT_TRUE (first.started());
    const auto window = waitForWindow (x.display, 30s);
    ASSERT_TRUE (window.has_value());

    // Forget whatever the first start asked for while opening.
    XSync (x.display, False);
    while (XPending (x.display) > 0)
    {
        XEvent ignored;
        XNextEvent (x.display, &ignored);
    }

    Program second (TONEGARTH_APP_PATH);
    ASSERT_TRUE (second.started());
    const auto status = second.waitForExit (2s);
    ASSERT_TRUE (status.has_value()) << "the second start is still running after 2 s, with "
                                     << findWindows (x.display, "Tonegarth").size() << " windows open";
    ASSERT_TRUE (WIFEXITED (*status));
    EXPECT_EQ (findWindows (x.display, "Tonegarth").size(), 1u);

    const Atom activate = XInternAtom (x.display, "_NET_ACTIVE_WINDOW", False);
    bool raised = false;
    const auto end = Clock::now() + 2s;

    while (! raised && Clock::now() < end)
    {
        while (! raised && XPending (x.display) > 0)
        {
            XEvent event;
            XNextEvent (x.display, &event);
            raised = event.type == ClientMessage
                  && event.xclient.message_type == activate
                  && event.xclient.window == *window;
        }

        std::this_thread::sleep_for (10ms);
    }

    EXPECT_TRUE (raised) << "the running window did not ask to be brought to the front";
    EXPECT_FALSE (first.waitForExit (100ms).has_value()) << "the first instance must keep running";

    sendCloseRequest (x.display, *window);
    EXPECT_TRUE (first.waitForExit (5s).has_value());
}
