#include "InstanceChannel.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tonegarth
{
namespace
{
constexpr const char* socketName = "instance.sock";

/** Creates `folder` if needed and checks that it is a real folder (not a
    link) owned by us that nobody else may enter. */
bool makePrivateFolder (const juce::File& folder)
{
    const auto path = folder.getFullPathName();

    if (! juce::File::isAbsolutePath (path))
        return false;

    if (::mkdir (path.toRawUTF8(), 0700) != 0 && errno != EEXIST)
        return false;

    struct stat info {};

    if (::lstat (path.toRawUTF8(), &info) != 0)
        return false;

    return S_ISDIR (info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

bool makeAddress (const juce::File& socketFile, sockaddr_un& address)
{
    const auto path = socketFile.getFullPathName().toStdString();

    std::memset (&address, 0, sizeof (address));
    address.sun_family = AF_UNIX;

    if (path.size() >= sizeof (address.sun_path))
        return false;

    std::memcpy (address.sun_path, path.c_str(), path.size());
    return true;
}

bool peerIsThisUser (int fd)
{
    ucred credentials {};
    socklen_t length = sizeof (credentials);

    return ::getsockopt (fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0
        && credentials.uid == ::geteuid();
}

void setTimeout (int fd, int option, int milliseconds)
{
    timeval t { milliseconds / 1000, (milliseconds % 1000) * 1000 };
    ::setsockopt (fd, SOL_SOCKET, option, &t, sizeof (t));
}
} // namespace

InstanceChannel::~InstanceChannel()
{
    close();
}

juce::File InstanceChannel::defaultFolder()
{
    const auto runtime = juce::SystemStats::getEnvironmentVariable ("XDG_RUNTIME_DIR", {});

    if (juce::File::isAbsolutePath (runtime))
        return juce::File (runtime).getChildFile ("Tonegarth");

    return juce::File ("/tmp").getChildFile ("tonegarth-" + juce::String ((int) ::geteuid()));
}

bool InstanceChannel::listen (std::function<void (const juce::String&)> onMessage)
{
    return listen (defaultFolder(), std::move (onMessage));
}

bool InstanceChannel::listen (const juce::File& folder, std::function<void (const juce::String&)> onMessage)
{
    close();

    if (! makePrivateFolder (folder))
        return false;

    const auto file = folder.getChildFile (socketName);
    sockaddr_un address;

    if (! makeAddress (file, address))
        return false;

    const int fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);

    if (fd < 0)
        return false;

    // Only one instance gets this far, so a socket left here is stale.
    ::unlink (address.sun_path);

    if (::bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0
        || ::chmod (address.sun_path, 0600) != 0
        || ::listen (fd, 4) != 0)
    {
        ::close (fd);
        return false;
    }

    listenFd = fd;
    socketFile = file;
    messageHandler = std::move (onMessage);

    juce::LinuxEventLoop::registerFdCallback (listenFd, [this] (int) { acceptConnection(); });
    return true;
}

void InstanceChannel::close()
{
    if (listenFd < 0)
        return;

    juce::LinuxEventLoop::unregisterFdCallback (listenFd);
    ::close (listenFd);
    listenFd = -1;
    ::unlink (socketFile.getFullPathName().toRawUTF8());
    socketFile = juce::File();
    messageHandler = nullptr;
}

void InstanceChannel::acceptConnection()
{
    const int fd = ::accept4 (listenFd, nullptr, nullptr, SOCK_CLOEXEC);

    if (fd < 0)
        return;

    if (! peerIsThisUser (fd))
    {
        ::close (fd);
        return;
    }

    // The sender writes once and closes; a stalled peer cannot hold the
    // message thread for longer than this.
    setTimeout (fd, SO_RCVTIMEO, 250);

    juce::MemoryBlock received;
    char buffer[512];
    bool complete = false;

    for (;;)
    {
        const auto n = ::read (fd, buffer, sizeof (buffer));

        if (n == 0)
        {
            complete = true;
            break;
        }

        if (n < 0 || received.getSize() + (size_t) n > (size_t) maxMessageBytes)
            break;

        received.append (buffer, (size_t) n);
    }

    ::close (fd);

    if (complete && messageHandler != nullptr)
        messageHandler (juce::String::fromUTF8 (static_cast<const char*> (received.getData()),
                                                (int) received.getSize()));
}

bool InstanceChannel::send (const juce::String& message, int patienceMs)
{
    return send (defaultFolder(), message, patienceMs);
}

bool InstanceChannel::send (const juce::File& folder, const juce::String& message, int patienceMs)
{
    if (! makePrivateFolder (folder))
        return false;

    sockaddr_un address;

    if (! makeAddress (folder.getChildFile (socketName), address))
        return false;

    const auto bytes = message.toStdString();
    const auto length = std::min (bytes.size(), (size_t) maxMessageBytes);
    const auto giveUpAt = juce::Time::getMillisecondCounter() + (juce::uint32) std::max (patienceMs, 0);

    for (;;)
    {
        const int fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);

        if (fd < 0)
            return false;

        if (::connect (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0)
        {
            ::close (fd);

            if (juce::Time::getMillisecondCounter() >= giveUpAt)
                return false;

            juce::Thread::sleep (25);
            continue;
        }

        setTimeout (fd, SO_SNDTIMEO, 1000);
        bool sent = peerIsThisUser (fd);

        for (size_t done = 0; sent && done < length;)
        {
            const auto n = ::write (fd, bytes.data() + done, length - done);
            sent = n > 0;
            done += sent ? (size_t) n : 0;
        }

        ::close (fd);
        return sent;
    }
}
} // namespace tonegarth
