// Starts the real program where it cannot show a window: it must say why in
// one line on standard error and end with status 1, soon, having made
// nothing: no settings (the engine) and no socket (the instance channel).

#include <gtest/gtest.h>

#include "ProgramExit.h"
#include "TemporaryConfigFolders.h"

#include <cstddef>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

using namespace tonegarth::test;

namespace
{
/** An X display on which something accepts connections and never answers,
    as a stopped server would: an abstract socket under the name that Xlib
    tries first for ":<number>". */
struct SilentDisplay
{
    SilentDisplay()
    {
        for (int number = 900; number < 1000 && fd < 0; ++number)
        {
            const auto path = "/tmp/.X11-unix/X" + std::to_string (number);

            if (juce::File (path).exists())
                continue;

            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            std::memcpy (address.sun_path + 1, path.data(), path.size());
            const auto length = (socklen_t) (offsetof (sockaddr_un, sun_path) + 1 + path.size());
            const int s = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);

            if (::bind (s, reinterpret_cast<const sockaddr*> (&address), length) == 0 && ::listen (s, 4) == 0)
            {
                fd = s;
                name = ":" + std::to_string (number);
            }
            else
            {
                ::close (s);
            }
        }
    }

    ~SilentDisplay()
    {
        if (fd >= 0)
            ::close (fd);
    }

    SilentDisplay (const SilentDisplay&) = delete;
    SilentDisplay& operator= (const SilentDisplay&) = delete;

    int fd = -1;
    std::string name; // empty when every number tried was taken
};

std::vector<std::string> childNames (const juce::File& folder)
{
    std::vector<std::string> names;

    for (const auto& child : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
        names.push_back (child.getFileName().toStdString());

    return names;
}

struct StartWithoutDisplay : public testing::Test
{
    // Were another Tonegarth running, the framework would refuse the start as
    // a second one before the program looks for a display.
    void SetUp() override
    {
        ASSERT_TRUE (waitUntilNoInstanceRuns (30s)) << "another Tonegarth keeps running on this machine";
    }
};
} // namespace

TEST_F (StartWithoutDisplay, SaysWhyOnOneLineAndEndsWithStatusOneHavingMadeNothing)
{
    const SilentDisplay silent;
    ASSERT_FALSE (silent.name.empty()) << "no free display number to listen on";

    // A number that a silent display could take, given back at once: nothing
    // listens there.
    const auto unused = SilentDisplay().name;
    ASSERT_FALSE (unused.empty());

    struct Case
    {
        const char* what;
        std::optional<std::string> display;
        std::string reason;
    };

    // An unset DISPLAY must not fall back to ":0", where the test display
    // itself may be.
    const Case cases[] {
        { "DISPLAY unset", std::nullopt, "DISPLAY is not set" },
        { "DISPLAY empty", "", "DISPLAY is empty" },
        { "no server", unused, "the X display \"" + unused + "\" cannot be opened" },
        { "a server that never answers", silent.name,
          "the X display \"" + silent.name + "\" did not answer within 3 s" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const tonegarth::TemporaryConfigFolders folders;
        const auto runtime = folders.getHome().getSiblingFile ("runtime");
        ASSERT_EQ (::mkdir (runtime.getFullPathName().toRawUTF8(), 0700), 0);
        const auto errors = folders.getHome().getSiblingFile ("errors.txt");

        Launch launch;
        launch.environment = { { "DISPLAY", c.display }, { "XDG_RUNTIME_DIR", runtime.getFullPathName().toStdString() } };
        launch.standardErrorFile = errors.getFullPathName().toStdString();
        Program program (TONEGARTH_APP_PATH, launch);
        ASSERT_TRUE (program.started());

        ASSERT_TRUE (exitsWith (program, 10s, 1)) << "a start without a display";
        EXPECT_EQ (errors.loadFileAsString().toStdString(), "Tonegarth needs a graphical session, but " + c.reason + ".\n");

        EXPECT_EQ (childNames (folders.getHome()), std::vector<std::string> { ".config" });
        EXPECT_TRUE (childNames (folders.getUserConfig()).empty());
        EXPECT_TRUE (childNames (runtime).empty());
    }
}
