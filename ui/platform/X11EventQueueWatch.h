#pragma once

namespace tonegarth
{
/** Lets JUCE handle X events that Xlib has already taken off the connection.

    JUCE 7 runs its X event handler only when the X connection's socket turns
    readable. Xlib, however, reads everything the server has sent whenever it
    flushes requests or waits for a reply, and keeps the events it finds in
    its own queue. An event that arrives while the message thread makes such
    a request outside that handler (a framework timer asking whether the
    window is minimised, a paint) therefore waits, with the socket empty,
    until some unrelated traffic comes in: a lone close request could wait
    for ever.

    While watching, every event that enters Xlib's queue also wakes the
    message loop through a descriptor of our own, and that wake-up runs JUCE's
    X event handler whenever events are waiting. Message thread only; one
    watch at a time. */
class X11EventQueueWatch
{
public:
    X11EventQueueWatch() = default;
    ~X11EventQueueWatch();

    X11EventQueueWatch (const X11EventQueueWatch&) = delete;
    X11EventQueueWatch& operator= (const X11EventQueueWatch&) = delete;

    /** Starts watching JUCE's X connection. Call once JUCE has connected
        (after prepareX11Display) and before the first window opens. False
        when there is no X connection or another watch is running. */
    bool start();

    /** Stops watching; call while JUCE's X connection is still open. */
    void stop();

    bool isWatching() const noexcept { return watching; }

private:
    bool watching = false;
};
} // namespace tonegarth
