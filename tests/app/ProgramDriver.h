#pragma once

// Starts the real program under the test display and talks X11 to its window
// from the outside, as a window manager and a player would. Shared by the
// program's tests and the close-request soak (tests/soak).

#include <juce_core/juce_core.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include "CloseRequest.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tonegarth::test
{
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

/** How a program is started, besides its path. */
struct Launch
{
    /** Changes to this process's environment: a value sets a variable,
        none removes it. */
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;

    /** The file its standard error goes to; this process's when empty. */
    std::string standardErrorFile;

    /** Runs it as the unprivileged user nobody (through setpriv), for whom
        permission bits count; this process must be root. */
    bool asNobody = false;
};

/** One run of a program; killed if it is left running. */
class Program
{
public:
    /** Starts `path` (looked up on PATH when it holds no '/'). */
    explicit Program (const char* path, const Launch& launch = {})
    {
        std::vector<std::string> arguments;

        if (launch.asNobody)
            arguments = { "setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--" };

        arguments.push_back (path);

        std::vector<std::string> environment;

        for (auto** entry = environ; *entry != nullptr; ++entry)
        {
            const std::string text (*entry);
            const auto name = text.substr (0, text.find ('='));

            if (std::none_of (launch.environment.begin(), launch.environment.end(),
                              [&] (const auto& change) { return change.first == name; }))
                environment.push_back (text);
        }

        for (const auto& [name, value] : launch.environment)
            if (value)
                environment.push_back (name + "=" + *value);

        auto argv = pointersTo (arguments);
        auto envp = pointersTo (environment);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);

        if (! launch.standardErrorFile.empty())
            posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, launch.standardErrorFile.c_str(),
                                              O_WRONLY | O_CREAT | O_TRUNC, 0644);

        const auto result = arguments.front().find ('/') == std::string::npos
                              ? posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), envp.data())
                              : posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy (&actions);

        if (result != 0)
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

    Program (const Program&) = delete;
    Program& operator= (const Program&) = delete;

    bool started() const { return pid > 0; }

    /** The exit status once the program has ended within `limit`. */
    std::optional<int> waitForExit (std::chrono::milliseconds limit)
    {
        const auto end = Clock::now() + limit;

        while (! exitStatus && Clock::now() < end)
        {
            int status = 0;

            if (::waitpid (pid, &status, WNOHANG) == pid)
                exitStatus = status;
            else
                std::this_thread::sleep_for (10ms);
        }

        return exitStatus;
    }

    /** Asks the program to end (SIGTERM) and waits for it. */
    void stop()
    {
        if (pid > 0 && ! exitStatus)
        {
            ::kill (pid, SIGTERM);
            waitForExit (5s);
        }
    }

private:
    /** The null-terminated array of C strings that exec takes. */
    static std::vector<char*> pointersTo (std::vector<std::string>& strings)
    {
        std::vector<char*> pointers;

        for (auto& s : strings)
            pointers.push_back (s.data());

        pointers.push_back (nullptr);
        return pointers;
    }

    pid_t pid = -1;
    std::optional<int> exitStatus;
};

// Windows come and go while a test looks at them (the program creates and
// destroys helper windows); a query about a vanished one is no failure.
inline int ignoreXErrors (::Display*, XErrorEvent*)
{
    return 0;
}

/** A connection of our own to the test display. */
struct XConnection
{
    XConnection() : display (XOpenDisplay (nullptr))
    {
        XSetErrorHandler (ignoreXErrors);
    }

    ~XConnection() { if (display != nullptr) XCloseDisplay (display); }

    XConnection (const XConnection&) = delete;
    XConnection& operator= (const XConnection&) = delete;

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

inline std::vector<Window> childrenOf (::Display* d, Window w)
{
    std::vector<Window> found;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;

    if (XQueryTree (d, w, &root, &parent, &children, &count) != 0 && children != nullptr)
    {
        found.assign (children, children + count);
        XFree (children);
    }

    return found;
}

/** Mapped top-level windows with the given title: children of the root, or,
    under a window manager, children of its frames. */
inline std::vector<Window> findWindows (::Display* d, const std::string& title)
{
    std::vector<Window> found;

    auto consider = [&] (Window w)
    {
        XWindowAttributes attributes {};

        if (XGetWindowAttributes (d, w, &attributes) != 0
            && attributes.map_state == IsViewable
            && windowName (d, w) == title)
            found.push_back (w);
    };

    for (auto topLevel : childrenOf (d, DefaultRootWindow (d)))
    {
        consider (topLevel);

        for (auto child : childrenOf (d, topLevel))
            consider (child);
    }

    return found;
}

/** The program's only window titled "Tonegarth", as soon as it is mapped. */
inline std::optional<Window> waitForFirstWindow (::Display* d, std::chrono::milliseconds limit)
{
    const auto end = Clock::now() + limit;

    while (Clock::now() < end)
    {
        const auto windows = findWindows (d, "Tonegarth");

        if (windows.size() == 1)
            return windows.front();

        std::this_thread::sleep_for (5ms);
    }

    return std::nullopt;
}

/** The program's window with that title (the main window by default) once
    it has settled. While the window is being set up, JUCE may show a native
    window briefly and then replace it, so a window only counts once it has
    stayed the same for a moment. `besides`, a window already known (another
    instance's), is not counted. */
inline std::optional<Window> waitForWindow (::Display* d, std::chrono::milliseconds limit,
                                            const std::string& title = "Tonegarth",
                                            std::optional<Window> besides = std::nullopt)
{
    const auto end = Clock::now() + limit;
    std::optional<Window> candidate;
    auto candidateSince = Clock::now();

    while (Clock::now() < end)
    {
        auto windows = findWindows (d, title);
        windows.erase (std::remove (windows.begin(), windows.end(), besides.value_or (None)), windows.end());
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

        std::this_thread::sleep_for (20ms);
    }

    return std::nullopt;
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
} // namespace tonegarth::test
