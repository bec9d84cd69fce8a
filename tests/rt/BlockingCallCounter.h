#pragma once

namespace tonegarth
{
/** Counts the calls that the calling thread makes, while the counter exists,
    to functions that take a lock or wait: the pthread mutex, read-write
    lock, spin lock and condition variable functions, semaphore waits,
    sleeps and yields.

    The test binary that links BlockingCallCounter.cpp interposes those
    functions for the whole program; each counts and then runs the real one.
    Counting is per thread. Counters do not nest. */
class BlockingCallCounter
{
public:
    BlockingCallCounter() noexcept;
    ~BlockingCallCounter();

    BlockingCallCounter (const BlockingCallCounter&) = delete;
    BlockingCallCounter& operator= (const BlockingCallCounter&) = delete;

    int getNumCalls() const noexcept;
};
} // namespace tonegarth
