// prepareX11Display ran in main(), before JUCE first connected.

#include "platform/X11Display.h"

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <csignal>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tonegarth
{
namespace
{
/** The atoms JUCE looks up when it connects and must find. */
constexpr const char* windowManagerAtoms[] { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS",
                                             "WM_STATE", "WM_CHANGE_STATE", "_NET_WM_PING", "_NET_WM_WINDOW_TYPE",
                                             "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" };

/** A virtual display of its own, which no other client has used. The server
    picks a free display number and reports it. */
class PrivateDisplay
{
public:
    PrivateDisplay()
    {
        int fds[2];

        if (::pipe (fds) != 0)
            return;

        const auto reportTo = std::to_string (fds[1]);
        const char* argv[] { "Xvfb", "-displayfd", reportTo.c_str(), "-nolisten", "tcp",
                             "-screen", "0", "320x240x24", nullptr };

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addclose (&actions, fds[0]);
        posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);

        if (posix_spawnp (&pid, "Xvfb", &actions, nullptr, const_cast<char* const*> (argv), environ) != 0)
            pid = -1;

        posix_spawn_file_actions_destroy (&actions);
        ::close (fds[1]);

        std::string number;
        pollfd report { fds[0], POLLIN, 0 };
        char c = 0;

        while (pid > 0 && ::poll (&report, 1, 20000) == 1 && ::read (fds[0], &c, 1) == 1 && c != '\n')
            number += c;

        ::close (fds[0]);

        if (! number.empty())
            name = ":" + number;
    }

    ~PrivateDisplay()
    {
        if (pid > 0)
        {
            ::kill (pid, SIGTERM);
            ::waitpid (pid, nullptr, 0);
        }
    }

    PrivateDisplay (const PrivateDisplay&) = delete;
    PrivateDisplay& operator= (const PrivateDisplay&) = delete;

    /** Empty when the server did not start. */
    std::string name;

private:
    pid_t pid = -1;
};

/** The window's _NET_WM_WINDOW_TYPE, if it holds one atom; None otherwise. */
Atom windowTypeOf (::Display* display, ::Window window)
{
    const auto property = XInternAtom (display, "_NET_WM_WINDOW_TYPE", True);
    Atom type = None, value = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;

    if (property != None
        && XGetWindowProperty (display, window, property, 0, 1, False, XA_ATOM, &type, &format, &count, &remaining,
                               &data) == Success
        && data != nullptr)
    {
        // Xlib hands 32-bit items over as longs.
        if (type == XA_ATOM && format == 32 && count == 1)
            value = (Atom) *reinterpret_cast<unsigned long*> (data);

        XFree (data);
    }

    return value;
}
} // namespace

// The test display has seen other clients and window managers create these
// atoms; a display of its own shows that the preparation creates them.
TEST (X11Display, CreatesTheWindowManagerAtomsOnADisplayThatHasNone)
{
    const PrivateDisplay server;
    ASSERT_FALSE (server.name.empty()) << "no virtual display of its own started";

    // Held open so that the server keeps its atoms when the preparation's own
    // connection closes.
    auto* display = XOpenDisplay (server.name.c_str());
    ASSERT_NE (display, nullptr);

    for (const auto* name : windowManagerAtoms)
        ASSERT_EQ (XInternAtom (display, name, True), (Atom) None) << name << " exists on a display no one used";

    prepareX11Display (server.name.c_str());

    for (const auto* name : windowManagerAtoms)
        EXPECT_NE (XInternAtom (display, name, True), (Atom) None) << name;

    XCloseDisplay (display);
}

// A window manager that starts after the program creates the atoms JUCE
// looked up at its start (openbox also the KDE window-type override, which
// JUCE sets through the cached window-type atom on every undecorated
// window). Had JUCE cached None for them, the server would refuse the next
// pop-up window and Xlib would end the process.
TEST (X11Display, WindowsOpenWhenAWindowManagerStartsLater)
{
    auto* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr);

    for (const auto* name : windowManagerAtoms)
        EXPECT_NE (XInternAtom (display, name, True), (Atom) None) << name;

    XInternAtom (display, "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE", False);
    XSync (display, False);
    XCloseDisplay (display);

    juce::Component popup;
    popup.setBounds (10, 10, 120, 80);
    popup.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    popup.setVisible (true);
    auto* peer = popup.getPeer();
    ASSERT_NE (peer, nullptr);

    // Once the server has handled JUCE's requests, another client sees the
    // pop-up shown, its type set through the atoms the window manager made.
    XSync (juce::XWindowSystem::getInstance()->getDisplay(), False);
    const auto window = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    auto* observer = XOpenDisplay (nullptr);
    ASSERT_NE (observer, nullptr);

    XWindowAttributes attributes {};
    EXPECT_NE (XGetWindowAttributes (observer, window, &attributes), 0);
    EXPECT_EQ (attributes.map_state, IsViewable);
    EXPECT_EQ (windowTypeOf (observer, window), XInternAtom (observer, "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE", True));

    XCloseDisplay (observer);
    popup.removeFromDesktop();
}
} // namespace tonegarth
