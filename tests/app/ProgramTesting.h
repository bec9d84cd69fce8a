#pragma once

// Starting the real program under the test display and looking at its
// windows from the outside, as a window manager and a player would.

#include "DisplayPointerLock.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tonegarth::apptest
{
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

/** One run of the program; killed if a test leaves it running. */
class Program
{
public:
    /** Starts the program with this process's environment, where
        `configHome`, if given, replaces XDG_CONFIG_HOME. */
    explicit Program (const std::string& configHome = {})
    {
        std::vector<std::string> variables;

        for (char** v = environ; *v != nullptr; ++v)
            if (configHome.empty() || std::string (*v).rfind ("XDG_CONFIG_HOME=", 0) != 0)
                variables.emplace_back (*v);

        if (! configHome.empty())
            variables.push_back ("XDG_CONFIG_HOME=" + configHome);

        std::vector<char*> envp;

        for (auto& v : variables)
            envp.push_back (v.data());

        envp.push_back (nullptr);

        char* argv[] = { const_cast<char*> (TONEGARTH_APP_PATH), nullptr };
        if (posix_spawn (&pid, TONEGARTH_APP_PATH, nullptr, nullptr, argv, envp.data()) != 0)
            pid = -1;
    }

    ~Program()
    {
        if (pid > 0 && ! exitStatus)
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
        }
    }

    bool started() const { return pid > 0; }

    /** The exit status once the program has ended within `limit`, calling
        `whileWaiting`, if given, every few milliseconds meanwhile. */
    std::optional<int> waitForExit (std::chrono::milliseconds limit, const std::function<void()>& whileWaiting = {})
    {
        const auto end = Clock::now() + limit;

        while (! exitStatus && Clock::now() < end)
        {
            int status = 0;

            if (::waitpid (pid, &status, WNOHANG) == pid)
            {
                exitStatus = status;
            }
            else
            {
                if (whileWaiting)
                    whileWaiting();

                std::this_thread::sleep_for (10ms);
            }
        }

        return exitStatus;
    }

private:
    pid_t pid = -1;
    std::optional<int> exitStatus;
};

// Windows come and go while the test looks at them (the program creates and
// destroys helper windows); a query about a vanished one is no failure.
inline int ignoreXErrors (::Display*, XErrorEvent*)
{
    return 0;
}

struct Display
{
    Display() : display (XOpenDisplay (nullptr))
    {
        XSetErrorHandler (ignoreXErrors);
    }

    ~Display() { if (display != nullptr) XCloseDisplay (display); }

    ::Display* display;
};

inline std::string textProperty (::Display* d, Window w, const char* property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;

    if (XGetWindowProperty (d, w, XInternAtom (d, property, False), 0, 256, False, AnyPropertyType,
                            &type, &format, &count, &after, &data) == Success
        && data != nullptr && format == 8)
        text.assign (reinterpret_cast<char*> (data), count);

    if (data != nullptr)
        XFree (data);

    return text;
}

inline std::string windowName (::Display* d, Window w)
{
    auto name = textProperty (d, w, "_NET_WM_NAME");
    return name.empty() ? textProperty (d, w, "WM_NAME") : name;
}

/** Mapped top-level windows with the given title. */
inline std::vector<Window> findWindows (::Display* d, const std::string& title)
{
    std::vector<Window> found;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;

    if (XQueryTree (d, DefaultRootWindow (d), &root, &parent, &children, &count) == 0)
        return found;

    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes {};

        if (XGetWindowAttributes (d, children[i], &attributes) != 0
            && attributes.map_state == IsViewable
            && windowName (d, children[i]) == title)
            found.push_back (children[i]);
    }

    if (children != nullptr)
        XFree (children);

    return found;
}

/** The program's window with that title (the main window by default) once
    it has settled. While the window is being set up, JUCE may show a native
    window briefly and then replace it, so a window only counts once it has
    stayed the same for a moment. */
inline std::optional<Window> waitForWindow (::Display* d, std::chrono::milliseconds limit,
                                            const std::string& title = "Tonegarth",
                                            const std::function<void()>& whileWaiting = {})
{
    const auto end = Clock::now() + limit;
    std::optional<Window> candidate;
    auto candidateSince = Clock::now();

    while (Clock::now() < end)
    {
        const auto windows = findWindows (d, title);
        const std::optional<Window> current = windows.size() == 1 ? std::optional<Window> (windows.front())
                                                                  : std::nullopt;

        if (current != candidate)
        {
            candidate = current;
            candidateSince = Clock::now();
        }
        else if (candidate && Clock::now() - candidateSince >= 300ms)
        {
            return candidate;
        }

        if (whileWaiting)
            whileWaiting();

        std::this_thread::sleep_for (20ms);
    }

    return std::nullopt;
}

inline void sendCloseRequest (::Display* d, Window w)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = XInternAtom (d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) XInternAtom (d, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent (d, w, False, NoEventMask, &event);
    XFlush (d);
}

/** Moves the pointer to a point of a window, through the server's test
    extension, as the player's mouse would. */
inline void movePointer (::Display* d, Window w, int x, int y)
{
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates (d, w, DefaultRootWindow (d), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent (d, -1, rootX, rootY, CurrentTime);
    XFlush (d);
}

/** A left click at a point of a window. */
inline void clickAt (::Display* d, Window w, int x, int y)
{
    movePointer (d, w, x, y);
    XTestFakeButtonEvent (d, 1, True, CurrentTime);
    XTestFakeButtonEvent (d, 1, False, CurrentTime);
    XFlush (d);
}

/** Keeps the pointer moving by a pixel around a point, as a resting hand
    does. JUCE reads X events only when its connection becomes readable, so
    events that Xlib queued during one of the program's own round trips wait
    there until more arrive; a real mouse always sends more, a test must. */
inline std::function<void()> hoverAt (::Display* d, Window w, int x, int y)
{
    return [d, w, x, y, step = 0]() mutable { movePointer (d, w, x + (step++ % 2), y); };
}

/** JUCE's single-instance lock is one file for the whole machine: while
    any Tonegarth runs, a start counts as a second one. */
inline bool waitUntilNoInstanceRuns (std::chrono::milliseconds limit)
{
    const auto end = Clock::now() + limit;

    while (Clock::now() < end)
    {
        juce::InterProcessLock lock ("juceAppLock_Tonegarth");

        if (lock.enter (0))
            return true;

        std::this_thread::sleep_for (100ms);
    }

    return false;
}

struct ProgramWindowTest : public testing::Test
{
    void SetUp() override
    {
        ASSERT_NE (x.display, nullptr) << "no X display; run under the test display";
        ASSERT_TRUE (pointer.isHeld()) << "another test kept the display's pointer";
        ASSERT_TRUE (waitUntilNoInstanceRuns (30s)) << "another Tonegarth keeps running on this machine";
    }

    DisplayPointerLock pointer;
    Display x;
};
} // namespace tonegarth::apptest
