#pragma once

#include <juce_core/juce_core.h>

namespace tonegarth
{
/** Points HOME, XDG_CONFIG_HOME and XDG_CONFIG_DIRS at fresh folders inside
    a temporary folder for as long as it exists, so that nothing a test does
    reaches the real home folder or /etc. The previous values come back and
    the folder is deleted when it goes. */
class TemporaryConfigFolders
{
public:
    TemporaryConfigFolders();
    ~TemporaryConfigFolders();

    TemporaryConfigFolders (const TemporaryConfigFolders&) = delete;
    TemporaryConfigFolders& operator= (const TemporaryConfigFolders&) = delete;

    juce::File getHome() const { return root.getChildFile ("home"); }
    /** What XDG_CONFIG_HOME names. */
    juce::File getUserConfig() const { return root.getChildFile ("home/.config"); }
    /** What XDG_CONFIG_DIRS names: the system-wide configuration. */
    juce::File getSystemConfig() const { return root.getChildFile ("etc/xdg"); }

    /** The engine's per-user settings file and its all-users fallback. */
    juce::File getUserSettingsFile() const { return getUserConfig().getChildFile ("Tonegarth/Tonegarth.settings"); }
    juce::File getCommonSettingsFile() const { return getSystemConfig().getChildFile ("Tonegarth/Tonegarth.settings"); }

private:
    struct SavedVariable
    {
        const char* name;
        bool wasSet;
        juce::String value;
    };

    juce::File root;
    juce::Array<SavedVariable> saved;
};
} // namespace tonegarth
