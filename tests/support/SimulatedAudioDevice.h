#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <memory>
#include <vector>

namespace tonegarth
{
/** An audio device that exists only in memory, for driving the engine's
    device logic and audio callback without hardware. It answers open
    requests as its Behaviour says, logs every request, and runs the
    registered callback only when a test calls process(). */
class SimulatedAudioDevice : public juce::AudioIODevice
{
public:
    /** What the device offers and how it answers. */
    struct Behaviour
    {
        int numInputs = 2;
        int numOutputs = 2;
        juce::Array<double> sampleRates { 44100.0, 48000.0 };
        juce::Array<int> bufferSizes { 64, 128, 256, 512 };
        int defaultBufferSize = 512;
        int inputLatency = 0;
        int outputLatency = 0;
        /** What getXRunCount() reports; -1 for a device that keeps no count. */
        int xruns = -1;
        /** Whether the named device opens with this buffer size; a refusal
            makes open() fail. Everything is accepted when empty. */
        std::function<bool (const juce::String& deviceName, int bufferSize)> accepts;
    };

    /** One open() call. */
    struct OpenRequest
    {
        juce::String inputName, outputName;
        double sampleRate;
        int bufferSize;
        bool accepted;
    };

    using RequestLog = std::vector<OpenRequest>;

    SimulatedAudioDevice (const juce::String& typeName,
                          const juce::String& inputName,
                          const juce::String& outputName,
                          Behaviour behaviour,
                          std::shared_ptr<RequestLog> log = {});
    ~SimulatedAudioDevice() override;

    /** Runs one block through the callback that the device was started with,
        if any, as a driver thread would. */
    void process (const float* const* inputs, int numInputs, float* const* outputs, int numOutputs, int numSamples);

    juce::AudioIODeviceCallback* getCallback() const noexcept { return callback; }
    const juce::String& getInputName() const noexcept { return inputName; }
    const juce::String& getOutputName() const noexcept { return outputName; }

    juce::StringArray getOutputChannelNames() override;
    juce::StringArray getInputChannelNames() override;
    juce::Array<double> getAvailableSampleRates() override;
    juce::Array<int> getAvailableBufferSizes() override;
    int getDefaultBufferSize() override;
    juce::String open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                       double sampleRate, int bufferSizeSamples) override;
    void close() override;
    bool isOpen() override;
    void start (juce::AudioIODeviceCallback* newCallback) override;
    void stop() override;
    bool isPlaying() override;
    juce::String getLastError() override;
    int getCurrentBufferSizeSamples() override;
    double getCurrentSampleRate() override;
    int getCurrentBitDepth() override;
    juce::BigInteger getActiveOutputChannels() const override;
    juce::BigInteger getActiveInputChannels() const override;
    int getOutputLatencyInSamples() override;
    int getInputLatencyInSamples() override;
    int getXRunCount() const noexcept override;

private:
    juce::String inputName, outputName;
    Behaviour behaviour;
    std::shared_ptr<RequestLog> log;

    bool opened = false;
    double currentRate = 0.0;
    int currentBufferSize = 0;
    juce::BigInteger activeInputs, activeOutputs;
    juce::String lastError;
    juce::AudioIODeviceCallback* callback = nullptr;
};
} // namespace tonegarth
