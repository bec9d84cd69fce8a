#pragma once

#include <juce_events/juce_events.h>

namespace tonegarth::test
{
/** Runs the message loop on this thread, which must be the message thread,
    until `done` holds or `limitMs` have passed, checking every 10 ms.
    Returns whether `done` held. */
template <typename Predicate>
bool runMessageLoopUntil (Predicate&& done, int limitMs)
{
    const auto giveUpAt = juce::Time::getMillisecondCounter() + (juce::uint32) limitMs;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() >= giveUpAt)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    return true;
}

/** Runs the message loop until a timer started now with an interval of
    `intervalMs` has fired, or `limitMs` have passed; returns whether it
    fired. JUCE calls timers in the order they fall due, so by then every
    timer started earlier with an interval no longer than this has fired
    too, however late the timer thread runs. */
inline bool runMessageLoopPastTimers (int intervalMs, int limitMs)
{
    struct Probe : juce::Timer
    {
        void timerCallback() override
        {
            fired = true;
            stopTimer();
        }

        bool fired = false;
    };

    Probe probe;
    probe.startTimer (intervalMs);
    return runMessageLoopUntil ([&] { return probe.fired; }, limitMs);
}
} // namespace tonegarth::test
