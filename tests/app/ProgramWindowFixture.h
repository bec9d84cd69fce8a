#pragma once

// GoogleTest comes before X11, whose macros (None, Bool, ...) it cannot take.
#include <gtest/gtest.h>

#include "DisplayPointerLock.h"
#include "ProgramExit.h"

namespace tonegarth::test
{
/** A test that starts the real program: a connection to the test display,
    the display's pointer to itself, and no other Tonegarth running on the
    machine. */
struct ProgramWindowTest : public testing::Test
{
    void SetUp() override
    {
        ASSERT_NE (x.display, nullptr) << "no X display; run under the test display";
        ASSERT_TRUE (pointer.isHeld()) << "another test kept the display's pointer";
        ASSERT_TRUE (waitUntilNoInstanceRuns (30s)) << "another Tonegarth keeps running on this machine";
    }

    DisplayPointerLock pointer;
    XConnection x;
};
} // namespace tonegarth::test
