// prepareX11Display ran in main(), before JUCE first connected.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>

namespace tonegarth
{
// A window manager that starts after the program creates the atoms JUCE
// looked up at its start (openbox also the KDE window-type override, which
// JUCE sets through the cached window-type atom on every undecorated
// window). Had JUCE cached None for them, the server would refuse the next
// pop-up window and Xlib would end the process.
TEST (X11Display, WindowsOpenWhenAWindowManagerStartsLater)
{
    auto* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr);

    for (const auto* name : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_STATE", "WM_CHANGE_STATE",
                              "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
        EXPECT_NE (XInternAtom (display, name, True), (Atom) None) << name;

    XInternAtom (display, "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE", False);
    XSync (display, False);
    XCloseDisplay (display);

    juce::Component popup;
    popup.setBounds (10, 10, 120, 80);
    popup.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    popup.setVisible (true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    EXPECT_TRUE (popup.isOnDesktop());
    popup.removeFromDesktop();
}
} // namespace tonegarth
