/*
 * Tests the pure meter functions: mapping gain reduction in dB to a needle frame on a strip of 120
 * frames (0 to 119), stepping the needle toward a target each tick, rounding a position to a
 * frame, letting the idle level fall, counting idle host ticks, and reading the bus peaks. All of
 * them are free functions or act on a NeedleState value, so each test calls them directly with
 * fixed inputs.
 */
#include "ui/panel/MeterBallistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using namespace rwgl7304::ui;
using namespace rwgl7304::ui::panel;

TEST (MeterBallistics, NeedleCurvePassesItsPointsAndSampleValues)
{
    // clang-format off
    const struct
    {
        float db;
        float frame;
        float tolerance;
    } cases[] = {
        { 0.0f, 0.0f, 0.0f },     { 1.0f, 13.0f, 1e-4f },   { 3.0f, 37.0f, 1e-4f },    { 5.0f, 60.5f, 1e-4f },
        { 10.0f, 94.5f, 1e-4f },  { 20.0f, 119.0f, 1e-4f }, { 0.5f, 6.56f, 0.006f },   { 2.0f, 25.16f, 0.006f },
        { 7.5f, 80.41f, 0.006f }, { 15.0f, 109.47f, 0.006f }, { 25.0f, 119.0f, 0.0f }, { -3.0f, 0.0f, 0.0f },
    };
    // clang-format on

    for (const auto& c : cases)
        EXPECT_NEAR (mapGainReductionToFrame (c.db), c.frame, c.tolerance) << c.db << " dB";

    // Non-finite input of any kind puts the needle at rest on frame 0.
    EXPECT_EQ (mapGainReductionToFrame (std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ (mapGainReductionToFrame (std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ (mapGainReductionToFrame (-std::numeric_limits<float>::infinity()), 0.0f);

    float previous = 0.0f;

    // Sweeping in 0.05 dB steps checks that the curve never falls between its points.
    for (float db = 0.0f; db <= 20.0f; db += 0.05f)
    {
        const float frame = mapGainReductionToFrame (db);
        EXPECT_GE (frame, previous) << "not monotone at " << db;
        previous = frame;
    }
}

/** Runs ticks until the needle rests on target; returns the positions after each tick. */
std::vector<float> runNeedle (NeedleState& needle, float target)
{
    std::vector<float> positions;

    // The loop stops once the needle rests exactly on target with zero velocity. The 200-tick cap
    // ends it if the needle never settles, and the size check below then fails.
    for (int tick = 0; tick < 200 && ! (needle.position == target && needle.velocity == 0.0f); ++tick)
    {
        stepNeedle (needle, target);
        positions.push_back (needle.position);
    }

    return positions;
}

TEST (MeterBallistics, TenDecibelsFromRestSettleOnTheThirteenthTickAndFallBackInSeventeen)
{
    NeedleState needle;
    const float target = mapGainReductionToFrame (10.0f);
    const auto rise = runNeedle (needle, target);

    // 10 dB maps to frame 94.5. Ten ticks at 8 frames reach 80, and three more ticks close the
    // last 14.5 frames and settle, which makes 13.
    ASSERT_EQ (rise.size(), 13u);

    for (size_t tick = 0; tick < 10; ++tick)
        EXPECT_NEAR (rise[tick], 8.0f * float (tick + 1), 1e-4f) << "tick " << tick + 1 << " moves at the 8-frame limit";

    EXPECT_NEAR (rise.back(), 94.5f, 1e-4f);
    // 94.5 rounds half to even, so it gives 94.
    EXPECT_EQ (needleFrameIndex (rise.back()), 94); // the half goes to the even frame

    const auto fall = runNeedle (needle, 0.0f);
    // At most 6 frames a tick, the 94.5 frames need at least 16 ticks; the needle settles on the
    // 17th.
    ASSERT_EQ (fall.size(), 17u);
    EXPECT_EQ (fall.back(), 0.0f);

    float previous = 94.5f;

    for (const float position : fall)
    {
        EXPECT_LE (previous - position, 6.0f + 1e-4f) << "falls at most 6 frames a tick";
        previous = position;
    }
}

TEST (MeterBallistics, NeedleSnapsWithinATenthOfAFrameAndFramesStayOnTheStrip)
{
    NeedleState needle { 50.0f, 3.0f };
    // The target is 0.09 frames away, less than a tenth, so the needle lands exactly on it and its
    // velocity is cleared despite the 3.0 it had.
    stepNeedle (needle, 50.09f);
    EXPECT_EQ (needle.position, 50.09f);
    EXPECT_EQ (needle.velocity, 0.0f);

    // clang-format off
    const struct
    {
        float position;
        int frame;
    } frames[] = { { 0.0f, 0 },   { 0.5f, 0 },    { 1.5f, 2 },   { 2.5f, 2 },   { 118.6f, 119 },
                   { 119.0f, 119 }, { 400.0f, 119 }, { -5.0f, 0 }, { std::numeric_limits<float>::quiet_NaN(), 0 } };
    // clang-format on

    for (const auto& f : frames)
        EXPECT_EQ (needleFrameIndex (f.position), f.frame) << f.position;
}

TEST (MeterBallistics, IdleFallAndActivity)
{
    // Each call drops the level by 3 dB and never goes below -120: -118.5 falls to -120, not to
    // -121.5.
    EXPECT_EQ (fallIdleLevel (-6.0f), -9.0f);
    EXPECT_EQ (fallIdleLevel (-118.5f), -120.0f);
    EXPECT_EQ (fallIdleLevel (-120.0f), -120.0f);

    int idle = 0;
    // With no activity the host counts as idle from the fourth tick on.
    const bool expectedIdle[] = { false, false, false, true, true, true };

    for (const bool expected : expectedIdle)
    {
        idle = nextIdleTicks (idle, false);
        EXPECT_EQ (isHostIdle (idle), expected) << idle;
    }

    // After six quiet ticks the count is 4, so it stops rising there. Any activity resets it to 0.
    EXPECT_EQ (idle, 4);
    EXPECT_EQ (nextIdleTicks (idle, true), 0);
}

TEST (MeterBallistics, BusPeaksReadOnlyTheChannelsThatExist)
{
    std::vector<int> reads;
    auto reader = [&] (int channel) {
        reads.push_back (channel);
        return channel == 0 ? 0.25f : 0.75f;
    };

    // Two channels read channels 0 and 1. One channel reads only channel 0 and copies its peak
    // into both slots. Zero channels read nothing and give zeros, so across the three calls the
    // reads are 0, 1, 0.
    EXPECT_EQ (readBusPeaks (2, reader), (std::array<float, 2> { 0.25f, 0.75f }));
    EXPECT_EQ (readBusPeaks (1, reader), (std::array<float, 2> { 0.25f, 0.25f }));
    EXPECT_EQ (readBusPeaks (0, reader), (std::array<float, 2> { 0.0f, 0.0f }));
    EXPECT_EQ (reads, (std::vector<int> { 0, 1, 0 }));
}
} // namespace
