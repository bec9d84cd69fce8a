#pragma once

#include "SettingsFile.h"

#include <memory>

namespace tonegarth
{
/** The program's settings files, used like juce::ApplicationProperties but
    placed where a Linux desktop expects them.

    JUCE on Linux puts the per-user file in a folder directly inside the home
    folder and the all-users one under /var. This store follows the XDG base
    directory rules instead: the per-user file lives in $XDG_CONFIG_HOME
    (~/.config when unset) and the all-users file, which serves only as the
    read fallback of the per-user one, in the first folder of $XDG_CONFIG_DIRS
    (/etc/xdg when unset). Within those, the folder and file names come from
    the options exactly as JUCE derives them: <folderName>/<applicationName>.<filenameSuffix>.

    The files are SettingsFiles rather than juce::PropertiesFiles, so that a
    file the program cannot read neither stops it nor is lost.
*/
class SettingsStore
{
public:
    SettingsStore() = default;
    ~SettingsStore();

    SettingsStore (const SettingsStore&) = delete;
    SettingsStore& operator= (const SettingsStore&) = delete;

    /** Sets the options for the files opened from now on. */
    void setStorageParameters (const juce::PropertiesFile::Options& newOptions);

    /** The per-user settings, opening both files on first use; null when no
        storage parameters have been set. */
    SettingsFile* getUserSettings();

    /** Closes both files; each writes any pending change as it closes. */
    void closeFiles();

    /** Where the per-user file for these options lives. */
    static juce::File getUserSettingsFile (const juce::PropertiesFile::Options& options);

    /** Where the all-users file for these options lives. */
    static juce::File getCommonSettingsFile (const juce::PropertiesFile::Options& options);

private:
    void openFiles();

    juce::PropertiesFile::Options options;
    std::unique_ptr<SettingsFile> commonProps, userProps;
};
} // namespace tonegarth
