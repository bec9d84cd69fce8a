#include "X11EventQueueWatch.h"

// JUCE's own switch for reaching its X11 connection from outside the module.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <atomic>
#include <sys/eventfd.h>
#include <unistd.h>

// Xlib's interface for extensions, where the per-event converters are set.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace tonegarth
{
namespace
{
using WireToEvent = Bool (*) (Display*, XEvent*, xEvent*);

// Xlib keeps one converter for each event code (the type without its
// sent-by-a-client bit); codes 0 and 1 are errors and replies.
constexpr int firstEventCode = 2;
constexpr int numEventCodes = 128;

WireToEvent originalConverters[numEventCodes] {};
std::atomic<int> wakeFd { -1 };
::Display* watchedDisplay = nullptr;

/** Xlib calls the converter for every event it reads, with the display
    locked, in whichever thread reads; true means the event goes into the
    queue. */
Bool convertAndWake (Display* display, XEvent* event, xEvent* wire)
{
    const auto queued = originalConverters[wire->u.u.type & 0x7f] (display, event, wire);

    if (queued)
        if (const auto fd = wakeFd.load(); fd >= 0)
            eventfd_write (fd, 1);

    return queued;
}

void runJuceEventHandlerIfEventsWait (int fd)
{
    eventfd_t count = 0;
    eventfd_read (fd, &count);

    if (watchedDisplay != nullptr && XEventsQueued (watchedDisplay, QueuedAlready) > 0)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (ConnectionNumber (watchedDisplay));
}
} // namespace

X11EventQueueWatch::~X11EventQueueWatch()
{
    stop();
}

bool X11EventQueueWatch::start()
{
    if (watching)
        return true;

    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();

    if (watchedDisplay != nullptr || windowSystem == nullptr || windowSystem->getDisplay() == nullptr)
        return false;

    const int fd = eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);

    if (fd < 0)
        return false;

    watchedDisplay = windowSystem->getDisplay();
    wakeFd = fd;
    juce::LinuxEventLoop::registerFdCallback (fd, runJuceEventHandlerIfEventsWait);

    {
        juce::XWindowSystemUtilities::ScopedXLock lock;

        for (int code = firstEventCode; code < numEventCodes; ++code)
            originalConverters[code] = XESetWireToEvent (watchedDisplay, code, convertAndWake);

        // Whatever Xlib already holds is handled on the loop's next pass.
        if (XEventsQueued (watchedDisplay, QueuedAlready) > 0)
            eventfd_write (fd, 1);
    }

    watching = true;
    return true;
}

void X11EventQueueWatch::stop()
{
    if (! watching)
        return;

    {
        juce::XWindowSystemUtilities::ScopedXLock lock;

        for (int code = firstEventCode; code < numEventCodes; ++code)
        {
            // An extension set up since then has put its own converter in
            // place of ours; it stays.
            const auto current = XESetWireToEvent (watchedDisplay, code, originalConverters[code]);

            if (current != convertAndWake)
                XESetWireToEvent (watchedDisplay, code, current);
        }
    }

    const int fd = wakeFd.exchange (-1);
    juce::LinuxEventLoop::unregisterFdCallback (fd);
    ::close (fd);
    watchedDisplay = nullptr;
    watching = false;
}
} // namespace tonegarth
