#include "SettingsStore.h"

namespace tonegarth
{
namespace
{
/** A folder named by an environment variable, if it holds an absolute path
    (the XDG rules say relative paths are to be ignored). */
juce::File absoluteFolderFrom (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

juce::File userConfigFolder()
{
    const auto folder = absoluteFolderFrom (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}));
    return folder != juce::File() ? folder : juce::File ("~/.config");
}

juce::File systemConfigFolder()
{
    const auto dirs = juce::StringArray::fromTokens (
        juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_DIRS", {}), ":", {});

    for (const auto& dir : dirs)
        if (const auto folder = absoluteFolderFrom (dir); folder != juce::File())
            return folder;

    return juce::File ("/etc/xdg");
}

/** The folder and file name below a base folder, named as JUCE names them. */
juce::File settingsFileIn (const juce::File& base, const juce::PropertiesFile::Options& options)
{
    const auto dir = base.getChildFile (options.folderName.isNotEmpty() ? options.folderName
                                                                        : options.applicationName);

    return options.filenameSuffix.startsWithChar ('.')
               ? dir.getChildFile (options.applicationName).withFileExtension (options.filenameSuffix)
               : dir.getChildFile (options.applicationName + "." + options.filenameSuffix);
}
} // namespace

SettingsStore::~SettingsStore()
{
    closeFiles();
}

void SettingsStore::setStorageParameters (const juce::PropertiesFile::Options& newOptions)
{
    options = newOptions;
}

SettingsFile* SettingsStore::getUserSettings()
{
    if (userProps == nullptr)
        openFiles();

    return userProps.get();
}

void SettingsStore::closeFiles()
{
    // The user file refers to the common one as its fallback, so it goes first.
    userProps.reset();
    commonProps.reset();
}

juce::File SettingsStore::getUserSettingsFile (const juce::PropertiesFile::Options& options)
{
    return settingsFileIn (userConfigFolder(), options);
}

juce::File SettingsStore::getCommonSettingsFile (const juce::PropertiesFile::Options& options)
{
    return settingsFileIn (systemConfigFolder(), options);
}

void SettingsStore::openFiles()
{
    if (options.applicationName.isEmpty())
        return;

    auto commonOptions = options;
    commonOptions.commonToAllUsers = true;
    commonProps = std::make_unique<SettingsFile> (getCommonSettingsFile (commonOptions), commonOptions);

    auto userOptions = options;
    userOptions.commonToAllUsers = false;
    userProps = std::make_unique<SettingsFile> (getUserSettingsFile (userOptions), userOptions);
    userProps->setFallbackPropertySet (commonProps.get());
}
} // namespace tonegarth
