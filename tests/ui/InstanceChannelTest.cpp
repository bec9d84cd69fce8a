#include "platform/InstanceChannel.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tonegarth
{
namespace
{
/** A plain client socket connected to `socketFile`, bypassing the channel's
    own sender; -1 if the connection is refused. */
int connectDirectly (const juce::File& socketFile)
{
    const auto path = socketFile.getFullPathName().toStdString();
    const int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy (address.sun_path, path.c_str(), sizeof (address.sun_path) - 1);

    if (::connect (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0)
    {
        ::close (fd);
        return -1;
    }

    return fd;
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

    /** Lets the message loop run so the listener can accept. */
    static void pumpMessages (int milliseconds = 200)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    juce::File root { juce::File::createTempFile ("instance-channel") };
    juce::File folder;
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
    ASSERT_EQ (::stat (folder.getChildFile ("instance.sock").getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0600u);

    EXPECT_TRUE (InstanceChannel::send (folder, juce::String::fromUTF8 ("Tonegarth/--x \xc2\xb7 y")));
    pumpMessages();

    ASSERT_EQ (received.size(), 1);
    EXPECT_EQ (received[0], juce::String::fromUTF8 ("Tonegarth/--x \xc2\xb7 y"));
}

TEST_F (InstanceChannelTest, ASenderWaitsForAListenerThatIsStillStarting)
{
    std::atomic<bool> sent { false };
    std::thread sender ([&] { sent = InstanceChannel::send (folder, "Tonegarth/late", 3000); });

    juce::Thread::sleep (300);
    juce::StringArray received;
    InstanceChannel channel;
    ASSERT_TRUE (channel.listen (folder, [&] (const juce::String& m) { received.add (m); }));

    for (int i = 0; i < 50 && received.isEmpty(); ++i)
        pumpMessages (50);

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
    EXPECT_FALSE (folder.getChildFile ("instance.sock").exists());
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
    pumpMessages();
    ASSERT_EQ (received.size(), 1);
    EXPECT_EQ (received[0].length(), InstanceChannel::maxMessageBytes);

    // ...and the listener ignores a peer that sends more than that.
    const int fd = connectDirectly (folder.getChildFile ("instance.sock"));
    ASSERT_GE (fd, 0);
    const std::string tooLong ((size_t) InstanceChannel::maxMessageBytes + 1, 'b');
    ASSERT_EQ (::write (fd, tooLong.data(), tooLong.size()), (ssize_t) tooLong.size());
    ::close (fd);

    pumpMessages();
    EXPECT_EQ (received.size(), 1);
}

TEST_F (InstanceChannelTest, RefusesAnotherUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to connect as another user";

    int calls = 0;
    InstanceChannel channel;
    ASSERT_TRUE (channel.listen (folder, [&] (const juce::String&) { ++calls; }));

    // Another user cannot even enter the folder; open it up so the socket's
    // own check is what refuses the peer.
    ::chmod (folder.getFullPathName().toRawUTF8(), 0777);
    ::chmod (folder.getChildFile ("instance.sock").getFullPathName().toRawUTF8(), 0666);
    ::chmod (root.getFullPathName().toRawUTF8(), 0777);

    const auto socketFile = folder.getChildFile ("instance.sock");
    const pid_t child = ::fork();

    if (child == 0)
    {
        if (::setgid (65534) != 0 || ::setuid (65534) != 0)
            ::_exit (2);

        const int fd = connectDirectly (socketFile);

        if (fd < 0)
            ::_exit (3);

        const char message[] = "Tonegarth/intruder";
        ::_exit (::write (fd, message, sizeof (message) - 1) > 0 ? 0 : 4);
    }

    int status = 0;
    ASSERT_EQ (::waitpid (child, &status, 0), child);
    ASSERT_TRUE (WIFEXITED (status));
    ASSERT_EQ (WEXITSTATUS (status), 0) << "the other user could not connect at all";

    pumpMessages();
    EXPECT_EQ (calls, 0);
}
} // namespace tonegarth
