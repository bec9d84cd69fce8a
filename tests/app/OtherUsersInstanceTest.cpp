// JUCE's single-instance lock is one file for the whole machine, while the
// instance channel is one user's. A start refused for an instance it cannot
// reach says whose instance that is and ends with status 1; another user's
// start beside a running instance goes as the lock file's permissions decide.
// Both need root, to act as the user nobody.

#include "ProgramWindowFixture.h"
#include "TemporaryConfigFolders.h"
#include "platform/InstanceLockHolder.h"

#include <cerrno>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/stat.h>

using namespace tonegarth::test;

namespace
{
constexpr uid_t nobody = 65534; // and its group, nogroup

juce::File lockFile()
{
    return tonegarth::InstanceLockHolder::lockFile ("Tonegarth");
}

/** Becomes `user` in a child process; false if it cannot. */
bool becomeUser (uid_t user)
{
    return user == ::geteuid()
        || (::setgroups (0, nullptr) == 0 && ::setgid (user) == 0 && ::setuid (user) == 0);
}

/** Holds the framework's single-instance lock from a process of its own,
    running as `user`, as a running Tonegarth of that user would, but with no
    instance channel. Released when it goes, or when the test process ends. */
class LockHolder
{
public:
    explicit LockHolder (uid_t user)
    {
        // Made and opened as the framework does; as root, anyone's file opens.
        lockFile().create();
        const int fd = ::open (lockFile().getFullPathName().toRawUTF8(), O_RDWR | O_CLOEXEC);
        int ready[2] = { -1, -1 }, release[2] = { -1, -1 };

        if (fd >= 0 && ::pipe2 (ready, O_CLOEXEC) == 0 && ::pipe2 (release, O_CLOEXEC) == 0)
            pid = ::fork();

        if (pid == 0)
        {
            ::close (ready[0]);
            ::close (release[1]);
            flock whole {};
            whole.l_type = F_WRLCK;
            whole.l_whence = SEEK_SET;
            char byte = 1;

            // Holds it until the test closes its end of the release pipe.
            if (becomeUser (user) && ::fcntl (fd, F_SETLK, &whole) == 0 && ::write (ready[1], &byte, 1) == 1)
                while (::read (release[0], &byte, 1) < 0 && errno == EINTR) {}

            ::_exit (0);
        }

        for (const int end : { fd, ready[1], release[0] })
            if (end >= 0)
                ::close (end);

        releaseEnd = release[1];
        pollfd answer { ready[0], POLLIN, 0 };
        char byte = 0;
        held = pid > 0 && ::poll (&answer, 1, 10000) == 1 && ::read (ready[0], &byte, 1) == 1;

        if (ready[0] >= 0)
            ::close (ready[0]);
    }

    ~LockHolder()
    {
        if (releaseEnd >= 0)
            ::close (releaseEnd);

        if (pid > 0)
            ::waitpid (pid, nullptr, 0);
    }

    LockHolder (const LockHolder&) = delete;
    LockHolder& operator= (const LockHolder&) = delete;

    bool isHeld() const { return held; }
    pid_t getPid() const { return pid; }

private:
    pid_t pid = -1;
    int releaseEnd = -1;
    bool held = false;
};

/** Whether `user` may open the file for writing, which the framework needs
    in order to take the lock. */
bool opensForWriting (uid_t user, const juce::File& file)
{
    const pid_t pid = ::fork();

    if (pid == 0)
        ::_exit (becomeUser (user) && ::open (file.getFullPathName().toRawUTF8(), O_RDWR | O_CLOEXEC) >= 0 ? 0 : 1);

    int status = 0;
    return pid > 0 && ::waitpid (pid, &status, 0) == pid && WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

/** A folder only nobody may use: a home, its configuration folder, a
    private runtime folder and a copy of the program that nobody can start
    wherever the build lives. */
struct NobodysFolder
{
    NobodysFolder()
    {
        auto path = juce::File::getSpecialLocation (juce::File::tempDirectory)
                        .getChildFile ("tonegarth-nobody-XXXXXX").getFullPathName().toStdString();

        if (::mkdtemp (path.data()) == nullptr)
            return;

        root = juce::File (path);
        getConfig().createDirectory();
        ::mkdir (getRuntime().getFullPathName().toRawUTF8(), 0700);

        if (! juce::File (TONEGARTH_APP_PATH).copyFileTo (getProgram())
            || ::chmod (getProgram().getFullPathName().toRawUTF8(), 0755) != 0)
            return;

        bool given = ::chown (root.getFullPathName().toRawUTF8(), nobody, nobody) == 0;

        for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFilesAndDirectories))
            given = ::lchown (entry.getFile().getFullPathName().toRawUTF8(), nobody, nobody) == 0 && given;

        ready = given;
    }

    ~NobodysFolder()
    {
        if (root != juce::File())
            root.deleteRecursively();
    }

    NobodysFolder (const NobodysFolder&) = delete;
    NobodysFolder& operator= (const NobodysFolder&) = delete;

    juce::File getHome() const { return root.getChildFile ("home"); }
    juce::File getConfig() const { return root.getChildFile ("home/.config"); }
    juce::File getRuntime() const { return root.getChildFile ("runtime"); }
    juce::File getProgram() const { return root.getChildFile ("Tonegarth"); }

    juce::File root;
    bool ready = false;
};
} // namespace

TEST (InstanceOutOfReach, StartSaysWhoseInstanceHoldsTheLockAndEndsWithStatusOne)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to hold the lock as the user nobody";

    ASSERT_TRUE (waitUntilNoInstanceRuns (30s)) << "another Tonegarth keeps running on this machine";

    for (const uid_t holderUser : { nobody, ::geteuid() })
    {
        SCOPED_TRACE (holderUser == nobody ? "held by nobody" : "held by this user");
        const LockHolder holder (holderUser);
        ASSERT_TRUE (holder.isHeld()) << "could not take the lock as uid " << holderUser;

        const tonegarth::TemporaryConfigFolders folders;
        // A runtime folder of its own, where no instance listens.
        const auto runtime = folders.getHome().getSiblingFile ("runtime");
        ASSERT_EQ (::mkdir (runtime.getFullPathName().toRawUTF8(), 0700), 0);
        const auto errors = folders.getHome().getSiblingFile ("errors.txt");

        Launch launch;
        launch.environment = { { "XDG_RUNTIME_DIR", runtime.getFullPathName().toStdString() } };
        launch.standardErrorFile = errors.getFullPathName().toStdString();
        Program program (TONEGARTH_APP_PATH, launch);
        ASSERT_TRUE (program.started());

        ASSERT_TRUE (exitsWith (program, 20s, 1)) << "a start beside an instance it cannot reach";

        const std::string expected = holderUser == nobody
            ? "Tonegarth is already running on this machine for another user (uid 65534); only one can run at a time.\n"
            : "Tonegarth is already running for this user (process " + std::to_string (holder.getPid())
                  + ") but did not answer; only one can run on this machine at a time.\n";
        EXPECT_EQ (errors.loadFileAsString().toStdString(), expected);

        // A refused start never makes the engine, so it saves no settings.
        EXPECT_EQ (folders.getUserConfig().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    }
}

TEST_F (ProgramWindowTest, AnotherUsersStartBesideARunningInstanceOpensItsWindowUnlessItCanTakeTheLock)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to start the program as the user nobody";

    Program first (TONEGARTH_APP_PATH);
    ASSERT_TRUE (first.started());
    const auto firstWindow = waitForWindow (x.display, 30s);
    ASSERT_TRUE (firstWindow.has_value()) << "no window titled Tonegarth appeared";

    const NobodysFolder folder;
    ASSERT_TRUE (folder.ready);
    const auto errors = folder.root.getChildFile ("errors.txt");

    // The lock file stays in /var/tmp and belongs to whoever's start made
    // it. Where nobody cannot open it, the framework takes that for holding
    // the lock.
    const bool nobodyCanTakeTheLock = opensForWriting (nobody, lockFile());

    // Nobody cannot reach the test's JACK server, so this instance runs
    // without an audio device.
    Launch launch;
    launch.environment = { { "HOME", folder.getHome().getFullPathName().toStdString() },
                           { "XDG_CONFIG_HOME", folder.getConfig().getFullPathName().toStdString() },
                           { "XDG_RUNTIME_DIR", folder.getRuntime().getFullPathName().toStdString() } };
    launch.standardErrorFile = errors.getFullPathName().toStdString();
    launch.asNobody = true;
    Program second (folder.getProgram().getFullPathName().toRawUTF8(), launch);
    ASSERT_TRUE (second.started());

    if (nobodyCanTakeTheLock)
    {
        ASSERT_TRUE (exitsWith (second, 20s, 1)) << "nobody's refused start";
        EXPECT_EQ (errors.loadFileAsString().toStdString(),
                   "Tonegarth is already running on this machine for another user (uid 0); only one can run at a time.\n");
    }
    else
    {
        const auto secondWindow = waitForWindow (x.display, 30s, "Tonegarth", firstWindow);
        ASSERT_TRUE (secondWindow.has_value()) << "nobody's start opened no window of its own";

        sendCloseRequest (x.display, *secondWindow);
        ASSERT_TRUE (exitsWith (second, 20s, 0)) << "nobody's instance, after the close request";
    }

    EXPECT_FALSE (first.waitForExit (100ms).has_value()) << "the first instance must keep running";
    sendCloseRequest (x.display, *firstWindow);
    ASSERT_TRUE (exitsWith (first, 20s, 0)) << "the first instance, after the close request";
}
