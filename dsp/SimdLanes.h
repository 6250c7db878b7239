#pragma once

// Small fixed-width vectors for the engines' inner loops: four floats or two doubles, on SSE2
// where the compiler targets it and on plain arrays otherwise. Every operation is one IEEE
// operation per lane, never fused, so a lane gives exactly what the same scalar code gives;
// code written on these types is bit-identical on both paths.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
 #define RWGL_SIMD_SSE2 1
 #include <emmintrin.h>
#else
 #define RWGL_SIMD_SSE2 0
#endif

namespace rwgl7304::simd
{
/** The portable form: plain arrays, one scalar operation per lane. */
struct ScalarFloat4
{
    float v[4];

    static ScalarFloat4 load (const float* p) noexcept { return { { p[0], p[1], p[2], p[3] } }; }
    static ScalarFloat4 broadcast (float x) noexcept { return { { x, x, x, x } }; }
    static ScalarFloat4 zero() noexcept { return broadcast (0.0f); }
    static ScalarFloat4 set (float a, float b, float c, float d) noexcept { return { { a, b, c, d } }; }
    void store (float* p) const noexcept { std::memcpy (p, v, sizeof (v)); }
    float lane0() const noexcept { return v[0]; }

    template <typename Op>
    static ScalarFloat4 each (ScalarFloat4 a, ScalarFloat4 b, Op op) noexcept
    {
        return { { op (a.v[0], b.v[0]), op (a.v[1], b.v[1]), op (a.v[2], b.v[2]), op (a.v[3], b.v[3]) } };
    }

    friend ScalarFloat4 operator+ (ScalarFloat4 a, ScalarFloat4 b) noexcept { return each (a, b, [] (float x, float y) { return x + y; }); }
    friend ScalarFloat4 operator- (ScalarFloat4 a, ScalarFloat4 b) noexcept { return each (a, b, [] (float x, float y) { return x - y; }); }
    friend ScalarFloat4 operator* (ScalarFloat4 a, ScalarFloat4 b) noexcept { return each (a, b, [] (float x, float y) { return x * y; }); }
    friend ScalarFloat4 operator/ (ScalarFloat4 a, ScalarFloat4 b) noexcept { return each (a, b, [] (float x, float y) { return x / y; }); }
    friend ScalarFloat4 min (ScalarFloat4 a, ScalarFloat4 b) noexcept { return each (a, b, [] (float x, float y) { return x < y ? x : y; }); }
    friend ScalarFloat4 max (ScalarFloat4 a, ScalarFloat4 b) noexcept { return each (a, b, [] (float x, float y) { return x > y ? x : y; }); }
    friend ScalarFloat4 abs (ScalarFloat4 a) noexcept { return each (a, a, [] (float x, float) { return std::fabs (x); }); }
    /** Lanes where a < b take x, the others y. */
    friend ScalarFloat4 selectLess (ScalarFloat4 a, ScalarFloat4 b, ScalarFloat4 x, ScalarFloat4 y) noexcept
    {
        ScalarFloat4 r;

        for (int i = 0; i < 4; ++i)
            r.v[i] = a.v[i] < b.v[i] ? x.v[i] : y.v[i];

        return r;
    }
    /** The magnitude of each lane of a with the sign bit of the same lane of b. */
    friend ScalarFloat4 copySign (ScalarFloat4 a, ScalarFloat4 b) noexcept { return each (a, b, [] (float x, float y) { return std::copysign (x, y); }); }
    /** 2^n for lanes holding whole numbers n in -126..127. */
    static ScalarFloat4 powerOfTwo (ScalarFloat4 n) noexcept
    {
        ScalarFloat4 r;

        for (int i = 0; i < 4; ++i)
        {
            const auto bits = (uint32_t) ((int32_t) n.v[i] + 127) << 23;
            std::memcpy (&r.v[i], &bits, sizeof (bits));
        }

        return r;
    }

    static void interleave (ScalarFloat4 a, ScalarFloat4 b, ScalarFloat4& low, ScalarFloat4& high) noexcept
    {
        low = { { a.v[0], b.v[0], a.v[1], b.v[1] } };
        high = { { a.v[2], b.v[2], a.v[3], b.v[3] } };
    }

    static void deinterleave (const float* p, ScalarFloat4& even, ScalarFloat4& odd) noexcept
    {
        even = { { p[0], p[2], p[4], p[6] } };
        odd = { { p[1], p[3], p[5], p[7] } };
    }

    float lane1() const noexcept { return v[1]; }

    friend ScalarFloat4 selectLessOrEqual (ScalarFloat4 a, ScalarFloat4 b, ScalarFloat4 x, ScalarFloat4 y) noexcept
    {
        ScalarFloat4 r;

        for (int i = 0; i < 4; ++i)
            r.v[i] = a.v[i] <= b.v[i] ? x.v[i] : y.v[i];

        return r;
    }

    friend ScalarFloat4 selectGreater (ScalarFloat4 a, ScalarFloat4 b, ScalarFloat4 x, ScalarFloat4 y) noexcept
    {
        ScalarFloat4 r;

        for (int i = 0; i < 4; ++i)
            r.v[i] = a.v[i] > b.v[i] ? x.v[i] : y.v[i];

        return r;
    }

    friend bool anyGreater (ScalarFloat4 a, ScalarFloat4 b) noexcept
    {
        return a.v[0] > b.v[0] || a.v[1] > b.v[1] || a.v[2] > b.v[2] || a.v[3] > b.v[3];
    }

    /** Finite lanes unchanged, NaN and infinite lanes +0. */
    friend ScalarFloat4 finiteOrZero (ScalarFloat4 a) noexcept
    {
        return each (a, a, [] (float x, float) { return std::fabs (x) <= std::numeric_limits<float>::max() ? x : 0.0f; });
    }
};

struct ScalarDouble2
{
    double v[2];

    static ScalarDouble2 load (const double* p) noexcept { return { { p[0], p[1] } }; }
    static ScalarDouble2 broadcast (double x) noexcept { return { { x, x } }; }
    static ScalarDouble2 zero() noexcept { return broadcast (0.0); }
    static ScalarDouble2 set (double a, double b) noexcept { return { { a, b } }; }
    static ScalarDouble2 widenLow (ScalarFloat4 f) noexcept { return { { (double) f.v[0], (double) f.v[1] } }; }
    void store (double* p) const noexcept { p[0] = v[0]; p[1] = v[1]; }
    double lane0() const noexcept { return v[0]; }
    double lane1() const noexcept { return v[1]; }
    ScalarFloat4 narrow() const noexcept { return { { (float) v[0], (float) v[1], 0.0f, 0.0f } }; }

    template <typename Op>
    static ScalarDouble2 each (ScalarDouble2 a, ScalarDouble2 b, Op op) noexcept
    {
        return { { op (a.v[0], b.v[0]), op (a.v[1], b.v[1]) } };
    }

    friend ScalarDouble2 operator+ (ScalarDouble2 a, ScalarDouble2 b) noexcept { return each (a, b, [] (double x, double y) { return x + y; }); }
    friend ScalarDouble2 operator- (ScalarDouble2 a, ScalarDouble2 b) noexcept { return each (a, b, [] (double x, double y) { return x - y; }); }
    friend ScalarDouble2 operator* (ScalarDouble2 a, ScalarDouble2 b) noexcept { return each (a, b, [] (double x, double y) { return x * y; }); }
    friend ScalarDouble2 operator/ (ScalarDouble2 a, ScalarDouble2 b) noexcept { return each (a, b, [] (double x, double y) { return x / y; }); }
    friend ScalarDouble2 min (ScalarDouble2 a, ScalarDouble2 b) noexcept { return each (a, b, [] (double x, double y) { return x < y ? x : y; }); }
    friend ScalarDouble2 max (ScalarDouble2 a, ScalarDouble2 b) noexcept { return each (a, b, [] (double x, double y) { return x > y ? x : y; }); }
    friend ScalarDouble2 sqrt (ScalarDouble2 a) noexcept { return { { std::sqrt (a.v[0]), std::sqrt (a.v[1]) } }; }
    friend ScalarDouble2 selectLess (ScalarDouble2 a, ScalarDouble2 b, ScalarDouble2 x, ScalarDouble2 y) noexcept
    {
        return { { a.v[0] < b.v[0] ? x.v[0] : y.v[0], a.v[1] < b.v[1] ? x.v[1] : y.v[1] } };
    }

    /** Lanes where a > b take x, the others y. */
    friend ScalarDouble2 selectGreater (ScalarDouble2 a, ScalarDouble2 b, ScalarDouble2 x, ScalarDouble2 y) noexcept
    {
        return { { a.v[0] > b.v[0] ? x.v[0] : y.v[0], a.v[1] > b.v[1] ? x.v[1] : y.v[1] } };
    }
};

#if RWGL_SIMD_SSE2
struct SseFloat4
{
    __m128 v;

    static SseFloat4 load (const float* p) noexcept { return { _mm_loadu_ps (p) }; }
    static SseFloat4 broadcast (float x) noexcept { return { _mm_set1_ps (x) }; }
    static SseFloat4 zero() noexcept { return { _mm_setzero_ps() }; }
    static SseFloat4 set (float a, float b, float c, float d) noexcept { return { _mm_setr_ps (a, b, c, d) }; }
    void store (float* p) const noexcept { _mm_storeu_ps (p, v); }
    float lane0() const noexcept { return _mm_cvtss_f32 (v); }

    friend SseFloat4 operator+ (SseFloat4 a, SseFloat4 b) noexcept { return { _mm_add_ps (a.v, b.v) }; }
    friend SseFloat4 operator- (SseFloat4 a, SseFloat4 b) noexcept { return { _mm_sub_ps (a.v, b.v) }; }
    friend SseFloat4 operator* (SseFloat4 a, SseFloat4 b) noexcept { return { _mm_mul_ps (a.v, b.v) }; }
    friend SseFloat4 operator/ (SseFloat4 a, SseFloat4 b) noexcept { return { _mm_div_ps (a.v, b.v) }; }
    // min and max return b when either lane is NaN, as std::min (b, a) and std::max (b, a) do.
    friend SseFloat4 min (SseFloat4 a, SseFloat4 b) noexcept { return { _mm_min_ps (a.v, b.v) }; }
    friend SseFloat4 max (SseFloat4 a, SseFloat4 b) noexcept { return { _mm_max_ps (a.v, b.v) }; }
    friend SseFloat4 abs (SseFloat4 a) noexcept { return { _mm_andnot_ps (_mm_set1_ps (-0.0f), a.v) }; }
    friend SseFloat4 selectLess (SseFloat4 a, SseFloat4 b, SseFloat4 x, SseFloat4 y) noexcept
    {
        const auto mask = _mm_cmplt_ps (a.v, b.v);
        return { _mm_or_ps (_mm_and_ps (mask, x.v), _mm_andnot_ps (mask, y.v)) };
    }
    friend SseFloat4 copySign (SseFloat4 a, SseFloat4 b) noexcept
    {
        const auto sign = _mm_set1_ps (-0.0f);
        return { _mm_or_ps (_mm_andnot_ps (sign, a.v), _mm_and_ps (sign, b.v)) };
    }
    static SseFloat4 powerOfTwo (SseFloat4 n) noexcept
    {
        return { _mm_castsi128_ps (_mm_slli_epi32 (_mm_add_epi32 (_mm_cvttps_epi32 (n.v), _mm_set1_epi32 (127)), 23)) };
    }

    /** (a0, b0, a1, b1) and (a2, b2, a3, b3): two runs of four merged sample by sample. */
    static void interleave (SseFloat4 a, SseFloat4 b, SseFloat4& low, SseFloat4& high) noexcept
    {
        low = { _mm_unpacklo_ps (a.v, b.v) };
        high = { _mm_unpackhi_ps (a.v, b.v) };
    }

    /** The even and the odd samples of the eight at p. */
    static void deinterleave (const float* p, SseFloat4& even, SseFloat4& odd) noexcept
    {
        const auto a = _mm_loadu_ps (p);
        const auto b = _mm_loadu_ps (p + 4);
        even = { _mm_shuffle_ps (a, b, _MM_SHUFFLE (2, 0, 2, 0)) };
        odd = { _mm_shuffle_ps (a, b, _MM_SHUFFLE (3, 1, 3, 1)) };
    }

    float lane1() const noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 1, 1, 1))); }

    /** Lanes where a <= b take x, the others (NaN lanes among them) y. */
    friend SseFloat4 selectLessOrEqual (SseFloat4 a, SseFloat4 b, SseFloat4 x, SseFloat4 y) noexcept
    {
        const auto mask = _mm_cmple_ps (a.v, b.v);
        return { _mm_or_ps (_mm_and_ps (mask, x.v), _mm_andnot_ps (mask, y.v)) };
    }

    /** Lanes where a > b take x, the others y. */
    friend SseFloat4 selectGreater (SseFloat4 a, SseFloat4 b, SseFloat4 x, SseFloat4 y) noexcept
    {
        const auto mask = _mm_cmpgt_ps (a.v, b.v);
        return { _mm_or_ps (_mm_and_ps (mask, x.v), _mm_andnot_ps (mask, y.v)) };
    }

    /** Whether a > b in at least one lane. */
    friend bool anyGreater (SseFloat4 a, SseFloat4 b) noexcept { return _mm_movemask_ps (_mm_cmpgt_ps (a.v, b.v)) != 0; }

    /** Finite lanes unchanged, NaN and infinite lanes +0. */
    friend SseFloat4 finiteOrZero (SseFloat4 a) noexcept
    {
        const auto magnitude = _mm_andnot_ps (_mm_set1_ps (-0.0f), a.v);
        return { _mm_and_ps (_mm_cmple_ps (magnitude, _mm_set1_ps (std::numeric_limits<float>::max())), a.v) };
    }
};

struct SseDouble2
{
    __m128d v;

    static SseDouble2 load (const double* p) noexcept { return { _mm_loadu_pd (p) }; }
    static SseDouble2 broadcast (double x) noexcept { return { _mm_set1_pd (x) }; }
    static SseDouble2 zero() noexcept { return { _mm_setzero_pd() }; }
    static SseDouble2 set (double a, double b) noexcept { return { _mm_setr_pd (a, b) }; }
    /** The two low floats of a SseFloat4, widened. */
    static SseDouble2 widenLow (SseFloat4 f) noexcept { return { _mm_cvtps_pd (f.v) }; }
    void store (double* p) const noexcept { _mm_storeu_pd (p, v); }
    double lane0() const noexcept { return _mm_cvtsd_f64 (v); }
    double lane1() const noexcept { return _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v)); }
    /** Both lanes rounded to float, in the two low lanes of a SseFloat4 (the others 0). */
    SseFloat4 narrow() const noexcept { return { _mm_cvtpd_ps (v) }; }

    friend SseDouble2 operator+ (SseDouble2 a, SseDouble2 b) noexcept { return { _mm_add_pd (a.v, b.v) }; }
    friend SseDouble2 operator- (SseDouble2 a, SseDouble2 b) noexcept { return { _mm_sub_pd (a.v, b.v) }; }
    friend SseDouble2 operator* (SseDouble2 a, SseDouble2 b) noexcept { return { _mm_mul_pd (a.v, b.v) }; }
    friend SseDouble2 operator/ (SseDouble2 a, SseDouble2 b) noexcept { return { _mm_div_pd (a.v, b.v) }; }
    friend SseDouble2 min (SseDouble2 a, SseDouble2 b) noexcept { return { _mm_min_pd (a.v, b.v) }; }
    friend SseDouble2 max (SseDouble2 a, SseDouble2 b) noexcept { return { _mm_max_pd (a.v, b.v) }; }
    friend SseDouble2 sqrt (SseDouble2 a) noexcept { return { _mm_sqrt_pd (a.v) }; }
    /** Lanes where a < b take x, the others y. */
    friend SseDouble2 selectLess (SseDouble2 a, SseDouble2 b, SseDouble2 x, SseDouble2 y) noexcept
    {
        const auto mask = _mm_cmplt_pd (a.v, b.v);
        return { _mm_or_pd (_mm_and_pd (mask, x.v), _mm_andnot_pd (mask, y.v)) };
    }

    friend SseDouble2 selectGreater (SseDouble2 a, SseDouble2 b, SseDouble2 x, SseDouble2 y) noexcept
    {
        const auto mask = _mm_cmpgt_pd (a.v, b.v);
        return { _mm_or_pd (_mm_and_pd (mask, x.v), _mm_andnot_pd (mask, y.v)) };
    }
};
using Float4 = SseFloat4;
using Double2 = SseDouble2;
#else
using Float4 = ScalarFloat4;
using Double2 = ScalarDouble2;
#endif

/** std::clamp (x, low, high) in each lane, a NaN lane staying NaN as it does there. */
template <typename Lanes>
Lanes clamp (Lanes x, Lanes low, Lanes high) noexcept
{
    return min (high, max (low, x));
}
} // namespace rwgl7304::simd
