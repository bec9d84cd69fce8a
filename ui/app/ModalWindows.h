#pragma once

namespace tonegarth
{
/** Deletes every window that is still modal (such as a dialog opened with
    launchAsync), innermost first. Used at shut-down, when the message loop
    no longer runs and such windows would otherwise outlive what they show. */
void closeModalWindows();
} // namespace tonegarth
