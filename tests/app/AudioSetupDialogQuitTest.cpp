// The audio set-up dialog refers to the engine, which ends with the main
// window: quitting while it is open must still end the program cleanly.

#include "ProgramWindowFixture.h"
#include "mainscreen/ScreenLayout.h"

using namespace tonegarth::test;

TEST_F (ProgramWindowTest, QuitsCleanlyWithTheAudioSetupDialogOpen)
{
    Program program (TONEGARTH_APP_PATH);
    ASSERT_TRUE (program.started());

    const auto window = waitForWindow (x.display, 30s);
    ASSERT_TRUE (window.has_value()) << "no window titled Tonegarth appeared";

    // Where the screen puts AUDIO SETUP as it opens: no tuner, an empty board.
    tonegarth::ScreenLayout::Input opening;
    opening.width = 1320;
    opening.height = 900;
    opening.libraryExists = true;
    const auto button = tonegarth::ScreenLayout::compute (opening).audioSetupButton.getCentre();
    clickAt (x.display, *window, button.x, button.y);

    const auto dialog = waitForWindow (x.display, 10s, "Tonegarth Audio Setup");
    ASSERT_TRUE (dialog.has_value()) << "AUDIO SETUP opened no dialog window";

    sendCloseRequest (x.display, *window);

    ASSERT_TRUE (exitsWith (program, 5s, 0)) << "closed with the audio set-up dialog open";
}
