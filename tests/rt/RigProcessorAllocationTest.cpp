#include "AllocationCounter.h"
#include "RigProcessor.h"
#include "RigSettings.h"
#include "RigSwitches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <new>
#include <random>
#include <vector>

namespace tonegarth
{
namespace
{
TEST (AllocationCounter, SeesEveryFormOfNewAndDelete)
{
    int allocations = 0, deallocations = 0;

    {
        AllocationCounter counter;
        const std::align_val_t wide { 64 };

        // Direct calls: the compiler may drop a new-expression paired with
        // its delete, but never an explicit call of the functions.
        ::operator delete (::operator new (4));
        ::operator delete[] (::operator new[] (16));
        ::operator delete (::operator new (8), std::size_t { 8 });
        ::operator delete (::operator new (8, std::nothrow), std::nothrow);
        ::operator delete[] (::operator new[] (8, std::nothrow), std::nothrow);
        ::operator delete (::operator new (128, wide), wide);
        ::operator delete[] (::operator new[] (128, wide), wide);
        ::operator delete (::operator new (128, wide, std::nothrow), wide, std::nothrow);

        std::vector<double> grown (100);
        grown.resize (1000);

        allocations = counter.getNumAllocations();
        deallocations = counter.getNumDeallocations();
    }

    EXPECT_EQ (allocations, 10);
    EXPECT_EQ (deallocations, 9);
}

TEST (RigProcessorRealTime, UpdateAndProcessAllocateNothingAfterPrepare)
{
    RigSettings s;

    test::setEverySwitch (s, true);

    RigProcessor processor;
    processor.prepare (48000.0);

    std::mt19937 rng (5);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    int allocations = 0, deallocations = 0;
    double phase = 0.0;

    // Made here, not while counting; blocks longer than the processor's
    // parts included.
    const int sizes[] { 64, 1, 300, 0, 4096, 7 };
    std::vector<float> buffer (4096);

    for (int block = 0; block < 2000; ++block)
    {
        // The message thread's side: switches, models and knobs move.
        s.ampModel = block % 9 - 1;
        s.cabModel = block % 6;
        s.delayOn = block % 50 < 40;
        s.chorusOn = block % 30 < 20;
        s.masterDb = block % 100 == 0 ? std::numeric_limits<float>::quiet_NaN() : 24.0f * unit (rng) - 12.0f;
        s.delayTimeMs = 1800.0f * unit (rng);
        s.ampGain = unit (rng);

        const int numSamples = sizes[block % 6];

        for (int n = 0; n < numSamples; ++n, phase += 0.05)
            buffer[(size_t) n] = 0.8f * (float) std::sin (phase);

        AllocationCounter counter;
        processor.updateParameters (s);
        processor.processBlock (buffer.data(), buffer.data(), numSamples);

        // The sample-by-sample path is the block path's reference; it too
        // must be safe to call on the audio thread.
        processor.processSample (buffer[0]);

        allocations += counter.getNumAllocations();
        deallocations += counter.getNumDeallocations();
    }

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (deallocations, 0);
}
} // namespace
} // namespace tonegarth
