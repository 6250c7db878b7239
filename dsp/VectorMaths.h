#pragma once

#include "SimdLanes.h"

// Elementary functions on two double lanes at once, for the inner loops that need a logarithm
// or a power per sample and channel. Accurate to a few units in 1e-15 relative (a power with a
// large exponent of the logarithm to a few in 1e-14), far inside float rounding, and written on
// the lane types only, so the vector and the portable forms give the same bits.

namespace rwgl7304::simd
{
namespace detail
{
constexpr double ln2High = 6.93147180369123816490e-01; // ln 2 with its low bits clear: k ln2High is exact
constexpr double ln2Low = 1.90821492927058770002e-10;
constexpr double two52 = 4503599627370496.0;
} // namespace detail

/** ln x for positive, finite, normal x. */
template <typename D2>
D2 logOfPositive (D2 x) noexcept
{
    using namespace detail;
    // x = m 2^e with m in [sqrt 1/2, sqrt 2), then ln m = 2 atanh s with s = (m - 1) / (m + 1).
    const auto exponentField = shiftBitsDown (x, 52);
    auto e = (bitOr (exponentField, D2::fromBits (0x4330000000000000ull)) - D2::broadcast (two52)) - D2::broadcast (1023.0);
    auto m = bitOr (bitAnd (x, D2::fromBits (0x000FFFFFFFFFFFFFull)), D2::fromBits (0x3FF0000000000000ull));
    const auto sqrtTwo = D2::broadcast (1.4142135623730951);
    e = selectGreater (m, sqrtTwo, e + D2::broadcast (1.0), e);
    m = selectGreater (m, sqrtTwo, m * D2::broadcast (0.5), m);

    const auto one = D2::broadcast (1.0);
    const auto s = (m - one) / (m + one);
    const auto s2 = s * s;
    // |s| < 0.1716, s^2 < 0.0295: the series to s^21 leaves under 1e-16.
    constexpr double inverseOdd[] { 1.0 / 19.0, 1.0 / 17.0, 1.0 / 15.0, 1.0 / 13.0, 1.0 / 11.0, 1.0 / 9.0,
                                    1.0 / 7.0, 1.0 / 5.0, 1.0 / 3.0, 1.0 };
    auto series = D2::broadcast (1.0 / 21.0);

    for (const auto c : inverseOdd)
        series = series * s2 + D2::broadcast (c);

    return e * D2::broadcast (ln2High) + (e * D2::broadcast (ln2Low) + (s + s) * series);
}

/** e^y for -700 < y < 700. */
template <typename D2>
D2 expOf (D2 y) noexcept
{
    using namespace detail;
    // y = k ln 2 + r with |r| <= ln 2 / 2; e^r by its Taylor series to r^13 (under 1e-16 there).
    const auto roundingShift = D2::broadcast (1.5 * two52);
    const auto k = (y * D2::broadcast (1.4426950408889634) + roundingShift) - roundingShift;
    const auto r = (y - k * D2::broadcast (ln2High)) - k * D2::broadcast (ln2Low);

    constexpr double inverseFactorials[] { 1.0 / 479001600.0, 1.0 / 39916800.0, 1.0 / 3628800.0, 1.0 / 362880.0,
                                           1.0 / 40320.0, 1.0 / 5040.0, 1.0 / 720.0, 1.0 / 120.0, 1.0 / 24.0,
                                           1.0 / 6.0, 0.5, 1.0, 1.0 };
    auto series = D2::broadcast (1.0 / 6227020800.0);

    for (const auto c : inverseFactorials)
        series = series * r + D2::broadcast (c);

    // 2^k from its bits: k + 1023 in the exponent field.
    const auto scale = shiftBitsUp (k + D2::broadcast (two52 + 1023.0), 52);
    return series * scale;
}

/** x^p for x in [0, 1] (x = 0 gives 0) and 0 < p < 6. */
template <typename D2>
D2 powerOfUnitInterval (D2 x, double p) noexcept
{
    // The smallest float, 1.4e-45, gives p ln x above -630: inside expOf's range.
    const auto tiny = D2::broadcast (1.0e-300);
    const auto safe = selectGreater (x, tiny, x, D2::broadcast (1.0));
    const auto power = expOf (D2::broadcast (p) * logOfPositive (safe));
    return selectGreater (x, tiny, power, D2::zero());
}
} // namespace rwgl7304::simd
