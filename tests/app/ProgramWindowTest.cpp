// Starts the real program under the test display and checks its window from
// the outside, as a window manager and a player would see it.

#include "ProgramWindowFixture.h"
#include "TemporaryConfigFolders.h"

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>

using namespace tonegarth::test;

namespace
{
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

/** Forgets the events already queued for this client. */
void forgetPendingEvents (Display* display)
{
    XSync (display, False);

    while (XPending (display) > 0)
    {
        XEvent ignored;
        XNextEvent (display, &ignored);
    }
}

/** Waits up to `limit` for a request that `window` be brought to the front.
    Window managers hear these as client messages to the root window, so the
    caller selects SubstructureNotifyMask on the root first. */
bool waitForRaiseRequest (Display* display, Window window, std::chrono::milliseconds limit)
{
    const Atom activate = XInternAtom (display, "_NET_ACTIVE_WINDOW", False);
    const auto end = Clock::now() + limit;

    while (Clock::now() < end)
    {
        while (XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);

            if (event.type == ClientMessage && event.xclient.message_type == activate && event.xclient.window == window)
                return true;
        }

        std::this_thread::sleep_for (10ms);
    }

    return false;
}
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

    ASSERT_TRUE (exitsWith (program, 20s, 0)) << "after the close request";
}

TEST_F (ProgramWindowTest, StartsAndQuitsOverASettingsFileTooDeepToRead)
{
    // A configuration folder of its own, holding 100 000 nested elements.
    const tonegarth::TemporaryConfigFolders folders;
    const auto settings = folders.getUserSettingsFile();
    ASSERT_TRUE (settings.getParentDirectory().createDirectory());

    juce::MemoryOutputStream nested;
    nested << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>";

    for (int i = 0; i < 100000; ++i)
        nested << "<VALUE>";

    for (int i = 0; i < 100000; ++i)
        nested << "</VALUE>";

    nested << "</PROPERTIES>\n";
    ASSERT_TRUE (settings.replaceWithData (nested.getData(), nested.getDataSize()));

    Program program (TONEGARTH_APP_PATH);
    ASSERT_TRUE (program.started());

    const auto window = waitForWindow (x.display, 30s);
    ASSERT_TRUE (window.has_value()) << "no window titled Tonegarth appeared";

    sendCloseRequest (x.display, *window);

    ASSERT_TRUE (exitsWith (program, 20s, 0)) << "after the close request";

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

    Program first (TONEGARTH_APP_PATH);
    ASSERT_TRUE (first.started());
    const auto window = waitForWindow (x.display, 30s);
    ASSERT_TRUE (window.has_value());

    // Forget whatever the first start asked for while opening.
    forgetPendingEvents (x.display);

    // Served: it ends with status 0 and says nothing.
    const juce::TemporaryFile errors;
    Launch launch;
    launch.standardErrorFile = errors.getFile().getFullPathName().toStdString();
    Program second (TONEGARTH_APP_PATH, launch);
    ASSERT_TRUE (second.started());
    ASSERT_TRUE (exitsWith (second, 20s, 0)) << "the second start, with "
                                               << findWindows (x.display, "Tonegarth").size() << " windows open";
    EXPECT_EQ (errors.getFile().loadFileAsString(), "");
    EXPECT_EQ (findWindows (x.display, "Tonegarth").size(), 1u);

    EXPECT_TRUE (waitForRaiseRequest (x.display, *window, 20s))
        << "the running window did not ask to be brought to the front";
    EXPECT_FALSE (first.waitForExit (100ms).has_value()) << "the first instance must keep running";

    sendCloseRequest (x.display, *window);
    EXPECT_TRUE (first.waitForExit (5s).has_value());
}

TEST_F (ProgramWindowTest, MalformedTextOnTheInstanceSocketIsIgnored)
{
    XSelectInput (x.display, DefaultRootWindow (x.display), SubstructureNotifyMask);

    Program program (TONEGARTH_APP_PATH);
    ASSERT_TRUE (program.started());
    const auto window = waitForWindow (x.display, 30s);
    ASSERT_TRUE (window.has_value());
    forgetPendingEvents (x.display);

    // An overlong NUL in front of a long tail, which the framework's copies
    // of the message could not survive.
    ASSERT_TRUE (writeToInstanceSocket (std::string ("Tonegarth/\xc0\x80") + std::string (4000, 'A')));

    // A proper later start is still served: the running window asks to be
    // brought to the front. And the program lives on.
    Program second (TONEGARTH_APP_PATH);
    ASSERT_TRUE (second.started());
    EXPECT_TRUE (second.waitForExit (20s).has_value());
    EXPECT_TRUE (waitForRaiseRequest (x.display, *window, 20s))
        << "the later start's message was not served after the malformed one";
    EXPECT_FALSE (program.waitForExit (500ms).has_value()) << "the program ended on a malformed message";

    sendCloseRequest (x.display, *window);
    ASSERT_TRUE (exitsWith (program, 5s, 0)) << "after the close request";
}
