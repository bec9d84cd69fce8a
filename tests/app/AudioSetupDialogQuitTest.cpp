// The audio set-up dialog refers to the engine, which ends with the main
// window: quitting while it is open must still end the program cleanly.

#include "ProgramWindowFixture.h"

using namespace tonegarth::test;

TEST_F (ProgramWindowTest, QuitsCleanlyWithTheAudioSetupDialogOpen)
{
    Program program (TONEGARTH_APP_PATH);
    ASSERT_TRUE (program.started());

    const auto window = waitForWindow (x.display, 30s);
    ASSERT_TRUE (window.has_value()) << "no window titled Tonegarth appeared";

    // AUDIO SETUP is the header's rightmost button: 1180, 18, 122 x 58 in the
    // 1320 x 900 window.
    const int buttonX = 1180 + 61, buttonY = 18 + 29;
    clickAt (x.display, *window, buttonX, buttonY);

    const auto dialog = waitForWindow (x.display, 10s, "Tonegarth Audio Setup");
    ASSERT_TRUE (dialog.has_value()) << "AUDIO SETUP opened no dialog window";

    sendCloseRequest (x.display, *window);

    const auto status = program.waitForExit (5s);
    ASSERT_TRUE (status.has_value()) << "still running 5 s after the close request";
    ASSERT_TRUE (WIFEXITED (*status)) << "ended by signal " << WTERMSIG (*status);
    EXPECT_EQ (WEXITSTATUS (*status), 0);
}
