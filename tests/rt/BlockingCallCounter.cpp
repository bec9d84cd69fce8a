/*
 * Defines C-linkage replacements for the pthread lock, condition-wait, semaphore-wait, sleep and
 * yield functions. Each adds one to a thread-local count while counting is on, then forwards its
 * arguments to the next definition of the same name, found with dlsym(RTLD_NEXT). The pointer to
 * that definition is cached per function in an atomic slot, so the lookup happens on first use.
 * The BlockingCallCounter constructor zeroes the count and then turns counting on, the destructor
 * turns it off, and the getter reads the calling thread's count.
 */
#include "BlockingCallCounter.h"

#include <atomic>
#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <semaphore.h>
#include <time.h>
#include <unistd.h>

namespace
{
thread_local bool counting = false;
thread_local int calls = 0;

/** The next definition of a function after this one, looked up once. No
    function-local static: its guard could itself take a mutex. */
template <typename Function>
Function* real (std::atomic<void*>& slot, const char* name) noexcept
{
    // The acquire load pairs with the release store below; if two threads race on first use, each
    // may call dlsym and store its result.
    void* f = slot.load (std::memory_order_acquire);

    if (f == nullptr)
    {
        // RTLD_NEXT skips this object and searches those loaded after it, so the interposer
        // forwards to the next definition, such as the C library's, instead of calling itself.
        f = dlsym (RTLD_NEXT, name);
        slot.store (f, std::memory_order_release);
    }

    return reinterpret_cast<Function*> (f);
}

void count() noexcept
{
    if (counting)
        ++calls;
}
} // namespace

// Each interposer counts the call, then forwards it with its arguments.
#define TONEGARTH_INTERPOSE(result, name, parameters, arguments)          \
    namespace                                                             \
    {                                                                     \
    std::atomic<void*> name##Slot { nullptr };                            \
    }                                                                     \
    extern "C" result name parameters                                     \
    {                                                                     \
        count();                                                          \
        return real<result parameters> (name##Slot, #name) arguments;     \
    }

// For example, this line expands to a pthread_mutex_lockSlot and a function whose body is count();
// return real<int (pthread_mutex_t* m)> (pthread_mutex_lockSlot, "pthread_mutex_lock") (m);
TONEGARTH_INTERPOSE (int, pthread_mutex_lock, (pthread_mutex_t* m), (m))
TONEGARTH_INTERPOSE (int, pthread_mutex_trylock, (pthread_mutex_t* m), (m))
TONEGARTH_INTERPOSE (int, pthread_mutex_timedlock, (pthread_mutex_t* m, const struct timespec* t), (m, t))
TONEGARTH_INTERPOSE (int, pthread_mutex_clocklock, (pthread_mutex_t* m, clockid_t c, const struct timespec* t), (m, c, t))
TONEGARTH_INTERPOSE (int, pthread_rwlock_rdlock, (pthread_rwlock_t* l), (l))
TONEGARTH_INTERPOSE (int, pthread_rwlock_wrlock, (pthread_rwlock_t* l), (l))
TONEGARTH_INTERPOSE (int, pthread_rwlock_tryrdlock, (pthread_rwlock_t* l), (l))
TONEGARTH_INTERPOSE (int, pthread_rwlock_trywrlock, (pthread_rwlock_t* l), (l))
TONEGARTH_INTERPOSE (int, pthread_rwlock_clockrdlock, (pthread_rwlock_t* l, clockid_t c, const struct timespec* t), (l, c, t))
TONEGARTH_INTERPOSE (int, pthread_rwlock_clockwrlock, (pthread_rwlock_t* l, clockid_t c, const struct timespec* t), (l, c, t))
TONEGARTH_INTERPOSE (int, pthread_spin_lock, (pthread_spinlock_t* l), (l))
TONEGARTH_INTERPOSE (int, pthread_spin_trylock, (pthread_spinlock_t* l), (l))
TONEGARTH_INTERPOSE (int, pthread_cond_wait, (pthread_cond_t* c, pthread_mutex_t* m), (c, m))
TONEGARTH_INTERPOSE (int, pthread_cond_timedwait, (pthread_cond_t* c, pthread_mutex_t* m, const struct timespec* t), (c, m, t))
TONEGARTH_INTERPOSE (int, pthread_cond_clockwait, (pthread_cond_t* c, pthread_mutex_t* m, clockid_t k, const struct timespec* t), (c, m, k, t))
TONEGARTH_INTERPOSE (int, sem_wait, (sem_t* s), (s))
TONEGARTH_INTERPOSE (int, sem_timedwait, (sem_t* s, const struct timespec* t), (s, t))
TONEGARTH_INTERPOSE (int, sem_clockwait, (sem_t* s, clockid_t c, const struct timespec* t), (s, c, t))
TONEGARTH_INTERPOSE (int, nanosleep, (const struct timespec* t, struct timespec* remaining), (t, remaining))
TONEGARTH_INTERPOSE (int, clock_nanosleep, (clockid_t c, int flags, const struct timespec* t, struct timespec* r), (c, flags, t, r))
TONEGARTH_INTERPOSE (int, usleep, (useconds_t microseconds), (microseconds))
TONEGARTH_INTERPOSE (int, sched_yield, (), ())

#undef TONEGARTH_INTERPOSE

namespace tonegarth
{
BlockingCallCounter::BlockingCallCounter() noexcept
{
    calls = 0;
    counting = true;
}

// Clearing the flag here also stops counting for any other counter still alive on this thread, so
// counters must not overlap.
BlockingCallCounter::~BlockingCallCounter()
{
    counting = false;
}

int BlockingCallCounter::getNumCalls() const noexcept
{
    return calls;
}
} // namespace tonegarth
