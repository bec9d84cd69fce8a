/*
 * Checks the application's fixed name and version string, and that it refuses a second running
 * instance.
 */
#include "app/TonegarthApplication.h"

#include <gtest/gtest.h>

namespace tonegarth
{
TEST (TonegarthApplication, NamesItselfAndAllowsOneInstance)
{
    TonegarthApplication app;
    EXPECT_EQ (app.getApplicationName(), "Tonegarth");
    EXPECT_EQ (app.getApplicationVersion(), "1.0.4");
    EXPECT_FALSE (app.moreThanOneInstanceAllowed());
}
} // namespace tonegarth
