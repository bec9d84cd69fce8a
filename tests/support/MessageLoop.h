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
} // namespace tonegarth::test
