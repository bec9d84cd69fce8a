#pragma once

#include <string>

struct _XDisplay;

namespace tonegarth
{
/** A first connection to the X display, made before JUCE makes its own, to
    learn whether there is a graphical session at all: without one, JUCE
    finds no screens and the first window fails.

    JUCE connects to ":0.0" when DISPLAY is unset or empty. Here that counts
    as no display, so whether the program starts never depends on a server
    that happens to run at :0 (a virtual one, another user's).

    Connecting waits without limit for a server that accepts but never
    answers (a stopped server) and for minutes for a host that is gone, so
    the attempt runs on a thread of its own and is given `patienceMs`.
    A start that stops waiting leaves that thread behind, blocked; it is
    meant to end right after.

    Keep the connection until JUCE has connected: were it the server's only
    client, closing it would reset the server (or end one started with
    -terminate). */
class X11DisplayConnection
{
public:
    /** `displayName` is DISPLAY's value, or nullptr when it is unset. */
    X11DisplayConnection (const char* displayName, int patienceMs);
    ~X11DisplayConnection();

    X11DisplayConnection (const X11DisplayConnection&) = delete;
    X11DisplayConnection& operator= (const X11DisplayConnection&) = delete;

    bool isOpen() const noexcept { return display != nullptr; }

    /** Why it is not open, to follow "needs a graphical session, but ":
        "DISPLAY is not set", "the X display ":5" cannot be opened", ...
        Empty when it is open. The name is shown printable and bounded.
        (A server that refuses the connection sends a reason, which the X
        library prints itself.) */
    const std::string& getProblem() const noexcept { return problem; }

private:
    _XDisplay* display = nullptr; // Xlib's Display
    std::string problem;
};
} // namespace tonegarth
