/*
 * Pins both tolerant float comparisons down by example: an absolute margin near zero, a relative
 * one elsewhere, two equal infinities matching and NaN never matching itself.
 */
#include "dsp/primitives/ToleranceComparison.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using rwgl7304::approximatelyEqual;
using rwgl7304::isNearlyEqual;

TEST (ApproximatelyEqual, AbsoluteNearZeroRelativeElsewhereExactWhenNotFinite)
{
    EXPECT_TRUE (approximatelyEqual (0.0f, 1.0e-39f));
    EXPECT_TRUE (approximatelyEqual (-0.5f, -0.5f - 2.0e-8f));
    EXPECT_FALSE (approximatelyEqual (-0.5f, -0.5001f));
    EXPECT_FALSE (approximatelyEqual (0.0f, 1.0e-6f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE (approximatelyEqual (nan, nan));
    EXPECT_TRUE (approximatelyEqual (std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()));
}

TEST (IsNearlyEqual, UsesAbsoluteAndRelativeTolerance)
{
    // These two cases bound isNearlyEqual's absolute margin near zero between 1e-7 and 2e-7.
    EXPECT_TRUE (isNearlyEqual (0.0f, 1.0e-7f));
    EXPECT_FALSE (isNearlyEqual (0.0f, 2.0e-7f));
    // 1000.00006 is the next float above 1000, one step of about 6.1e-5, and passes; 1000.001 is
    // about 16 steps away and fails.
    EXPECT_TRUE (isNearlyEqual (1000.0f, 1000.00006f));
    EXPECT_FALSE (isNearlyEqual (1000.0f, 1000.001f));
    EXPECT_FALSE (isNearlyEqual (-1.0f, 1.0f));
    EXPECT_FALSE (isNearlyEqual (std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE (isNearlyEqual (std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()));
    EXPECT_FALSE (isNearlyEqual (std::numeric_limits<float>::infinity(), 1.0e30f));
}
} // namespace
