// Starts the real program under the test display and checks its window from
// the outside, as a window manager and a player would see it.

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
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

private:
    pid_t pid = -1;
    std::optional<int> exitStatus;
};

// Windows come and go while the test looks at them (the program creates and
// destroys helper windows); a query about a vanished one is no failure.
int ignoreXErrors (::Display*, XErrorEvent*)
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

std::string textProperty (::Display* d, Window w, const char* property)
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

std::string windowName (::Display* d, Window w)
{
    auto name = textProperty (d, w, "_NET_WM_NAME");
    return name.empty() ? textProperty (d, w, "WM_NAME") : name;
}

/** Mapped top-level windows with the given title. */
std::vector<Window> findWindows (::Display* d, const std::string& title)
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

/** The program's main window once it has settled. While the window is being
    set up, JUCE may show a native window briefly and then replace it, so a
    window only counts once it has stayed the same for a moment. */
std::optional<Window> waitForWindow (::Display* d, std::chrono::milliseconds limit)
{
    const auto end = Clock::now() + limit;
    std::optional<Window> candidate;
    auto candidateSince = Clock::now();

    while (Clock::now() < end)
    {
        const auto windows = findWindows (d, "Tonegarth");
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

void sendCloseRequest (::Display* d, Window w)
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

/** JUCE's single-instance lock is one file for the whole machine: while
    any Tonegarth runs, a start counts as a second one. */
bool waitUntilNoInstanceRuns (std::chrono::milliseconds limit)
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

/** Hands `bytes` to the running program's instance socket as a later start
    would, but without any of the sender's care. */
bool writeToInstanceSocket (const std::string& bytes)
{
    const char* runtime = std::getenv ("XDG_RUNTIME_DIR");

    if (runtime == nullptr)
        return false;

    const auto path = std::string (runtime) + "/Tonegarth/instance.sock";
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy (address.sun_path, path.c_str(), sizeof (address.sun_path) - 1);

    const int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
    const bool written = ::connect (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0
                      && ::send (fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == (ssize_t) bytes.size();
    ::close (fd);
    return written;
}

struct ProgramWindowTest : public testing::Test
{
    void SetUp() override
    {
        ASSERT_NE (x.display, nullptr) << "no X display; run under the test display";
        ASSERT_TRUE (waitUntilNoInstanceRuns (30s)) << "another Tonegarth keeps running on this machine";
    }

    Display x;
};
} // namespace

TEST_F (ProgramWindowTest, OpensTitledWindowAndQuitsCleanlyOnCloseRequest)
{
    Program program;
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

TEST_F (ProgramWindowTest, StartsAndQuitsOverASettingsFileTooDeepToRead)
{
    // A configuration folder of its own, holding 100 000 nested elements.
    const auto configHome = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("tonegarth-app-config", {}, false);
    const auto settings = configHome.getChildFile ("Tonegarth/Tonegarth.settings");
    ASSERT_TRUE (settings.getParentDirectory().createDirectory());

    struct Cleanup
    {
        ~Cleanup() { folder.deleteRecursively(); }
        juce::File folder;
    } cleanup { configHome };

    juce::MemoryOutputStream nested;
    nested << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>";

    for (int i = 0; i < 100000; ++i)
        nested << "<VALUE>";

    for (int i = 0; i < 100000; ++i)
        nested << "</VALUE>";

    nested << "</PROPERTIES>\n";
    ASSERT_TRUE (settings.replaceWithData (nested.getData(), nested.getDataSize()));

    Program program (configHome.getFullPathName().toStdString());
    ASSERT_TRUE (program.started());

    const auto window = waitForWindow (x.display, 30s);
    ASSERT_TRUE (window.has_value()) << "no window titled Tonegarth appeared";

    sendCloseRequest (x.display, *window);

    const auto status = program.waitForExit (2s);
    ASSERT_TRUE (status.has_value()) << "still running 2 s after the close request";
    ASSERT_TRUE (WIFEXITED (*status));
    EXPECT_EQ (WEXITSTATUS (*status), 0);

    // Whatever the program saved, the file is still there, in its place or
    // moved aside under a name that says why.
    const auto aside = settings.getSiblingFile ("Tonegarth.settings.unreadable");
    juce::MemoryBlock kept;
    ASSERT_TRUE ((aside.existsAsFile() ? aside : settings).loadFileAsData (kept));
    EXPECT_TRUE (kept == nested.getMemoryBlock());
}

TEST_F (ProgramWindowTest, SecondStartRaisesTheFirstWindowAndEnds)
{
    // Window managers hear raise requests as client messages to the root.
    XSelectInput (x.display, DefaultRootWindow (x.display), SubstructureNotifyMask);

    Program first;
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

    Program second;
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

TEST_F (ProgramWindowTest, MalformedTextOnTheInstanceSocketIsIgnored)
{
    Program program;
    ASSERT_TRUE (program.started());
    const auto window = waitForWindow (x.display, 30s);
    ASSERT_TRUE (window.has_value());

    // An overlong NUL in front of a long tail, which the framework's copies
    // of the message could not survive.
    ASSERT_TRUE (writeToInstanceSocket (std::string ("Tonegarth/\xc0\x80") + std::string (4000, 'A')));

    // A proper later start is still served, and the program lives on.
    Program second;
    ASSERT_TRUE (second.started());
    EXPECT_TRUE (second.waitForExit (5s).has_value());
    EXPECT_FALSE (program.waitForExit (500ms).has_value()) << "the program ended on a malformed message";

    sendCloseRequest (x.display, *window);
    const auto status = program.waitForExit (5s);
    ASSERT_TRUE (status.has_value());
    ASSERT_TRUE (WIFEXITED (*status)) << "ended by signal " << WTERMSIG (*status);
    EXPECT_EQ (WEXITSTATUS (*status), 0);
}
