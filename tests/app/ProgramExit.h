#pragma once

// GoogleTest comes before X11, whose macros (None, Bool, ...) it cannot take.
#include <gtest/gtest.h>

#include "ProgramDriver.h"

namespace tonegarth::test
{
/** Passes when `program` ends within `limit` by exiting with `expected`;
    otherwise says what became of it. */
inline testing::AssertionResult exitsWith (Program& program, std::chrono::milliseconds limit, int expected)
{
    const auto status = program.waitForExit (limit);

    if (! status.has_value())
        return testing::AssertionFailure() << "still running after " << limit.count() << " ms";

    if (! WIFEXITED (*status))
        return testing::AssertionFailure() << "ended by signal " << WTERMSIG (*status);

    if (WEXITSTATUS (*status) != expected)
        return testing::AssertionFailure() << "exit status " << WEXITSTATUS (*status) << ", expected " << expected;

    return testing::AssertionSuccess();
}
} // namespace tonegarth::test
