#pragma once

#include "RigSettings.h"
#include "SettingsStore.h"
#include "TunerReading.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace tonegarth
{
class RigProcessor;

/** The one object through which the program reaches audio hardware.

    It owns the device manager, the settings file, the rig settings and the
    signal processor. Constructing it restores the saved device set-up, looks
    for an M-Audio M-Track on its ASIO driver, falls back to the default
    device and registers itself as the audio callback; destroying it saves the
    set-up and lets go of the device.

    Two threads meet here. The audio thread runs only the audio callback,
    which takes no lock, allocates nothing and publishes its measurements as
    relaxed atomics. Everything else runs on the message thread; the three
    status strings are the only shared state behind a lock.
*/
class AudioEngine : public juce::AudioIODeviceCallback,
                    public juce::ChangeListener
{
public:
    AudioEngine();
    ~AudioEngine() override;

    AudioEngine (const AudioEngine&) = delete;
    AudioEngine& operator= (const AudioEngine&) = delete;

    //==============================================================================
    /** Opens the device (restoring the saved set-up, then trying the preferred
        interface and the defaults) and registers the callback. Called by the
        constructor; never initialises the device manager twice. */
    void start();

    /** Saves the device set-up, unregisters the callback and marks the device
        stopped. Safe to call more than once. */
    void stop();

    /** Looks for the preferred interface among the ASIO device types and asks
        it, or else the current device, for 48 kHz at 64, 128 or 256 samples. */
    void chooseLowLatencyDevice();

    /** The preferred interface in a list of device names: the first name that
        matchesPreferredInterface(), else the first one naming M-Audio or an
        M Track, else empty. */
    static juce::String findPreferredDeviceName (const juce::StringArray& names);

    /** True for names of an M-Track Solo or Duo, however spelt. */
    static bool matchesPreferredInterface (const juce::String& name);

    /** True when a device type name contains "ASIO", ignoring case. */
    static bool isAsioTypeName (const juce::String& typeName);

    static juce::String asioActiveMessage();
    static juce::String nonAsioActiveMessage();

    /** Stores the device manager's explicitly chosen set-up, if it has one,
        and writes the settings file if anything changed. While the saved
        set-up's device is missing, what start() opened instead is not
        stored over it; the first other set-up (a choice in the set-up
        dialog) is. */
    void saveDeviceState();

    void setStatusMessage (const juce::String& message);

    /** Takes the name and type of an open device together with a status
        message; does nothing when the device is null. */
    void updateDeviceInfo (juce::AudioIODevice* device, const juce::String& message);

    //==============================================================================
    /** Loads factory preset `index` (clamped to 0..6). Message thread only.
        Only a fixed subset of fields is written; everything else keeps its
        value, so the result depends on what was set before. */
    void applyPreset (int index);

    void setOutputEnabled (bool shouldBeEnabled);
    bool isOutputEnabled() const;

    /** Estimates the pitch of the latest 1024 samples of the tuner ring (the
        raw input at a quarter of the device rate). Message thread; changes
        nothing in the engine. */
    TunerReading detectPitch() const;

    //==============================================================================
    double getSampleRate() const;
    int getBufferSize() const;
    float getLatencyMs() const;
    float getDspLoadPercent() const;
    float getInputLevelDb() const;
    float getOutputLevelDb() const;
    float getGainReductionDb() const;

    juce::AudioDeviceManager& getDeviceManager();
    juce::String getDeviceName() const;
    juce::String getDeviceTypeName() const;

    /** The current device's count of overruns and underruns, or -1 without
        a device or when the device keeps no count. */
    int getXRunCount() const;

    /** Device name, type and status message while the device runs, else the
        status message alone. */
    juce::String getStatusText() const;
    juce::String getLatencyText() const;
    juce::String getDspLoadText() const;
    juce::String getDropoutText() const;

    //==============================================================================
    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData,
                                           int numInputChannels,
                                           float* const* outputChannelData,
                                           int numOutputChannels,
                                           int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    //==============================================================================
    static constexpr int tunerRingSize = 2048;

    RigSettings settings;
    /** False silences every output while the chain keeps running. */
    std::atomic<bool> outputEnabled { true };
    /** Device input channel that feeds the chain (0 "Input 1 / Mic", 1 "Input 2 / Guitar"). */
    std::atomic<int> inputChannel { 1 };

    //==============================================================================
    /** Fills a list with the device types the device manager offers. */
    using DeviceTypeFactory = std::function<void (juce::OwnedArray<juce::AudioIODeviceType>&)>;

    /** How long the settings file waits after a change before it writes it. */
    static constexpr int defaultMillisecondsBeforeSaving = 3000;

    /** An engine whose device manager knows only the device types that
        `createDeviceTypes` makes, both for itself and for the preferred-
        interface search (an empty factory means the platform's own types),
        and whose settings file is written `millisecondsBeforeSaving` after
        a change. For testing the engine, or the screen that owns it, without
        the machine's own devices and without waiting seconds for a save;
        the program uses the default constructor. */
    explicit AudioEngine (DeviceTypeFactory createDeviceTypes,
                          int millisecondsBeforeSaving = defaultMillisecondsBeforeSaving);

protected:
    /** The clock that the audio callback times itself with; tests replace it
        to give blocks a known duration. */
    virtual juce::int64 readHighResolutionTicks() const noexcept;

    /** The processor that the audio callback runs, for inspection. */
    const RigProcessor& getProcessor() const noexcept;

private:
    /** The framework's device manager, able to take its device types from a
        factory instead of the platform's list. */
    class DeviceManager : public juce::AudioDeviceManager
    {
    public:
        explicit DeviceManager (DeviceTypeFactory factory);
        void createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types) override;

    private:
        DeviceTypeFactory createTypes;
    };

    /** Asks for 48 kHz, the first two channels each way and a buffer of 64,
        then 128, then 256 samples, stopping at the first request the device
        manager accepts; true if one was. Empty names keep the current
        devices. */
    bool requestLowLatencySetup (const juce::String& inputName, const juce::String& outputName);

    /** True for the state that start() arrived at after the saved set-up
        failed to open; the first other state ends this for good. */
    bool isStandInForSavedSetUp (const juce::XmlElement& state);

    DeviceManager deviceManager;
    SettingsStore appProperties;
    std::unique_ptr<RigProcessor> processor;
    bool initialised = false;
    bool callbackAdded = false;
    /** When the saved set-up did not open at start (its device unplugged,
        say), the state start() ended with instead, so that the player's
        choice is not replaced by a stand-in; null otherwise. */
    std::unique_ptr<juce::XmlElement> standInState;

    std::atomic<double> sampleRate { 0.0 };
    std::atomic<int> bufferSize { 0 };
    std::atomic<float> latencyMs { 0.0f };
    std::atomic<float> dspLoadPercent { 0.0f };
    std::atomic<float> inputLevelDb { -100.0f };
    std::atomic<float> outputLevelDb { -100.0f };
    std::atomic<float> gainReductionDb { 0.0f };
    std::atomic<bool> deviceRunning { false };

protected:
    /** Every fourth raw input sample; the one stored at count k is in slot
        k mod tunerRingSize. */
    std::array<std::atomic<float>, tunerRingSize> tunerRing {};
    /** How many samples the ring had received by the end of the last block
        with an input. Stored with release order after the block's samples. */
    std::atomic<std::uint64_t> tunerPublishedIndex { 0 };

private:
    std::uint64_t tunerWriteIndex = 0; // audio thread only
    int tunerDecimation = 0;           // audio thread only

    /** The chain's output before it goes to the device, audio thread only.
        Its size is fixed, so the callback never allocates; longer blocks go
        through it in parts. */
    static constexpr int chainBufferSize = 256;
    std::array<float, chainBufferSize> chainBuffer {};

    juce::CriticalSection statusLock; // guards the three strings below, nothing else
    juce::String deviceName;
    juce::String deviceTypeName;
    juce::String statusMessage { "Audio engine is stopped" };
};
} // namespace tonegarth
