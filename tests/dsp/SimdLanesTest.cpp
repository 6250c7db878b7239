// The lane selections and tests: the vector and the portable forms against the scalar rule they
// stand for, NaN and signed zeros included.
#include "dsp/SimdLanes.h"
#include <gtest/gtest.h>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using namespace rwgl7304;

bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }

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
        EXPECT_TRUE (sameBits (lessOrEqual[i], a[i] <= b[i] ? x[i] : y[i])) << "lane " << i;
        EXPECT_TRUE (sameBits (greater[i], a[i] > b[i] ? x[i] : y[i])) << "lane " << i;
        anyLaneGreater = anyLaneGreater || a[i] > b[i];
    }

    EXPECT_EQ (anyGreater (A, B), anyLaneGreater);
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
        { { 0.0f, 1.0f, -1.0f, 2.5f }, { 0.0f, 0.5f, -0.5f, 2.5f } },  // equal, greater, less, equal
        { { -0.0f, 0.0f, nan, 1.0f }, { 0.0f, -0.0f, 1.0f, nan } },    // signed zeros are equal; NaN compares false
        { { inf, -inf, 1.0e-40f, -1.0e-40f }, { 3.4e38f, -3.4e38f, 0.0f, 0.0f } },
        { { 1.0f, 1.0f, 1.0f, 1.0f }, { 2.0f, 2.0f, 2.0f, 2.0f } },   // no lane greater
        { { 1.0f, 1.0f, 1.0f, 3.0f }, { 2.0f, 2.0f, 2.0f, 2.0f } },   // only the last lane greater
    };

    for (const auto& c : cases)
    {
        expectLaneRules<simd::Float4> (c.a, c.b);
        expectLaneRules<simd::ScalarFloat4> (c.a, c.b);
    }
}
} // namespace
