#include "X11Display.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>

#include <iterator>

namespace tonegarth
{
void prepareX11Display (const char* displayName)
{
    auto* display = XOpenDisplay (displayName);

    if (display == nullptr)
        return;

    // JUCE reads these once, when it connects, and keeps None for any that
    // is missing. A window manager started later creates them, and JUCE then
    // sets a property named None on its next undecorated window (a pop-up
    // menu), which the server refuses fatally.
    char* names[] = { const_cast<char*> ("WM_PROTOCOLS"), const_cast<char*> ("WM_DELETE_WINDOW"),
                      const_cast<char*> ("WM_TAKE_FOCUS"), const_cast<char*> ("WM_STATE"),
                      const_cast<char*> ("WM_CHANGE_STATE"), const_cast<char*> ("_NET_WM_PING"),
                      const_cast<char*> ("_NET_WM_WINDOW_TYPE"), const_cast<char*> ("_NET_WM_STATE"),
                      const_cast<char*> ("_NET_WM_STATE_HIDDEN") };
    Atom atoms[std::size (names)];
    XInternAtoms (display, names, (int) std::size (names), False, atoms);

    // If ours were the server's only connection, closing it would reset the
    // server and forget the atoms again; let JUCE connect (and read the atoms)
    // first.
    juce::Desktop::getInstance();
    XCloseDisplay (display);
}
} // namespace tonegarth
