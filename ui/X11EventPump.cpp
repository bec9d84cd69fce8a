// Every 50 ms on the message thread, checks whether Xlib already holds X events it has read and,
// if so, runs JUCE's callback for the display socket as though the socket were readable.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "X11EventPump.h"

#include <juce_events/native/juce_linux_EventLoopInternal.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace tonegarth
{
void X11EventPump::start()
{
    startTimer (50);
}

void X11EventPump::stop()
{
    stopTimer();
}

void X11EventPump::timerCallback()
{
    // This does not create the window system; until one exists there is no display and nothing to
    // pump.
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    if (display != nullptr && XQLength (display) > 0)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (ConnectionNumber (display));
}
} // namespace tonegarth
