#pragma once

// Which of the compiled instruction-set paths the engines run. Every path does the same
// floating-point operations in the same order per lane (none fused), so all of them give the
// same results bit for bit; a wider path only does more lanes per instruction.

namespace rwgl7304::simd
{
enum class Path
{
    baseline, ///< any x86-64 processor (SSE2), or the portable lanes elsewhere
    avx,      ///< and the equaliser's four-double cascade
    avx2,     ///< and the eight-float kernels (their files built with -mavx2)
    avx512    ///< and the equaliser's eight-double cascade (its file built with -mavx512f); only when asked
};

/** Every path, narrowest first. */
inline constexpr Path allPaths[] { Path::baseline, Path::avx, Path::avx2, Path::avx512 };

/** The widest path taken without being asked for. AVX-512 only when asked: on the Xeon it was
    measured on, the whole chain ran slower on it than on AVX2 (its 512-bit arithmetic slows the
    core for the stages around it), though the equaliser alone ran faster. */
inline constexpr Path widestChosenByItself = Path::avx2;

/** Whether this build has path p and this processor can run it (baseline always). */
bool canRun (Path p) noexcept;

/** The path the engines take when they are prepared: the widest this processor runs up to
    widestChosenByItself, unless the environment variable RWGL_SIMD_PATH names another one it
    can run ("baseline", "avx", "avx2", "avx512"), or a ScopedPath holds one. The processor's features and the variable are read once; engines
    ask when they are prepared. */
Path activePath() noexcept;

/** The path's name as RWGL_SIMD_PATH spells it. */
const char* nameOf (Path p) noexcept;

/** For tests and the benchmarks: makes engines prepared while it lives take p, where this
    processor can run it (otherwise it changes nothing). Not for the audio thread. */
class ScopedPath
{
public:
    explicit ScopedPath (Path p) noexcept;
    ~ScopedPath();

    ScopedPath (const ScopedPath&) = delete;
    ScopedPath& operator= (const ScopedPath&) = delete;

private:
    int previous;
};
} // namespace rwgl7304::simd
