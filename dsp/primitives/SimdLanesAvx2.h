#pragma once

// Eight float lanes on AVX2, for the kernel files built with -mavx2 (and -ffp-contract=off, so
// nothing is fused): the same operations per lane as simd::Float4, so a kernel written on the
// lane types gives the same bits on both. Include only from such files.

#include "SimdLanes.h"

#if ! defined(__AVX2__)
#error "SimdLanesAvx2.h is for files built with -mavx2"
#endif

#include <immintrin.h>

namespace rwgl7304::simd
{
inline namespace RWGL_SIMD_PATH_NAMESPACE
{
struct Avx2Float8
{
    __m256 v;

    static constexpr int width = 8;

    static Avx2Float8 load (const float* p) noexcept { return { _mm256_loadu_ps (p) }; }
    static Avx2Float8 broadcast (float x) noexcept { return { _mm256_set1_ps (x) }; }
    static Avx2Float8 zero() noexcept { return { _mm256_setzero_ps() }; }
    void store (float* p) const noexcept { _mm256_storeu_ps (p, v); }

    friend Avx2Float8 operator+ (Avx2Float8 a, Avx2Float8 b) noexcept { return { _mm256_add_ps (a.v, b.v) }; }
    friend Avx2Float8 operator- (Avx2Float8 a, Avx2Float8 b) noexcept { return { _mm256_sub_ps (a.v, b.v) }; }
    friend Avx2Float8 operator* (Avx2Float8 a, Avx2Float8 b) noexcept { return { _mm256_mul_ps (a.v, b.v) }; }
    friend Avx2Float8 operator/ (Avx2Float8 a, Avx2Float8 b) noexcept { return { _mm256_div_ps (a.v, b.v) }; }
    // As minps and maxps: b where either lane is NaN.
    friend Avx2Float8 min (Avx2Float8 a, Avx2Float8 b) noexcept { return { _mm256_min_ps (a.v, b.v) }; }
    friend Avx2Float8 max (Avx2Float8 a, Avx2Float8 b) noexcept { return { _mm256_max_ps (a.v, b.v) }; }
    friend Avx2Float8 abs (Avx2Float8 a) noexcept { return { _mm256_andnot_ps (_mm256_set1_ps (-0.0f), a.v) }; }

    /** Lanes where a < b take x, the others y. */
    friend Avx2Float8 selectLess (Avx2Float8 a, Avx2Float8 b, Avx2Float8 x, Avx2Float8 y) noexcept
    {
        return { _mm256_blendv_ps (y.v, x.v, _mm256_cmp_ps (a.v, b.v, _CMP_LT_OQ)) };
    }

    friend Avx2Float8 copySign (Avx2Float8 a, Avx2Float8 b) noexcept
    {
        const auto sign = _mm256_set1_ps (-0.0f);
        return { _mm256_or_ps (_mm256_andnot_ps (sign, a.v), _mm256_and_ps (sign, b.v)) };
    }

    /** 2^n for lanes holding whole numbers n in -126..127. */
    static Avx2Float8 powerOfTwo (Avx2Float8 n) noexcept
    {
        return { _mm256_castsi256_ps (_mm256_slli_epi32 (_mm256_add_epi32 (_mm256_cvttps_epi32 (n.v), _mm256_set1_epi32 (127)), 23)) };
    }

    /** (a0, b0, .. a3, b3) and (a4, b4, .. a7, b7): two runs of eight merged sample by sample. */
    static void interleave (Avx2Float8 a, Avx2Float8 b, Avx2Float8& low, Avx2Float8& high) noexcept
    {
        const auto lo = _mm256_unpacklo_ps (a.v, b.v); // a0 b0 a1 b1 | a4 b4 a5 b5
        const auto hi = _mm256_unpackhi_ps (a.v, b.v); // a2 b2 a3 b3 | a6 b6 a7 b7
        low = { _mm256_permute2f128_ps (lo, hi, 0x20) };
        high = { _mm256_permute2f128_ps (lo, hi, 0x31) };
    }

    /** The even and the odd samples of the sixteen at p. */
    static void deinterleave (const float* p, Avx2Float8& even, Avx2Float8& odd) noexcept
    {
        const auto a = _mm256_loadu_ps (p);
        const auto b = _mm256_loadu_ps (p + 8);
        // Within each 128-bit half, then the 64-bit quarters put in sample order.
        const auto e = _mm256_shuffle_ps (a, b, _MM_SHUFFLE (2, 0, 2, 0)); // a0 a2 b0 b2 | a4 a6 b4 b6
        const auto o = _mm256_shuffle_ps (a, b, _MM_SHUFFLE (3, 1, 3, 1));
        even = { _mm256_castpd_ps (_mm256_permute4x64_pd (_mm256_castps_pd (e), _MM_SHUFFLE (3, 1, 2, 0))) };
        odd = { _mm256_castpd_ps (_mm256_permute4x64_pd (_mm256_castps_pd (o), _MM_SHUFFLE (3, 1, 2, 0))) };
    }
};
} // namespace RWGL_SIMD_PATH_NAMESPACE
} // namespace rwgl7304::simd
