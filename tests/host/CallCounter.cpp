/*
 * Replaces the malloc family, operator new and delete, and the blocking pthread and semaphore
 * calls so that each one adds to thread-local counters while a ScopedCallCounting is alive on the
 * calling thread, then passes the call on to the C library. Heap calls go straight to glibc's
 * __libc_* entry points. Lock calls find the next definition of their own name with
 * dlsym(RTLD_NEXT) and cache it in a static atomic inside each wrapper. The counting flag and the
 * counters are both thread_local, so a snapshot from countsOnThisThread holds only what the
 * calling thread did.
 */
#include "CallCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <dlfcn.h>
#include <new>
#include <pthread.h>
#include <semaphore.h>
#include <time.h>

namespace
{
// Turned on and off by ScopedCallCounting; nextDefinition also clears it for a moment. Every note
// function checks it first, so calls made outside a counting scope leave no trace.
thread_local bool counting = false;
thread_local hostcheck::CallCounts counts;

void noteAllocation() noexcept
{
    if (counting)
        ++counts.allocations;
}

// A null pointer is skipped, so free(nullptr) and delete of a null pointer do not count as frees.
void noteFree (void* p) noexcept
{
    if (counting && p != nullptr)
        ++counts.frees;
}

// Finds the lock object by a linear search of the first numLocks entries. Locking A, then B, then
// A again gives lockCalls 3, numLocks 2, and A's times 2.
void noteLock (const void* object) noexcept
{
    if (! counting)
        return;

    ++counts.lockCalls;

    for (int i = 0; i < counts.numLocks; ++i)
    {
        if (counts.locks[(size_t) i].object == object)
        {
            ++counts.locks[(size_t) i].times;
            return;
        }
    }

    // When all 64 slots hold other objects, the new object is not stored and only tooManyLocks
    // records the loss; lockCalls has already been counted.
    if (counts.numLocks == (int) counts.locks.size())
    {
        counts.tooManyLocks = true;
        return;
    }

    counts.locks[(size_t) counts.numLocks++] = { object, 1 };
}

/** The C library's own definition of a function this file replaces, looked up once. Counting is
    off during the look-up, so its own allocations never show up in a counted call. */
template <typename Function>
Function nextDefinition (std::atomic<void*>& cache, const char* name) noexcept
{
    auto* found = cache.load (std::memory_order_acquire);

    // Two threads can both find the cache empty and both call dlsym; each stores the same address
    // for the same name.
    if (found == nullptr)
    {
        // The flag is restored to its previous value rather than set to true, so a look-up made
        // outside a counting scope leaves counting off.
        const bool wasCounting = counting;
        counting = false;
        found = dlsym (RTLD_NEXT, name);
        counting = wasCounting;
        cache.store (found, std::memory_order_release);
    }

    return reinterpret_cast<Function> (found);
}

// Expands to a static cache inside the calling wrapper plus a return statement, so each wrapper
// keeps its own pointer and the macro has to be the wrapper's last statement.
#define RWGL_FORWARD(type, name, ...)                   \
    static std::atomic<void*> cache_##name { nullptr }; \
    return nextDefinition<type> (cache_##name, #name) (__VA_ARGS__)
} // namespace

namespace hostcheck
{
// The destructor sets the flag to false unconditionally, so when scopes are nested the inner one
// ends counting for the outer one as well.
ScopedCallCounting::ScopedCallCounting() { counting = true; }
ScopedCallCounting::~ScopedCallCounting() { counting = false; }
// Returns a copy, so later calls do not change a snapshot already taken.
CallCounts countsOnThisThread() { return counts; }
// Also empties the lock table and clears tooManyLocks.
void resetCountsOnThisThread() { counts = {}; }
} // namespace hostcheck

//==============================================================================
// The malloc family forwards to glibc's internal entry points, which need no look-up.
extern "C"
{
// Calling malloc or free here would re-enter the replacements below, so the forwarding goes
// through these names instead.
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void __libc_free (void*);

void* malloc (size_t size) noexcept
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size) noexcept
{
    noteAllocation();
    return __libc_calloc (count, size);
}

// Counted as an allocation whatever p and size are.
void* realloc (void* p, size_t size) noexcept
{
    noteAllocation();
    return __libc_realloc (p, size);
}

void* memalign (size_t alignment, size_t size) noexcept
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

// Served by memalign, so the same glibc free releases it.
void* aligned_alloc (size_t alignment, size_t size) noexcept
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, size_t alignment, size_t size) noexcept
{
    // The alignment must be a power of two and at least the size of a pointer. On a 64-bit target,
    // 24 fails (24 & 23 is 16) and 32 passes (32 & 31 is 0). Rejected requests are not counted,
    // and *result is left untouched on any failure.
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;

    noteAllocation();
    auto* p = __libc_memalign (alignment, size);

    if (p == nullptr)
        return ENOMEM;

    *result = p;
    return 0;
}

void free (void* p) noexcept
{
    noteFree (p);
    __libc_free (p);
}
}

//==============================================================================
namespace
{
// Plain new passes an alignment of 0, which takes the malloc path; only alignments above
// max_align_t use memalign. A size of 0 is raised to 1 so the result is a distinct, non-null
// pointer. The allocation is counted even when it ends in bad_alloc.
void* allocateOrThrow (std::size_t size, std::size_t alignment)
{
    noteAllocation();
    auto* p = alignment <= alignof (std::max_align_t) ? __libc_malloc (size == 0 ? 1 : size)
                                                      : __libc_memalign (alignment, size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();

    return p;
}

// The nothrow forms return null on failure instead of throwing, and they never use an extended
// alignment.
void* allocateOrNull (std::size_t size) noexcept
{
    noteAllocation();
    return __libc_malloc (size == 0 ? 1 : size);
}

// Every delete form ends here with its size and alignment dropped, because glibc's free accepts
// blocks from both malloc and memalign.
void release (void* p) noexcept
{
    noteFree (p);
    __libc_free (p);
}
} // namespace

void* operator new (std::size_t size) { return allocateOrThrow (size, 0); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size, 0); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateOrThrow (size, (std::size_t) alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateOrThrow (size, (std::size_t) alignment); }

void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { release (p); }

//==============================================================================
// Every call that can block on another thread. Waiting on a condition variable needs its mutex
// first, so the mutex calls cover those too.
extern "C"
{
// Each wrapper counts before it forwards, so a trylock that fails or a timed lock that times out
// still counts as a lock call.
int pthread_mutex_lock (pthread_mutex_t* m) noexcept
{
    noteLock (m);
    RWGL_FORWARD (int (*) (pthread_mutex_t*), pthread_mutex_lock, m);
}

int pthread_mutex_trylock (pthread_mutex_t* m) noexcept
{
    noteLock (m);
    RWGL_FORWARD (int (*) (pthread_mutex_t*), pthread_mutex_trylock, m);
}

int pthread_mutex_timedlock (pthread_mutex_t* m, const struct timespec* t) noexcept
{
    noteLock (m);
    RWGL_FORWARD (int (*) (pthread_mutex_t*, const struct timespec*), pthread_mutex_timedlock, m, t);
}

int pthread_rwlock_rdlock (pthread_rwlock_t* l) noexcept
{
    noteLock (l);
    RWGL_FORWARD (int (*) (pthread_rwlock_t*), pthread_rwlock_rdlock, l);
}

int pthread_rwlock_wrlock (pthread_rwlock_t* l) noexcept
{
    noteLock (l);
    RWGL_FORWARD (int (*) (pthread_rwlock_t*), pthread_rwlock_wrlock, l);
}

int pthread_rwlock_tryrdlock (pthread_rwlock_t* l) noexcept
{
    noteLock (l);
    RWGL_FORWARD (int (*) (pthread_rwlock_t*), pthread_rwlock_tryrdlock, l);
}

int pthread_rwlock_trywrlock (pthread_rwlock_t* l) noexcept
{
    noteLock (l);
    RWGL_FORWARD (int (*) (pthread_rwlock_t*), pthread_rwlock_trywrlock, l);
}

int pthread_spin_lock (pthread_spinlock_t* l) noexcept
{
    // glibc defines pthread_spinlock_t as a volatile int, and a pointer to volatile does not
    // convert implicitly to const void*, hence the cast.
    noteLock ((const void*) l);
    RWGL_FORWARD (int (*) (pthread_spinlock_t*), pthread_spin_lock, l);
}

int sem_wait (sem_t* s)
{
    noteLock (s);
    RWGL_FORWARD (int (*) (sem_t*), sem_wait, s);
}

int sem_timedwait (sem_t* s, const struct timespec* t)
{
    noteLock (s);
    RWGL_FORWARD (int (*) (sem_t*, const struct timespec*), sem_timedwait, s, t);
}
}
