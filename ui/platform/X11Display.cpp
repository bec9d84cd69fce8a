#include "X11Display.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>

namespace tonegarth
{
void prepareX11Display()
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return;

    char* names[] = { const_cast<char*> ("WM_PROTOCOLS"), const_cast<char*> ("WM_DELETE_WINDOW"),
                      const_cast<char*> ("WM_TAKE_FOCUS"), const_cast<char*> ("WM_STATE"),
                      const_cast<char*> ("WM_CHANGE_STATE") };
    Atom atoms[5];
    XInternAtoms (display, names, 5, False, atoms);

    // If ours were the server's only connection, closing it would reset the
    // server and forget the atoms again; let JUCE connect (and read the atoms)
    // first.
    juce::Desktop::getInstance();
    XCloseDisplay (display);
}
} // namespace tonegarth
