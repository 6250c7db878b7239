#pragma once

#include "SimdLanes.h"

// Elementary functions on four float lanes at once, for loops that need one per sample and
// channel. Within a few units in the last place of the maths library's results, and written on
// the lane types only, so the vector and the portable forms give the same bits.

namespace rwgl7304::simd
{
inline namespace RWGL_SIMD_PATH_NAMESPACE
{
/** e^x for each lane; below -87 it gives 0 and above 88 the value at 88. */
template <typename F4>
inline F4 expOf (F4 x) noexcept
{
    x = min (max (x, F4::broadcast (-87.0f)), F4::broadcast (88.0f));
    // x = n ln 2 + r, |r| <= ln 2 / 2 (ln 2 in two parts so n ln 2 is exact), then e^r by a
    // polynomial and 2^n from its bits.
    const auto roundingShift = F4::broadcast (12582912.0f); // 1.5 x 2^23: adding it rounds to a whole number
    const auto n = (x * F4::broadcast (1.44269504088896341f) + roundingShift) - roundingShift;
    const auto r = (x - n * F4::broadcast (0.693359375f)) - n * F4::broadcast (-2.12194440e-4f);
    const auto r2 = r * r;
    auto p = F4::broadcast (1.9875691500e-4f);
    p = p * r + F4::broadcast (1.3981999507e-3f);
    p = p * r + F4::broadcast (8.3334519073e-3f);
    p = p * r + F4::broadcast (4.1665795894e-2f);
    p = p * r + F4::broadcast (1.6666665459e-1f);
    p = p * r + F4::broadcast (5.0000001201e-1f);
    p = (p * r2 + r) + F4::broadcast (1.0f);
    return p * F4::powerOfTwo (n);
}

/** tanh of each lane: a polynomial near 0, 1 - 2 / (e^2|x| + 1) further out. */
template <typename F4>
inline F4 tanhOf (F4 x) noexcept
{
    const auto magnitude = abs (x);
    const auto z = x * x;
    auto p = F4::broadcast (-5.70498872745e-3f);
    p = p * z + F4::broadcast (2.06390887954e-2f);
    p = p * z + F4::broadcast (-5.37397155531e-2f);
    p = p * z + F4::broadcast (1.33314422036e-1f);
    p = p * z + F4::broadcast (-3.33332819422e-1f);
    const auto near = (p * z) * x + x;

    const auto e = expOf (magnitude + magnitude);
    const auto far = copySign (F4::broadcast (1.0f) - F4::broadcast (2.0f) / (e + F4::broadcast (1.0f)), x);
    return selectLess (magnitude, F4::broadcast (0.625f), near, far);
}
} // namespace RWGL_SIMD_PATH_NAMESPACE
} // namespace rwgl7304::simd
