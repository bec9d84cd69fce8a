#include "AllocationCounter.h"
#include "BlockingCallCounter.h"
#include "RigSwitches.h"
#include "TemporaryConfigFolders.h"
#include "TestAudioEngine.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <random>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tonegarth
{
namespace
{
/** How often the calling thread has blocked (given up the processor to wait
    for a lock, a sleep, input or output) since it started. */
long voluntaryContextSwitches()
{
    rusage usage {};
    getrusage (RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

/** How many write system calls the calling thread has made: logging of any
    kind ends in one. Read with plain system calls, not a stream: under
    UBSan the first use of a stream's polymorphic types is checked by
    writing to a pipe, which this count would then include. */
long writeSystemCalls()
{
    const int fd = ::open ("/proc/thread-self/io", O_RDONLY | O_CLOEXEC);

    if (fd < 0)
        return -1;

    char text[512] {};
    const auto length = ::read (fd, text, sizeof (text) - 1);
    ::close (fd);

    const char* field = length > 0 ? std::strstr (text, "syscw:") : nullptr;
    return field != nullptr ? std::strtol (field + std::strlen ("syscw:"), nullptr, 10) : -1;
}
} // namespace

/** The engine needs JUCE's message manager for its device manager, and a
    folder for its settings file that is not the real one. */
class EngineRealTime : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juceSupport;
    TemporaryConfigFolders folders;
};

TEST_F (EngineRealTime, BlockingCallCounterSeesLocksSleepsAndWaits)
{
    juce::CriticalSection juceLock;
    std::mutex standardMutex;
    std::condition_variable condition;
    int calls = 0;

    {
        BlockingCallCounter counter;

        {
            const juce::ScopedLock lock (juceLock);
        }

        {
            const std::lock_guard<std::mutex> lock (standardMutex);
        }

        std::this_thread::sleep_for (std::chrono::microseconds (10));
        std::this_thread::yield();

        std::unique_lock<std::mutex> lock (standardMutex);
        condition.wait_for (lock, std::chrono::microseconds (10));

        calls = counter.getNumCalls();
    }

    // Three locks, a sleep, a yield and a timed wait at the least.
    EXPECT_GE (calls, 6);

    // The engine's own status lock is seen too.
    TestAudioEngine engine;
    BlockingCallCounter counter;
    engine.getStatusText();
    EXPECT_GE (counter.getNumCalls(), 1);

    const long before = writeSystemCalls();

    if (before < 0)
        GTEST_SKIP() << "this kernel keeps no per-thread I/O counts";

    std::fputs ("\n", stderr);
    EXPECT_GT (writeSystemCalls(), before);
}

TEST_F (EngineRealTime, TheWholeCallbackWithEveryStageOnAllocatesLocksAndWaitsForNothing)
{
    TestAudioEngine engine;
    auto& s = engine.settings;
    test::setEverySwitch (s, true);

    // Starting the device is message-thread work: the processor allocates there.
    SimulatedAudioDevice device ("Simulated", "Card", "Card", {});
    ASSERT_TRUE (device.open (3, 3, 48000.0, 64).isEmpty());
    engine.audioDeviceAboutToStart (&device);

    std::mt19937 rng (11);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    std::vector<float> guitar (600), mic (600), left (600), right (600), third (600);
    const float* inputs[] { mic.data(), guitar.data() };
    float* outputs[] { left.data(), right.data(), third.data() };
    double phase = 0.0;

    int allocations = 0, deallocations = 0, blockingCalls = 0;
    std::uint64_t samples = 0;
    long switchesBefore = 0, writesBefore = 0;

    for (int block = 0; block < 6000; ++block)
    {
        // The kernel counts from here, once every path has run: a first run
        // of code not yet in memory may have to wait for the disk.
        if (block == 600)
        {
            switchesBefore = voluntaryContextSwitches();
            writesBefore = writeSystemCalls();
        }

        // The message thread's side: knobs, models, channel and mute change.
        s.ampModel = block % 9 - 1;
        s.cabModel = block % 6;
        s.delayTimeMs = 1800.0f * unit (rng);
        s.masterDb = block % 97 == 0 ? std::numeric_limits<float>::quiet_NaN() : 30.0f * unit (rng) - 12.0f;
        s.inputGainDb = 24.0f * unit (rng);
        engine.inputChannel = block % 50 == 0 ? 7 : 1;
        engine.setOutputEnabled (block % 300 < 250);

        // Block sizes as drivers deliver them, the odd empty one included,
        // and now and then one longer than the engine's own chain buffer.
        const int numSamples = block % 200 == 0 ? 0 : block % 7 == 0 ? 600 : block % 3 == 0 ? 256 : 64;

        for (int i = 0; i < numSamples; ++i, phase += 0.0576)
        {
            guitar[(size_t) i] = 0.9f * (float) std::sin (phase);
            mic[(size_t) i] = i == 0 ? std::numeric_limits<float>::denorm_min() : 0.0f;
        }

        outputs[1] = block % 10 == 0 ? nullptr : right.data();

        {
            AllocationCounter allocationCounter;
            BlockingCallCounter blockingCounter;
            engine.audioDeviceIOCallbackWithContext (inputs, 2, outputs, 3, numSamples, {});
            allocations += allocationCounter.getNumAllocations();
            deallocations += allocationCounter.getNumDeallocations();
            blockingCalls += blockingCounter.getNumCalls();
        }

        samples += (std::uint64_t) numSamples;
    }

    const long switches = voluntaryContextSwitches() - switchesBefore;
    const long writes = writeSystemCalls() - writesBefore;

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (deallocations, 0);
    EXPECT_EQ (blockingCalls, 0);
    EXPECT_EQ (switches, 0);

    if (writesBefore >= 0)
    {
        EXPECT_EQ (writes, 0);
    }

    // It really ran, every block to the end: the chain measured and the
    // tuner ring took every fourth sample of them all.
    EXPECT_GT (engine.getInputLevelDb(), -3.0f);
    EXPECT_GT (engine.getDspLoadPercent(), 0.0f);
    EXPECT_EQ (engine.tunerPublishedIndex.load(), samples / 4);
}

TEST_F (EngineRealTime, PitchDetectionAllocatesAndLocksNothing)
{
    TestAudioEngine engine;
    SimulatedAudioDevice device ("Simulated", "Card", "Card", {});
    ASSERT_TRUE (device.open (3, 3, 48000.0, 64).isEmpty());
    engine.audioDeviceAboutToStart (&device);

    std::vector<float> guitar (64);
    const float* inputs[] { guitar.data(), guitar.data() };
    double phase = 0.0;

    for (int block = 0; block < 100; ++block)
    {
        for (auto& x : guitar)
            x = 0.5f * (float) std::sin (phase += 0.0576);

        engine.audioDeviceIOCallbackWithContext (inputs, 2, nullptr, 0, 64, {});
    }

    TunerReading reading;
    int allocations = 0, blockingCalls = 0;

    {
        AllocationCounter allocationCounter;
        BlockingCallCounter blockingCounter;
        reading = engine.detectPitch();
        allocations = allocationCounter.getNumAllocations();
        blockingCalls = blockingCounter.getNumCalls();
    }

    EXPECT_EQ (reading.midiNote, 69);
    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (blockingCalls, 0);
}
} // namespace tonegarth
