#include "MessageLoop.h"
#include "platform/InstanceChannel.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <future>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tonegarth
{
namespace
{
using namespace std::string_view_literals;

sockaddr_un addressOf (const juce::File& socketFile)
{
    const auto path = socketFile.getFullPathName().toStdString();
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy (address.sun_path, path.c_str(), sizeof (address.sun_path) - 1);
    return address;
}

/** A plain client socket connected to `socketFile`, bypassing the channel's
    own sender; -1 if the connection is refused. A listener whose queue stays
    full fails the connection after a generous while instead of hanging the
    test. */
int connectDirectly (const juce::File& socketFile, int flags = 0)
{
    const auto address = addressOf (socketFile);
    const int fd = ::socket (AF_UNIX, SOCK_STREAM | flags, 0);
    timeval limit { 10, 0 };
    ::setsockopt (fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof (limit));

    if (::connect (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) != 0)
    {
        ::close (fd);
        return -1;
    }

    return fd;
}

/** Writes `bytes` as one connection and closes it; a listener that hangs up
    early must not kill the test with SIGPIPE. */
bool sendRaw (const juce::File& socketFile, std::string_view bytes)
{
    const int fd = connectDirectly (socketFile);

    if (fd < 0)
        return false;

    const auto n = ::send (fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    ::close (fd);
    return n == (ssize_t) bytes.size();
}

/** Whether thread `tid` of this process is asleep in nanosleep, as the
    kernel reports the system call it is blocked in. */
bool isAsleep (pid_t tid)
{
    std::ifstream syscall ("/proc/self/task/" + std::to_string (tid) + "/syscall");
    long number = -1;
    return (syscall >> number) && (number == SYS_clock_nanosleep || number == SYS_nanosleep);
}

struct InstanceChannelTest : public testing::Test
{
    void SetUp() override
    {
        folder = root.getFullPathName() + "/channel";
        ASSERT_TRUE (root.createDirectory());
    }

    void TearDown() override
    {
        root.deleteRecursively();
    }

    juce::File socketFile() const { return folder.getChildFile ("instance.sock"); }

    /** Sends a good message after whatever was sent before and waits for it.
        A connection's bytes are in the socket before the next one connects,
        and the listener finishes connections in the order it accepts them,
        so once this arrives everything sent earlier has been dealt with. */
    void sendSentinel (const juce::StringArray& received)
    {
        const auto before = received.size();
        const auto arrived = [&] { return received.indexOf (sentinel, false, before) >= 0; };

        ASSERT_TRUE (InstanceChannel::send (folder, sentinel, 5000));
        test::runMessageLoopUntil (arrived, 10000);
        ASSERT_TRUE (arrived());
    }

    juce::File root { juce::File::createTempFile ("instance-channel") };
    juce::File folder;
    const juce::String sentinel { "Tonegarth/sentinel" };
};
} // namespace

TEST_F (InstanceChannelTest, DeliversAMessageFromALaterStart)
{
    juce::StringArray received;
    InstanceChannel channel;
    ASSERT_TRUE (channel.listen (folder, [&] (const juce::String& m) { received.add (m); }));

    struct stat info {};
    ASSERT_EQ (::stat (folder.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0700u);
    ASSERT_EQ (::stat (socketFile().getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0600u);

    EXPECT_TRUE (InstanceChannel::send (folder, juce::String::fromUTF8 ("Tonegarth/--x \xc2\xb7 y")));
    test::runMessageLoopUntil ([&] { return ! received.isEmpty(); }, 10000);

    ASSERT_EQ (received.size(), 1);
    EXPECT_EQ (received[0], juce::String::fromUTF8 ("Tonegarth/--x \xc2\xb7 y"));
}

TEST_F (InstanceChannelTest, ASenderWaitsForAListenerThatIsStillStarting)
{
    std::atomic<bool> sent { false };
    std::atomic<pid_t> senderThread { 0 };
    std::thread sender ([&]
    {
        senderThread = (pid_t) ::syscall (SYS_gettid);
        sent = InstanceChannel::send (folder, "Tonegarth/late", 10000);
    });

    // The listener starts only once the sender has been refused: the one
    // sleep in send() is its pause before it tries again.
    const bool senderWaits = test::runMessageLoopUntil ([&] { return senderThread != 0 && isAsleep (senderThread); },
                                                        5000);
    EXPECT_TRUE (senderWaits) << "the sender never waited for a listener";

    juce::StringArray received;
    InstanceChannel channel;
    ASSERT_TRUE (channel.listen (folder, [&] (const juce::String& m) { received.add (m); }));

    test::runMessageLoopUntil ([&] { return ! received.isEmpty(); }, 10000);

    sender.join();
    EXPECT_TRUE (sent);
    EXPECT_EQ (received, juce::StringArray ("Tonegarth/late"));
}

TEST_F (InstanceChannelTest, SendingWithNobodyListeningFails)
{
    EXPECT_FALSE (InstanceChannel::send (folder, "Tonegarth/"));

    InstanceChannel channel;
    ASSERT_TRUE (channel.listen (folder, [] (const juce::String&) {}));
    channel.close();
    EXPECT_FALSE (channel.isListening());
    EXPECT_FALSE (socketFile().exists());
    EXPECT_FALSE (InstanceChannel::send (folder, "Tonegarth/"));
}

TEST_F (InstanceChannelTest, RefusesAFolderOthersCanEnter)
{
    ASSERT_TRUE (folder.createDirectory());
    ::chmod (folder.getFullPathName().toRawUTF8(), 0755);

    InstanceChannel channel;
    EXPECT_FALSE (channel.listen (folder, [] (const juce::String&) {}));
    EXPECT_FALSE (InstanceChannel::send (folder, "Tonegarth/"));

    const auto link = root.getChildFile ("link");
    ::chmod (folder.getFullPathName().toRawUTF8(), 0700);
    ASSERT_EQ (::symlink (folder.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
    EXPECT_FALSE (channel.listen (link, [] (const juce::String&) {}));
}

TEST_F (InstanceChannelTest, BoundsTheLengthOfAMessage)
{
    juce::StringArray received;
    InstanceChannel channel;
    ASSERT_TRUE (channel.listen (folder, [&] (const juce::String& m) { received.add (m); }));

    // send() cuts an overlong message to the limit...
    EXPECT_TRUE (InstanceChannel::send (folder, juce::String::repeatedString ("a", InstanceChannel::maxMessageBytes + 100)));
    test::runMessageLoopUntil ([&] { return ! received.isEmpty(); }, 10000);
    ASSERT_EQ (received.size(), 1);
    EXPECT_EQ (received[0].length(), InstanceChannel::maxMessageBytes);

    // ...never inside a character, which would leave text the listener refuses...
    const auto lastFits = juce::String::repeatedString ("a", InstanceChannel::maxMessageBytes - 1);
    EXPECT_TRUE (InstanceChannel::send (folder, lastFits + juce::String::fromUTF8 ("\xc3\xa9")));
    test::runMessageLoopUntil ([&] { return received.size() > 1; }, 10000);
    ASSERT_EQ (received.size(), 2);
    EXPECT_EQ (received[1], lastFits);

    // ...and the listener ignores a peer that sends more than that.
    const std::string tooLong ((size_t) InstanceChannel::maxMessageBytes + 1, 'b');
    ASSERT_TRUE (sendRaw (socketFile(), tooLong));

    sendSentinel (received);
    EXPECT_EQ (received.size(), 3);
}

TEST_F (InstanceChannelTest, DropsTextThatIsNotStrictUtf8)
{
    juce::StringArray received;
    InstanceChannel channel;
    ASSERT_TRUE (channel.listen (folder, [&] (const juce::String& m) { received.add (m); }));

    // An overlong NUL in front of a long tail used to reach the framework's
    // broadcast listener, which then wrote past the end of its copy.
    const auto overlongNul = "Tonegarth/\xc0\x80"sv;
    const std::vector<std::string> malformed {
        std::string (overlongNul) + std::string (4000, 'A'),
        std::string ("Tonegarth/\xed\xa0\x80 surrogate"sv),
        std::string ("Tonegarth/\xf4\x90\x80\x80 beyond U+10FFFF"sv),
        std::string ("Tonegarth/cut \xe2\x82"sv),
        std::string ("Tonegarth/a\0b"sv),
        std::string ("Tonegarth/\x80 stray"sv),
    };

    juce::StringArray onlySentinels;

    for (const auto& bytes : malformed)
    {
        ASSERT_TRUE (sendRaw (socketFile(), bytes));
        sendSentinel (received);
        onlySentinels.add (sentinel);
    }

    EXPECT_EQ (received, onlySentinels);
    received.clear();

    // Text beyond ASCII (two, three and four bytes a character) arrives byte
    // for byte.
    const auto wide = "Tonegarth/--file \xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb8 \xc2\xb7"sv;
    ASSERT_TRUE (sendRaw (socketFile(), wide));
    test::runMessageLoopUntil ([&] { return ! received.isEmpty(); }, 10000);
    ASSERT_EQ (received.size(), 1);
    EXPECT_EQ (received[0].toStdString(), std::string (wide));
}

TEST_F (InstanceChannelTest, TricklingClientsAreReadAndDroppedOffTheMessageThread)
{
    juce::StringArray received;
    InstanceChannel channel;
    ASSERT_TRUE (channel.listen (folder, [&] (const juce::String& m) { received.add (m); }));

    // Three clients each send one more byte of a message every 20 ms and
    // never finish, while this thread, the message thread, stays out of the
    // message loop. The listener must read them and hang up on each once its
    // time has run out all the same: reading on the message thread, or
    // giving a connection more time with every byte, it would do neither.
    constexpr int maxRounds = 500;
    const std::string text = "Tonegarth/" + std::string (maxRounds, 'a');
    std::vector<pollfd> clients;

    for (int i = 0; i < 3; ++i)
    {
        clients.push_back ({ connectDirectly (socketFile()), POLLIN, 0 });
        ASSERT_GE (clients.back().fd, 0);
    }

    const auto hungUp = [] (const pollfd& client)
    {
        char byte = 0;
        const auto n = ::recv (client.fd, &byte, 1, MSG_DONTWAIT);
        return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    };

    auto connected = clients.size();

    for (int round = 0; round < maxRounds && connected > 0; ++round)
    {
        for (auto& client : clients)
        {
            if (client.fd < 0)
                continue;

            if (hungUp (client))
            {
                ::close (client.fd);
                client.fd = -1; // left out of the poll from now on
                --connected;
            }
            else
            {
                // Never blocking: a listener that stopped reading fills the
                // socket's buffer.
                ::send (client.fd, text.data() + round, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            }
        }

        // Until the next byte is due, or until the listener hangs up.
        if (connected > 0)
            ::poll (clients.data(), (nfds_t) clients.size(), 20);
    }

    for (const auto& client : clients)
        if (client.fd >= 0)
            ::close (client.fd);

    EXPECT_EQ (connected, 0u) << "clients still connected after " << maxRounds << " bytes";

    // Each trickling connection ran past its time and was dropped unread.
    sendSentinel (received);
    EXPECT_EQ (received, juce::StringArray (sentinel));
}

TEST_F (InstanceChannelTest, SilentClientsAreDroppedAndDoNotShutOutALaterStart)
{
    juce::StringArray received;
    InstanceChannel channel;
    ASSERT_TRUE (channel.listen (folder, [&] (const juce::String& m) { received.add (m); }));

    // More clients than the listener reads at once; none of them writes or
    // closes.
    std::vector<int> silent;

    for (int i = 0; i < InstanceChannel::maxConnections + 3; ++i)
    {
        const int fd = connectDirectly (socketFile());
        ASSERT_GE (fd, 0);
        silent.push_back (fd);
    }

    sendSentinel (received);
    EXPECT_EQ (received, juce::StringArray (sentinel));

    // The listener hung up on every one of them (a generous limit only keeps
    // a failure from hanging the test).
    for (const int fd : silent)
    {
        timeval limit { 10, 0 };
        ::setsockopt (fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof (limit));
        char byte = 0;
        EXPECT_EQ (::read (fd, &byte, 1), 0);
        ::close (fd);
    }
}

TEST_F (InstanceChannelTest, ASenderGivesUpOnAListenerThatNeverAccepts)
{
    // A socket that is listened on but never accepted from, its queue full.
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0700), 0);
    const auto address = addressOf (socketFile());
    const int listener = ::socket (AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ (::bind (listener, reinterpret_cast<const sockaddr*> (&address), sizeof (address)), 0);
    ASSERT_EQ (::listen (listener, 0), 0);

    std::vector<int> queued;

    for (int fd; (fd = connectDirectly (socketFile(), SOCK_NONBLOCK)) >= 0;)
        queued.push_back (fd);

    auto sending = std::async (std::launch::async, [this] { return InstanceChannel::send (folder, "Tonegarth/"); });
    const auto gaveUp = sending.wait_for (std::chrono::seconds (10)) == std::future_status::ready;

    // Closing the listener frees a sender that is still waiting. The socket
    // file stays behind a closed listener, and the fixture's recursive delete
    // passes over sockets, so it is removed here.
    ::close (listener);
    ::unlink (socketFile().getFullPathName().toRawUTF8());
    const auto sent = sending.get();

    EXPECT_TRUE (gaveUp) << "the sender waited for the listener without limit";
    EXPECT_FALSE (sent);

    for (const int fd : queued)
        ::close (fd);
}

TEST_F (InstanceChannelTest, RefusesAnotherUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to connect as another user";

    juce::StringArray received;
    InstanceChannel channel;
    ASSERT_TRUE (channel.listen (folder, [&] (const juce::String& m) { received.add (m); }));

    // Another user cannot even enter the folder; open it up so the socket's
    // own check is what refuses the peer.
    ::chmod (folder.getFullPathName().toRawUTF8(), 0777);
    ::chmod (socketFile().getFullPathName().toRawUTF8(), 0666);
    ::chmod (root.getFullPathName().toRawUTF8(), 0777);

    const auto file = socketFile();
    const pid_t child = ::fork();

    if (child == 0)
    {
        if (::setgid (65534) != 0 || ::setuid (65534) != 0)
            ::_exit (2);

        const int fd = connectDirectly (file);

        if (fd < 0)
            ::_exit (3);

        // The channel may have refused the connection already, closing it:
        // a plain write would then end the child with SIGPIPE.
        const char message[] = "Tonegarth/intruder";
        ::send (fd, message, sizeof (message) - 1, MSG_NOSIGNAL);
        ::_exit (0);
    }

    int status = 0;
    ASSERT_EQ (::waitpid (child, &status, 0), child);
    ASSERT_TRUE (WIFEXITED (status)) << "the other user's process ended by signal " << WTERMSIG (status);
    ASSERT_EQ (WEXITSTATUS (status), 0) << "the other user could not connect at all";

    // Our own send() refuses a folder others may enter; close it again.
    ::chmod (folder.getFullPathName().toRawUTF8(), 0700);
    sendSentinel (received);
    EXPECT_EQ (received, juce::StringArray (sentinel));
}
} // namespace tonegarth
