#include "X11DisplayConnection.h"

#include <X11/Xlib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace tonegarth
{
namespace
{
/** The name, quoted, as it can be printed within one line of text: DISPLAY
    comes from outside and may hold anything. */
std::string printableName (const std::string& name)
{
    constexpr size_t maxShown = 64;
    std::string shown;

    for (const char c : name.substr (0, maxShown))
        shown += c >= 0x20 && c < 0x7f ? c : '?';

    return "\"" + shown + (name.size() > maxShown ? "...\"" : "\"");
}

/** What the connecting thread shares with the start, which may stop waiting
    for it. */
struct Attempt
{
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    bool abandoned = false;
    Display* display = nullptr;
};
} // namespace

X11DisplayConnection::X11DisplayConnection (const char* displayName, int patienceMs)
{
    if (displayName == nullptr)
    {
        problem = "DISPLAY is not set";
        return;
    }

    if (*displayName == '\0')
    {
        problem = "DISPLAY is empty";
        return;
    }

    const std::string name (displayName);
    auto attempt = std::make_shared<Attempt>();

    std::thread ([attempt, name]
    {
        auto* opened = XOpenDisplay (name.c_str());
        const std::lock_guard<std::mutex> hold (attempt->lock);

        // Nobody waits any more: the start has already reported the display
        // as not answering.
        if (attempt->abandoned)
        {
            if (opened != nullptr)
                XCloseDisplay (opened);

            return;
        }

        attempt->display = opened;
        attempt->done = true;
        attempt->finished.notify_one();
    }).detach();

    std::unique_lock<std::mutex> hold (attempt->lock);

    if (! attempt->finished.wait_for (hold, std::chrono::milliseconds (patienceMs), [&] { return attempt->done; }))
    {
        attempt->abandoned = true;
        problem = "the X display " + printableName (name) + " did not answer within "
                  + std::to_string ((patienceMs + 999) / 1000) + " s";
        return;
    }

    display = attempt->display;

    if (display == nullptr)
        problem = "the X display " + printableName (name) + " cannot be opened";
}

X11DisplayConnection::~X11DisplayConnection()
{
    if (display != nullptr)
        XCloseDisplay (display);
}
} // namespace tonegarth
