// The lane selections, tests, guards and clamp: the vector and the portable forms against the
// scalar rule they stand for, NaN and signed zeros included.
#include "dsp/SimdLanes.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using namespace rwgl7304;

// Compares the bit patterns, so that -0 and +0 count as different and a NaN can match a NaN. ==
// would say 0 == -0 and would never match a NaN.
bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }

// Runs both selections and anyGreater on one case for any four-lane type with load, store,
// broadcast-free helpers and lane1, and checks each lane against the scalar ternary it stands for.
template <typename F4>
void expectLaneRules (const float (&a)[4], const float (&b)[4])
{
    const float x[4] { 1.0f, 2.0f, 3.0f, 4.0f };
    const float y[4] { -1.0f, -2.0f, -3.0f, -4.0f };
    const auto A = F4::load (a), B = F4::load (b), X = F4::load (x), Y = F4::load (y);
    float lessOrEqual[4], greater[4];
    selectLessOrEqual (A, B, X, Y).store (lessOrEqual);
    selectGreater (A, B, X, Y).store (greater);
    bool anyLaneGreater = false;

    for (int i = 0; i < 4; ++i)
    {
        // A NaN on either side makes both a <= b and a > b false. In the second case, lane 2 (NaN
        // against 1) must therefore pick y[2] = -3 in both selections.
        EXPECT_TRUE (sameBits (lessOrEqual[i], a[i] <= b[i] ? x[i] : y[i])) << "lane " << i;
        EXPECT_TRUE (sameBits (greater[i], a[i] > b[i] ? x[i] : y[i])) << "lane " << i;
        anyLaneGreater = anyLaneGreater || a[i] > b[i];
    }

    // anyGreater must agree with an OR over the scalar comparisons. The last two cases cover "no
    // lane" and "only lane 3".
    EXPECT_EQ (anyGreater (A, B), anyLaneGreater);
    // lane1 reads the second lane; it is compared bitwise so that -0 and NaN survive.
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
    // The third case pits infinities against the largest finite floats, and denormals against
    // zero, where the scalar comparison says greater and less.
    const std::vector<Case> cases {
        { { 0.0f, 1.0f, -1.0f, 2.5f }, { 0.0f, 0.5f, -0.5f, 2.5f } },  // equal, greater, less, equal
        { { -0.0f, 0.0f, nan, 1.0f }, { 0.0f, -0.0f, 1.0f, nan } },    // signed zeros are equal; NaN compares false
        { { inf, -inf, 1.0e-40f, -1.0e-40f }, { 3.4e38f, -3.4e38f, 0.0f, 0.0f } },
        { { 1.0f, 1.0f, 1.0f, 1.0f }, { 2.0f, 2.0f, 2.0f, 2.0f } },   // no lane greater
        { { 1.0f, 1.0f, 1.0f, 3.0f }, { 2.0f, 2.0f, 2.0f, 2.0f } },   // only the last lane greater
    };

    for (const auto& c : cases)
    {
        // Each case goes through the vector form and the portable form. Both must match the scalar
        // rule, and so each other.
        expectLaneRules<simd::Float4> (c.a, c.b);
        expectLaneRules<simd::ScalarFloat4> (c.a, c.b);
    }
}

/** Values where the lane forms and the scalar code could part. */
const std::vector<float>& awkwardValues()
{
    // The 18 values include both signed zeros, values just inside and outside the ±64 bound
    // (64.000008), denormals, the smallest normal, the largest finite values, both infinities and
    // NaNs of both signs.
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

// Runs finiteOrZero and three clamps on every ordered pair of the awkward values (18 × 18 = 324
// pairs, four lanes each), against the scalar results.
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
            // b uses different index offsets from a, so each lane's bound differs from its value
            // and from the other lanes.
            const float b[4] { v[j], v[i], v[(j + 2) % n], v[(i + 5) % n] };
            const auto A = F4::load (a);
            float finite[4], clampedWide[4], clampedUnit[4], clampedPerLane[4], low[4], high[4];

            for (int k = 0; k < 4; ++k)
            {
                // Bounds that differ per lane, a NaN bound left out (std::clamp does not allow one).
                high[k] = std::isnan (b[k]) ? std::numeric_limits<float>::infinity() : std::fabs (b[k]);
                // The per-lane range is symmetric, -|b|..|b|. A NaN b has already become an
                // infinite bound, which leaves a unclamped.
                low[k] = -high[k];
                // finiteOrZero keeps every finite value bit for bit, -0 included, and turns NaN
                // and ±infinity into +0.
                finite[k] = std::isfinite (a[k]) ? a[k] : 0.0f;
                // std::clamp returns its value when neither comparison is true. So a NaN passes
                // through with its sign, and -0 clamped to 0..1 stays -0; the lane forms must
                // match this bitwise.
                clampedWide[k] = std::clamp (a[k], -64.0f, 64.0f);
                clampedUnit[k] = std::clamp (a[k], 0.0f, 1.0f);
                clampedPerLane[k] = std::clamp (a[k], low[k], high[k]);
            }

            // Names the pair in any failure, since a single grid run covers all 324 pairs.
            SCOPED_TRACE (testing::Message() << "a " << v[i] << ", b " << v[j]);
            expectLanes (finiteOrZero (A), finite, "finiteOrZero");
            expectLanes (simd::clamp (A, F4::broadcast (-64.0f), F4::broadcast (64.0f)), clampedWide, "clamp -64..64");
            expectLanes (simd::clamp (A, F4::zero(), F4::broadcast (1.0f)), clampedUnit, "clamp 0..1");
            expectLanes (simd::clamp (A, F4::load (low), F4::load (high)), clampedPerLane, "clamp -|b|..|b|");
        }
    }
}

// The same grid is run once per form, each under its own trace label.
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
} // namespace
