#include "MessageLoop.h"
#include "SettingsFile.h"
#include "SettingsTesting.h"
#include "TemporaryConfigFolders.h"

#include <gtest/gtest.h>

#include <vector>

#include <unistd.h>

namespace tonegarth
{
namespace
{
using namespace test;

juce::PropertiesFile::Options optionsSavingAfter (int milliseconds)
{
    auto options = engineOptions();
    options.millisecondsBeforeSaving = milliseconds;
    return options;
}
} // namespace

TEST (SettingsFile, ReadsAndWritesJucesOwnFormat)
{
    const TemporaryConfigFolders folders;
    const auto file = folders.getUserSettingsFile();
    const auto setup = deviceSetup ("USB Box", 128);

    {
        juce::PropertiesFile written (file, engineOptions());
        written.setValue ("audioDeviceState", setup);
        written.setValue ("pickup", "bridge & neck");
        ASSERT_TRUE (written.save());
    }

    {
        SettingsFile settings (file, engineOptions());
        EXPECT_FALSE (settings.isUnreadable());
        EXPECT_TRUE (juce::parseXML (settings.getValue ("AUDIODEVICESTATE"))->isEquivalentTo (juce::parseXML (setup).get(), false));
        EXPECT_EQ (settings.getValue ("pickup"), "bridge & neck");

        settings.setValue ("pickup", "neck");
        EXPECT_TRUE (settings.needsToBeSaved());
        EXPECT_TRUE (settings.save());
        EXPECT_FALSE (settings.needsToBeSaved());
    }

    // Back through JUCE: the set-up as an element, the plain value as text.
    const auto document = juce::parseXML (file);
    ASSERT_NE (document, nullptr);
    EXPECT_NE (document->getChildByAttribute ("name", "audioDeviceState")->getChildByName ("DEVICESETUP"), nullptr);

    juce::PropertiesFile readBack (file, engineOptions());
    EXPECT_EQ (readBack.getValue ("pickup"), "neck");
    EXPECT_EQ (juce::parseXML (readBack.getValue ("audioDeviceState"))->getStringAttribute ("audioOutputDeviceName"),
               "USB Box");
}

TEST (SettingsFile, SavesTheSetDelayAfterAChangeOrAtOnceOrOnlyWhenAsked)
{
    struct Case
    {
        int millisecondsBeforeSaving;
        bool savedAtOnce, savedAfterTheDelay;
    };

    constexpr int delayMs = 100;

    for (const auto& c : { Case { delayMs, false, true }, Case { 0, true, true }, Case { -1, false, false } })
    {
        const TemporaryConfigFolders folders;
        const auto file = folders.getUserSettingsFile();
        SettingsFile settings (file, optionsSavingAfter (c.millisecondsBeforeSaving));

        settings.setValue ("pickup", "bridge");
        EXPECT_EQ (file.existsAsFile(), c.savedAtOnce) << c.millisecondsBeforeSaving;

        // Messages run until a timer of twice the delay, started after the
        // change, has fired: a save that was due has come by then.
        ASSERT_TRUE (test::runMessageLoopPastTimers (2 * delayMs, 30000));

        EXPECT_EQ (file.existsAsFile(), c.savedAfterTheDelay) << c.millisecondsBeforeSaving;

        EXPECT_TRUE (settings.saveIfNeeded());
        EXPECT_EQ (juce::PropertiesFile (file, engineOptions()).getValue ("pickup"), "bridge");
    }
}

TEST (SettingsFile, DoNotSaveKeepsEverythingInMemory)
{
    const TemporaryConfigFolders folders;
    const auto file = folders.getUserSettingsFile();
    auto options = engineOptions();
    options.doNotSave = true;

    {
        SettingsFile settings (file, options);
        settings.setValue ("pickup", "bridge");
        EXPECT_FALSE (settings.save());
        EXPECT_EQ (settings.getValue ("pickup"), "bridge");
    }

    EXPECT_FALSE (file.exists());
}

TEST (SettingsFile, AValueThatLooksLikeXmlMustBeWithinBounds)
{
    struct Case
    {
        const char* name;
        juce::String value;
        bool unreadable;
    };

    const auto deep = juce::String::repeatedString ("<a>", 1000) + juce::String::repeatedString ("</a>", 1000);

    const std::vector<Case> cases {
        { "plain text", "speakers, please", false },
        { "text with a '<' inside", "a < b", false },
        { "a set-up", deviceSetup ("USB Box", 128), false },
        { "a set-up cut short", deviceSetup ("USB Box", 128).dropLastCharacters (20), true },
        { "1000 elements deep", deep, true },
        { "1000 elements deep after white space", "\n  " + deep, true },
    };

    for (const auto& c : cases)
    {
        const TemporaryConfigFolders folders;
        const auto file = folders.getUserSettingsFile();
        store (file, "audioDeviceState", c.value);

        SettingsFile settings (file, engineOptions());
        EXPECT_EQ (settings.isUnreadable(), c.unreadable) << c.name;
        EXPECT_EQ (settings.getValue ("audioDeviceState"), c.unreadable ? juce::String() : c.value) << c.name;
    }
}

TEST (SettingsFile, ALoopOfLinksIsNeitherReadNorReplaced)
{
    const TemporaryConfigFolders folders;
    const auto file = folders.getUserSettingsFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_EQ (::symlink ("Tonegarth.settings", file.getFullPathName().toRawUTF8()), 0);

    {
        SettingsFile settings (file, engineOptions());
        EXPECT_TRUE (settings.isUnreadable());
        settings.setValue ("pickup", "bridge");
        EXPECT_FALSE (settings.save());
    }

    EXPECT_TRUE (file.isSymbolicLink());
    EXPECT_EQ (file.getNativeLinkedTarget(), "Tonegarth.settings");
}
} // namespace tonegarth
