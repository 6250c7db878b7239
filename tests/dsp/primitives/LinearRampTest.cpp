/*
 * Tests LinearRamp: its defaults, how setLength turns a rate and a time into a whole sample count
 * with guarded inputs, and stepping to a target that is landed on exactly. It also covers how
 * nearly equal and non-finite targets are handled. A last test runs LinearRamp and CompressorRamp
 * through the same scenarios by way of small adapters and expects them to differ exactly where
 * their rules do.
 */
#include "dsp/primitives/LinearRamp.h"
#include "dsp/compressor/CompressorRamp.h"

#include <gtest/gtest.h>

#include <cmath>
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

// snapTo comes before setLength, so the test also shows that changing the length leaves the
// current value alone.
TEST_P (LinearRampLength, RoundsHalvesAwayAndGuardsItsInputs)
{
    const auto& c = GetParam();
    LinearRamp r;
    r.snapTo (3.0f);
    r.setLength (c.sampleRate, c.seconds);
    EXPECT_EQ (r.length, c.expected);
    EXPECT_EQ (r.current, 3.0f);
}

// Lengths round half away from zero: 1.5 samples gives 2 and 0.49 gives 1. Zero, negative and
// non-finite times give 1. A zero, negative or NaN rate counts as 44100, so 0.02 s gives 882. A
// product past the int32 range is capped at its maximum.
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
    // 10 ms at 48 kHz is 480 samples: 479 reads climb by about 32.7/480 each, and the 480th lands
    // on -7.3 exactly.
    r.setLength (48000.0, 0.01);
    r.snapTo (-40.0f);
    r.setTarget (-7.3f);

    float previous = -40.0f;

    for (int i = 0; i < 479; ++i)
    {
        const auto v = r.next();
        ASSERT_GT (v, previous);
        ASSERT_NEAR (v, -40.0f + (32.7f * static_cast<float> (i + 1)) / 480.0f, 1.0e-3f);
        previous = v;
    }

    EXPECT_EQ (r.next(), -7.3f);
    EXPECT_EQ (r.next(), -7.3f);
    // Once landed, further reads hold the target and countdown stays at zero.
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

    // A target 5e-8 above the current one is treated as the same target: both countdown and target
    // are left untouched.
    const auto countdown = r.countdown;
    r.setTarget (1.0f + 5.0e-8f);
    EXPECT_EQ (r.countdown, countdown);
    EXPECT_EQ (r.target, 1.0f);

    const auto here = r.current;
    // A NaN target freezes the ramp at its present value for 1000 reads, well past the 380 steps
    // it had left.
    r.setTarget (nanF);

    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (r.next(), here);

    r.setTarget (infF);
    EXPECT_EQ (r.next(), here);

    // snapTo still moves the ramp after the non-finite targets and ends any ramp in progress.
    r.snapTo (5.0f);
    EXPECT_EQ (r.next(), 5.0f);
    EXPECT_EQ (r.countdown, 0);
}
// The gate/EQ ramp and the compressor ramp share their stepping and differ only in their rules.
// Each row drives both through one story that only a rule they differ on can tell apart, so a
// rule wired to the wrong ramp fails here.
enum class RuleStory
{
    lengthAtNanRate,   // samples of a 10 ms ramp at a NaN rate
    lengthAt500Hz,     // samples of a 10 ms ramp at 500 Hz
    oneFloatStepAbove, // at 1, heading for the next float up: samples until it is there
    nonFiniteMidRamp,  // 0 to 1, a NaN target after 100 samples: samples until 1 is reached
    jumpToNan,         // the value read after a jump to NaN
    overflowingStep    // -max to +max: the first value read
};

// Adapters that give both ramps one interface: prepare takes milliseconds, jump sets the value at
// once, and head starts a ramp.
struct GateEqSide
{
    LinearRamp ramp;
    void prepare (double rate, double ms) { ramp.setLength (rate, ms / 1000.0); }
    void jump (float v) { ramp.snapTo (v); }
    void head (float v) { ramp.setTarget (v); }
    float next() { return ramp.next(); }
};

struct CompressorSide
{
    CompressorRamp ramp;
    // Passes the milliseconds to configure unconverted, whereas the gate/EQ side divides by 1000
    // for setLength.
    void prepare (double rate, double ms) { ramp.configure (rate, (float) ms); }
    void jump (float v) { ramp.setTarget (v, true); }
    void head (float v) { ramp.setTarget (v, false); }
    float next() { return ramp.getNextValue(); }
};

// Counts reads until the exact value appears, with 1 for the first read, and gives -1 when it
// never appears within limit.
template <typename Side>
float samplesUntil (Side& side, float value, int limit = 100000)
{
    for (int n = 1; n <= limit; ++n)
        if (side.next() == value)
            return (float) n;

    return -1.0f;
}

// Plays one story on a fresh side and returns the number it yields, so both ramps are driven
// through identical steps.
template <typename Side>
float tell (RuleStory story)
{
    Side side;
    const float above1 = std::nextafter (1.0f, 2.0f);
    const float maxF = std::numeric_limits<float>::max();

    switch (story)
    {
        case RuleStory::lengthAtNanRate:
            side.prepare (std::numeric_limits<double>::quiet_NaN(), 10.0);
            side.jump (0.0f);
            side.head (1.0f);
            return samplesUntil (side, 1.0f);
        case RuleStory::lengthAt500Hz:
            side.prepare (500.0, 10.0);
            side.jump (0.0f);
            side.head (1.0f);
            return samplesUntil (side, 1.0f);
        case RuleStory::oneFloatStepAbove:
            side.prepare (48000.0, 10.0);
            side.jump (1.0f);
            side.head (above1);
            // The 2000-read limit is well past the 480-sample ramp, so -1 means the one-float step
            // was never taken.
            return samplesUntil (side, above1, 2000);
        case RuleStory::nonFiniteMidRamp:
            side.prepare (48000.0, 10.0);
            side.jump (0.0f);
            side.head (1.0f);

            for (int i = 0; i < 100; ++i)
                side.next();

            // The NaN target arrives after 100 of 480 steps, and the count covers only the reads
            // after it.
            side.head (nanF);
            return samplesUntil (side, 1.0f, 2000);
        case RuleStory::jumpToNan:
            side.prepare (48000.0, 10.0);
            side.jump (nanF);
            return side.next();
        case RuleStory::overflowingStep:
            side.prepare (48000.0, 10.0);
            side.jump (-maxF);
            side.head (maxF);
            return side.next();
    }

    // Reached only by a value outside the enum.
    return 0.0f;
}

struct RuleCase
{
    RuleStory story;
    float gateEq;
    float compressor;
};

void expectSameValue (float actual, float expected, const char* side, int row)
{
    // NaN never equals itself, so a NaN expectation is checked with isnan instead.
    if (std::isnan (expected))
        EXPECT_TRUE (std::isnan (actual)) << side << " row " << row;
    else
        EXPECT_EQ (actual, expected) << side << " row " << row;
}

TEST (LinearRampRules, TheTwoRampsPartOnlyWhereTheirRulesDo)
{
    const float maxF = std::numeric_limits<float>::max();
    // A -1 in a row means the value was not read within that story's limit.
    const RuleCase cases[] = {
        { RuleStory::lengthAtNanRate, 441.0f, 480.0f },  // 44100 vs 48000 fallback
        { RuleStory::lengthAt500Hz, 5.0f, 10.0f },       // the compressor counts at 1000 Hz at least
        { RuleStory::oneFloatStepAbove, 480.0f, -1.0f }, // 1e-7 vs float epsilon: 1.19e-7 apart
        { RuleStory::nonFiniteMidRamp, -1.0f, 380.0f },  // held where it is vs ignored
        { RuleStory::jumpToNan, nanF, 0.0f },            // unguarded vs 0
        { RuleStory::overflowingStep, infF, maxF },      // unguarded vs the target
    };

    int row = 0;

    for (const auto& c : cases)
    {
        expectSameValue (tell<GateEqSide> (c.story), c.gateEq, "gate/EQ", row);
        expectSameValue (tell<CompressorSide> (c.story), c.compressor, "compressor", row);
        ++row;
    }
}
} // namespace
} // namespace rwgl7304
