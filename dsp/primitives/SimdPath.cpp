/*
 * Picks which compiled instruction-set path the engines run. chooseOnce takes a runnable path
 * named by RWGL_SIMD_PATH, else the widest runnable one up to widestChosenByItself. activePath
 * caches that choice, but an atomic override set by ScopedPath wins over it. canRun caches each
 * processor check in its own static.
 */
#include "SimdPath.h"
#include "SimdLanes.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace rwgl7304::simd
{
namespace
{
constexpr int noOverride = -1;
// -1 means no override; otherwise it holds a Path cast to int, written only by ScopedPath.
std::atomic<int> overridePath { noOverride };

#if RWGL_SIMD_AVX
bool processorHas (Path p) noexcept
{
    // Sets up the feature data that __builtin_cpu_supports reads, even if this runs before static
    // constructors.
    __builtin_cpu_init();
    switch (p)
    {
        case Path::avx512:
            return __builtin_cpu_supports ("avx512f") != 0;
        case Path::avx2:
            return __builtin_cpu_supports ("avx2") != 0;
        case Path::avx:
            return __builtin_cpu_supports ("avx") != 0;
        case Path::baseline:
            break;
    }

    return true;
}
#endif

Path chooseOnce() noexcept
{
    // A name that matches no path, or one this build or processor cannot run, falls through to the
    // automatic choice.
    if (const char* asked = std::getenv ("RWGL_SIMD_PATH"))
        for (const auto p : allPaths)
            if (std::strcmp (asked, nameOf (p)) == 0 && canRun (p))
                return p;

    auto widest = Path::baseline;

    // allPaths is narrowest first, so the last runnable path within the cap wins: with avx but no
    // avx2, widest ends as avx.
    for (const auto p : allPaths)
        if (p <= widestChosenByItself && canRun (p))
            widest = p;

    return widest;
}
} // namespace

bool canRun (Path p) noexcept
{
    switch (p)
    {
        case Path::baseline:
            return true;
        case Path::avx:
        {
#if RWGL_SIMD_AVX
            static const bool available = processorHas (Path::avx);
            return available;
#else
            return false;
#endif
        }
        case Path::avx2:
        {
#if RWGL_HAS_AVX2_PATH
            static const bool available = processorHas (Path::avx2);
            return available;
#else
            return false;
#endif
        }
        case Path::avx512:
        {
#if RWGL_HAS_AVX512_PATH
            // AVX-512 also needs the AVX2 path to be runnable.
            static const bool available = canRun (Path::avx2) && processorHas (Path::avx512);
            return available;
#else
            return false;
#endif
        }
    }

    return false;
}

Path activePath() noexcept
{
    // Chosen once, on the first call; the override is read on every call.
    static const Path chosen = chooseOnce();
    const auto forced = overridePath.load (std::memory_order_relaxed);
    return forced == noOverride ? chosen : static_cast<Path> (forced);
}

const char* nameOf (Path p) noexcept
{
    switch (p)
    {
        case Path::avx:
            return "avx";
        case Path::avx2:
            return "avx2";
        case Path::avx512:
            return "avx512";
        case Path::baseline:
            break;
    }

    return "baseline";
}

// previous is saved even when p is refused, so the destructor then restores the unchanged value.
ScopedPath::ScopedPath (Path p) noexcept : previous (overridePath.load())
{
    if (canRun (p))
        overridePath.store (static_cast<int> (p));
}

ScopedPath::~ScopedPath() { overridePath.store (previous); }
} // namespace rwgl7304::simd
