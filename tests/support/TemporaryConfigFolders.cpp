#include "TemporaryConfigFolders.h"

#include <cstdlib>

namespace tonegarth
{
TemporaryConfigFolders::TemporaryConfigFolders()
    : root (juce::File::getSpecialLocation (juce::File::tempDirectory)
                .getNonexistentChildFile ("tonegarth-config", {}, false))
{
    getUserConfig().createDirectory();
    getSystemConfig().createDirectory();

    const std::pair<const char*, juce::File> variables[] {
        { "HOME", getHome() },
        { "XDG_CONFIG_HOME", getUserConfig() },
        { "XDG_CONFIG_DIRS", getSystemConfig() },
    };

    for (const auto& [name, folder] : variables)
    {
        const char* previous = std::getenv (name);
        saved.add ({ name, previous != nullptr, previous != nullptr ? juce::String (previous) : juce::String() });
        ::setenv (name, folder.getFullPathName().toRawUTF8(), 1);
    }
}

TemporaryConfigFolders::~TemporaryConfigFolders()
{
    for (const auto& variable : saved)
    {
        if (variable.wasSet)
            ::setenv (variable.name, variable.value.toRawUTF8(), 1);
        else
            ::unsetenv (variable.name);
    }

    root.deleteRecursively();
}
} // namespace tonegarth
