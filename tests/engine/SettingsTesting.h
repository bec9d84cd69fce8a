#pragma once

#include "TestAudioEngine.h"

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

namespace tonegarth::test
{
/** The options the engine gives its settings store. */
inline juce::PropertiesFile::Options engineOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Tonegarth";
    options.filenameSuffix = "settings";
    options.folderName = "Tonegarth";
    options.ignoreCaseOfKeyNames = true;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

/** A device type with a default device and a second one to choose. */
inline SimulatedDeviceType::Description twoDevices (SimulatedAudioDevice::Behaviour behaviour = {})
{
    return { "Simulated", { "Built-in", "USB Box" }, { "Built-in", "USB Box" }, std::move (behaviour) };
}

/** A saved set-up naming one device of the simulated type. */
inline juce::String deviceSetup (const juce::String& device, int bufferSize)
{
    return "<DEVICESETUP deviceType=\"Simulated\" audioOutputDeviceName=\"" + device + "\" audioInputDeviceName=\""
           + device + "\" audioDeviceRate=\"48000.0\" audioDeviceBufferSize=\"" + juce::String (bufferSize) + "\"/>";
}

/** Writes one key into a settings file the way JUCE itself writes them. */
inline void store (const juce::File& file, const juce::String& key, const juce::String& value)
{
    juce::PropertiesFile properties (file, engineOptions());
    properties.setValue (key, value);
    ASSERT_TRUE (properties.save());
}

inline juce::String storedState (const juce::File& file)
{
    return juce::PropertiesFile (file, engineOptions()).getValue ("audioDeviceState");
}

/** The stored set-up, parsed; fails the test if it is not a DEVICESETUP. */
inline std::unique_ptr<juce::XmlElement> storedSetup (const juce::File& file)
{
    auto xml = juce::parseXML (storedState (file));
    EXPECT_NE (xml, nullptr) << "stored: " << storedState (file);

    if (xml != nullptr)
    {
        EXPECT_EQ (xml->getTagName(), "DEVICESETUP");
    }

    return xml;
}

inline juce::String storedOutputDevice (const juce::File& file)
{
    auto xml = storedSetup (file);
    return xml != nullptr ? xml->getStringAttribute ("audioOutputDeviceName") : juce::String();
}

/** Chooses a device and buffer size as the audio set-up dialog does. */
inline void chooseDevice (TestAudioEngine& engine, const juce::String& device, int bufferSize)
{
    auto& manager = engine.getDeviceManager();
    auto setup = manager.getAudioDeviceSetup();
    setup.inputDeviceName = setup.outputDeviceName = device;
    setup.bufferSize = bufferSize;
    ASSERT_TRUE (manager.setAudioDeviceSetup (setup, true).isEmpty());
}
} // namespace tonegarth::test
