#include "InstanceLockHolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tonegarth
{
juce::File InstanceLockHolder::lockFile (const juce::String& applicationName)
{
    const juce::File varTmp ("/var/tmp");
    return (varTmp.isDirectory() ? varTmp : juce::File ("/tmp")).getChildFile ("juceAppLock_" + applicationName);
}

std::optional<InstanceLockHolder> InstanceLockHolder::find (const juce::String& applicationName)
{
    const auto file = lockFile (applicationName);

    // Only looked at: whatever lies there, opening it must not block (a FIFO).
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

    if (fd < 0)
        return std::nullopt;

    struct stat info {};
    struct flock query {};
    query.l_type = F_WRLCK;
    query.l_whence = SEEK_SET;

    const bool locked = ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode)
                     && ::fcntl (fd, F_GETLK, &query) == 0 && query.l_type != F_UNLCK && query.l_pid > 0;
    ::close (fd);

    // The process's folder belongs to the user it runs as.
    if (! locked || ::stat (("/proc/" + std::to_string (query.l_pid)).c_str(), &info) != 0)
        return std::nullopt;

    return InstanceLockHolder { query.l_pid, info.st_uid };
}
} // namespace tonegarth
