/*
 * Counts heap allocations and lock acquisitions per thread by replacing the global allocation
 * operators and by wrapping pthread and semaphore waits at link time. Both hooks report to
 * thread-local state, so work on other threads never reaches a thread's counts. A test resets the
 * counts, holds a ScopedAudioThreadGuard around the code it checks, then reads countsOnThisThread.
 */
#include "AudioThreadGuard.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <pthread.h>
#include <semaphore.h>

namespace
{
// The hooks run on every allocation and lock in the program, and this per-thread switch decides
// whether the call is counted.
thread_local bool counting = false;
thread_local rtcheck::Counts counts;

void noteAllocation() noexcept
{
    if (counting)
        ++counts.allocations;
}

void noteLock() noexcept
{
    if (counting)
        ++counts.locks;
}
} // namespace

namespace rtcheck
{
ScopedAudioThreadGuard::ScopedAudioThreadGuard() { counting = true; }
ScopedAudioThreadGuard::~ScopedAudioThreadGuard() { counting = false; }
// Returns a copy, so reading does not clear anything; counts keep growing across guards until
// resetCountsOnThisThread.
Counts countsOnThisThread() { return counts; }
void resetCountsOnThisThread() { counts = {}; }
} // namespace rtcheck

//==============================================================================
void* operator new (std::size_t size)
{
    noteAllocation();
    // A zero-byte request still gets one byte, so each call returns a distinct non-null pointer.
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size) { return operator new (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return std::malloc (size == 0 ? 1 : size);
}
void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept { return operator new (size, tag); }

void* operator new (std::size_t size, std::align_val_t alignment)
{
    noteAllocation();
    void* p = nullptr;
    // posix_memalign rejects alignments below sizeof (void*), so smaller requested alignments are
    // raised to it.
    if (posix_memalign (&p, std::max<std::size_t> (sizeof (void*), (std::size_t) alignment), size == 0 ? 1 : size) == 0)
        return p;
    throw std::bad_alloc();
}
void* operator new[] (std::size_t size, std::align_val_t alignment) { return operator new (size, alignment); }

// Every form of new ends in malloc or posix_memalign, so plain free releases them all; deletes are
// not counted.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

//==============================================================================
// The test program links with --wrap for these, so every lock taken by product or JUCE code
// compiled into it passes through here first.
extern "C"
{
int __real_pthread_mutex_lock (pthread_mutex_t*);
int __real_pthread_mutex_trylock (pthread_mutex_t*);
int __real_pthread_rwlock_rdlock (pthread_rwlock_t*);
int __real_pthread_rwlock_wrlock (pthread_rwlock_t*);
int __real_sem_wait (sem_t*);

int __wrap_pthread_mutex_lock (pthread_mutex_t* m)
{
    // Counted before the real call, so a lock that blocks, or a trylock that fails, still counts
    // as one.
    noteLock();
    return __real_pthread_mutex_lock (m);
}

int __wrap_pthread_mutex_trylock (pthread_mutex_t* m)
{
    noteLock();
    return __real_pthread_mutex_trylock (m);
}

int __wrap_pthread_rwlock_rdlock (pthread_rwlock_t* l)
{
    noteLock();
    return __real_pthread_rwlock_rdlock (l);
}

int __wrap_pthread_rwlock_wrlock (pthread_rwlock_t* l)
{
    noteLock();
    return __real_pthread_rwlock_wrlock (l);
}

int __wrap_sem_wait (sem_t* s)
{
    noteLock();
    return __real_sem_wait (s);
}
}
