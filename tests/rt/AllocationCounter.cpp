/*
 * Replaces every global operator new and delete in the program with versions that allocate through
 * malloc or aligned_alloc, release through free, and count the calls the current thread makes
 * while its counting flag is set. The three thread-local variables are the only state: the
 * AllocationCounter constructor zeroes both counts before setting the flag, the destructor clears
 * the flag, and the getters read the counts. The nothrow forms reuse the throwing helpers and turn
 * bad_alloc into a null result.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
// Being thread-local, these are never touched by allocations on other threads.
thread_local bool counting = false;
thread_local int allocations = 0;
thread_local int deallocations = 0;

// The count rises before malloc is tried, so a request that fails is still counted; a zero-byte
// request asks for one byte so that new still returns a non-null pointer.
void* allocate (std::size_t size)
{
    if (counting)
        ++allocations;

    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (counting)
        ++allocations;

    // aligned_alloc wants a size that is a multiple of the alignment.
    const auto align = static_cast<std::size_t> (alignment);
    // For example, 100 bytes at 64 alignment becomes (100 + 63) / 64 * 64 = 128, and 0 bytes
    // becomes 64.
    const std::size_t rounded = size == 0 ? align : (size + align - 1) / align * align;

    if (void* p = std::aligned_alloc (align, rounded))
        return p;

    throw std::bad_alloc();
}

template <typename Allocate>
void* allocateOrNull (Allocate&& allocateFunction) noexcept
{
    try
    {
        return allocateFunction();
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

// Null returns before counting, so deleting a null pointer adds no deallocation.
void release (void* p) noexcept
{
    if (p == nullptr)
        return;

    if (counting)
        ++deallocations;

    std::free (p);
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateOrNull ([size] { return allocate (size); });
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateOrNull ([size] { return allocate (size); });
}

void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocateOrNull ([size, a] { return allocateAligned (size, a); });
}

void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocateOrNull ([size, a] { return allocateAligned (size, a); });
}

void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }

namespace tonegarth
{
AllocationCounter::AllocationCounter() noexcept
{
    allocations = 0;
    deallocations = 0;
    counting = true;
}

AllocationCounter::~AllocationCounter()
{
    counting = false;
}

// Reads the calling thread's count, so it must be called on the thread that made the counter.
int AllocationCounter::getNumAllocations() const noexcept
{
    return allocations;
}

int AllocationCounter::getNumDeallocations() const noexcept
{
    return deallocations;
}
} // namespace tonegarth
