/*
 * Implements the in-memory audio device. open() asks the Behaviour's accepts test, logs every
 * request whether or not it is accepted, and on success keeps the rate, buffer size and those
 * requested channels that the device has. start() and stop() only swap the registered callback,
 * telling the new one before it takes over and the old one after it leaves; the callback runs only
 * when a test calls process(). close() stops first, so a closed device holds no callback, and the
 * destructor closes.
 */
#include "SimulatedAudioDevice.h"

#include <utility>

namespace tonegarth
{
namespace
{
// Names count from 1: a count of 2 gives "Output 1" and "Output 2", and a count of 0 gives an
// empty list.
juce::StringArray channelNames (const juce::String& prefix, int count)
{
    juce::StringArray names;

    for (int i = 1; i <= count; ++i)
        names.add (prefix + " " + juce::String (i));

    return names;
}

/** The requested channels that the device has. */
juce::BigInteger existingChannels (const juce::BigInteger& requested, int count)
{
    // Bits at or above count are dropped: asking for channels 0 to 3 of a two-channel device
    // leaves 0 and 1.
    juce::BigInteger channels;

    for (int i = 0; i < count; ++i)
        if (requested[i])
            channels.setBit (i);

    return channels;
}
} // namespace

SimulatedAudioDevice::SimulatedAudioDevice (const juce::String& typeName,
                                            const juce::String& input,
                                            const juce::String& output,
                                            Behaviour b,
                                            std::shared_ptr<RequestLog> requestLog)
    : juce::AudioIODevice (output.isNotEmpty() ? output : input, typeName),
      inputName (input),
      outputName (output),
      behaviour (std::move (b)),
      log (std::move (requestLog))
{
}

SimulatedAudioDevice::~SimulatedAudioDevice()
{
    close();
}

void SimulatedAudioDevice::process (const float* const* inputs, int numInputs,
                                    float* const* outputs, int numOutputs, int numSamples)
{
    if (callback != nullptr)
        callback->audioDeviceIOCallbackWithContext (inputs, numInputs, outputs, numOutputs, numSamples, {});
}

juce::StringArray SimulatedAudioDevice::getOutputChannelNames()
{
    // A device without an output name reports no output channels, whatever Behaviour's numOutputs
    // says.
    return channelNames ("Output", outputName.isNotEmpty() ? behaviour.numOutputs : 0);
}

juce::StringArray SimulatedAudioDevice::getInputChannelNames()
{
    return channelNames ("Input", inputName.isNotEmpty() ? behaviour.numInputs : 0);
}

juce::Array<double> SimulatedAudioDevice::getAvailableSampleRates() { return behaviour.sampleRates; }
juce::Array<int> SimulatedAudioDevice::getAvailableBufferSizes() { return behaviour.bufferSizes; }
int SimulatedAudioDevice::getDefaultBufferSize() { return behaviour.defaultBufferSize; }

juce::String SimulatedAudioDevice::open (const juce::BigInteger& inputChannels,
                                         const juce::BigInteger& outputChannels,
                                         double sampleRate,
                                         int bufferSizeSamples)
{
    // Closing first stops any callback and clears the open flag, so a refused request leaves the
    // device closed, not in its earlier state.
    close();

    // getName() is the output name, or the input name when the output name is empty.
    const bool accepted = ! behaviour.accepts || behaviour.accepts (getName(), bufferSizeSamples);

    // Refused requests are logged too, so a test sees every buffer size tried, in order.
    if (log != nullptr)
        log->push_back ({ inputName, outputName, sampleRate, bufferSizeSamples, accepted });

    if (! accepted)
    {
        lastError = "The driver refused " + juce::String (bufferSizeSamples) + " samples";
        return lastError;
    }

    lastError.clear();
    opened = true;
    currentRate = sampleRate;
    currentBufferSize = bufferSizeSamples;
    activeInputs = existingChannels (inputChannels, behaviour.numInputs);
    activeOutputs = existingChannels (outputChannels, behaviour.numOutputs);
    return {};
}

void SimulatedAudioDevice::close()
{
    stop();
    opened = false;
}

bool SimulatedAudioDevice::isOpen() { return opened; }

void SimulatedAudioDevice::start (juce::AudioIODeviceCallback* newCallback)
{
    // Starting a closed device does nothing, and so does starting again with the running callback,
    // which is then not told to start a second time.
    if (! opened || newCallback == callback)
        return;

    // As real drivers do: the new callback is told before it is called.
    if (newCallback != nullptr)
        newCallback->audioDeviceAboutToStart (this);

    auto* oldCallback = std::exchange (callback, newCallback);

    if (oldCallback != nullptr)
        oldCallback->audioDeviceStopped();
}

void SimulatedAudioDevice::stop()
{
    // Clearing the callback before telling it means a second stop() finds nothing to stop.
    if (auto* oldCallback = std::exchange (callback, nullptr))
        oldCallback->audioDeviceStopped();
}

bool SimulatedAudioDevice::isPlaying() { return callback != nullptr; }
juce::String SimulatedAudioDevice::getLastError() { return lastError; }
// Zero while closed, even after an open that succeeded and was later closed.
int SimulatedAudioDevice::getCurrentBufferSizeSamples() { return opened ? currentBufferSize : 0; }
double SimulatedAudioDevice::getCurrentSampleRate() { return opened ? currentRate : 0.0; }
int SimulatedAudioDevice::getCurrentBitDepth() { return 32; }
juce::BigInteger SimulatedAudioDevice::getActiveOutputChannels() const { return activeOutputs; }
juce::BigInteger SimulatedAudioDevice::getActiveInputChannels() const { return activeInputs; }
int SimulatedAudioDevice::getOutputLatencyInSamples() { return behaviour.outputLatency; }
int SimulatedAudioDevice::getInputLatencyInSamples() { return behaviour.inputLatency; }
int SimulatedAudioDevice::getXRunCount() const noexcept { return behaviour.xruns; }
} // namespace tonegarth
