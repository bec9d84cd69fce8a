#pragma once

#include "TemporaryConfigFolders.h"

#include <gtest/gtest.h>

#include <memory>

namespace tonegarth
{
/** A test listener that gives every test configuration folders of its own,
    so that no test sees a settings file that another one left, and none
    touches the real ones. Append it to the listeners in main(). */
class FreshConfigFolders : public testing::EmptyTestEventListener
{
    void OnTestStart (const testing::TestInfo&) override { folders = std::make_unique<TemporaryConfigFolders>(); }
    void OnTestEnd (const testing::TestInfo&) override { folders.reset(); }

    std::unique_ptr<TemporaryConfigFolders> folders;
};
} // namespace tonegarth
