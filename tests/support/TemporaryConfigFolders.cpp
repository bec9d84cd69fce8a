/*
 * Makes a unique temporary root, creates its user and system configuration folders inside it, and
 * points HOME, XDG_CONFIG_HOME and XDG_CONFIG_DIRS at them for the object's lifetime. The
 * constructor records each variable's previous state before overwriting it, and the destructor
 * replays that record, then deletes the whole root.
 */
#include "TemporaryConfigFolders.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace tonegarth
{
namespace
{
/** A new folder that no other process can be given as well, as test
    binaries run side by side. */
juce::File createUniqueFolder()
{
    // mkdtemp replaces the trailing six X characters in place and creates the folder, so the
    // template must end in exactly XXXXXX and the string must be writable.
    auto path = juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getChildFile ("tonegarth-config-XXXXXX")
                    .getFullPathName()
                    .toStdString();

    if (::mkdtemp (path.data()) == nullptr)
        throw std::runtime_error ("cannot create a temporary folder");

    return juce::File (path);
}
} // namespace

TemporaryConfigFolders::TemporaryConfigFolders()
    : root (createUniqueFolder())
{
    // Only the two configuration folders are created; the home folder comes into being as their
    // parent, since .config lies inside it.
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
        // Recording whether a variable was set, not just its value, lets the destructor unset one
        // that was absent rather than leave it set to an empty string.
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

    // The folder goes only after the variables point away from it again.
    root.deleteRecursively();
}
} // namespace tonegarth
