// The four-lane exponential and tanh against the maths library, and the vector and portable
// forms against each other.
#include "dsp/primitives/VectorMaths.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
using namespace rwgl7304;

/** Distance in units in the last place between two finite floats. */
double ulpsApart (float got, double want)
{
    // The spacing is taken at want's own binade as 2^(e-23); flooring e at -126 gives denormals
    // and zero the smallest normal spacing, as ilogb of zero is a very negative value. For want =
    // 1.5, e = 0 and one ulp is 2^-23.
    const auto ulp = std::ldexp (1.0, std::max (std::ilogb ((float) want), -126) - 23);
    return std::abs ((double) got - want) / ulp;
}

std::vector<float> arguments()
{
    // Fixed edge cases: signed zeros, 0.625 and the float just below it, and tiny and huge
    // magnitudes of both signs.
    std::vector<float> xs { 0.0f, -0.0f, 0.625f, -0.625f, 0.62499994f, 1.0e-30f, 1.0e-7f, 9.0f, -9.0f, 40.0f, 1.0e6f, -1.0e6f };
    std::mt19937 random (5);

    for (int i = 0; i < 200000; ++i)
        xs.push_back (std::uniform_real_distribution<float> (-12.0f, 12.0f) (random));

    // Magnitudes spread evenly in log from 1 down to 1e-8, probing the small-argument region.
    for (int i = 0; i < 50000; ++i)
        xs.push_back (std::uniform_real_distribution<float> (-1.0f, 1.0f) (random) * std::pow (10.0f, -std::uniform_real_distribution<float> (0.0f, 8.0f) (random)));

    return xs;
}

TEST (VectorMaths, TanhAndExponentialAreWithinAFewUlpOfTheLibrary)
{
    double worstTanh = 0.0, worstExp = 0.0;

    for (const auto x : arguments())
    {
        float out[4];
        // Each lane gets a different argument, so a value that lands in the wrong lane shows up.
        simd::tanhOf (simd::Float4::set (x, -x, 0.5f * x, 2.0f * x)).store (out);
        const float in[4] { x, -x, 0.5f * x, 2.0f * x };

        for (int i = 0; i < 4; ++i)
            worstTanh = std::max (worstTanh, ulpsApart (out[i], std::tanh ((double) in[i])));

        // Clamping to 80 either way keeps exp in normal float range: e^80 is about 5.5e34 and
        // e^-80 about 1.8e-35.
        const auto e = std::clamp (x, -80.0f, 80.0f);
        simd::expOf (simd::Float4::broadcast (e)).store (out);
        worstExp = std::max (worstExp, ulpsApart (out[0], std::exp ((double) e)));
    }

    EXPECT_LE (worstTanh, 4.0);
    EXPECT_LE (worstExp, 2.0);
    RecordProperty ("worstTanhUlps", std::to_string (worstTanh));
    RecordProperty ("worstExpUlps", std::to_string (worstExp));
}

TEST (VectorMaths, VectorAndPortableFormsGiveTheSameBits)
{
    for (const auto x : arguments())
    {
        float v[4], s[4];
        simd::tanhOf (simd::Float4::set (x, -x, 0.5f * x, 3.0f * x)).store (v);
        simd::tanhOf (simd::ScalarFloat4::set (x, -x, 0.5f * x, 3.0f * x)).store (s);
        // memcmp catches differences that == would hide, such as +0 against -0.
        ASSERT_EQ (std::memcmp (v, s, sizeof (v)), 0) << x;
    }
}
} // namespace
