#include "InstanceChannel.h"

#include "Utf8Text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace tonegarth
{
namespace
{
constexpr const char* socketName = "instance.sock";

using Clock = std::chrono::steady_clock;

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

/** One accepted connection while its message comes in. */
struct Connection
{
    int fd;
    Clock::time_point deadline;
    std::string bytes;
};

enum class Progress
{
    waiting,
    complete,
    failed
};

/** Takes whatever has arrived without waiting; the sender's closing the
    connection completes the message. */
Progress readAvailable (Connection& connection)
{
    char buffer[1024];

    for (;;)
    {
        const auto n = ::read (connection.fd, buffer, sizeof (buffer));

        if (n == 0)
            return Progress::complete;

        if (n < 0)
        {
            if (errno == EINTR)
                continue;

            return errno == EAGAIN || errno == EWOULDBLOCK ? Progress::waiting : Progress::failed;
        }

        if (connection.bytes.size() + (size_t) n > (size_t) InstanceChannel::maxMessageBytes)
            return Progress::failed;

        connection.bytes.append (buffer, (size_t) n);
    }
}

/** Milliseconds until `deadline`, rounded up so a poll does not wake early. */
int millisecondsUntil (Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds> (deadline - Clock::now()).count();
    return (int) std::max<decltype (left)> (left, 0);
}
} // namespace

/** What the reader thread shares with the messages it posts: they outlive a
    close(), which therefore only takes the handler away. */
struct InstanceChannel::Delivery
{
    std::function<void (const juce::String&)> handler; // message thread only
    std::atomic<int> pending { 0 };
};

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

    const int stop = ::eventfd (0, EFD_CLOEXEC | EFD_NONBLOCK);

    if (stop < 0
        || ::bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0
        || ::chmod (address.sun_path, 0600) != 0
        || ::listen (fd, 4) != 0)
    {
        if (stop >= 0)
            ::close (stop);

        ::close (fd);
        return false;
    }

    listenFd = fd;
    stopFd = stop;
    socketFile = file;
    delivery = std::make_shared<Delivery>();
    delivery->handler = std::move (onMessage);
    reader = std::thread (readConnections, listenFd, stopFd, delivery);
    return true;
}

void InstanceChannel::close()
{
    if (listenFd < 0)
        return;

    const uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write (stopFd, &one, sizeof (one));
    reader.join();

    ::close (stopFd);
    ::close (listenFd);
    stopFd = -1;
    listenFd = -1;
    ::unlink (socketFile.getFullPathName().toRawUTF8());
    socketFile = juce::File();
    delivery->handler = nullptr;
    delivery = nullptr;
}

void InstanceChannel::readConnections (int listening, int stopEvent, std::shared_ptr<Delivery> target)
{
    std::vector<Connection> connections;
    std::vector<pollfd> fds;

    for (;;)
    {
        // A full table leaves the listening socket out, so further peers
        // wait in its queue until a connection ends.
        fds.clear();
        fds.push_back ({ stopEvent, POLLIN, 0 });
        fds.push_back ({ connections.size() < (size_t) maxConnections ? listening : -1, POLLIN, 0 });

        for (const auto& c : connections)
            fds.push_back ({ c.fd, POLLIN, 0 });

        // Connections are kept in the order they were accepted, so the first
        // one runs out of time first.
        const int timeout = connections.empty() ? -1 : millisecondsUntil (connections.front().deadline);

        if (::poll (fds.data(), (nfds_t) fds.size(), timeout) < 0 && errno != EINTR)
            break;

        if (fds[0].revents != 0)
            break;

        const auto now = Clock::now();
        std::vector<Connection> stillOpen;

        for (size_t i = 0; i < connections.size(); ++i)
        {
            auto& c = connections[i];
            const auto progress = fds[i + 2].revents != 0 ? readAvailable (c) : Progress::waiting;

            if (progress == Progress::waiting && now < c.deadline)
            {
                stillOpen.push_back (std::move (c));
                continue;
            }

            ::close (c.fd);

            if (progress == Progress::complete && isStrictUtf8Text (c.bytes))
                deliver (target, std::move (c.bytes));
        }

        connections.swap (stillOpen);

        if (fds[1].revents == 0)
            continue;

        for (int tries = 0; tries < maxConnections && connections.size() < (size_t) maxConnections; ++tries)
        {
            const int fd = ::accept4 (listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);

            if (fd < 0)
                break;

            if (peerIsThisUser (fd))
                connections.push_back ({ fd, Clock::now() + std::chrono::milliseconds (connectionTimeoutMs), {} });
            else
                ::close (fd);
        }
    }

    for (const auto& c : connections)
        ::close (c.fd);
}

void InstanceChannel::deliver (const std::shared_ptr<Delivery>& target, std::string message)
{
    // A flood of messages must not fill the message queue.
    if (target->pending.fetch_add (1) >= maxPendingMessages)
    {
        --target->pending;
        return;
    }

    const auto posted = juce::MessageManager::callAsync ([target, message = std::move (message)]
    {
        --target->pending;

        // A copy, so a handler that closes the channel does not destroy
        // itself while it runs.
        if (auto handler = target->handler)
            handler (juce::String::fromUTF8 (message.data(), (int) message.size()));
    });

    if (! posted)
        --target->pending;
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

    // Cut an overlong message before a character, never inside one: the
    // listener refuses text that is not whole.
    const auto bytes = message.toStdString();
    auto length = std::min (bytes.size(), (size_t) maxMessageBytes);

    while (length > 0 && length < bytes.size() && ((unsigned char) bytes[length] & 0xc0) == 0x80)
        --length;

    const auto giveUpAt = juce::Time::getMillisecondCounter() + (juce::uint32) std::max (patienceMs, 0);

    for (;;)
    {
        const int fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);

        if (fd < 0)
            return false;

        // Also bounds connect(): a listener whose queue is full does not
        // hold this start for ever.
        setTimeout (fd, SO_SNDTIMEO, 1000);

        if (::connect (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0)
        {
            ::close (fd);

            if (juce::Time::getMillisecondCounter() >= giveUpAt)
                return false;

            juce::Thread::sleep (25);
            continue;
        }

        bool sent = peerIsThisUser (fd);

        for (size_t done = 0; sent && done < length;)
        {
            const auto n = ::send (fd, bytes.data() + done, length - done, MSG_NOSIGNAL);
            sent = n > 0;
            done += sent ? (size_t) n : 0;
        }

        ::close (fd);
        return sent;
    }
}
} // namespace tonegarth
