#pragma once

namespace tonegarth
{
/** Counts the calls to the global allocation and deallocation functions
    (every form of operator new and delete) that the calling thread makes
    while the counter exists.

    The test binary that links AllocationCounter.cpp replaces those functions
    for the whole program; counting is per thread, so allocations made by
    other threads (the test framework, the framework's helper threads) are
    not seen. Counters do not nest. */
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter();

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    int getNumAllocations() const noexcept;
    int getNumDeallocations() const noexcept;
};
} // namespace tonegarth
