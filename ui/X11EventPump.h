#pragma once

#include <juce_events/juce_events.h>

namespace tonegarth
{
/** Hands JUCE any X events that are stranded in Xlib's queue.

    JUCE reads X events when the display connection's socket becomes
    readable. Events that Xlib reads into its queue while JUCE waits for a
    reply to some other request stay there until the next event arrives on
    the socket, which may be never: a window manager's close request could
    then go unanswered. A short timer on the message thread looks for such
    events and has JUCE dispatch them. */
class X11EventPump : private juce::Timer
{
public:
    void start();
    void stop();

private:
    void timerCallback() override;
};
} // namespace tonegarth
