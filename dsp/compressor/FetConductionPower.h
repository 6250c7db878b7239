#pragma once

#include "dsp/primitives/SimdLanes.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

// c^3.15f for the FET channel's conduction c in 0..1, on the four-float lanes. It sits in the
// middle of each Newton step of the element, so what counts is its latency: the table read and
// the polynomial both start from c's bits and run side by side, then one multiplication joins
// them. Within 1e-6 relative of the exact power (powf is within 1e-7) wherever that is a normal
// float; written on the lane types only, so the vector and portable forms give the same bits.

namespace rwgl7304
{
namespace fetPower
{
/** The power the element has always used: the float nearest 3.15, as powf (c, 3.15f) takes it. */
constexpr float exponent = 3.15f;

/** Below 2^-40, c^3.15 is under the smallest normal float. */
constexpr int deepestBinade = 40;

/** 2^(-3.15f k) for the binade of c starting at 2^-k, k = 0..40, then 0 for anything deeper. */
inline const std::array<float, deepestBinade + 2> binadeScales = [] {
    std::array<float, deepestBinade + 2> scales {};

    for (int k = 0; k <= deepestBinade; ++k)
        scales[(size_t) k] = (float) std::exp2 (-(double) k * (double) exponent);

    return scales;
}();

inline float scaleForExponentField (int32_t field) noexcept
{
    // Fields above 127 (c of 1 or more, negative, NaN) land on the last entry, 0.
    const auto binade = std::min ((uint32_t) (127 - field), (uint32_t) deepestBinade + 1);
    return binadeScales[binade];
}
} // namespace fetPower

/** factor c^3.15f in each lane holding c in 0..1 (the factor goes into the polynomial, so it
    costs nothing); 0 where that is below the smallest normal float (as a build that flushes
    denormals gets from powf), NaN for NaN. With usedLanes 2, only the low two lanes are worked
    out (the table reads are scalar) and the high two give 0. */
template <int usedLanes = 4, typename F4>
RWGL_SIMD_INLINE F4 conductionPowerOf (F4 c, double factor = 1.0) noexcept
{
    // c = 2^-k m with m in 1..2, so c^3.15f = 2^(-3.15f k) m^3.15f: the first from the table, the
    // second by a minimax polynomial (relative error 1e-8) in m - 1, where every term adds.
    // The coefficients are those of the polynomial in double, times the factor, rounded to float.
    alignas (16) int32_t fields[4];
    c.storeExponentFields (fields);
    const auto scale = F4::set (fetPower::scaleForExponentField (fields[0]), fetPower::scaleForExponentField (fields[1]),
                                usedLanes > 2 ? fetPower::scaleForExponentField (fields[2]) : 0.0f, usedLanes > 2 ? fetPower::scaleForExponentField (fields[3]) : 0.0f)
                       + (c - c); // NaN stays NaN

    const auto t = significand (c) - F4::broadcast (1.0f);
    const auto t2 = t * t;
    const auto t4 = t2 * t2;
    const auto k = [factor] (double coefficient) { return F4::broadcast ((float) (factor * coefficient)); };
    const auto low = (k (0.99999999042114155) + k (3.1500014461717961) * t) + (k (3.3862213094726464) + k (1.2982856485456668) * t) * t2;
    const auto high = (k (4.7870420374900074e-2) + k (-6.7343099902335918e-3) * t) + k (9.1194334702043939e-4) * t2;
    return scale * (low + high * t4);
}
} // namespace rwgl7304
