#pragma once

#include <juce_core/juce_core.h>

#include <optional>

#include <sys/types.h>

namespace tonegarth
{
/** The process that holds the framework's single-instance lock, as the
    kernel reports it.

    On Linux that lock is one file for the whole machine
    (/var/tmp/juceAppLock_<application name>), so the instance holding it
    may belong to another user. */
struct InstanceLockHolder
{
    pid_t pid;
    uid_t uid;

    /** Where JUCE's InterProcessLock keeps the lock of that name on Linux. */
    static juce::File lockFile (const juce::String& applicationName);

    /** Nothing when no process holds the lock, or when its holder cannot be
        seen from here (another PID namespace, a /proc that hides other
        users' processes). */
    static std::optional<InstanceLockHolder> find (const juce::String& applicationName);
};
} // namespace tonegarth
