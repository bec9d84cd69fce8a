#pragma once

#include <X11/Xlib.h>

namespace tonegarth::test
{
/** What a window manager sends a window when the player clicks its close
    button (WM_PROTOCOLS / WM_DELETE_WINDOW), sent from the connection
    `from` and flushed to the server before this returns. */
inline void sendCloseRequest (::Display* from, ::Window window)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (from, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) XInternAtom (from, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent (from, window, False, NoEventMask, &event);
    XSync (from, False);
}
} // namespace tonegarth::test
