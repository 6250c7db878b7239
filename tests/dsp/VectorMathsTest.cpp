// The two-lane logarithm, exponential and power against the maths library in double precision,
// and the vector and portable forms against each other.
#include "dsp/VectorMaths.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace
{
using namespace rwgl7304;

// Splits a two-lane value into its lanes through store, for either the vector or the portable
// type.
template <typename D2>
void lanes (D2 v, double& a, double& b)
{
    double out[2];
    v.store (out);
    a = out[0];
    b = out[1];
}

// An exact match counts as 0, which covers infinities and zeros. The denominator is at least the
// smallest normal double, so a wanted 0 gives a finite error instead of a division by zero.
double relativeError (double got, double want)
{
    if (got == want)
        return 0.0;

    return std::abs (got - want) / std::max (std::abs (want), std::numeric_limits<double>::min());
}

/** Test points: every decade of the float range and random values in each, down to the smallest float. */
std::vector<double> unitIntervalPoints()
{
    // Fixed points: 1, 0.5, just below 1, about the smallest denormal, the smallest normal float,
    // the smallest denormal float and 1/√2.
    std::vector<double> points { 1.0, 0.5, 0.999999, 1.0e-45, (double) std::numeric_limits<float>::min(),
                                 (double) std::numeric_limits<float>::denorm_min(), 0.70710678118654752 };
    std::mt19937 random (99);

    // 46 decades × 400 points at 10^-(d + u), with u in [0, 1), give a log-uniform spread from 1
    // down to 1e-46. The seed makes the set the same each run.
    for (int decade = 0; decade < 46; ++decade)
        for (int i = 0; i < 400; ++i)
            points.push_back (std::pow (10.0, -decade - std::uniform_real_distribution<double> (0.0, 1.0) (random)));

    // A further 20000 points uniform in [0, 1) as floats give dense coverage of the top decade.
    for (int i = 0; i < 20000; ++i)
        points.push_back ((double) std::uniform_real_distribution<float> (0.0f, 1.0f) (random));

    return points;
}

TEST (VectorMaths, LogarithmExponentialAndPowerMatchTheLibraryFarInsideFloatRounding)
{
    double worstLog = 0.0, worstExp = 0.0, worstPower = 0.0;

    for (const auto x : unitIntervalPoints())
    {
        double a, b;
        // The second lane holds 1/x, whose logarithm is -log x, so b + log x should vanish.
        // Flooring x at 1e-300 keeps the reciprocal finite.
        lanes (simd::logOfPositive (simd::Double2::set (x, 1.0 / std::max (x, 1.0e-300))), a, b);
        // Near x = 1 the logarithm itself goes to 0: its error is measured against 1 there.
        worstLog = std::max ({ worstLog, std::abs (a - std::log (x)) / std::max (1.0, std::abs (std::log (x))),
                               std::abs (b + std::log (x)) / std::max (1.0, std::abs (std::log (x))) });

        // y = -1.05 log x ranges from 0 up to about 111 at x = 1e-46. The second lane takes -y, so
        // exp is tested on both sides of 0.
        const auto y = -3.15 * std::log (std::max (x, 1.0e-300)) / 3.0;
        lanes (simd::expOf (simd::Double2::set (y, -y)), a, b);
        worstExp = std::max ({ worstExp, relativeError (a, std::exp (y)), relativeError (b, std::exp (-y)) });

        // The exponent is the float 3.15 widened to double, which is not exactly the double 3.15.
        const auto p = (double) 3.15f;
        lanes (simd::powerOfUnitInterval (simd::Double2::set (x, x * 0.5), p), a, b);
        worstPower = std::max ({ worstPower, relativeError (a, std::pow (x, p)), relativeError (b, std::pow (x * 0.5, p)) });
    }

    EXPECT_LT (worstLog, 1.0e-15);
    EXPECT_LT (worstExp, 1.0e-15);
    // The power is allowed 1e-13, looser than the 1e-15 allowed for the log and the exp.
    EXPECT_LT (worstPower, 1.0e-13);

    double a, b;
    // The end points must be exact: 0 to the power p gives 0, and 1 to the power p gives 1.
    lanes (simd::powerOfUnitInterval (simd::Double2::set (0.0, 1.0), 3.15), a, b);
    EXPECT_EQ (a, 0.0);
    EXPECT_EQ (b, 1.0);
}

TEST (VectorMaths, VectorAndPortableFormsGiveTheSameBits)
{
    for (const auto x : unitIntervalPoints())
    {
        double v[2], s[2];
        simd::powerOfUnitInterval (simd::Double2::set (x, x * 0.25), 3.15).store (v);
        simd::powerOfUnitInterval (simd::ScalarDouble2::set (x, x * 0.25), 3.15).store (s);
        // memcmp over both lanes demands identical bits, not nearness. x is printed on failure.
        ASSERT_EQ (std::memcmp (v, s, sizeof (v)), 0) << x;
    }
}
} // namespace
