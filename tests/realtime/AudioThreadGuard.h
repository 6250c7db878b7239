#pragma once

// Counts heap allocations and lock acquisitions made on the current thread while a guard is
// active. A program linking AudioThreadGuard.cpp replaces the global operator new and must link
// with -Wl,--wrap for pthread_mutex_lock, pthread_mutex_trylock, pthread_rwlock_rdlock,
// pthread_rwlock_wrlock and sem_wait.

#include <cstdint>

namespace rtcheck
{
struct Counts
{
    int64_t allocations = 0;
    int64_t locks = 0;
};

/** Counting is on for this thread between construction and destruction. */
class ScopedAudioThreadGuard
{
public:
    ScopedAudioThreadGuard();
    ~ScopedAudioThreadGuard();
};

/** What has been counted on this thread so far. */
Counts countsOnThisThread();
void resetCountsOnThisThread();
} // namespace rtcheck
