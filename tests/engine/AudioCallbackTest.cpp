/*
 * Drives AudioEngine's device callback directly with hand-built buffers and checks what it
 * measures and writes: level meters, output fan-out, input channel choice, muting, the tuner ring,
 * DSP load and the latency, status and dropout texts. Each test fills a Block, hands its pointer
 * arrays to the engine as a driver would, then reads the engine's getters. Chain tests replay the
 * same input through a separate RigProcessor, sample by sample, and demand identical bits.
 * Device-start tests open a SimulatedAudioDevice themselves and call audioDeviceAboutToStart and
 * audioDeviceStopped in the order a device manager would.
 */
#include "GuitarSignal.h"
#include "RigProcessor.h"
#include "RigSwitches.h"
#include "SameBits.h"
#include "TemporaryConfigFolders.h"
#include "TestAudioEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace tonegarth
{
namespace
{
using Behaviour = SimulatedAudioDevice::Behaviour;

/** One audio block: channel buffers and the pointer arrays a driver passes.
    Outputs start filled with a marker, so that zeroing shows. */
struct Block
{
    // Inputs start at zero and outputs at the marker, so a channel the engine never writes still
    // reads 0.75 while one it silenced reads 0.0.
    Block (int numInputs, int numOutputs, int samples, float outputMarker = 0.75f)
        : numSamples (samples),
          inputs ((size_t) numInputs, std::vector<float> ((size_t) samples, 0.0f)),
          outputs ((size_t) numOutputs, std::vector<float> ((size_t) samples, outputMarker))
    {
        // The pointer arrays point into the channel vectors, so a channel must not be resized
        // after construction; tests change what the engine sees by nulling or clearing these
        // pointers instead.
        for (auto& channel : inputs)
            inputPointers.push_back (channel.data());

        for (auto& channel : outputs)
            outputPointers.push_back (channel.data());
    }

    // Phase is passed by reference so that consecutive blocks continue one unbroken wave; each
    // sample advances it by 2π times cyclesPerSample, so 0.01 gives a period of 100 samples.
    void fillSine (size_t channel, float amplitude, double cyclesPerSample, double& phase)
    {
        for (auto& x : inputs[channel])
        {
            x = amplitude * (float) std::sin (phase);
            phase += 6.283185307179586 * cyclesPerSample;
        }
    }

    // Channel counts come from the pointer arrays, not the channel vectors, so a cleared or nulled
    // pointer is exactly what the engine receives.
    void run (AudioEngine& engine)
    {
        engine.audioDeviceIOCallbackWithContext (inputPointers.data(), (int) inputPointers.size(),
                                                 outputPointers.data(), (int) outputPointers.size(), numSamples, {});
    }

    // Absolute values, so a negative peak counts like a positive one; an empty channel gives 0.
    static float peak (const std::vector<float>& channel)
    {
        float p = 0.0f;

        for (auto x : channel)
            p = std::max (p, std::abs (x));

        return p;
    }

    int numSamples;
    std::vector<std::vector<float>> inputs, outputs;
    std::vector<const float*> inputPointers;
    std::vector<float*> outputPointers;
};

SimulatedDeviceType::Description builtIn (Behaviour behaviour = {})
{
    return { "Simulated", { "Built-in" }, { "Built-in" }, std::move (behaviour) };
}

// The separator in the latency and status texts, built from UTF-8 bytes so the juce::String holds
// it as one character.
const juce::String dot = juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 "));
} // namespace

/** An engine with a simulated device open at 48 kHz and 64 samples, whose
    callback the tests call directly, as the device's thread would. */
class AudioCallback : public ::testing::Test
{
protected:
    // phase is shared by every fillSine call in a test, so the sine runs on across blocks.
    TestAudioEngine engine { { builtIn() } };
    double phase = 0.0;
};

TEST_F (AudioCallback, StartsFromTheDeviceItOpened)
{
    EXPECT_EQ (engine.getSampleRate(), 48000.0);
    EXPECT_EQ (engine.getBufferSize(), 64);
    EXPECT_EQ (engine.getInputLevelDb(), -100.0f);
    EXPECT_EQ (engine.getOutputLevelDb(), -100.0f);
    EXPECT_EQ (engine.getGainReductionDb(), 0.0f);
    EXPECT_EQ (engine.getDspLoadPercent(), 0.0f);
    EXPECT_EQ (engine.tunerPublishedIndex.load(), 0u);
}

TEST_F (AudioCallback, InputLevelIsThePeakInDecibelsWithAFloorAtMinus100)
{
    struct Case
    {
        float peak, db, tolerance;
    };

    // 0.00001 is exactly −100 dB and so sits on the floor, while 0.0000101 lies just above it at
    // about −99.91 dB; a peak of 2 gives +6.02 dB, so there is no ceiling at 0 dB, and −1 reads as
    // 0 dB because the absolute value is used.
    const std::vector<Case> cases {
        { 1.0f, 0.0f, 0.0f },          { -1.0f, 0.0f, 0.0f },     { 0.5f, -6.0206f, 0.0001f },
        { 0.00001f, -100.0f, 0.0f },   { 0.0000101f, -99.9136f, 0.001f },
        { 0.0f, -100.0f, 0.0f },       { 2.0f, 6.0206f, 0.0001f },
    };

    for (const auto& c : cases)
    {
        Block block (2, 2, 64);
        // Only input 1 carries the peak, so these values hold only if the engine reads that
        // channel by default.
        block.inputs[1][17] = c.peak;
        block.run (engine);
        EXPECT_NEAR (engine.getInputLevelDb(), c.db, c.tolerance) << "peak " << c.peak;
    }
}

TEST_F (AudioCallback, WritesTheSameSignalToEveryOutputAndSkipsMissingOnes)
{
    // −1 nulls no output; 0 to 3 null each output in turn.
    for (int nullOutput = -1; nullOutput < 4; ++nullOutput)
    {
        Block block (2, 4, 64);
        block.fillSine (1, 0.5f, 0.01, phase);

        if (nullOutput >= 0)
            block.outputPointers[(size_t) nullOutput] = nullptr;

        block.run (engine);

        // Output 0 is the reference unless it is the nulled one, in which case output 1 is.
        const auto& reference = block.outputs[nullOutput == 0 ? 1 : 0];
        EXPECT_GT (Block::peak (reference), 0.0f);
        EXPECT_NEAR (engine.getOutputLevelDb(), 20.0f * std::log10 (Block::peak (reference)), 0.0001f);

        for (size_t ch = 0; ch < 4; ++ch)
        {
            if ((int) ch == nullOutput)
                EXPECT_EQ (block.outputs[ch], std::vector<float> (64, 0.75f)) << "untouched";
            else
                EXPECT_EQ (block.outputs[ch], reference) << "output " << ch;
        }
    }

    // No output array at all: the chain still runs and measures.
    Block block (2, 0, 64);
    block.fillSine (1, 0.5f, 0.01, phase);
    block.outputPointers.clear();
    // A null output array with a count of 3: the engine must not touch it, yet it still processes
    // and meters the signal.
    engine.audioDeviceIOCallbackWithContext (block.inputPointers.data(), 2, nullptr, 3, 64, {});
    EXPECT_GT (engine.getOutputLevelDb(), -100.0f);
}

TEST_F (AudioCallback, TakesTheChosenInputChannelOrTheFirstPresentOne)
{
    struct Case
    {
        const char* name;
        int numInputs, chosen;
        std::vector<int> nullChannels;
        float expectedPeak; // channel c carries a peak of 0.5 / 2^c
    };

    // Channel c peaks at 0.5 / 2^c, so the measured level tells which channel was read; for
    // example, "first channels missing" chooses 5, which is out of range, and with 0 and 1 null
    // the first present is 2, giving 0.125. A negative or too large index falls back to the first
    // present channel.
    const std::vector<Case> cases {
        { "second of two", 2, 1, {}, 0.25f },
        { "first of two", 2, 0, {}, 0.5f },
        { "one channel, second chosen", 1, 1, {}, 0.5f },
        { "negative index", 3, -1, {}, 0.5f },
        { "index past the end", 3, 7, {}, 0.5f },
        { "chosen channel missing", 3, 1, { 1 }, 0.5f },
        { "first channels missing", 3, 5, { 0, 1 }, 0.125f },
        { "third of three", 3, 2, {}, 0.125f },
    };

    for (const auto& c : cases)
    {
        engine.inputChannel = c.chosen;
        Block block (c.numInputs, 2, 64);

        for (size_t ch = 0; ch < block.inputs.size(); ++ch)
            block.inputs[ch][5] = 0.5f / (float) (1 << ch);

        for (const int ch : c.nullChannels)
            block.inputPointers[(size_t) ch] = nullptr;

        block.run (engine);
        EXPECT_NEAR (engine.getInputLevelDb(), 20.0f * std::log10 (c.expectedPeak), 0.0001f) << c.name;
    }
}

TEST_F (AudioCallback, WithoutAnyInputTheOutputsAreSilentAndNothingAdvances)
{
    // Loud playing first, so that there is something to lose.
    Block loud (2, 2, 64);

    // Four full-scale blocks push the compressor into reduction and publish 256 / 4 = 64 tuner
    // samples.
    for (int i = 0; i < 4; ++i)
    {
        loud.fillSine (1, 1.0f, 0.01, phase);
        loud.run (engine);
    }

    ASSERT_GT (engine.getGainReductionDb(), 0.0f);
    ASSERT_EQ (engine.tunerPublishedIndex.load(), 64u);

    // No input channels at all and two null ones must both count as having no input.
    for (const int numInputs : { 0, 2 })
    {
        Block block (numInputs, 2, 64);

        for (auto& pointer : block.inputPointers)
            pointer = nullptr;

        block.run (engine);

        // The marker is overwritten with zeros, the meters drop to the floor, the reduction
        // returns to 0 and the tuner count stays at 64.
        EXPECT_EQ (block.outputs[0], std::vector<float> (64, 0.0f));
        EXPECT_EQ (block.outputs[1], std::vector<float> (64, 0.0f));
        EXPECT_EQ (engine.getInputLevelDb(), -100.0f);
        EXPECT_EQ (engine.getOutputLevelDb(), -100.0f);
        EXPECT_EQ (engine.getGainReductionDb(), 0.0f);
        EXPECT_EQ (engine.tunerPublishedIndex.load(), 64u);
    }

    // A null input array with a count of 2 also counts as no input and clears what the loud block
    // left in its outputs.
    engine.audioDeviceIOCallbackWithContext (nullptr, 2, loud.outputPointers.data(), 2, 64, {});
    EXPECT_EQ (engine.tunerPublishedIndex.load(), 64u);
    EXPECT_EQ (loud.outputs[0], std::vector<float> (64, 0.0f));
}

TEST_F (AudioCallback, MutingSilencesTheOutputsWhileEverythingElseCarriesOn)
{
    engine.setOutputEnabled (false);

    std::vector<float> reductions;

    // Forty muted blocks at amplitude 0.9: the outputs and the output meter stay silent while the
    // input meter reads about −0.92 dB.
    for (int i = 0; i < 40; ++i)
    {
        Block block (2, 2, 64);
        block.fillSine (1, 0.9f, 0.01, phase);
        block.run (engine);

        EXPECT_EQ (block.outputs[0], std::vector<float> (64, 0.0f));
        EXPECT_EQ (block.outputs[1], std::vector<float> (64, 0.0f));
        EXPECT_EQ (engine.getOutputLevelDb(), -100.0f);
        EXPECT_NEAR (engine.getInputLevelDb(), 20.0f * std::log10 (0.9f), 0.01f);
        reductions.push_back (engine.getGainReductionDb());
    }

    // The compressor closes in on the loud input as it would unmuted.
    EXPECT_GT (reductions[4], reductions[1]);
    EXPECT_GT (reductions.back(), reductions[4]);
    // 40 blocks × 64 samples / 4 = 640 tuner samples, that is 40 × 16.
    EXPECT_EQ (engine.tunerPublishedIndex.load(), 40u * 16u);

    // The chain ran all along: unmuted, the reverb tail of the muted playing
    // sounds although the input is now silent.
    engine.setOutputEnabled (true);
    // The input is silent, so any output can only come from chain state built up while muted.
    Block silence (2, 2, 64);
    silence.run (engine);
    EXPECT_GT (Block::peak (silence.outputs[0]), 0.0f);
    EXPECT_GT (engine.getOutputLevelDb(), -100.0f);
}

TEST_F (AudioCallback, PlaysTheChainAsProcessSampleWouldInBlocksOfAnySize)
{
    // Preset 3 with every switch on, so each stage affects the samples being compared.
    engine.applyPreset (3);
    test::setEverySwitch (engine.settings, true);

    RigProcessor reference;
    reference.prepare (48000.0);
    GuitarSignal guitar (48000.0, 5, 1.5f);
    int blockNumber = 0;

    // Blocks longer than the engine's own buffer pass through it in parts.
    for (const int size : { 1, 255, 256, 257, 1000, 0, 64, 600, 4096, 513 })
    {
        // Blocks 3 and 7 are muted; the reference still processes them so that its state keeps
        // pace with the engine's, and only the expected output becomes zero.
        const bool enabled = blockNumber++ % 4 != 3;
        engine.setOutputEnabled (enabled);

        Block block (2, 2, size);

        for (auto& x : block.inputs[1])
            x = guitar.next();

        block.run (engine);

        std::vector<float> expected ((size_t) size, 0.0f);

        {
            // The reference reads the settings once per block, before its samples, so that it
            // follows the engine exactly.
            const juce::ScopedNoDenormals noDenormals; // as in the callback
            reference.updateParameters (engine.settings);

            for (size_t i = 0; i < expected.size(); ++i)
            {
                const float y = reference.processSample (block.inputs[1][i]);
                expected[i] = enabled ? y : 0.0f;
            }
        }

        const float peak = Block::peak (expected);
        // The same floor the engine applies: a peak of 0.00001 or less is shown as −100 dB.
        const float expectedLevel = peak > 0.00001f ? 20.0f * std::log10 (peak) : -100.0f;
        const float reduction = engine.getGainReductionDb();

        // memcmp compares bits, so any difference at all fails, even one that exact float equality
        // would miss; a zero-sample block has nothing to compare.
        EXPECT_TRUE (expected.empty()
                     || std::memcmp (block.outputs[0].data(), expected.data(), expected.size() * sizeof (float)) == 0)
            << size << " samples";
        EXPECT_EQ (block.outputs[1], block.outputs[0]);
        EXPECT_EQ (engine.getOutputLevelDb(), expectedLevel) << size << " samples";
        // Compared as bits, so the engine must report exactly the reference's value.
        EXPECT_EQ (std::memcmp (&reduction, &reference.gainReductionDb, sizeof (float)), 0) << size << " samples";
    }

    // This makes sure the compressor actually engaged, so that the reduction check above tested
    // something.
    EXPECT_GT (reference.gainReductionDb, 0.0f);
}

TEST_F (AudioCallback, KeepsEveryFourthInputSampleAcrossBlocks)
{
    // Sample n (counting from 1) is n / 8192, in blocks of uneven sizes.
    int n = 0;

    // The count is n / 4 rounded down: 61 samples give 15, and 3 more, reaching 64, give 16, so a
    // leftover part of four samples carries over into the next block.
    for (const int size : { 61, 3, 64, 1, 127, 0, 500 })
    {
        Block block (2, 1, size);

        for (auto& x : block.inputs[1])
            x = (float) ++n / 8192.0f;

        block.run (engine);
        EXPECT_EQ (engine.tunerPublishedIndex.load(), (std::uint64_t) (n / 4)) << "after " << n << " samples";
    }

    // Blocks of at most 64, the last one shortened so the total lands exactly on 4096 samples,
    // which is 1024 tuner samples.
    while (n < 4096)
    {
        Block block (2, 1, std::min (64, 4096 - n));

        for (auto& x : block.inputs[1])
            x = (float) ++n / 8192.0f;

        block.run (engine);
    }

    EXPECT_EQ (engine.tunerPublishedIndex.load(), 1024u);

    // Slot k holds input sample 4(k + 1), so slot 0 holds 4 / 8192 and slot 1023 holds 4096 /
    // 8192; slots 1024 to 2047 were never written and stay 0.
    for (size_t slot = 0; slot < 1024; ++slot)
        EXPECT_EQ (engine.tunerRing[slot].load(), (float) (4 * (slot + 1)) / 8192.0f) << "slot " << slot;

    for (size_t slot = 1024; slot < 2048; ++slot)
        EXPECT_EQ (engine.tunerRing[slot].load(), 0.0f) << "slot " << slot;

    // A device start empties the ring and starts counting afresh.
    engine.audioDeviceAboutToStart (simulatedDeviceOf (engine));
    EXPECT_EQ (engine.tunerPublishedIndex.load(), 0u);
    EXPECT_EQ (engine.tunerRing[0].load(), 0.0f);

    // After the reset, samples 1 to 7 keep only the fourth, so slot 0 holds 4 and the count is 1;
    // 5 to 7 wait for an eighth.
    Block block (2, 1, 7);
    block.inputs[1] = { 1, 2, 3, 4, 5, 6, 7 };
    block.run (engine);
    EXPECT_EQ (engine.tunerRing[0].load(), 4.0f);
    EXPECT_EQ (engine.tunerPublishedIndex.load(), 1u);
}

TEST_F (AudioCallback, ZeroSampleBlocksMeasureSilenceAndLeaveTheLoadAlone)
{
    // Each block is then measured as taking 10000 ticks, so the load comes out nonzero and the
    // same on every run.
    engine.setTicksPerClockRead (10000);
    Block block (2, 2, 480);
    block.fillSine (1, 0.5f, 0.01, phase);
    block.run (engine);
    const float load = engine.getDspLoadPercent();
    ASSERT_GT (load, 0.0f);

    // A zero-sample block puts the meters on the floor, but the load is left alone because there
    // is no duration to divide by; the tuner count stays at 480 / 4 = 120.
    Block empty (2, 2, 0);
    empty.run (engine);
    EXPECT_EQ (engine.getInputLevelDb(), -100.0f);
    EXPECT_EQ (engine.getOutputLevelDb(), -100.0f);
    EXPECT_EQ (engine.getDspLoadPercent(), load);
    EXPECT_EQ (engine.tunerPublishedIndex.load(), 120u);
}

TEST_F (AudioCallback, DspLoadMovesATenthOfTheWayEachBlockAndStopsAt999)
{
    // 480 samples at 48 kHz last 10 ms; a block that takes 10 ms is 100 %.
    engine.setTicksPerClockRead (juce::Time::getHighResolutionTicksPerSecond() / 100);

    // Each block moves the load a tenth of the way towards 100 %: after one block 10, after two
    // 19, after n 100(1 − 0.9^n).
    for (int n = 1; n <= 30; ++n)
    {
        Block block (2, 2, 480);
        block.run (engine);
        EXPECT_NEAR (engine.getDspLoadPercent(), 100.0 * (1.0 - std::pow (0.9, n)), 0.001) << "block " << n;
    }

    // A hundred times too slow: 10000 % would be shown, if not for the cap.
    engine.setTicksPerClockRead (juce::Time::getHighResolutionTicksPerSecond());
    Block slow (2, 2, 480);
    slow.run (engine);
    EXPECT_EQ (engine.getDspLoadPercent(), 999.0f);
    EXPECT_EQ (engine.getDspLoadText(), "999.0% DSP");

    slow.run (engine);
    EXPECT_EQ (engine.getDspLoadPercent(), 999.0f);
}

TEST_F (AudioCallback, DspLoadTextHasOneDecimal)
{
    EXPECT_EQ (engine.getDspLoadText(), "0.0% DSP");

    // 12.345 ms for a 10 ms block: 123.45 %, a tenth of which is 12.345.
    engine.setTicksPerClockRead (12345);
    Block block (2, 2, 480);
    block.run (engine);
    EXPECT_NEAR (engine.getDspLoadPercent(), 12.345f, 0.0001f);
    EXPECT_EQ (engine.getDspLoadText(), "12.3% DSP");
}

TEST (AudioCallbackWithoutDevice, MeasuresNoLoadBeforeADeviceHasStarted)
{
    // With no device started there is no block duration to compare against, so the load stays 0
    // however slow the clock says the block was, while the input level is still measured.
    TestAudioEngine engine;
    engine.setTicksPerClockRead (1000000);
    Block block (2, 2, 480);
    block.inputs[1][3] = 0.5f;
    block.run (engine);

    EXPECT_EQ (engine.getDspLoadPercent(), 0.0f);
    EXPECT_NEAR (engine.getInputLevelDb(), -6.0206f, 0.0001f);
    EXPECT_EQ (engine.getLatencyText(), "Latency unavailable");
    EXPECT_EQ (engine.getDropoutText(), "Dropout count unavailable");
}

//==============================================================================
class DeviceRate : public ::testing::TestWithParam<double> {};

TEST_P (DeviceRate, TheChainRunsAtTheRateTheDeviceOpenedAt)
{
    // A device with this one rate: the engine's request for 48 kHz at
    // start-up leaves it at its own.
    const double rate = GetParam();
    Behaviour behaviour;
    // A device that offers only this rate, so the engine cannot get the 48 kHz it asks for.
    behaviour.sampleRates = { rate };
    TestAudioEngine engine ({ builtIn (behaviour) });
    auto* device = simulatedDeviceOf (engine);
    ASSERT_NE (device, nullptr);
    ASSERT_EQ (device->getCurrentSampleRate(), rate);
    EXPECT_EQ (engine.getSampleRate(), rate);
    EXPECT_EQ (engine.getProcessor().getSampleRate(), rate);

    // Every stage on, so that each rate-dependent filter, line and LFO
    // reaches the output.
    engine.applyPreset (3);
    test::setEverySwitch (engine.settings, true);

    RigProcessor reference;
    reference.prepare (rate);
    GuitarSignal guitar (rate, 9, 1.5f);
    const int size = device->getCurrentBufferSizeSamples();

    for (int blockNumber = 0; blockNumber < 200; ++blockNumber)
    {
        Block block (2, 2, size);

        for (auto& x : block.inputs[1])
            x = guitar.next();

        // Through the simulated device's own processing path rather than the engine's callback, as
        // the device's thread would drive it.
        device->process (block.inputPointers.data(), 2, block.outputPointers.data(), 2, size);

        const juce::ScopedNoDenormals noDenormals; // as in the callback
        reference.updateParameters (engine.settings);

        for (size_t i = 0; i < (size_t) size; ++i)
        {
            const float expected = reference.processSample (block.inputs[1][i]);
            // ASSERT stops at the first differing sample instead of reporting a whole run of 200
            // blocks.
            ASSERT_TRUE (test::sameBits (block.outputs[0][i], expected))
                << "block " << blockNumber << ", sample " << i << ": " << block.outputs[0][i] << " instead of "
                << expected;
        }
    }
}

// Test names come out as "at44100Hz" and "at96000Hz".
INSTANTIATE_TEST_SUITE_P (Rates, DeviceRate, ::testing::Values (44100.0, 96000.0),
                          [] (const auto& info) { return "at" + std::to_string ((int) info.param) + "Hz"; });

TEST (DeviceStart, LatencyTextDescribesTheLastDeviceStarted)
{
    struct Case
    {
        double rate;
        int bufferSize, inputLatency, outputLatency;
        float latencyMs;
        juce::String text;
    };

    // The round trip is two buffers at the rate, e.g. 2 × 256 / 44100 s = 11.61 ms; the device's
    // reported input and output latencies, negative ones included, do not change it. A zero rate
    // makes the text unavailable.
    const std::vector<Case> cases {
        { 44100.0, 256, 0, 0, 11.6100f, "256 samples @ 44.1 kHz" + dot + "~11.6 ms reported round trip" },
        { 48000.0, 128, 128, 128, 5.3333f, "128 samples @ 48.0 kHz" + dot + "~5.3 ms reported round trip" },
        { 48000.0, 128, 0, 0, 5.3333f, "128 samples @ 48.0 kHz" + dot + "~5.3 ms reported round trip" },
        { 96000.0, 64, 100, 60, 1.6667f, "64 samples @ 96.0 kHz" + dot + "~1.7 ms reported round trip" },
        { 48000.0, 64, -10, 5, 2.6667f, "64 samples @ 48.0 kHz" + dot + "~2.7 ms reported round trip" },
        { 0.0, 64, 0, 0, 128000.0f, "Latency unavailable" },
    };

    TestAudioEngine engine;
    EXPECT_EQ (engine.getLatencyText(), "Latency unavailable");

    for (const auto& c : cases)
    {
        Behaviour behaviour;
        behaviour.sampleRates = { c.rate };
        behaviour.bufferSizes = { c.bufferSize };
        behaviour.inputLatency = c.inputLatency;
        behaviour.outputLatency = c.outputLatency;
        SimulatedAudioDevice device ("Simulated", "Card", "Card", behaviour);
        // An empty error string means the device opened.
        ASSERT_TRUE (device.open (3, 3, c.rate, c.bufferSize).isEmpty());

        engine.audioDeviceAboutToStart (&device);
        EXPECT_NEAR (engine.getLatencyMs(), c.latencyMs, 0.0001f) << c.text;
        EXPECT_EQ (engine.getLatencyText(), c.text);

        // Stopping keeps describing the device that ran.
        engine.audioDeviceStopped();
        EXPECT_EQ (engine.getLatencyText(), c.text);
    }
}

TEST (DeviceStart, ResetsTheMeasurementsAndStopClearsTheLevels)
{
    TestAudioEngine engine ({ builtIn() });
    engine.setTicksPerClockRead (5000);

    Block block (2, 2, 64);
    double phase = 0.0;

    for (int i = 0; i < 4; ++i)
    {
        block.fillSine (1, 1.0f, 0.01, phase);
        block.run (engine);
    }

    ASSERT_GT (engine.getInputLevelDb(), -100.0f);
    ASSERT_GT (engine.getGainReductionDb(), 0.0f);
    const float load = engine.getDspLoadPercent();
    const float reduction = engine.getGainReductionDb();

    // Stopping clears only the level meters; the load and the reduction keep their last values,
    // and the status falls back to the engine's non-ASIO message.
    engine.audioDeviceStopped();
    EXPECT_EQ (engine.getInputLevelDb(), -100.0f);
    EXPECT_EQ (engine.getOutputLevelDb(), -100.0f);
    EXPECT_EQ (engine.getDspLoadPercent(), load);
    EXPECT_EQ (engine.getGainReductionDb(), reduction);
    EXPECT_EQ (engine.getStatusText(), AudioEngine::nonAsioActiveMessage());

    // Restarting resets the load and the reduction, and the status names the device, then the
    // device type.
    engine.audioDeviceAboutToStart (simulatedDeviceOf (engine));
    EXPECT_EQ (engine.getDspLoadPercent(), 0.0f);
    EXPECT_EQ (engine.getGainReductionDb(), 0.0f);
    EXPECT_EQ (engine.getStatusText(), "Built-in" + dot + "Simulated" + dot + "Audio monitoring is active");

    // A null device changes nothing.
    engine.audioDeviceStopped();
    engine.audioDeviceAboutToStart (nullptr);
    EXPECT_EQ (engine.getStatusText(), "Audio monitoring is active");
}

TEST (DeviceStart, DropoutTextCountsTheDevicesOverruns)
{
    struct Case
    {
        int xruns;
        juce::String text;
    };

    // −1 means the device cannot count dropouts; 1 takes the singular.
    const std::vector<Case> cases {
        { -1, "Dropout count unavailable" }, { 0, "0 dropouts" }, { 1, "1 dropout" },
        { 2, "2 dropouts" },                 { 17, "17 dropouts" },
    };

    for (const auto& c : cases)
    {
        // Each case's engine gets its own temporary configuration folders.
        const TemporaryConfigFolders freshStart;
        Behaviour behaviour;
        behaviour.xruns = c.xruns;
        TestAudioEngine engine ({ builtIn (behaviour) });
        EXPECT_EQ (engine.getXRunCount(), c.xruns);
        EXPECT_EQ (engine.getDropoutText(), c.text);
    }
}

TEST (DeviceStart, TextsCarryTheMiddleDotAsUtf8)
{
    TestAudioEngine engine ({ builtIn() });
    const auto latency = engine.getLatencyText();
    const auto status = engine.getStatusText();

    EXPECT_EQ (latency.toStdString(), "64 samples @ 48.0 kHz \xc2\xb7 ~2.7 ms reported round trip");
    // "64 samples @ 48.0 kHz " is 22 characters long, so the separator must sit at index 22 as a
    // single character, not as two bytes.
    EXPECT_EQ (latency.indexOfChar (0x00b7), 22);
    EXPECT_EQ (status.toStdString(), "Built-in \xc2\xb7 Simulated \xc2\xb7 " + AudioEngine::nonAsioActiveMessage().toStdString());
}
} // namespace tonegarth
