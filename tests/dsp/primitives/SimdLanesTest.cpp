// The lane selections, tests, guards and clamp: the vector and the portable forms against the
// scalar rule they stand for, NaN and signed zeros included; the double lanes, their masks and
// halves, vector and portable forms against each other.
#include "dsp/primitives/SimdLanes.h"
#include "dsp/primitives/SimdPath.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
using namespace rwgl7304;

// Compares by bits, so the sign of zero counts and NaNs are equal only when their bits are.
bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }

template <typename F4>
void expectLaneRules (const float (&a)[4], const float (&b)[4])
{
    // Distinct values per lane and per source, so a selection that takes the wrong lane or the
    // wrong source shows.
    const float x[4] { 1.0f, 2.0f, 3.0f, 4.0f };
    const float y[4] { -1.0f, -2.0f, -3.0f, -4.0f };
    const auto A = F4::load (a), B = F4::load (b), X = F4::load (x), Y = F4::load (y);
    float lessOrEqual[4], greater[4];
    selectLessOrEqual (A, B, X, Y).store (lessOrEqual);
    selectGreater (A, B, X, Y).store (greater);
    bool anyLaneGreater = false;

    for (int i = 0; i < 4; ++i)
    {
        // The scalar rule: a NaN makes both a <= b and a > b false, so a NaN lane takes y from
        // both selections.
        EXPECT_TRUE (sameBits (lessOrEqual[i], a[i] <= b[i] ? x[i] : y[i])) << "lane " << i;
        EXPECT_TRUE (sameBits (greater[i], a[i] > b[i] ? x[i] : y[i])) << "lane " << i;
        anyLaneGreater = anyLaneGreater || a[i] > b[i];
    }

    // anyGreater must equal the OR of the per-lane a > b results collected above.
    EXPECT_EQ (anyGreater (A, B), anyLaneGreater);
    // lane1 must read back the second loaded value unchanged.
    EXPECT_TRUE (sameBits (A.lane1(), a[1]));
}

TEST (SimdLanes, SelectionsAndTheAnyTestFollowTheScalarComparisonInBothForms)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float a[4], b[4];
    };
    const std::vector<Case> cases {
        { { 0.0f, 1.0f, -1.0f, 2.5f }, { 0.0f, 0.5f, -0.5f, 2.5f } }, // equal, greater, less, equal
        { { -0.0f, 0.0f, nan, 1.0f }, { 0.0f, -0.0f, 1.0f, nan } },   // signed zeros are equal; NaN compares false
        { { inf, -inf, 1.0e-40f, -1.0e-40f }, { 3.4e38f, -3.4e38f, 0.0f, 0.0f } },
        { { 1.0f, 1.0f, 1.0f, 1.0f }, { 2.0f, 2.0f, 2.0f, 2.0f } }, // no lane greater
        { { 1.0f, 1.0f, 1.0f, 3.0f }, { 2.0f, 2.0f, 2.0f, 2.0f } }, // only the last lane greater
    };

    for (const auto& c : cases)
    {
        expectLaneRules<simd::Float4> (c.a, c.b);
        expectLaneRules<simd::ScalarFloat4> (c.a, c.b);
    }
}

/** Values where the lane forms and the scalar code could part. */
const std::vector<float>& awkwardValues()
{
    // Signed zeros, subnormals, the float limits, infinities and NaNs of both signs, and
    // 64.000008, which rounds to the float just above the ±64 clamp bound.
    static const std::vector<float> values {
        0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 64.0f, -64.0f, 64.000008f, -1.0e6f, 1.0e-40f, -1.0e-40f,
        std::numeric_limits<float>::min(), std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN()
    };
    return values;
}

template <typename F4>
void expectLanes (F4 got, const float (&want)[4], const char* what)
{
    float lanes[4];
    got.store (lanes);

    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE (sameBits (lanes[i], want[i])) << what << ", lane " << i << ": " << lanes[i] << " instead of " << want[i];
}

template <typename F4>
void expectGuardAndClampRules()
{
    const auto& v = awkwardValues();
    const auto n = v.size();

    for (size_t i = 0; i < n; ++i)
    {
        for (size_t j = 0; j < n; ++j)
        {
            // Each lane gets its own value, so a lane that leaks into another shows.
            const float a[4] { v[i], v[j], v[(i + 1) % n], v[(j + 3) % n] };
            const float b[4] { v[j], v[i], v[(j + 2) % n], v[(i + 5) % n] };
            const auto A = F4::load (a);
            float finite[4], clampedWide[4], clampedUnit[4], clampedPerLane[4], low[4], high[4];

            for (int k = 0; k < 4; ++k)
            {
                // Bounds that differ per lane, a NaN bound left out (std::clamp does not allow one).
                high[k] = std::isnan (b[k]) ? std::numeric_limits<float>::infinity() : std::fabs (b[k]);
                low[k] = -high[k];
                // The scalar guard: only non-finite values become 0, so subnormals and negative
                // zero pass through.
                finite[k] = std::isfinite (a[k]) ? a[k] : 0.0f;
                // std::clamp returns a NaN input unchanged, since its comparisons are false, and
                // keeps -0 inside 0..1. The lane forms must match that bit for bit.
                clampedWide[k] = std::clamp (a[k], -64.0f, 64.0f);
                clampedUnit[k] = std::clamp (a[k], 0.0f, 1.0f);
                clampedPerLane[k] = std::clamp (a[k], low[k], high[k]);
            }

            SCOPED_TRACE (testing::Message() << "a " << v[i] << ", b " << v[j]);
            expectLanes (finiteOrZero (A), finite, "finiteOrZero");
            // Uniform bounds made by broadcast and zero, then bounds that differ per lane loaded
            // from arrays.
            expectLanes (simd::clamp (A, F4::broadcast (-64.0f), F4::broadcast (64.0f)), clampedWide, "clamp -64..64");
            expectLanes (simd::clamp (A, F4::zero(), F4::broadcast (1.0f)), clampedUnit, "clamp 0..1");
            expectLanes (simd::clamp (A, F4::load (low), F4::load (high)), clampedPerLane, "clamp -|b|..|b|");
        }
    }
}

TEST (SimdLanes, FiniteGuardAndClampGiveWhatTheScalarCodeGivesInBothForms)
{
    {
        SCOPED_TRACE ("vector form");
        expectGuardAndClampRules<simd::Float4>();
    }
    {
        SCOPED_TRACE ("portable form");
        expectGuardAndClampRules<simd::ScalarFloat4>();
    }
}

template <typename F4>
void expectBinadeSplit()
{
    const auto& v = awkwardValues();

    // Sliding windows of four consecutive values from the list.
    for (size_t i = 0; i + 4 <= v.size(); ++i)
    {
        const auto A = F4::load (&v[i]);
        float significands[4];
        int32_t fields[4];
        significand (A).store (significands);
        A.storeExponentFields (fields);

        for (size_t k = 0; k < 4; ++k)
        {
            uint32_t bits, got;
            std::memcpy (&bits, &v[i + k], sizeof (bits));
            std::memcpy (&got, &significands[k], sizeof (got));
            // The significand keeps the 23 mantissa bits under the exponent field of 1.0, so 0.5
            // gives 1.0 and the sign is dropped.
            EXPECT_EQ (got, (bits & 0x007fffffu) | 0x3f800000u) << v[i + k];
            // The exponent field is the raw bits shifted down with the sign included: -1.0 gives
            // 0x17f, which is 383.
            EXPECT_EQ (fields[k], (int32_t) (bits >> 23)) << v[i + k];

            // For normals this matches frexp, doubled. 64 is 0.5 × 2^7, so the significand is 1.0
            // and the field is 133, with 133 − 127 = 6 = 7 − 1.
            if (std::isnormal (v[i + k]))
            {
                int exponent = 0;
                EXPECT_EQ (2.0f * std::frexp (std::fabs (v[i + k]), &exponent), significands[k]);
                EXPECT_EQ ((fields[k] & 255) - 127, exponent - 1);
            }
        }
    }
}

TEST (SimdLanes, SignificandAndExponentFieldsSplitEachLaneInBothForms)
{
    expectBinadeSplit<simd::Float4>();
    expectBinadeSplit<simd::ScalarFloat4>();
}

/** Finite, infinite, NaN, signed zero, subnormal, either side of the float range, and random. */
std::vector<double> doubleArguments()
{
    const auto inf = std::numeric_limits<double>::infinity();
    // The first double above FLT_MAX, so narrowing to float is exercised just past where it
    // overflows.
    const auto aboveFloat = std::nextafter ((double) FLT_MAX, inf);
    std::vector<double> xs { 0.0, -0.0, 1.0, -1.5, 0.1, (double) FLT_MAX, -(double) FLT_MAX, aboveFloat, -aboveFloat, 1.0e39,
                             DBL_MAX, -DBL_MAX, inf, -inf, std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
                             4.9e-324, -1.0e-310, 1.0e-40, 1.0e300 };
    std::mt19937 random (11);

    // 20000 random values with magnitudes up to 1e45, reaching from below the float subnormals to
    // past the float range.
    for (int i = 0; i < 20000; ++i)
        xs.push_back (std::uniform_real_distribution<double> (-1.0, 1.0) (random) * std::pow (10.0, std::uniform_real_distribution<double> (-45.0, 45.0) (random)));

    return xs;
}

/** Every two-lane double operation, on lanes (a, b) and (b, a), stored lane by lane. */
template <typename Double2>
std::array<double, 20> twoLaneResults (double a, double b)
{
    // Each operation writes its two lanes into its own slot of out, so all results sit at fixed
    // offsets and one memcmp compares the whole array.
    const auto x = Double2::set (a, b);
    const auto y = Double2::set (b, a);
    const auto floatLimit = Double2::broadcast ((double) FLT_MAX);
    std::array<double, 20> out;
    abs (x).store (out.data());
    keepWhere (lessOrEqual (x, y), x).store (out.data() + 2);
    // The mask ANDs two comparisons, keeping y only in lanes where both |x| and |y| are at most
    // FLT_MAX.
    keepWhere (lessOrEqual (abs (x), floatLimit) & lessOrEqual (abs (y), floatLimit), y).store (out.data() + 4);
    // Narrowing to float and widening the low half back, so lanes beyond the float range show how
    // each form narrows them.
    Double2::widenLow (x.narrow()).store (out.data() + 6);
    (x * y - y + x).store (out.data() + 8);
    (x / y).store (out.data() + 10);
    min (x, y).store (out.data() + 12);
    max (x, y).store (out.data() + 14);
    selectGreater (x, y, x, Double2::zero()).store (out.data() + 16);
    out[18] = x.lane0();
    out[19] = x.lane1();
    return out;
}

/** Every four-lane double operation, on the eight values at in. */
template <typename Double4>
RWGL_SIMD_INLINE void fourLaneResults (const double* in, double* out)
{
    // x is loaded from memory and y is built with set, so both ways of making a vector are
    // covered. Nine four-lane results fill 36 slots.
    const auto x = Double4::load (in);
    const auto y = Double4::set (in[4], in[5], in[6], in[7]);
    (x + y).store (out);
    (x - y).store (out + 4);
    (x * y).store (out + 8);
    abs (x).store (out + 12);
    keepWhere (lessOrEqual (x, y) & lessOrEqual (abs (y), Double4::broadcast ((double) FLT_MAX)), x).store (out + 16);
    Double4::widen (x.narrow()).store (out + 20);
    // Built from y's half 1 and x's half 0, so each form must place each half the same way.
    Double4::fromHalves (y.half (1), x.half (0)).store (out + 24);
    Double4::highThenLow (x, y).store (out + 28);
    auto z = Double4::zero();
    // Half 1 of a zero vector is replaced by y's half 0, while the other half keeps its zeros.
    z.setHalf (1, y.half (0));
    z.store (out + 32);
}

// Equals the nine four-lane stores in fourLaneResults.
constexpr int fourLaneResultCount = 36;

#if RWGL_SIMD_AVX
// Wraps the template in a function compiled with the AVX target, and the test calls it only after
// canRun (avx) passes.
RWGL_SIMD_AVX_TARGET void avxFourLaneResults (const double* in, double* out)
{
    fourLaneResults<simd::AvxDouble4> (in, out);
}
#endif

TEST (SimdLanes, ComparisonsAreFalseForNaNAndKeepWhereGivesPositiveZero)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();
    // clang-format off
    const struct
    {
        double a, b;
        bool lessOrEqual;
    } cases[] = {
        { 1.0, 2.0, true }, { 2.0, 1.0, false }, { -0.0, 0.0, true }, { 0.0, -0.0, true }, { inf, inf, true },
        { (double) FLT_MAX, (double) FLT_MAX, true }, { std::nextafter ((double) FLT_MAX, inf), (double) FLT_MAX, false },
        { nan, 1.0, false }, { 1.0, nan, false }, { nan, nan, false },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        double kept[2];
        // keepWhere keeps -3 where the comparison holds and gives +0 elsewhere, so the memcmp also
        // catches a -0 result. A NaN on either side makes the comparison false.
        keepWhere (lessOrEqual (simd::Double2::broadcast (c.a), simd::Double2::broadcast (c.b)), simd::Double2::broadcast (-3.0)).store (kept);
        const auto want = c.lessOrEqual ? -3.0 : 0.0;
        EXPECT_EQ (std::memcmp (&kept[0], &want, sizeof (want)), 0) << c.a << " <= " << c.b;
        EXPECT_EQ (std::memcmp (&kept[1], &want, sizeof (want)), 0) << c.a << " <= " << c.b;
    }
}

TEST (SimdLanes, TwoDoubleVectorAndPortableFormsGiveTheSameBits)
{
    const auto xs = doubleArguments();

    // Each neighbouring pair is run in both lane orders, since twoLaneResults builds (a, b) and
    // (b, a).
    for (size_t i = 0; i + 1 < xs.size(); ++i)
    {
        const auto v = twoLaneResults<simd::Double2> (xs[i], xs[i + 1]);
        const auto s = twoLaneResults<simd::ScalarDouble2> (xs[i], xs[i + 1]);
        // ASSERT stops at the first mismatching pair instead of reporting thousands.
        ASSERT_EQ (std::memcmp (v.data(), s.data(), sizeof (v)), 0) << xs[i] << ", " << xs[i + 1];
    }
}

TEST (SimdLanes, FourDoubleAvxAndPortableFormsGiveTheSameBits)
{
#if RWGL_SIMD_AVX
    // The AVX form is compiled in, but the running processor may still lack AVX.
    if (! simd::canRun (simd::Path::avx))
        GTEST_SKIP() << "no AVX on this processor";

    const auto xs = doubleArguments();

    // Each window of eight consecutive values: the first four for x, the next four for y.
    for (size_t i = 0; i + 8 <= xs.size(); ++i)
    {
        double v[fourLaneResultCount], s[fourLaneResultCount];
        avxFourLaneResults (&xs[i], v);
        fourLaneResults<simd::ScalarDouble4> (&xs[i], s);
        ASSERT_EQ (std::memcmp (v, s, sizeof (v)), 0) << "from value " << i;
    }
#else
    GTEST_SKIP() << "no AVX form on this target";
#endif
}
} // namespace
