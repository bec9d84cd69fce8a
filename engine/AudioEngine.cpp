/*
 * Owns a JUCE device manager, opens an audio device, and runs every audio block through a
 * RigProcessor while it publishes meters, DSP load and tuner samples for other threads. The
 * constructor calls start(), which opens the saved set-up or the default device and then asks for
 * a low-latency one, registers this object as the audio callback, and records status texts. The
 * audio thread writes the meter and load atomics and a tuner ring; the getters and detectPitch
 * read them from elsewhere, and the tuner index pairs a release store with an acquire load. The
 * device and status strings sit under statusLock. stop() saves the device state before it removes
 * the callback, and the destructor calls it before it drops the change listener.
 */
#include "AudioEngine.h"

#include "BoundedXml.h"
#include "DecimalText.h"
#include "PitchDetector.h"
#include "RigProcessor.h"

#include <algorithm>
#include <cmath>

namespace tonegarth
{
namespace
{
// Each meter and setting atomic stands alone, so relaxed order is enough; only the tuner index
// needs release and acquire.
constexpr auto relaxed = std::memory_order_relaxed;
constexpr const char* deviceStateKey = "audioDeviceState";
// Level reported for a silent or near-silent peak, and for both meters once the device stops.
constexpr float silenceDb = -100.0f;

/** " · ", the separator of the status texts. */
juce::String dotSeparator()
{
    return juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 "));
}

// Peaks at or below 1e-5 give silenceDb, so log10 never sees zero; 20·log10(1e-5) is -100 anyway,
// so the floor joins smoothly. Example: a peak of 0.5 gives about -6.02 dB.
float toDecibels (float peak)
{
    return peak > 0.00001f ? 20.0f * std::log10 (peak) : silenceDb;
}
} // namespace

//==============================================================================
AudioEngine::DeviceManager::DeviceManager (DeviceTypeFactory factory)
    : createTypes (std::move (factory))
{
}

// An injected factory replaces JUCE's own device types, so that a test can supply simulated
// devices; an empty one falls back to JUCE's list.
void AudioEngine::DeviceManager::createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types)
{
    if (createTypes)
        createTypes (types);
    else
        juce::AudioDeviceManager::createAudioDeviceTypes (types);
}

//==============================================================================
AudioEngine::AudioEngine()
    : AudioEngine (DeviceTypeFactory {})
{
}

// Settings are stored per user as XML; millisecondsBeforeSaving sets how long a change waits
// before it is written.
AudioEngine::AudioEngine (DeviceTypeFactory createDeviceTypes, int millisecondsBeforeSaving)
    : deviceManager (std::move (createDeviceTypes)),
      processor (std::make_unique<RigProcessor>())
{
    for (auto& slot : tunerRing)
        slot.store (0.0f, relaxed);

    juce::PropertiesFile::Options options;
    options.applicationName = "Tonegarth";
    options.filenameSuffix = "settings";
    options.folderName = "Tonegarth";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = true;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = millisecondsBeforeSaving;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    appProperties.setStorageParameters (options);

    // Registered before the device opens, so the set-up made during start
    // arrives as one notification once the message loop runs.
    deviceManager.addChangeListener (this);
    // After this call, audio callbacks may already be running on the device's thread.
    start();
}

// stop() comes first: it saves the device state while the manager still holds it and removes the
// callback before the processor is destroyed.
AudioEngine::~AudioEngine()
{
    stop();
    deviceManager.removeChangeListener (this);
    appProperties.closeFiles();
}

//==============================================================================
void AudioEngine::start()
{
    // The device is opened only once; a later start only registers the callback again and
    // refreshes the status.
    if (! initialised)
    {
        std::unique_ptr<juce::XmlElement> savedState;

        // With no user settings, or when parsing yields null, there is no saved set-up and the
        // default device is opened.
        if (auto* userSettings = appProperties.getUserSettings())
            savedState = parseBoundedXml (userSettings->getValue (deviceStateKey));

        // Errors are not shown: whatever fails here ends in the default device
        // or in "No audio device is available". A saved set-up is tried on its
        // own first, to learn whether it opened; the default device follows as
        // JUCE would open it after such a failure.
        const bool hasSavedSetUp = savedState != nullptr && savedState->hasTagName ("DEVICESETUP");
        // initialise returns an error text, so a non-empty result means the saved set-up did not
        // open. Passing false keeps JUCE from choosing a default device in its place.
        const bool savedSetUpMissing = hasSavedSetUp
                                       && deviceManager.initialise (2, 2, savedState.get(), false, {}, nullptr).isNotEmpty();

        // This time JUCE may fall back to its default device.
        if (! hasSavedSetUp || savedSetUpMissing)
            deviceManager.initialise (2, 2, nullptr, true, {}, nullptr);

        // saveDeviceState does nothing until this flag is set.
        initialised = true;
        // This runs even when the saved set-up opened, so a preferred interface, or a
        // 64/128/256-sample buffer at 48 kHz, can replace what was saved.
        chooseLowLatencyDevice();

        // A last attempt in case every earlier request left no device open.
        if (deviceManager.getCurrentAudioDevice() == nullptr)
            deviceManager.initialiseWithDefaultDevices (2, 2);

        // The device opened in place of the missing saved one is remembered, so that
        // saveDeviceState keeps the saved set-up rather than overwriting it.
        if (savedSetUpMissing)
            standInState = deviceManager.createStateXml();
    }

    // Guards against adding the callback twice when start is called again.
    if (! callbackAdded)
    {
        deviceManager.addAudioCallback (this);
        callbackAdded = true;
    }

    if (auto* device = deviceManager.getCurrentAudioDevice())
        updateDeviceInfo (device, isAsioTypeName (deviceManager.getCurrentAudioDeviceType()) ? asioActiveMessage()
                                                                                              : nonAsioActiveMessage());
    else
        setStatusMessage ("No audio device is available");
}

// Saves before removing the callback. Clearing deviceRunning makes getStatusText show the message
// alone.
void AudioEngine::stop()
{
    saveDeviceState();

    if (callbackAdded)
    {
        deviceManager.removeAudioCallback (this);
        callbackAdded = false;
    }

    deviceRunning.store (false, relaxed);
}

// Only types accepted by isAsioTypeName are scanned. The first type with a preferred input or
// output name wins, and a name found on one side alone is used for both. When no type qualifies,
// or every buffer size is refused, the current device is asked for a low-latency set-up instead.
void AudioEngine::chooseLowLatencyDevice()
{
    // A private set of types, so that scanning them leaves the device
    // manager's own lists alone.
    juce::OwnedArray<juce::AudioIODeviceType> types;
    deviceManager.createAudioDeviceTypes (types);

    juce::String chosenType, inputName, outputName;

    for (auto* type : types)
    {
        if (type == nullptr || ! isAsioTypeName (type->getTypeName()))
            continue;

        type->scanForDevices();
        inputName = findPreferredDeviceName (type->getDeviceNames (true));
        outputName = findPreferredDeviceName (type->getDeviceNames (false));

        if (inputName.isEmpty() && outputName.isEmpty())
            continue;

        chosenType = type->getTypeName();

        if (inputName.isEmpty())
            inputName = outputName;

        if (outputName.isEmpty())
            outputName = inputName;

        break;
    }

    if (chosenType.isNotEmpty())
    {
        deviceManager.setCurrentAudioDeviceType (chosenType, true);

        if (requestLowLatencySetup (inputName, outputName))
            return;
    }

    // With the names the manager already uses, so only the rate, buffer size and channels change.
    if (deviceManager.getCurrentAudioDevice() != nullptr)
    {
        const auto current = deviceManager.getAudioDeviceSetup();
        requestLowLatencySetup (current.inputDeviceName, current.outputDeviceName);
    }
}

// Tries 48 kHz with buffers of 64, then 128, then 256 samples, with two input and two output
// channels, and stops at the first size the device accepts. Example: a device that refuses 64 but
// takes 128 returns true at 128. It returns false if all three are refused.
bool AudioEngine::requestLowLatencySetup (const juce::String& inputName, const juce::String& outputName)
{
    for (const int size : { 64, 128, 256 })
    {
        // The names are set every time: a refused request closes the device
        // and clears the names from the manager's current set-up.
        auto setup = deviceManager.getAudioDeviceSetup();
        setup.inputDeviceName = inputName;
        setup.outputDeviceName = outputName;
        setup.sampleRate = 48000.0;
        setup.bufferSize = size;
        setup.useDefaultInputChannels = false;
        setup.useDefaultOutputChannels = false;
        setup.inputChannels.clear();
        // Channels 0 and 1 only, without the device's defaults.
        setup.inputChannels.setRange (0, 2, true);
        setup.outputChannels.clear();
        setup.outputChannels.setRange (0, 2, true);

        // An empty error text means the set-up was applied.
        if (deviceManager.setAudioDeviceSetup (setup, true).isEmpty())
            return true;
    }

    return false;
}

// Two passes, each in list order: a strict match first, then a looser substring match. Returns an
// empty name when neither finds one.
juce::String AudioEngine::findPreferredDeviceName (const juce::StringArray& names)
{
    for (const auto& name : names)
        if (matchesPreferredInterface (name))
            return name;

    for (const auto& name : names)
        if (name.containsIgnoreCase ("M-Audio") || name.containsIgnoreCase ("M Track"))
            return name;

    return {};
}

bool AudioEngine::matchesPreferredInterface (const juce::String& name)
{
    // Lower-cased, with hyphens, spaces and underscores removed, so names that differ only in
    // these are matched alike.
    const auto squashed = name.toLowerCase().removeCharacters ("- _");
    return squashed.contains ("mtrack") && (squashed.contains ("solo") || squashed.contains ("duo"));
}

bool AudioEngine::isAsioTypeName (const juce::String& typeName)
{
    return typeName.containsIgnoreCase ("ASIO");
}

juce::String AudioEngine::asioActiveMessage()
{
    return "ASIO low-latency monitoring is active";
}

juce::String AudioEngine::nonAsioActiveMessage()
{
    return "Audio is active; choose the M-Track ASIO driver in Audio Setup for the lowest latency";
}

// A null state means no set-up was explicitly chosen, so the stored one is kept. saveIfNeeded runs
// either way and writes any other pending changes.
void AudioEngine::saveDeviceState()
{
    if (! initialised)
        return;

    auto* userSettings = appProperties.getUserSettings();

    if (userSettings == nullptr)
        return;

    // Without an explicitly chosen set-up the stored one stays as it is, and
    // so it does while what start opened stands in for a saved device that
    // is not there.
    if (auto state = deviceManager.createStateXml(); state != nullptr && ! isStandInForSavedSetUp (*state))
        userSettings->setValue (deviceStateKey, state.get());

    userSettings->saveIfNeeded();
}

bool AudioEngine::isStandInForSavedSetUp (const juce::XmlElement& state)
{
    if (standInState == nullptr)
        return false;

    if (state.isEquivalentTo (standInState.get(), false))
        return true;

    // Changed since start, by the player in the set-up dialog: from now on
    // that is the set-up to keep.
    standInState.reset();
    return false;
}

// statusLock guards the strings that the getters read from other threads.
void AudioEngine::setStatusMessage (const juce::String& message)
{
    const juce::ScopedLock lock (statusLock);
    statusMessage = message;
}

void AudioEngine::updateDeviceInfo (juce::AudioIODevice* device, const juce::String& message)
{
    if (device == nullptr)
        return;

    // The name and type are read before the lock is taken, so the lock covers only the
    // assignments.
    const auto name = device->getName();
    const auto typeName = deviceManager.getCurrentAudioDeviceType();

    const juce::ScopedLock lock (statusLock);
    deviceName = name;
    deviceTypeName = typeName;
    statusMessage = message;
}

//==============================================================================
void AudioEngine::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The manager broadcasts after any set-up change, such as one made in the set-up dialog, so
    // each change is saved at once.
    saveDeviceState();

    if (auto* device = deviceManager.getCurrentAudioDevice())
        updateDeviceInfo (device, "Audio device settings changed");
}

// Prepares the meters, tuner and processor for the new rate before the first block arrives.
void AudioEngine::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    if (device == nullptr)
        return;

    const double rate = device->getCurrentSampleRate();
    const int size = device->getCurrentBufferSizeSamples();
    sampleRate.store (rate, relaxed);
    bufferSize.store (size, relaxed);

    int latencySamples = device->getInputLatencyInSamples() + device->getOutputLatencyInSamples();

    // A device that reports no latency is assumed to take two buffers. Example: 64 samples at 48
    // kHz gives 128 samples, about 2.67 ms. A rate of 1 or less is divided as 1, so the division
    // never runs on zero.
    if (latencySamples <= 0)
        latencySamples = 2 * size;

    latencyMs.store ((float) (latencySamples * 1000.0 / (rate > 1.0 ? rate : 1.0)), relaxed);

    dspLoadPercent.store (0.0f, relaxed);
    inputLevelDb.store (silenceDb, relaxed);
    outputLevelDb.store (silenceDb, relaxed);
    gainReductionDb.store (0.0f, relaxed);
    // The published index restarts at 0, so detectPitch returns nothing until a fresh window has
    // filled.
    tunerWriteIndex = 0;
    tunerDecimation = 0;
    tunerPublishedIndex.store (0, relaxed);

    for (auto& slot : tunerRing)
        slot.store (0.0f, relaxed);

    processor->prepare (rate);
    // Set only after the processor is prepared for the rate.
    deviceRunning.store (true, relaxed);

    updateDeviceInfo (device, isAsioTypeName (deviceManager.getCurrentAudioDeviceType()) ? asioActiveMessage()
                                                                                          : "Audio monitoring is active");
}

void AudioEngine::audioDeviceStopped()
{
    deviceRunning.store (false, relaxed);
    inputLevelDb.store (silenceDb, relaxed);
    outputLevelDb.store (silenceDb, relaxed);
}

juce::int64 AudioEngine::readHighResolutionTicks() const noexcept
{
    return juce::Time::getHighResolutionTicks();
}

const RigProcessor& AudioEngine::getProcessor() const noexcept
{
    return *processor;
}

void AudioEngine::audioDeviceIOCallbackWithContext (const float* const* inputChannelData,
                                                    int numInputChannels,
                                                    float* const* outputChannelData,
                                                    int numOutputChannels,
                                                    int numSamples,
                                                    const juce::AudioIODeviceCallbackContext&)
{
    // Keeps denormal floats out of the filters' tails for the whole block.
    const juce::ScopedNoDenormals noDenormals;
    const auto startTicks = readHighResolutionTicks();

    // A null output array is treated as having no channels.
    if (outputChannelData == nullptr)
        numOutputChannels = 0;

    for (int ch = 0; ch < numOutputChannels; ++ch)
        if (auto* out = outputChannelData[ch])
            std::fill (out, out + std::max (numSamples, 0), 0.0f);

    const int wantedChannel = inputChannel.load (relaxed);
    const float* input = nullptr;

    if (inputChannelData != nullptr)
    {
        // The chosen channel is used when it is in range and not null; otherwise the first
        // non-null channel is taken.
        if (wantedChannel >= 0 && wantedChannel < numInputChannels)
            input = inputChannelData[wantedChannel];

        for (int ch = 0; ch < numInputChannels && input == nullptr; ++ch)
            input = inputChannelData[ch];
    }

    // Parameters are taken once per callback, before any chunk and even when there is no input.
    processor->updateParameters (settings);

    const bool enabled = outputEnabled.load (relaxed);
    float inputPeak = 0.0f, outputPeak = 0.0f;

    if (input != nullptr)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const float x = input[i];
            inputPeak = std::max (inputPeak, std::abs (x));

            // One input sample in four goes to the tuner ring. The counter carries over between
            // callbacks, so the spacing stays even across block edges.
            if (++tunerDecimation == 4)
            {
                tunerDecimation = 0;
                tunerRing[(size_t) (tunerWriteIndex % tunerRingSize)].store (x, relaxed);
                ++tunerWriteIndex;
            }
        }

        // The block runs in pieces no longer than the chain buffer; for example, with a 256-sample
        // buffer a 600-sample block runs as 256, 256 and 88.
        for (int start = 0; start < numSamples; start += chainBufferSize)
        {
            const int count = std::min (numSamples - start, chainBufferSize);

            // The chain runs while muted, so its delays, reverb and envelopes
            // carry on and unmuting picks up where they are. Muted outputs
            // keep the zeros written above, and their peak stays 0.
            processor->processBlock (input + start, chainBuffer.data(), count);

            if (! enabled)
                continue;

            for (int i = 0; i < count; ++i)
                outputPeak = std::max (outputPeak, std::abs (chainBuffer[(size_t) i]));

            for (int ch = 0; ch < numOutputChannels; ++ch)
                if (auto* out = outputChannelData[ch])
                    std::copy (chainBuffer.begin(), chainBuffer.begin() + count, out + start);
        }

        // The release store pairs with the acquire load in detectPitch, so the slots written
        // before it are visible to the reader.
        tunerPublishedIndex.store (tunerWriteIndex, std::memory_order_release);
    }

    // Without input both peaks stay 0 and the meters read silenceDb.
    inputLevelDb.store (toDecibels (inputPeak), relaxed);
    outputLevelDb.store (toDecibels (outputPeak), relaxed);
    gainReductionDb.store (processor->gainReductionDb, relaxed);

    const auto endTicks = readHighResolutionTicks();
    const double elapsedSeconds = (double) (endTicks - startTicks)
                                  / (double) juce::Time::getHighResolutionTicksPerSecond();
    const double rate = sampleRate.load (relaxed);

    if (rate > 0.0 && numSamples > 0)
    {
        // Time spent as a percentage of the block's duration. Example: 64 samples at 48 kHz last
        // 1.333 ms, so 0.2 ms spent reads 15 %. It is then smoothed with 0.9 of the previous value
        // and clamped to 0 to 999.
        const auto load = (float) (elapsedSeconds * 100.0 / ((double) numSamples / rate));
        const float smoothed = dspLoadPercent.load (relaxed) * 0.9f + load * 0.1f;
        dspLoadPercent.store (std::max (std::min (smoothed, 999.0f), 0.0f), relaxed);
    }
}

//==============================================================================
void AudioEngine::setOutputEnabled (bool shouldBeEnabled)
{
    outputEnabled.store (shouldBeEnabled, relaxed);
}

bool AudioEngine::isOutputEnabled() const
{
    return outputEnabled.load (relaxed);
}

// Returns an empty reading below a 1 kHz rate or before a full window has been published.
// Otherwise it copies the newest windowSize ring slots in order and analyses them.
TunerReading AudioEngine::detectPitch() const
{
    const double fs = sampleRate.load (relaxed);

    if (fs < 1000.0)
        return {};

    const auto published = tunerPublishedIndex.load (std::memory_order_acquire);

    if (published < (std::uint64_t) PitchDetector::windowSize)
        return {};

    // The audio thread may overwrite the oldest of these slots while they
    // are read; such a window is used as read.
    PitchDetector::Window window;
    // Example: with 1000 published samples, slots 1000 - windowSize to 999 are read, each taken
    // modulo the ring size.
    const auto first = published - (std::uint64_t) PitchDetector::windowSize;

    for (size_t i = 0; i < window.size(); ++i)
        window[i] = tunerRing[(size_t) ((first + i) % tunerRingSize)].load (relaxed);

    return PitchDetector::analyse (window, fs);
}

//==============================================================================
double AudioEngine::getSampleRate() const { return sampleRate.load (relaxed); }
int AudioEngine::getBufferSize() const { return bufferSize.load (relaxed); }
float AudioEngine::getLatencyMs() const { return latencyMs.load (relaxed); }
float AudioEngine::getDspLoadPercent() const { return dspLoadPercent.load (relaxed); }
float AudioEngine::getInputLevelDb() const { return inputLevelDb.load (relaxed); }
float AudioEngine::getOutputLevelDb() const { return outputLevelDb.load (relaxed); }
float AudioEngine::getGainReductionDb() const { return gainReductionDb.load (relaxed); }

juce::AudioDeviceManager& AudioEngine::getDeviceManager()
{
    return deviceManager;
}

juce::String AudioEngine::getDeviceName() const
{
    const juce::ScopedLock lock (statusLock);
    return deviceName;
}

juce::String AudioEngine::getDeviceTypeName() const
{
    const juce::ScopedLock lock (statusLock);
    return deviceTypeName;
}

// -1 when no device is open.
int AudioEngine::getXRunCount() const
{
    if (auto* device = deviceManager.getCurrentAudioDevice())
        return device->getXRunCount();

    return -1;
}

// Device and type names are shown only while the device runs; otherwise the last message appears
// alone.
juce::String AudioEngine::getStatusText() const
{
    const juce::ScopedLock lock (statusLock);

    if (deviceRunning.load (relaxed))
        return deviceName + dotSeparator() + deviceTypeName + dotSeparator() + statusMessage;

    return statusMessage;
}

juce::String AudioEngine::getLatencyText() const
{
    const double rate = sampleRate.load (relaxed);

    // The rate stays 0 until a device has started.
    if (rate <= 0.0)
        return "Latency unavailable";

    return juce::String (bufferSize.load (relaxed)) + " samples @ " + withOneDecimal (rate / 1000.0) + " kHz"
           + dotSeparator() + "~" + withOneDecimal (latencyMs.load (relaxed)) + " ms reported round trip";
}

juce::String AudioEngine::getDspLoadText() const
{
    return withOneDecimal (dspLoadPercent.load (relaxed)) + "% DSP";
}

juce::String AudioEngine::getDropoutText() const
{
    // Counts below zero from the device fall through to the unavailable text; exactly 1 takes the
    // singular.
    if (auto* device = deviceManager.getCurrentAudioDevice())
        if (const int count = device->getXRunCount(); count >= 0)
            return juce::String (count) + (count == 1 ? " dropout" : " dropouts");

    return "Dropout count unavailable";
}
} // namespace tonegarth
