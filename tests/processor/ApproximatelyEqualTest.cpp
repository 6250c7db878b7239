/*
 * Checks approximatelyEqual on tiny gaps near zero and near -0.5, on two larger gaps, on NaN,
 * which never equals itself, and on infinity, which does.
 */
#include "processor/ApproximatelyEqual.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using rwgl7304::approximatelyEqual;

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
} // namespace
