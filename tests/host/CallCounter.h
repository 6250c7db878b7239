#pragma once

// Counts heap calls and lock acquisitions made on the current thread while counting is on,
// including those made inside a dlopen()ed plug-in. CallCounter.cpp defines operator new and
// delete, the malloc family and the pthread/semaphore locking calls in the test program; the
// program exports them (see exported-symbols.list), so the plug-in's calls bind to these first.
// Each forwards to the C library.

#include <array>
#include <cstdint>

namespace hostcheck
{
/** One lock object locked while counting, and how often. */
struct LockUse
{
    const void* object = nullptr;
    int64_t times = 0;
};

struct CallCounts
{
    int64_t allocations = 0; ///< operator new, malloc, calloc, realloc, the aligned forms
    int64_t frees = 0;       ///< operator delete, free
    int64_t lockCalls = 0;   ///< mutex, rwlock and spin locks, semaphore waits
    std::array<LockUse, 64> locks {};
    int numLocks = 0; ///< distinct lock objects in `locks`
    bool tooManyLocks = false;
};

/** Counting is on for this thread between construction and destruction. */
class ScopedCallCounting
{
public:
    ScopedCallCounting();
    ~ScopedCallCounting();
};

/** What has been counted on this thread so far. */
CallCounts countsOnThisThread();
void resetCountsOnThisThread();
} // namespace hostcheck
