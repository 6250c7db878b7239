#pragma once

// Small fixed-width vectors for the engines' inner loops: four floats or two doubles, on SSE2
// where the compiler targets it and on plain arrays otherwise, and four doubles on AVX for code
// chosen at run time (with a plain-array form of the same). Every operation is one IEEE
// operation per lane, never fused, so a lane gives exactly what the same scalar code gives;
// code written on these types is bit-identical on both paths.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

// clang-format off
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
 #define RWGL_SIMD_SSE2 1
 #include <emmintrin.h>
#else
 #define RWGL_SIMD_SSE2 0
#endif

// Four doubles on AVX, for code chosen at run time: functions using them carry
// RWGL_SIMD_AVX_TARGET and run only where simd::canRun (simd::Path::avx) says so.
#if RWGL_SIMD_SSE2 && (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
 #define RWGL_SIMD_AVX 1
 #define RWGL_SIMD_AVX_TARGET __attribute__ ((target ("avx")))
 #include <immintrin.h>
#else
 #define RWGL_SIMD_AVX 0
 #define RWGL_SIMD_AVX_TARGET
#endif

// For code written once over lane types and called from a run-time target's function: inlined
// there, so it is compiled for that target.
#if defined(__GNUC__) || defined(__clang__)
 #define RWGL_SIMD_INLINE inline __attribute__ ((always_inline))
#else
 #define RWGL_SIMD_INLINE inline
#endif

// Files built for a wider path (-mavx2, -mavx512f) include these headers too. Their inline functions then
// live in a namespace of that path, so the linker never hands a wider copy to baseline code.
#if defined(__AVX512F__)
 #define RWGL_SIMD_PATH_NAMESPACE avx512_path
#elif defined(__AVX2__)
 #define RWGL_SIMD_PATH_NAMESPACE avx2_path
#else
 #define RWGL_SIMD_PATH_NAMESPACE baseline_path
#endif
// clang-format on

namespace rwgl7304::simd
{
inline namespace RWGL_SIMD_PATH_NAMESPACE
{
/** The portable form: plain arrays, one scalar operation per lane. */
struct ScalarFloat4
{
    float v[4];

    static constexpr int width = 4;

    static ScalarFloat4 load (const float* p) noexcept { return { { p[0], p[1], p[2], p[3] } }; }
    static ScalarFloat4 broadcast (float x) noexcept { return { { x, x, x, x } }; }
    static ScalarFloat4 zero() noexcept { return broadcast (0.0f); }
    static ScalarFloat4 set (float a, float b, float c, float d) noexcept { return { { a, b, c, d } }; }
    void store (float* p) const noexcept { std::memcpy (p, v, sizeof (v)); }
    /** p[0] and p[1] in the two low lanes, 0 in the others. */
    static ScalarFloat4 loadLow2 (const float* p) noexcept { return { { p[0], p[1], 0.0f, 0.0f } }; }
    /** The two low lanes to p[0] and p[1]. */
    void storeLow2 (float* p) const noexcept
    {
        p[0] = v[0];
        p[1] = v[1];
    }
    float lane0() const noexcept { return v[0]; }

    template <typename Op>
    static ScalarFloat4 each (ScalarFloat4 a, ScalarFloat4 b, Op op) noexcept
    {
        return { { op (a.v[0], b.v[0]), op (a.v[1], b.v[1]), op (a.v[2], b.v[2]), op (a.v[3], b.v[3]) } };
    }

    /** Lanes where compare (a, b) holds take x, the others y. */
    template <typename Compare>
    static ScalarFloat4 selectWhere (ScalarFloat4 a, ScalarFloat4 b, ScalarFloat4 x, ScalarFloat4 y, Compare compare) noexcept
    {
        ScalarFloat4 r;

        for (int i = 0; i < 4; ++i)
            r.v[i] = compare (a.v[i], b.v[i]) ? x.v[i] : y.v[i];

        return r;
    }

    // clang-format off
    friend ScalarFloat4 operator+ (ScalarFloat4 a, ScalarFloat4 b) noexcept { return each (a, b, [] (float x, float y) { return x + y; }); }
    friend ScalarFloat4 operator- (ScalarFloat4 a, ScalarFloat4 b) noexcept { return each (a, b, [] (float x, float y) { return x - y; }); }
    friend ScalarFloat4 operator* (ScalarFloat4 a, ScalarFloat4 b) noexcept { return each (a, b, [] (float x, float y) { return x * y; }); }
    friend ScalarFloat4 operator/ (ScalarFloat4 a, ScalarFloat4 b) noexcept { return each (a, b, [] (float x, float y) { return x / y; }); }
    friend ScalarFloat4 min (ScalarFloat4 a, ScalarFloat4 b) noexcept { return each (a, b, [] (float x, float y) { return x < y ? x : y; }); }
    friend ScalarFloat4 max (ScalarFloat4 a, ScalarFloat4 b) noexcept { return each (a, b, [] (float x, float y) { return x > y ? x : y; }); }
    friend ScalarFloat4 abs (ScalarFloat4 a) noexcept { return each (a, a, [] (float x, float) { return std::fabs (x); }); }
    // clang-format on
    /** Lanes where a < b take x, the others y. */
    friend ScalarFloat4 selectLess (ScalarFloat4 a, ScalarFloat4 b, ScalarFloat4 x, ScalarFloat4 y) noexcept
    {
        return selectWhere (a, b, x, y, [] (float p, float q) { return p < q; });
    }
    /** The magnitude of each lane of a with the sign bit of the same lane of b. */
    // clang-format off
    friend ScalarFloat4 copySign (ScalarFloat4 a, ScalarFloat4 b) noexcept { return each (a, b, [] (float x, float y) { return std::copysign (x, y); }); }
    // clang-format on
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

    /** The significand of each lane's magnitude, scaled into 1..2 (for normal lanes). */
    friend ScalarFloat4 significand (ScalarFloat4 a) noexcept
    {
        ScalarFloat4 r;

        for (int i = 0; i < 4; ++i)
        {
            uint32_t bits;
            std::memcpy (&bits, &a.v[i], sizeof (bits));
            bits = (bits & 0x007fffffu) | 0x3f800000u;
            std::memcpy (&r.v[i], &bits, sizeof (bits));
        }

        return r;
    }

    /** Each lane's bits above its significand: the biased exponent, plus 256 where the sign is set. */
    void storeExponentFields (int32_t* p) const noexcept
    {
        for (int i = 0; i < 4; ++i)
        {
            uint32_t bits;
            std::memcpy (&bits, &v[i], sizeof (bits));
            p[i] = (int32_t) (bits >> 23);
        }
    }

    friend ScalarFloat4 selectLessOrEqual (ScalarFloat4 a, ScalarFloat4 b, ScalarFloat4 x, ScalarFloat4 y) noexcept
    {
        return selectWhere (a, b, x, y, [] (float p, float q) { return p <= q; });
    }

    friend ScalarFloat4 selectGreater (ScalarFloat4 a, ScalarFloat4 b, ScalarFloat4 x, ScalarFloat4 y) noexcept
    {
        return selectWhere (a, b, x, y, [] (float p, float q) { return p > q; });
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

/** x rounded to float. The empty asm keeps the compiler from folding a vectorised round trip
    double -> float -> double into nothing, as GCC 12 does. */
inline float roundedToFloat (double x) noexcept
{
    auto f = static_cast<float> (x);
#if defined(__GNUC__) || defined(__clang__)
    // clang-format off
    __asm__ ("" : "+m"(f));
    // clang-format on
#endif
    return f;
}

struct ScalarDouble2
{
    double v[2];

    static ScalarDouble2 load (const double* p) noexcept { return { { p[0], p[1] } }; }
    static ScalarDouble2 broadcast (double x) noexcept { return { { x, x } }; }
    static ScalarDouble2 zero() noexcept { return broadcast (0.0); }
    static ScalarDouble2 set (double a, double b) noexcept { return { { a, b } }; }
    static ScalarDouble2 widenLow (ScalarFloat4 f) noexcept { return { { (double) f.v[0], (double) f.v[1] } }; }
    void store (double* p) const noexcept
    {
        p[0] = v[0];
        p[1] = v[1];
    }
    double lane0() const noexcept { return v[0]; }
    double lane1() const noexcept { return v[1]; }
    ScalarFloat4 narrow() const noexcept { return { { roundedToFloat (v[0]), roundedToFloat (v[1]), 0.0f, 0.0f } }; }

    template <typename Op>
    static ScalarDouble2 each (ScalarDouble2 a, ScalarDouble2 b, Op op) noexcept
    {
        return { { op (a.v[0], b.v[0]), op (a.v[1], b.v[1]) } };
    }

    // clang-format off
    friend ScalarDouble2 operator+ (ScalarDouble2 a, ScalarDouble2 b) noexcept { return each (a, b, [] (double x, double y) { return x + y; }); }
    friend ScalarDouble2 operator- (ScalarDouble2 a, ScalarDouble2 b) noexcept { return each (a, b, [] (double x, double y) { return x - y; }); }
    friend ScalarDouble2 operator* (ScalarDouble2 a, ScalarDouble2 b) noexcept { return each (a, b, [] (double x, double y) { return x * y; }); }
    friend ScalarDouble2 operator/ (ScalarDouble2 a, ScalarDouble2 b) noexcept { return each (a, b, [] (double x, double y) { return x / y; }); }
    friend ScalarDouble2 min (ScalarDouble2 a, ScalarDouble2 b) noexcept { return each (a, b, [] (double x, double y) { return x < y ? x : y; }); }
    friend ScalarDouble2 max (ScalarDouble2 a, ScalarDouble2 b) noexcept { return each (a, b, [] (double x, double y) { return x > y ? x : y; }); }
    // clang-format on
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

    static constexpr int width = 4;

    static SseFloat4 load (const float* p) noexcept { return { _mm_loadu_ps (p) }; }
    static SseFloat4 broadcast (float x) noexcept { return { _mm_set1_ps (x) }; }
    static SseFloat4 zero() noexcept { return { _mm_setzero_ps() }; }
    static SseFloat4 set (float a, float b, float c, float d) noexcept { return { _mm_setr_ps (a, b, c, d) }; }
    void store (float* p) const noexcept { _mm_storeu_ps (p, v); }
    static SseFloat4 loadLow2 (const float* p) noexcept { return { _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (p)) }; }
    void storeLow2 (float* p) const noexcept { _mm_storel_pi (reinterpret_cast<__m64*> (p), v); }
    float lane0() const noexcept { return _mm_cvtss_f32 (v); }

    friend SseFloat4 operator+ (SseFloat4 a, SseFloat4 b) noexcept { return { _mm_add_ps (a.v, b.v) }; }
    friend SseFloat4 operator- (SseFloat4 a, SseFloat4 b) noexcept { return { _mm_sub_ps (a.v, b.v) }; }
    friend SseFloat4 operator* (SseFloat4 a, SseFloat4 b) noexcept { return { _mm_mul_ps (a.v, b.v) }; }
    friend SseFloat4 operator/ (SseFloat4 a, SseFloat4 b) noexcept { return { _mm_div_ps (a.v, b.v) }; }
    // min and max return b when either lane is NaN, as std::min (b, a) and std::max (b, a) do.
    friend SseFloat4 min (SseFloat4 a, SseFloat4 b) noexcept { return { _mm_min_ps (a.v, b.v) }; }
    friend SseFloat4 max (SseFloat4 a, SseFloat4 b) noexcept { return { _mm_max_ps (a.v, b.v) }; }
    friend SseFloat4 abs (SseFloat4 a) noexcept { return { _mm_andnot_ps (_mm_set1_ps (-0.0f), a.v) }; }
    /** Lanes where mask is set take x, the others y. */
    static SseFloat4 blend (__m128 mask, SseFloat4 x, SseFloat4 y) noexcept
    {
        return { _mm_or_ps (_mm_and_ps (mask, x.v), _mm_andnot_ps (mask, y.v)) };
    }
    friend SseFloat4 selectLess (SseFloat4 a, SseFloat4 b, SseFloat4 x, SseFloat4 y) noexcept
    {
        return blend (_mm_cmplt_ps (a.v, b.v), x, y);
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

    friend SseFloat4 significand (SseFloat4 a) noexcept
    {
        const auto bits = _mm_and_si128 (_mm_castps_si128 (a.v), _mm_set1_epi32 (0x007fffff));
        return { _mm_castsi128_ps (_mm_or_si128 (bits, _mm_set1_epi32 (0x3f800000))) };
    }

    void storeExponentFields (int32_t* p) const noexcept
    {
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (p), _mm_srli_epi32 (_mm_castps_si128 (v), 23));
    }

    /** Lanes where a <= b take x, the others (NaN lanes among them) y. */
    friend SseFloat4 selectLessOrEqual (SseFloat4 a, SseFloat4 b, SseFloat4 x, SseFloat4 y) noexcept
    {
        return blend (_mm_cmple_ps (a.v, b.v), x, y);
    }

    /** Lanes where a > b take x, the others y. */
    friend SseFloat4 selectGreater (SseFloat4 a, SseFloat4 b, SseFloat4 x, SseFloat4 y) noexcept
    {
        return blend (_mm_cmpgt_ps (a.v, b.v), x, y);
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
    /** Lanes where mask is set take x, the others y. */
    static SseDouble2 blend (__m128d mask, SseDouble2 x, SseDouble2 y) noexcept
    {
        return { _mm_or_pd (_mm_and_pd (mask, x.v), _mm_andnot_pd (mask, y.v)) };
    }
    /** Lanes where a < b take x, the others y. */
    friend SseDouble2 selectLess (SseDouble2 a, SseDouble2 b, SseDouble2 x, SseDouble2 y) noexcept
    {
        return blend (_mm_cmplt_pd (a.v, b.v), x, y);
    }

    friend SseDouble2 selectGreater (SseDouble2 a, SseDouble2 b, SseDouble2 x, SseDouble2 y) noexcept
    {
        return blend (_mm_cmpgt_pd (a.v, b.v), x, y);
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

//==============================================================================
// Lane masks, halves and four doubles. A mask is the result of a comparison per lane; keepWhere
// gives the lanes of x where the mask is set and +0 elsewhere.

template <std::size_t numLanes>
struct ScalarMask
{
    bool lane[numLanes];

    friend ScalarMask operator& (ScalarMask a, ScalarMask b) noexcept
    {
        ScalarMask r;

        for (std::size_t i = 0; i < numLanes; ++i)
            r.lane[i] = a.lane[i] && b.lane[i];

        return r;
    }
};

inline ScalarDouble2 abs (ScalarDouble2 a) noexcept { return { { std::fabs (a.v[0]), std::fabs (a.v[1]) } }; }
/** Set where a <= b; never where a lane of a or b is NaN. */
inline ScalarMask<2> lessOrEqual (ScalarDouble2 a, ScalarDouble2 b) noexcept { return { { a.v[0] <= b.v[0], a.v[1] <= b.v[1] } }; }
inline ScalarDouble2 keepWhere (ScalarMask<2> m, ScalarDouble2 x) noexcept { return { { m.lane[0] ? x.v[0] : 0.0, m.lane[1] ? x.v[1] : 0.0 } }; }

/** The portable form of four doubles: two halves of two lanes. */
struct ScalarDouble4
{
    double v[4];

    static ScalarDouble4 load (const double* p) noexcept { return { { p[0], p[1], p[2], p[3] } }; }
    static ScalarDouble4 zero() noexcept { return { { 0.0, 0.0, 0.0, 0.0 } }; }
    static ScalarDouble4 broadcast (double x) noexcept { return { { x, x, x, x } }; }
    static ScalarDouble4 set (double a, double b, double c, double d) noexcept { return { { a, b, c, d } }; }
    /** The four floats of f, widened. */
    static ScalarDouble4 widen (ScalarFloat4 f) noexcept { return { { (double) f.v[0], (double) f.v[1], (double) f.v[2], (double) f.v[3] } }; }
    static ScalarDouble4 fromHalves (ScalarDouble2 low, ScalarDouble2 high) noexcept { return { { low.v[0], low.v[1], high.v[0], high.v[1] } }; }
    /** The high half of a, then the low half of b. */
    static ScalarDouble4 highThenLow (ScalarDouble4 a, ScalarDouble4 b) noexcept { return { { a.v[2], a.v[3], b.v[0], b.v[1] } }; }
    void store (double* p) const noexcept { std::memcpy (p, v, sizeof (v)); }
    /** Every lane rounded to float. */
    ScalarFloat4 narrow() const noexcept { return { { roundedToFloat (v[0]), roundedToFloat (v[1]), roundedToFloat (v[2]), roundedToFloat (v[3]) } }; }
    /** Half h: 0 the low two lanes, 1 the high two. */
    ScalarDouble2 half (int h) const noexcept { return { { v[2 * h], v[2 * h + 1] } }; }
    void setHalf (int h, ScalarDouble2 x) noexcept
    {
        v[2 * h] = x.v[0];
        v[2 * h + 1] = x.v[1];
    }

    template <typename Op>
    static ScalarDouble4 each (ScalarDouble4 a, ScalarDouble4 b, Op op) noexcept
    {
        return { { op (a.v[0], b.v[0]), op (a.v[1], b.v[1]), op (a.v[2], b.v[2]), op (a.v[3], b.v[3]) } };
    }

    // clang-format off
    friend ScalarDouble4 operator+ (ScalarDouble4 a, ScalarDouble4 b) noexcept { return each (a, b, [] (double x, double y) { return x + y; }); }
    friend ScalarDouble4 operator- (ScalarDouble4 a, ScalarDouble4 b) noexcept { return each (a, b, [] (double x, double y) { return x - y; }); }
    friend ScalarDouble4 operator* (ScalarDouble4 a, ScalarDouble4 b) noexcept { return each (a, b, [] (double x, double y) { return x * y; }); }
    friend ScalarDouble4 abs (ScalarDouble4 a) noexcept { return each (a, a, [] (double x, double) { return std::fabs (x); }); }
    // clang-format on
    friend ScalarMask<4> lessOrEqual (ScalarDouble4 a, ScalarDouble4 b) noexcept
    {
        return { { a.v[0] <= b.v[0], a.v[1] <= b.v[1], a.v[2] <= b.v[2], a.v[3] <= b.v[3] } };
    }
    friend ScalarDouble4 keepWhere (ScalarMask<4> m, ScalarDouble4 x) noexcept
    {
        ScalarDouble4 r;

        for (int i = 0; i < 4; ++i)
            r.v[i] = m.lane[i] ? x.v[i] : 0.0;

        return r;
    }
};

#if RWGL_SIMD_SSE2
struct SseDouble2Mask
{
    __m128d bits;

    friend SseDouble2Mask operator& (SseDouble2Mask a, SseDouble2Mask b) noexcept { return { _mm_and_pd (a.bits, b.bits) }; }
};

inline SseDouble2 abs (SseDouble2 a) noexcept { return { _mm_andnot_pd (_mm_set1_pd (-0.0), a.v) }; }
inline SseDouble2Mask lessOrEqual (SseDouble2 a, SseDouble2 b) noexcept { return { _mm_cmple_pd (a.v, b.v) }; }
inline SseDouble2 keepWhere (SseDouble2Mask m, SseDouble2 x) noexcept { return { _mm_and_pd (m.bits, x.v) }; }
#endif

#if RWGL_SIMD_AVX
struct AvxDouble4Mask
{
    __m256d bits;

    RWGL_SIMD_AVX_TARGET friend AvxDouble4Mask operator& (AvxDouble4Mask a, AvxDouble4Mask b) noexcept { return { _mm256_and_pd (a.bits, b.bits) }; }
};

struct AvxDouble4
{
    __m256d v;

    RWGL_SIMD_AVX_TARGET static AvxDouble4 load (const double* p) noexcept { return { _mm256_loadu_pd (p) }; }
    RWGL_SIMD_AVX_TARGET static AvxDouble4 zero() noexcept { return { _mm256_setzero_pd() }; }
    RWGL_SIMD_AVX_TARGET static AvxDouble4 broadcast (double x) noexcept { return { _mm256_set1_pd (x) }; }
    RWGL_SIMD_AVX_TARGET static AvxDouble4 set (double a, double b, double c, double d) noexcept { return { _mm256_setr_pd (a, b, c, d) }; }
    RWGL_SIMD_AVX_TARGET static AvxDouble4 widen (SseFloat4 f) noexcept { return { _mm256_cvtps_pd (f.v) }; }
    RWGL_SIMD_AVX_TARGET static AvxDouble4 fromHalves (SseDouble2 low, SseDouble2 high) noexcept
    {
        return { _mm256_insertf128_pd (_mm256_castpd128_pd256 (low.v), high.v, 1) };
    }
    RWGL_SIMD_AVX_TARGET static AvxDouble4 highThenLow (AvxDouble4 a, AvxDouble4 b) noexcept { return { _mm256_permute2f128_pd (a.v, b.v, 0x21) }; }
    RWGL_SIMD_AVX_TARGET void store (double* p) const noexcept { _mm256_storeu_pd (p, v); }
    RWGL_SIMD_AVX_TARGET SseFloat4 narrow() const noexcept { return { _mm256_cvtpd_ps (v) }; }
    RWGL_SIMD_AVX_TARGET SseDouble2 half (int h) const noexcept
    {
        return { h == 0 ? _mm256_castpd256_pd128 (v) : _mm256_extractf128_pd (v, 1) };
    }
    RWGL_SIMD_AVX_TARGET void setHalf (int h, SseDouble2 x) noexcept
    {
        v = h == 0 ? _mm256_insertf128_pd (v, x.v, 0) : _mm256_insertf128_pd (v, x.v, 1);
    }

    RWGL_SIMD_AVX_TARGET friend AvxDouble4 operator+ (AvxDouble4 a, AvxDouble4 b) noexcept { return { _mm256_add_pd (a.v, b.v) }; }
    RWGL_SIMD_AVX_TARGET friend AvxDouble4 operator- (AvxDouble4 a, AvxDouble4 b) noexcept { return { _mm256_sub_pd (a.v, b.v) }; }
    RWGL_SIMD_AVX_TARGET friend AvxDouble4 operator* (AvxDouble4 a, AvxDouble4 b) noexcept { return { _mm256_mul_pd (a.v, b.v) }; }
    RWGL_SIMD_AVX_TARGET friend AvxDouble4 abs (AvxDouble4 a) noexcept { return { _mm256_andnot_pd (_mm256_set1_pd (-0.0), a.v) }; }
    RWGL_SIMD_AVX_TARGET friend AvxDouble4Mask lessOrEqual (AvxDouble4 a, AvxDouble4 b) noexcept { return { _mm256_cmp_pd (a.v, b.v, _CMP_LE_OQ) }; }
    RWGL_SIMD_AVX_TARGET friend AvxDouble4 keepWhere (AvxDouble4Mask m, AvxDouble4 x) noexcept { return { _mm256_and_pd (m.bits, x.v) }; }
};
#endif
} // namespace RWGL_SIMD_PATH_NAMESPACE
} // namespace rwgl7304::simd
