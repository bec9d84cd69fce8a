/*
 * Pins the pixel output of ScreenLayout::compute. That function turns a window size, tuner
 * visibility, the board's pedal order, per-dial editor visibility and whether a library exists
 * into bounds for every main-screen control. Each test builds an Input through layOut and compares
 * rectangles as strings through describe, so an unplaced control prints as "not placed". Plain
 * Bounds fields always hold a value, while board cards, editor dials, the empty-board label and
 * the library must be set only when the input calls for them. The cases walk height and width
 * thresholds, clamped library and card widths, and tiny windows whose sizes must never go
 * negative.
 */
#include "mainscreen/ScreenLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tonegarth
{
namespace
{
using Bounds = ScreenLayout::Bounds;
using OptionalBounds = ScreenLayout::OptionalBounds;
using Dials = std::array<bool, ScreenLayout::numEditorDials>;

// Every editor dial visible; noDials value-initialises every flag to false.
constexpr Dials allDials { true, true, true, true, true };
constexpr Dials noDials {};

// board may be a temporary from the caller's braced list; Input keeps only its address, and the
// temporary outlives the compute call made here.
ScreenLayout layOut (int width, int height, bool tuner, const std::vector<int>& board, Dials dials, bool library)
{
    ScreenLayout::Input input;
    input.width = width;
    input.height = height;
    // Hiding the tuner frees its row, and the rig panels move up to the header gap.
    input.tunerVisible = tuner;
    input.boardOrder = &board;
    // Editor dials are placed only where their flag is true.
    input.editorDialVisible = dials;
    // Decides whether pedalLibrary is placed at all.
    input.libraryExists = library;
    return ScreenLayout::compute (input);
}

std::string describe (const OptionalBounds& bounds)
{
    // toString on both sides gives readable failure messages; an unset optional reads "not
    // placed".
    return bounds ? bounds->toString().toStdString() : "not placed";
}

struct Expected
{
    const char* what;
    // Optional so one list can hold both plain and optional fields; a plain Bounds converts to a
    // set optional.
    OptionalBounds actual;
    // An expected value of {} is an empty rectangle at the origin, which differs from "not
    // placed".
    Bounds expected;
};

void expectAll (std::initializer_list<Expected> items, const std::string& context)
{
    // EXPECT rather than ASSERT, so one run reports every control that moved instead of stopping
    // at the first.
    for (const auto& item : items)
        EXPECT_EQ (describe (item.actual), describe (item.expected)) << item.what << ", " << context;
}

/** Every control the pass places, by name (board cards and editor dials only
    where they are placed). */
std::vector<std::pair<std::string, Bounds>> placedControls (const ScreenLayout& l)
{
    // Plain fields are always listed; optional ones are appended below only when set, so the size
    // checks cover exactly what was placed.
    std::vector<std::pair<std::string, Bounds>> all {
        { "AUDIO SETUP", l.audioSetupButton }, { "MONITOR", l.monitorButton }, { "preset box", l.presetBox },
        { "PEDALS", l.pedalsButton }, { "TUNER", l.tunerButton }, { "tunerPanelArea", l.tunerPanelArea },
        { "TUNER POWER", l.tunerPowerButton }, { "MUTE OUTPUT", l.muteOutputButton },
        { "tuner display", l.tunerDisplay }, { "device label", l.deviceLabel }, { "status label", l.statusLabel },
        { "performance label", l.performanceLabel }, { "inputPanelArea", l.inputPanelArea },
        { "ampPanelArea", l.ampPanelArea }, { "masterPanelArea", l.masterPanelArea }, { "input box", l.inputBox },
        { "NOISE GATE", l.noiseGateToggle }, { "input meter", l.inputMeter }, { "INPUT", l.inputDial },
        { "THRESHOLD", l.thresholdDial }, { "RELEASE", l.releaseDial }, { "amplifier box", l.ampBox },
        { "CABINET", l.cabinetToggle }, { "cabinet box", l.cabinetBox }, { "amplifier face", l.ampHero },
        { "SAFETY LIMITER", l.limiterToggle }, { "gain-reduction label", l.gainReductionLabel },
        { "output meter", l.outputMeter }, { "MASTER", l.masterDial }, { "pedalboardArea", l.pedalboardArea },
        { "+  PEDALS", l.libraryCtaButton }, { "dropZoneArea", l.dropZoneArea }, { "EFFECT ON", l.effectOnToggle },
        { "REMOVE", l.removeButton }, { "pedal title", l.pedalTitleLabel }, { "signal chain", l.signalChain },
    };

    // Set only for an empty board.
    if (l.emptyBoardLabel)
        all.emplace_back ("empty-board label", *l.emptyBoardLabel);

    // Cards are indexed by pedal number, not by board position.
    for (size_t i = 0; i < l.boardCards.size(); ++i)
        if (l.boardCards[i])
            all.emplace_back ("card " + std::to_string (i), *l.boardCards[i]);

    for (size_t i = 0; i < l.editorDials.size(); ++i)
        if (l.editorDials[i])
            all.emplace_back ("editor dial " + std::to_string (i), *l.editorDials[i]);

    if (l.pedalLibrary)
        all.emplace_back ("library", *l.pedalLibrary);

    return all;
}
} // namespace

TEST (ScreenLayout, OpeningSizeWithTunerCardsEditorAndLibrary)
{
    const std::vector<int> board { comp, drive, delay };
    // The library is 1320 / 4 = 330 wide at x 1320 - 330 = 990, and the rig row and pedalboard are
    // not narrowed for it.
    const auto l = layOut (1320, 900, true, board, allDials, true);

    // 1320 x 900 is above both the height and width thresholds, so the full-size variant is used.
    EXPECT_FALSE (l.compact);
    // Three 150 px cards with 7 px gaps make a 464 px row; centred on the 1256 px strip from x 32,
    // COMP starts at 32 + (1256 - 464) / 2 = 428.
    expectAll ({
                   { "AUDIO SETUP", l.audioSetupButton, { 1180, 18, 122, 58 } },
                   { "MONITOR", l.monitorButton, { 1064, 18, 108, 58 } },
                   { "preset box", l.presetBox, { 810, 26, 240, 42 } },
                   { "PEDALS", l.pedalsButton, { 700, 26, 102, 42 } },
                   { "TUNER", l.tunerButton, { 447, 29, 128, 36 } },
                   { "tunerPanelArea", l.tunerPanelArea, { 18, 84, 1284, 118 } },
                   { "TUNER POWER", l.tunerPowerButton, { 55, 124, 118, 40 } },
                   { "MUTE OUTPUT", l.muteOutputButton, { 1147, 124, 118, 40 } },
                   { "tuner display", l.tunerDisplay, { 192, 117, 936, 54 } },
                   { "device label", l.deviceLabel, { 48, 173, 384, 23 } },
                   { "status label", l.statusLabel, { 432, 173, 385, 23 } },
                   { "performance label", l.performanceLabel, { 817, 173, 455, 23 } },
                   { "inputPanelArea", l.inputPanelArea, { 18, 212, 226, 340 } },
                   { "ampPanelArea", l.ampPanelArea, { 252, 212, 846, 340 } },
                   { "masterPanelArea", l.masterPanelArea, { 1106, 212, 196, 340 } },
                   { "input box", l.inputBox, { 31, 253, 200, 30 } },
                   { "NOISE GATE", l.noiseGateToggle, { 31, 288, 200, 26 } },
                   { "input meter", l.inputMeter, { 212, 325, 17, 208 } },
                   { "INPUT", l.inputDial, { 31, 319, 176, 73 } },
                   { "THRESHOLD", l.thresholdDial, { 31, 392, 176, 73 } },
                   { "RELEASE", l.releaseDial, { 31, 465, 176, 74 } },
                   { "amplifier box", l.ampBox, { 266, 254, 403, 31 } },
                   { "CABINET", l.cabinetToggle, { 677, 254, 92, 31 } },
                   { "cabinet box", l.cabinetBox, { 769, 254, 315, 31 } },
                   { "amplifier face", l.ampHero, { 266, 292, 818, 246 } },
                   { "SAFETY LIMITER", l.limiterToggle, { 1120, 254, 168, 27 } },
                   { "gain-reduction label", l.gainReductionLabel, { 1120, 514, 168, 24 } },
                   { "output meter", l.outputMeter, { 1267, 293, 19, 214 } },
                   { "MASTER", l.masterDial, { 1120, 286, 145, 228 } },
                   { "pedalboardArea", l.pedalboardArea, { 18, 562, 1284, 238 } },
                   { "+  PEDALS", l.libraryCtaButton, { 1142, 577, 146, 26 } },
                   { "dropZoneArea", l.dropZoneArea, { 28, 601, 1264, 102 } },
                   { "COMP card", l.boardCards[comp], { 428, 604, 150, 96 } },
                   { "DRIVE card", l.boardCards[drive], { 585, 604, 150, 96 } },
                   { "DELAY card", l.boardCards[delay], { 742, 604, 150, 96 } },
                   { "EFFECT ON", l.effectOnToggle, { 32, 706, 126, 29 } },
                   { "REMOVE", l.removeButton, { 1194, 706, 94, 29 } },
                   { "pedal title", l.pedalTitleLabel, { 166, 706, 1020, 29 } },
                   { "editor dial 0", l.editorDials[0], { 32, 736, 142, 50 } },
                   { "editor dial 1", l.editorDials[1], { 174, 736, 142, 50 } },
                   { "editor dial 2", l.editorDials[2], { 316, 736, 142, 50 } },
                   { "editor dial 3", l.editorDials[3], { 458, 736, 142, 50 } },
                   { "editor dial 4", l.editorDials[4], { 600, 736, 142, 50 } },
                   { "signal chain", l.signalChain, { 18, 810, 1284, 72 } },
                   { "library", l.pedalLibrary, { 990, 82, 330, 806 } },
               },
               "1320 x 900");
}

TEST (ScreenLayout, MinimumSizeCompactWithoutTunerOnAnEmptyBoard)
{
    // Height 760 is below 790, so the layout is compact; the library's 1100 / 4 = 275 is raised to
    // 292, giving x 1100 - 292 = 808.
    const auto l = layOut (1100, 760, false, {}, noDials, true);

    EXPECT_TRUE (l.compact);
    // Tuner parts go unchecked with the tuner hidden; the empty board places the label and drop
    // zone but no cards.
    expectAll ({
                   { "AUDIO SETUP", l.audioSetupButton, { 966, 12, 122, 48 } },
                   { "MONITOR", l.monitorButton, { 850, 12, 108, 48 } },
                   { "preset box", l.presetBox, { 596, 17, 240, 38 } },
                   { "PEDALS", l.pedalsButton, { 500, 17, 88, 38 } },
                   { "TUNER", l.tunerButton, { 331, 21, 108, 30 } },
                   { "inputPanelArea", l.inputPanelArea, { 12, 66, 208, 286 } },
                   { "ampPanelArea", l.ampPanelArea, { 228, 66, 672, 286 } },
                   { "masterPanelArea", l.masterPanelArea, { 908, 66, 180, 286 } },
                   { "pedalboardArea", l.pedalboardArea, { 12, 358, 1076, 324 } },
                   { "empty-board label", l.emptyBoardLabel, { 22, 392, 1056, 126 } },
                   { "dropZoneArea", l.dropZoneArea, { 18, 389, 1064, 132 } },
                   { "signal chain", l.signalChain, { 12, 688, 1076, 60 } },
                   { "library", l.pedalLibrary, { 808, 66, 292, 682 } },
               },
               "1100 x 760");
}

TEST (ScreenLayout, ShortWindowsTakeTheCompactVariant)
{
    struct Case
    {
        int height;
        bool compact;
        Bounds audioSetup, tuner, inputPanel;
        int libraryTop;
    };

    // At 1320 px width, 789 and 790 straddle the height threshold: compact shrinks header controls
    // and margins (12 against 18) but keeps the 226 px input panel, whose width follows the
    // window's width.
    const Case cases[] {
        { 789, true, { 1186, 12, 122, 48 }, { 441, 21, 108, 30 }, { 12, 66, 226, 286 }, 66 },
        { 790, false, { 1180, 18, 122, 58 }, { 447, 29, 128, 36 }, { 18, 84, 226, 340 }, 82 },
    };

    for (const auto& c : cases)
    {
        const auto l = layOut (1320, c.height, false, {}, noDials, true);
        const auto context = "height " + std::to_string (c.height);

        EXPECT_EQ (l.compact, c.compact) << context;
        expectAll ({
                       { "AUDIO SETUP", l.audioSetupButton, c.audioSetup },
                       { "TUNER", l.tunerButton, c.tuner },
                       { "inputPanelArea", l.inputPanelArea, c.inputPanel },
                   },
                   context);
        // ASSERT because the next line dereferences the optional.
        ASSERT_TRUE (l.pedalLibrary.has_value()) << context;
        EXPECT_EQ (l.pedalLibrary->getY(), c.libraryTop) << context;
    }
}

TEST (ScreenLayout, NarrowWindowsHaveNarrowerSidePanels)
{
    struct Case
    {
        int width;
        Bounds input, amp, master;
    };

    // 1199 and 1200 straddle the width threshold; at 1199 the side panels are 208 and 180, and the
    // amp panel fills the space between with 8 px gaps, from 18 + 208 + 8 = 234 to 1199 - 18 - 180
    // - 8 = 993, which is 759 wide.
    const Case cases[] {
        { 1199, { 18, 84, 208, 340 }, { 234, 84, 759, 340 }, { 1001, 84, 180, 340 } },
        { 1200, { 18, 84, 226, 340 }, { 252, 84, 726, 340 }, { 986, 84, 196, 340 } },
    };

    for (const auto& c : cases)
    {
        const auto l = layOut (c.width, 900, false, {}, noDials, false);
        expectAll ({
                       { "inputPanelArea", l.inputPanelArea, c.input },
                       { "ampPanelArea", l.ampPanelArea, c.amp },
                       { "masterPanelArea", l.masterPanelArea, c.master },
                   },
                   "width " + std::to_string (c.width));
    }
}

TEST (ScreenLayout, LibraryPanelHugsTheRightEdgeAtAQuarterOfTheWidth)
{
    struct Case
    {
        int width;
        int libraryWidth;
    };

    // Width is a quarter of the window rounded down, held between 292 and 354 and never wider than
    // the window: 1171 / 4 = 292.75 gives 292, 1172 gives 293, 1416 reaches the 354 cap, and 291
    // gives the whole 291.
    const Case cases[] {
        { 291, 291 }, { 292, 292 }, { 1171, 292 }, { 1172, 293 }, { 1320, 330 }, { 1415, 353 }, { 1416, 354 }, { 1900, 354 },
    };

    // At 900 px height the library runs from y 82 to 888, 806 tall.
    for (const auto& c : cases)
        expectAll ({ { "library", layOut (c.width, 900, false, {}, noDials, true).pedalLibrary,
                       { c.width - c.libraryWidth, 82, c.libraryWidth, 806 } } },
                   "width " + std::to_string (c.width));
}

TEST (ScreenLayout, TunerPanelTakesItsRowOnlyWhileShown)
{
    struct Case
    {
        int width, height;
        bool tuner;
        Bounds panel, power, mute, display, device, status, performance, inputPanel;
    };

    // At 1900 the footer is the panel's 1864 less 30 px on each side; the status label gets what
    // the capped labels leave, 1804 - 390 - 455 = 959. In the compact case 1026 x 0.42 gives 430
    // for performance, and the 596 left splits 298 and 298. Hidden cases expect empty rectangles
    // at the origin, since these fields are plain Bounds.
    const Case cases[] {
        // Footer of 1804 px: both labels at their caps (455 and 390).
        { 1900, 900, true, { 18, 84, 1864, 118 }, { 55, 124, 118, 40 }, { 1727, 124, 118, 40 }, { 192, 117, 1516, 54 },
          { 48, 173, 390, 23 }, { 438, 173, 959, 23 }, { 1397, 173, 455, 23 }, { 18, 212, 226, 340 } },
        // Compact, footer of 1026 px: 42 % and 50 % of what is left.
        { 1100, 760, true, { 12, 66, 1076, 92 }, { 44, 103, 98, 20 }, { 958, 103, 98, 20 }, { 153, 95, 794, 36 },
          { 37, 132, 298, 20 }, { 335, 132, 298, 20 }, { 633, 132, 430, 20 }, { 12, 164, 208, 286 } },
        // Hidden: the rig row follows the header gap.
        { 1320, 900, false, {}, {}, {}, {}, {}, {}, {}, { 18, 84, 226, 340 } },
        { 1100, 760, false, {}, {}, {}, {}, {}, {}, {}, { 12, 66, 208, 286 } },
    };

    for (const auto& c : cases)
    {
        // The input panel's top shows whether the tuner took a row: 212 with it and 84 without at
        // full size, 164 and 66 when compact.
        const auto l = layOut (c.width, c.height, c.tuner, {}, noDials, false);
        expectAll ({
                       { "tunerPanelArea", l.tunerPanelArea, c.panel },
                       { "TUNER POWER", l.tunerPowerButton, c.power },
                       { "MUTE OUTPUT", l.muteOutputButton, c.mute },
                       { "tuner display", l.tunerDisplay, c.display },
                       { "device label", l.deviceLabel, c.device },
                       { "status label", l.statusLabel, c.status },
                       { "performance label", l.performanceLabel, c.performance },
                       { "inputPanelArea", l.inputPanelArea, c.inputPanel },
                   },
                   std::to_string (c.width) + " x " + std::to_string (c.height) + (c.tuner ? ", tuner" : ""));
    }
}

TEST (ScreenLayout, RigRowHeightFollowsTheRoomLeft)
{
    struct Case
    {
        int height;
        bool tuner;
        int rowTop, rowHeight;
    };

    // Between its bounds for each variant, the row's height grows with the room the window leaves.
    const Case cases[] {
        { 900, true, 212, 340 },  // upper bound
        { 850, true, 212, 298 },  // 538 px left, less 240
        { 800, true, 212, 290 },  // lower bound
        { 900, false, 84, 340 },
        { 760, true, 164, 286 },  // compact upper bound
        { 700, true, 164, 253 },  // 458 px left, less 205
        { 650, true, 164, 250 },  // compact lower bound
    };

    for (const auto& c : cases)
    {
        // Only vertical placement is checked, so a single width of 1100 serves all cases.
        const auto l = layOut (1100, c.height, c.tuner, {}, noDials, false);
        const auto context = "height " + std::to_string (c.height) + (c.tuner ? ", tuner" : "");

        // All three rig panels share the same top and height.
        for (const auto& area : { l.inputPanelArea, l.ampPanelArea, l.masterPanelArea })
        {
            EXPECT_EQ (area.getY(), c.rowTop) << context;
            EXPECT_EQ (area.getHeight(), c.rowHeight) << context;
        }

        // The pedalboard takes what is left between the row and the signal-chain strip.
        const auto gap = l.compact ? 6 : 10;
        EXPECT_EQ (l.pedalboardArea.getY(), c.rowTop + c.rowHeight + gap) << context;
        EXPECT_EQ (l.pedalboardArea.getBottom() + gap, l.signalChain.getY()) << context;
    }
}

TEST (ScreenLayout, SmallRigRowKeepsTheDialFloorAndTheAmplifierBoxMinimum)
{
    // Compact 1100 x 650 with the tuner: a 250 px row leaves the input dials
    // 149 px, so each takes the 62 px floor and RELEASE the 25 px left over.
    const auto l = layOut (1100, 650, true, {}, noDials, false);
    expectAll ({
                   { "input box", l.inputBox, { 22, 198, 188, 28 } },
                   { "NOISE GATE", l.noiseGateToggle, { 22, 229, 188, 24 } },
                   { "input meter", l.inputMeter, { 191, 261, 17, 137 } },
                   { "INPUT", l.inputDial, { 22, 255, 164, 62 } },
                   { "THRESHOLD", l.thresholdDial, { 22, 317, 164, 62 } },
                   { "RELEASE", l.releaseDial, { 22, 379, 164, 25 } },
                   { "amplifier box", l.ampBox, { 238, 198, 320, 28 } },
                   { "amplifier face", l.ampHero, { 238, 231, 652, 173 } },
                   { "SAFETY LIMITER", l.limiterToggle, { 918, 198, 160, 24 } },
                   { "gain-reduction label", l.gainReductionLabel, { 918, 383, 160, 21 } },
                   { "output meter", l.outputMeter, { 1057, 232, 19, 144 } },
                   { "MASTER", l.masterDial, { 918, 225, 137, 158 } },
               },
               "1100 x 650");

    // A 160 px amplifier panel: the box would take 160 px but only 132 are left.
    const auto narrow = layOut (600, 900, false, {}, noDials, false);
    // The cabinet toggle and box collapse to width 0 at x 380, the panel's inner right edge (234 +
    // 160 - 14), rather than taking negative widths.
    expectAll ({
                   { "ampPanelArea", narrow.ampPanelArea, { 234, 84, 160, 340 } },
                   { "amplifier box", narrow.ampBox, { 248, 126, 132, 31 } },
                   { "CABINET", narrow.cabinetToggle, { 380, 126, 0, 31 } },
                   { "cabinet box", narrow.cabinetBox, { 380, 126, 0, 31 } },
               },
               "600 x 900");
}

TEST (ScreenLayout, CardStripHeightDependsOnWhetherTheBoardIsEmpty)
{
    struct Case
    {
        int width, height;
        bool tuner, empty;
        Bounds strip;
    };

    // An empty board gets a taller strip than one with cards at the same size and tuner state,
    // e.g. 148 against 96 at 1320 x 900.
    const Case cases[] {
        { 1320, 900, true, false, { 32, 604, 1256, 96 } },    // 68 px by the rule, lower bound 96
        { 1320, 900, true, true, { 32, 604, 1256, 148 } },    // 182 - 34
        { 1320, 940, true, false, { 32, 604, 1256, 108 } },   // 222 - 114
        { 1320, 900, false, false, { 32, 476, 1256, 120 } },  // upper bound with cards
        { 1320, 900, false, true, { 32, 476, 1256, 150 } },   // upper bound when empty
        { 1100, 760, true, false, { 22, 490, 1056, 91 } },    // 182 - 91
        { 1100, 760, true, true, { 22, 490, 1056, 126 } },
        { 1100, 700, true, false, { 22, 457, 1056, 72 } },    // compact lower bound
        { 1100, 690, true, true, { 22, 454, 1056, 120 } },    // 148 - 28
        { 1100, 760, false, true, { 22, 392, 1056, 126 } },
    };

    const std::vector<int> oneCard { fuzz };

    for (const auto& c : cases)
    {
        const auto l = layOut (c.width, c.height, c.tuner, c.empty ? std::vector<int> {} : oneCard, noDials, false);
        const auto context = std::to_string (c.width) + " x " + std::to_string (c.height) + (c.tuner ? ", tuner" : "")
                             + (c.empty ? ", empty board" : ", one card");

        // The drop zone is the strip grown by 4 px on each side horizontally and 3 px vertically,
        // e.g. {32, 604, 1256, 96} becomes {28, 601, 1264, 102}.
        expectAll ({ { "dropZoneArea", l.dropZoneArea, c.strip.expanded (4, 3) } }, context);

        if (c.empty)
        {
            expectAll ({ { "empty-board label", l.emptyBoardLabel, c.strip } }, context);
        }
        else
        {
            ASSERT_TRUE (l.boardCards[fuzz].has_value()) << context;
            // A card fills the strip's full height.
            EXPECT_EQ (l.boardCards[fuzz]->getY(), c.strip.getY()) << context;
            EXPECT_EQ (l.boardCards[fuzz]->getHeight(), c.strip.getHeight()) << context;
        }

        // The editor row follows the strip after the gap.
        EXPECT_EQ (l.effectOnToggle.getY(), c.strip.getBottom() + (l.compact ? 4 : 6)) << context;
    }
}

TEST (ScreenLayout, CompactPedalboardWithACard)
{
    const auto l = layOut (1100, 760, false, { chorus }, allDials, false);
    // The single chorus card is centred on the 1056 px strip from x 22: 22 + (1056 - 150) / 2 =
    // 475; editor dial 4 starts at 22 + 4 x 142 = 590.
    expectAll ({
                   { "pedalboardArea", l.pedalboardArea, { 12, 358, 1076, 324 } },
                   { "+  PEDALS", l.libraryCtaButton, { 956, 369, 122, 22 } },
                   { "CHORUS card", l.boardCards[chorus], { 475, 392, 150, 112 } },
                   { "dropZoneArea", l.dropZoneArea, { 18, 389, 1064, 118 } },
                   { "EFFECT ON", l.effectOnToggle, { 22, 508, 112, 25 } },
                   { "REMOVE", l.removeButton, { 996, 508, 82, 25 } },
                   { "pedal title", l.pedalTitleLabel, { 140, 508, 850, 25 } },
                   { "editor dial 0", l.editorDials[0], { 22, 534, 142, 138 } },
                   { "editor dial 4", l.editorDials[4], { 590, 534, 142, 138 } },
               },
               "1100 x 760");
}

TEST (ScreenLayout, CardsAreCentredInBoardOrderAndKeepTheirMinimumWidth)
{
    struct Case
    {
        const char* what;
        int width;
        std::vector<int> board;
        int firstX, cardWidth, y, height;
    };

    const Case cases[] {
        // 1256 px strip: one card of 150 in the middle.
        { "one card", 1320, { reverb }, 585, 150, 476, 120 },
        // 1256 px strip: 1235 / 4 = 308, held at 150; the row of 621 leaves 635, 317 on the left.
        { "four cards", 1320, { bassDrive, chorus, comp, tremolo }, 349, 150, 476, 120 },
        // 600 px strip: (600 - 63) / 10 = 53, held at 68; the row of 743 overflows
        // by 71 px on the left (x 32 - 71) and 72 px on the right.
        { "ten cards", 664, { 9, 3, 0, 7, 1, 8, 2, 6, 4, 5 }, -39, 68, 476, 120 },
        // 600 px strip: (600 - 49) / 8 = 68 exactly; the row of 593 leaves 7, 3 on the left.
        { "eight cards", 664, { 0, 1, 2, 3, 4, 5, 6, 7 }, 35, 68, 476, 120 },
    };

    for (const auto& c : cases)
    {
        const auto l = layOut (c.width, 900, false, c.board, noDials, false);
        EXPECT_FALSE (l.emptyBoardLabel.has_value()) << c.what;

        // Exactly the pedals on the board get a card; every other slot must stay empty.
        for (int pedal = 0; pedal < numPedalTypes; ++pedal)
            EXPECT_EQ (l.boardCards[(size_t) pedal].has_value(),
                       std::find (c.board.begin(), c.board.end(), pedal) != c.board.end())
                << c.what << ", pedal " << pedal;

        // Walks the expected row left to right in board order, each card starting 7 px after the
        // previous one ends.
        auto x = c.firstX;

        for (const auto pedal : c.board)
        {
            expectAll ({ { "card", l.boardCards[(size_t) pedal], { x, c.y, c.cardWidth, c.height } } },
                       std::string (c.what) + ", pedal " + std::to_string (pedal));
            x += c.cardWidth + 7;
        }
    }
}

TEST (ScreenLayout, EditorDialsLineUpFromTheLeftInIndexOrder)
{
    struct Case
    {
        int width;
        Dials visible;
        std::array<int, ScreenLayout::numEditorDials> x; // -1: not placed
        int dialWidth;
    };

    const Case cases[] {
        // 1256 px inner width: three dials of 142, the row ends 426 px from the left.
        { 1320, { false, true, false, true, true }, { -1, 32, -1, 174, 316 }, 142 },
        { 1320, { true, false, false, false, false }, { 32, -1, -1, -1, -1 }, 142 },
        // 600 px inner width: 600 / 5 = 120 each.
        { 664, allDials, { 32, 152, 272, 392, 512 }, 120 },
        // 600 / 4 = 150, held at 142.
        { 664, { true, true, false, true, true }, { 32, 174, -1, 316, 458 }, 142 },
    };

    for (const auto& c : cases)
    {
        // Visible dials take slots from x 32 in index order, skipping hidden ones; each is the
        // inner width divided by the visible count, at most 142, e.g. 1256 / 3 = 418 held at 142.
        const auto l = layOut (c.width, 900, true, { comp, drive, delay }, c.visible, false);

        for (size_t i = 0; i < c.x.size(); ++i)
        {
            const auto context = "width " + std::to_string (c.width) + ", dial " + std::to_string (i);

            // -1 marks a dial that must stay unplaced.
            if (c.x[i] < 0)
                EXPECT_FALSE (l.editorDials[i].has_value()) << context;
            else
                expectAll ({ { "editor dial", l.editorDials[i], { c.x[i], 736, c.dialWidth, 50 } } }, context);
        }
    }
}

TEST (ScreenLayout, ANumberThatIsNoPedalKeepsItsSlotButPlacesNothing)
{
    // Four slots on the 1256 px strip: 150 wide from x 349, 157 apart.
    const auto l = layOut (1320, 900, false, { comp, numPedalTypes, -1, drive }, noDials, false);

    // comp and drive are the only real pedals on this board; the other two numbers produce no
    // card.
    for (int pedal = 0; pedal < numPedalTypes; ++pedal)
        EXPECT_EQ (l.boardCards[(size_t) pedal].has_value(), pedal == comp || pedal == drive) << "card " << pedal;

    // The two unknown numbers still take slots 2 and 3, so DRIVE lands at 349 + 3 x 157 = 820.
    expectAll ({
                   { "COMP card", l.boardCards[comp], { 349, 476, 150, 120 } },
                   { "DRIVE card", l.boardCards[drive], { 820, 476, 150, 120 } },
               },
               "1320 x 900");
}

TEST (ScreenLayout, LeavesAloneWhatItDoesNotPlace)
{
    const std::vector<int> board { tremolo, comp };
    // Only dials 1 and 4 are visible, and libraryExists is false.
    const auto withCards = layOut (1320, 900, false, board, { false, true, false, false, true }, false);

    for (int pedal = 0; pedal < numPedalTypes; ++pedal)
        EXPECT_EQ (withCards.boardCards[(size_t) pedal].has_value(), pedal == tremolo || pedal == comp) << "card " << pedal;

    EXPECT_FALSE (withCards.emptyBoardLabel.has_value());
    EXPECT_FALSE (withCards.editorDials[0].has_value());
    EXPECT_TRUE (withCards.editorDials[1].has_value());
    EXPECT_FALSE (withCards.editorDials[2].has_value());
    EXPECT_FALSE (withCards.editorDials[3].has_value());
    EXPECT_TRUE (withCards.editorDials[4].has_value());
    // Without a library in the input the library is not placed, even with room for it.
    EXPECT_FALSE (withCards.pedalLibrary.has_value());

    // The opposite case: no cards and no dials but a library, so only the empty-board label and
    // the library are set.
    const auto empty = layOut (1320, 900, false, {}, noDials, true);

    for (const auto& card : empty.boardCards)
        EXPECT_FALSE (card.has_value());

    for (const auto& dial : empty.editorDials)
        EXPECT_FALSE (dial.has_value());

    EXPECT_TRUE (empty.emptyBoardLabel.has_value());
    EXPECT_TRUE (empty.pedalLibrary.has_value());
}

TEST (ScreenLayout, TinyWindowsNeverGoNegative)
{
    struct Case
    {
        int width, height;
        bool tuner;
        Bounds tunerButton, library, firstCard;
    };

    // The TUNER box is centred on what is left of the header, which is empty
    // here; the ten cards keep 68 px each and their row of 743 px is centred
    // on whatever is left of the card strip.
    const Case cases[] {
        { 0, 0, false, { -42, -3, 108, 30 }, { 0, 18, 0, 0 }, { -349, 22, 68, 0 } },
        { 0, 0, true, { -42, -3, 108, 30 }, { 0, 18, 0, 0 }, { -349, 22, 68, 0 } },
        { 1, 1, false, { -42, -3, 108, 30 }, { 0, 18, 1, 0 }, { -349, 22, 68, 0 } },
        { 50, 40, false, { -42, 5, 108, 30 }, { 0, 34, 50, 0 }, { -346, 38, 68, 0 } },
        { 50, 40, true, { -42, 5, 108, 30 }, { 0, 34, 50, 0 }, { -346, 38, 68, 0 } },
        { 300, 200, false, { -42, 21, 108, 30 }, { 8, 66, 292, 122 }, { -221, 132, 68, 0 } },
        { 300, 200, true, { -42, 21, 108, 30 }, { 8, 66, 292, 122 }, { -221, 174, 68, 0 } },
    };

    // Every pedal is on the board, so ten cards must be placed even where there is no room.
    const std::vector<int> allPedals { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };

    for (const auto& c : cases)
    {
        const auto context = std::to_string (c.width) + " x " + std::to_string (c.height) + (c.tuner ? ", tuner" : "");
        const auto l = layOut (c.width, c.height, c.tuner, allPedals, allDials, true);

        // TUNER keeps its 108 x 30 size in every case; the library's width follows the window up
        // to 292, and its height stays 0 until the window is tall enough.
        expectAll ({
                       { "TUNER", l.tunerButton, c.tunerButton },
                       { "library", l.pedalLibrary, c.library },
                       { "card 0", l.boardCards[0], c.firstCard },
                   },
                   context);

        for (const auto& card : l.boardCards)
        {
            ASSERT_TRUE (card.has_value()) << context;
            // Cards never shrink below 68 px however small the window, so the row's x goes far
            // negative instead.
            EXPECT_EQ (card->getWidth(), 68) << context;
        }

        for (const auto& dial : l.editorDials)
            EXPECT_TRUE (dial.has_value()) << context;

        // Positions may be negative, but no placed control may have a negative width or height.
        for (const auto& [name, bounds] : placedControls (l))
        {
            EXPECT_GE (bounds.getWidth(), 0) << name << ", " << context;
            EXPECT_GE (bounds.getHeight(), 0) << name << ", " << context;
        }

        // The empty-board label is checked on a second layout, because a full board leaves it
        // unplaced.
        const auto empty = layOut (c.width, c.height, c.tuner, {}, noDials, false);
        ASSERT_TRUE (empty.emptyBoardLabel.has_value()) << context;
        EXPECT_GE (empty.emptyBoardLabel->getWidth(), 0) << context;
        EXPECT_GE (empty.emptyBoardLabel->getHeight(), 0) << context;
    }
}
} // namespace tonegarth
