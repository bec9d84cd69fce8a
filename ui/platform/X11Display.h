#pragma once

namespace tonegarth
{
/** Makes sure the X server knows the standard window-manager atoms
    (WM_PROTOCOLS, WM_DELETE_WINDOW, WM_STATE, _NET_WM_STATE, ...) before the
    first window opens. JUCE only looks these atoms up, expecting a window
    manager to have created them; on a display without one (a bare virtual
    display) it would then ignore close requests and can fail fatally on a
    property query, or, once a window manager starts, on its next pop-up
    menu.
    Does nothing when there is no display. Call once JUCE's GUI support is
    initialised but before anything has used its desktop. `displayName`
    names another display than the one JUCE uses (for tests). */
void prepareX11Display (const char* displayName = nullptr);
} // namespace tonegarth
