#pragma once

#include <juce_core/juce_core.h>

namespace tonegarth
{
/** The test display has one pointer, and the test suites run side by side
    on it. Tests that move it (the program tests, the pedal drag tests) hold
    this lock, named after the display, for as long as they use it: JUCE's
    buttons ask where the pointer is now, and a click aimed at one window must
    not land where another test just put the pointer. */
class DisplayPointerLock
{
public:
    DisplayPointerLock()
        : lock ("tonegarth-pointer" + juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).retainCharacters ("0123456789.")),
          held (lock.enter (120000))
    {
    }

    /** Waiters poll every 10 ms: a holder that takes the lock again at once
        (the next test in the same process) would otherwise starve them. */
    ~DisplayPointerLock()
    {
        if (held)
        {
            lock.exit();
            juce::Thread::sleep (40);
        }
    }

    bool isHeld() const noexcept { return held; }

private:
    juce::InterProcessLock lock;
    bool held;
};
} // namespace tonegarth
