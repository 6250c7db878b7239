/*
 * Checks the linear ramp through its public fields: a new ramp is at rest at 0 with length 1,
 * setLength turns a rate and a duration into a whole number of samples and keeps its inputs in
 * range, next() walks to the target in that many calls and ends exactly on it, and setTarget
 * ignores targets that are nearly equal or not finite. snapTo jumps to a value and ends any ramp
 * in progress.
 */
#include "dsp/LinearRamp.h"

#include <gtest/gtest.h>

#include <limits>

namespace rwgl7304
{
namespace
{
constexpr float nanF = std::numeric_limits<float>::quiet_NaN();
constexpr float infF = std::numeric_limits<float>::infinity();

TEST (LinearRamp, NewRampIsZeroWithLengthOne)
{
    LinearRamp r;
    EXPECT_EQ (r.current, 0.0f);
    EXPECT_EQ (r.target, 0.0f);
    EXPECT_EQ (r.step, 0.0f);
    EXPECT_EQ (r.countdown, 0);
    EXPECT_EQ (r.length, 1);
}

struct LengthCase
{
    double sampleRate;
    double seconds;
    int32_t expected;
};

class LinearRampLength : public ::testing::TestWithParam<LengthCase>
{
};

TEST_P (LinearRampLength, RoundsHalvesAwayAndGuardsItsInputs)
{
    const auto& c = GetParam();
    LinearRamp r;
    r.snapTo (3.0f);
    r.setLength (c.sampleRate, c.seconds);
    EXPECT_EQ (r.length, c.expected);
    // setLength only changes the length: the value set by snapTo is still the current value
    // afterwards.
    EXPECT_EQ (r.current, 3.0f);
}

// Worked rows: 48000 × 0.02 = 960. 1.5 samples rounds up to 2, and 0.49 samples gives the minimum
// of 1. Zero, negative, NaN and infinite durations all give 1. A zero, negative or NaN rate gives
// the same counts as 44100 Hz: 0.02 s becomes 882 and 0.01 s becomes 441. 1e9 × 1e9 is capped at
// the int32 maximum.
INSTANTIATE_TEST_SUITE_P (Table,
                          LinearRampLength,
                          ::testing::Values (LengthCase { 48000.0, 0.02, 960 },
                                             LengthCase { 48000.0, 0.01, 480 },
                                             LengthCase { 44100.0, 0.01, 441 },
                                             LengthCase { 48000.0, 0.5 / 48000.0 * 3.0, 2 }, // 1.5 samples
                                             LengthCase { 48000.0, 0.49 / 48000.0, 1 },
                                             LengthCase { 48000.0, 0.0, 1 },
                                             LengthCase { 48000.0, -1.0, 1 },
                                             LengthCase { 48000.0, std::numeric_limits<double>::quiet_NaN(), 1 },
                                             LengthCase { 48000.0, std::numeric_limits<double>::infinity(), 1 },
                                             LengthCase { 0.0, 0.02, 882 },
                                             LengthCase { -96000.0, 0.02, 882 },
                                             LengthCase { std::numeric_limits<double>::quiet_NaN(), 0.01, 441 },
                                             LengthCase { 1.0e9, 1.0e9, std::numeric_limits<int32_t>::max() }));

TEST (LinearRamp, RampsOverItsLengthAndLandsExactlyOnTheTarget)
{
    LinearRamp r;
    r.setLength (48000.0, 0.01);
    r.snapTo (-40.0f);
    r.setTarget (-7.3f);

    float previous = -40.0f;

    // The length is 480 samples and the span is 32.7, so call i + 1 should be near -40 + 32.7 × (i
    // + 1) / 480 and strictly rising. That covers 479 calls; the 480th is checked separately.
    for (int i = 0; i < 479; ++i)
    {
        const auto v = r.next();
        ASSERT_GT (v, previous);
        ASSERT_NEAR (v, -40.0f + (32.7f * static_cast<float> (i + 1)) / 480.0f, 1.0e-3f);
        previous = v;
    }

    // The last step returns the target bit for bit, not an accumulated sum. Later calls hold it,
    // and the countdown stays at 0.
    EXPECT_EQ (r.next(), -7.3f);
    EXPECT_EQ (r.next(), -7.3f);
    EXPECT_EQ (r.countdown, 0);
}

TEST (LinearRamp, NearlyEqualTargetDoesNotRestartAndNonFiniteKeepsTheRampWhereItIs)
{
    LinearRamp r;
    r.setLength (48000.0, 0.01);
    r.snapTo (0.0f);
    r.setTarget (1.0f);

    for (int i = 0; i < 100; ++i)
        r.next();

    const auto countdown = r.countdown;
    // 1 + 5e-8 is within float rounding of the current target, so neither the countdown nor the
    // stored target may change.
    r.setTarget (1.0f + 5.0e-8f);
    EXPECT_EQ (r.countdown, countdown);
    EXPECT_EQ (r.target, 1.0f);

    const auto here = r.current;
    // A NaN target freezes the ramp at the value it had reached, for as long as it is polled. An
    // infinite target does the same.
    r.setTarget (nanF);

    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (r.next(), here);

    r.setTarget (infF);
    EXPECT_EQ (r.next(), here);

    // snapTo recovers from the frozen state and clears the countdown, so next() returns the
    // snapped value.
    r.snapTo (5.0f);
    EXPECT_EQ (r.next(), 5.0f);
    EXPECT_EQ (r.countdown, 0);
}
} // namespace
} // namespace rwgl7304
