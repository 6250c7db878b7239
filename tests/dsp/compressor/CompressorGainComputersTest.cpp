/*
 * Unit tests for the compressor's helper functions (exponential approximation, time coefficient,
 * decibel-to-gain conversion, soft knee, static curve, FET tables) and for its three per-sample
 * gain computers. The helper tests are tables of inputs and expected outputs, including the
 * fallback values for NaN, infinite and out-of-range arguments. The computer tests drive
 * GainComputerRun, which feeds a constant key to one computer through a CompressorDetectorState
 * that persists between calls, then check the returned reduction or the state's envelopes. A
 * parameterised suite checks that each computer settles on its own static curve; the other tests
 * check time constants, clamps and recovery after bad key samples.
 */
#include "dsp/compressor/CompressorGainComputers.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>

namespace rwgl7304
{
namespace
{
// Shared bad inputs; several helpers are expected to map them to a fixed fallback rather than
// propagate them.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// Fixes the edges of approximateExpNegative: 1 for zero, negative, NaN and +inf arguments, 0 from
// 6 upward, within 2e-5 of exp(-x) on [0, 1].
TEST (CompressorHelpers, PadeExponentialHasItsFixedPointsAndTracksExp)
{
    EXPECT_EQ (approximateExpNegative (0.0f), 1.0f);
    EXPECT_EQ (approximateExpNegative (-3.0f), 1.0f);
    EXPECT_EQ (approximateExpNegative (nan), 1.0f);
    EXPECT_EQ (approximateExpNegative (inf), 1.0f);
    EXPECT_EQ (approximateExpNegative (6.0f), 0.0f);
    EXPECT_EQ (approximateExpNegative (50.0f), 0.0f);

    // Time constants put x well below 1, where the approximation must be close to exact.
    for (float x = 0.0f; x <= 1.0f; x += 0.01f)
        EXPECT_NEAR (approximateExpNegative (x), std::exp (-x), 2.0e-5f) << x;

    // Between the fixed points the output must stay inside [0, 1], checked in steps of 0.05.
    for (float x = 0.0f; x < 6.0f; x += 0.05f)
    {
        EXPECT_GE (approximateExpNegative (x), 0.0f);
        EXPECT_LE (approximateExpNegative (x), 1.0f);
    }
}

// A one-pole coefficient for a time T must decay to 1/e after T worth of samples, e.g. 10 ms at 48
// kHz is 480 samples, and coefficient^480 must be within 2e-3 of 0.3679.
TEST (CompressorHelpers, CoefficientDecaysByOneOverEAfterItsTime)
{
    struct Case
    {
        float ms;
        double rate;
    };

    for (const auto& c : { Case { 10.0f, 48000.0 }, Case { 1.0f, 96000.0 }, Case { 250.0f, 44100.0 }, Case { 60.0f, 8000.0 } })
    {
        const auto coefficient = (double) millisecondsToCoefficient (c.ms, c.rate);
        // Sample count in double, so the power does not lose precision for the 250 ms case (11025
        // samples).
        const auto samples = c.ms * 0.001 * c.rate;
        EXPECT_NEAR (std::pow (coefficient, samples), std::exp (-1.0), 2.0e-3) << c.ms << " ms at " << c.rate;
    }

    // A NaN time falls back to the 1 ms coefficient, and rates of 10 Hz and 1000 Hz give the same
    // coefficient, so very low rates are treated alike.
    EXPECT_EQ (millisecondsToCoefficient (nan, 48000.0), millisecondsToCoefficient (1.0f, 48000.0));
    EXPECT_EQ (millisecondsToCoefficient (5.0f, 10.0), millisecondsToCoefficient (5.0f, 1000.0));
    // Zero milliseconds gives coefficient 0: the filter output equals its input each sample.
    EXPECT_EQ (millisecondsToCoefficient (0.0f, 48000.0), 0.0f); // no memory at all
}

// Expected gains are clamped to [1e-6, 63.095734], i.e. the range from -120 dB to 36 dB; NaN and
// -inf fall back to unity. The tolerance is relative (gain times 1e-5), so the 1e-6 floor is
// checked as tightly as unity.
TEST (CompressorHelpers, DecibelsToGain)
{
    struct Case
    {
        float db;
        float gain;
    };

    for (const auto& c : { Case { 0.0f, 1.0f }, Case { 20.0f, 10.0f }, Case { -6.0206f, 0.5f }, Case { -120.0f, 1.0e-6f },
                           Case { -121.0f, 1.0e-6f }, Case { -1.0e9f, 1.0e-6f }, Case { 36.0f, 63.095734f },
                           Case { 80.0f, 63.095734f }, Case { nan, 1.0f }, Case { -inf, 1.0f } })
        EXPECT_NEAR (decibelsToGain (c.db), c.gain, c.gain * 1.0e-5f) << c.db;

    // Unity must be exact at 0 dB, not merely within tolerance.
    EXPECT_EQ (decibelsToGain (0.0f), 1.0f);
}

// The expected values follow a quadratic knee centred on the threshold: for width 4 the output is
// 0 below an overshoot of -2, (overshoot + 2)^2 / 8 inside the knee (0 gives 0.5, 1 gives 1.125, 2
// gives 2) and the overshoot itself above +2.
TEST (CompressorHelpers, SoftKneeTable)
{
    struct Case
    {
        float overshoot, width, expected;
    };

    for (const auto& c : { Case { -2.0f, 4.0f, 0.0f }, Case { -3.0f, 4.0f, 0.0f }, Case { 0.0f, 4.0f, 0.5f },
                           Case { 1.0f, 4.0f, 1.125f }, Case { 2.0f, 4.0f, 2.0f }, Case { 7.0f, 4.0f, 7.0f },
                           // at most 0.0001 dB wide, negative or not finite: a hard knee
                           Case { -0.5f, 0.0001f, 0.0f }, Case { 0.5f, 0.0001f, 0.5f }, Case { 0.5f, -3.0f, 0.5f },
                           Case { 0.5f, nan, 0.5f }, Case { -0.5f, nan, 0.0f } })
        EXPECT_NEAR (softKnee (c.overshoot, c.width), c.expected, 1.0e-6f) << c.overshoot << " over a knee of " << c.width;
}

// Expected reduction is softKnee(level - threshold, knee) times (1 - 1/ratio), clamped to [0,
// limit]; e.g. level 0, threshold -18, ratio 2 is an 18 dB overshoot, giving 9 dB. A NaN threshold
// falls back to -18 and the threshold is clamped to [-120, 24]; a NaN limit acts as 30, while a
// limit of 100 lets the -500 case reach 120 x 0.5 = 60 dB. Ratios at or below 1, just above 1, or
// NaN give no reduction, and a level of -119 gives none even above a -120 threshold.
TEST (CompressorHelpers, StaticCurveTable)
{
    struct Case
    {
        float level, threshold, ratio, knee, limit, expected;
    };

    const Case cases[] = {
        { -22.0f, -18.0f, 2.0f, 8.0f, 30.0f, 0.0f }, // below the knee
        { -18.0f, -18.0f, 2.0f, 8.0f, 30.0f, 0.5f }, // middle of the knee
        { -14.0f, -18.0f, 2.0f, 8.0f, 30.0f, 2.0f }, // top of the knee
        { 0.0f, -18.0f, 2.0f, 8.0f, 30.0f, 9.0f },
        { 0.0f, -18.0f, 4.0f, 0.0f, 30.0f, 13.5f },
        { -17.9f, -18.0f, 4.0f, 0.0f, 30.0f, 0.075f }, // hard knee starts at once
        { 0.0f, -18.0f, 1.0f, 8.0f, 30.0f, 0.0f },     // ratio 1 and just above it: none
        { 0.0f, -18.0f, 1.0001f, 8.0f, 30.0f, 0.0f },
        { 0.0f, -18.0f, 0.5f, 8.0f, 30.0f, 0.0f },
        { 0.0f, -18.0f, nan, 8.0f, 30.0f, 0.0f },
        { -119.0f, -120.0f, 20.0f, 0.0f, 30.0f, 0.0f }, // silence floor
        { nan, -60.0f, 4.0f, 0.0f, 30.0f, 0.0f },
        { 24.0f, -60.0f, 20.0f, 0.0f, 30.0f, 30.0f }, // limits
        { 24.0f, -60.0f, 20.0f, 0.0f, 12.0f, 12.0f },
        { 24.0f, -60.0f, 20.0f, 0.0f, nan, 30.0f },
        { 24.0f, -60.0f, 20.0f, 0.0f, -5.0f, 0.0f },
        { 0.0f, nan, 2.0f, 0.0f, 30.0f, 9.0f },       // threshold falls back to -18
        { 0.0f, -500.0f, 2.0f, 0.0f, 100.0f, 60.0f }, // threshold clamped to -120
        { 30.0f, 40.0f, 2.0f, 0.0f, 30.0f, 3.0f },    // threshold clamped to 24
    };

    for (const auto& c : cases)
        EXPECT_NEAR (computeStaticGainReduction (c.level, c.threshold, c.ratio, c.knee, c.limit), c.expected, 1.0e-4f)
            << "level " << c.level << " threshold " << c.threshold << " ratio " << c.ratio << " knee " << c.knee
            << " limit " << c.limit;
}

// Knee width and release scale are tabulated at ratios 1, 4, 6, 8, 10, 12, 16 and 20, held at the
// end values outside that range (35 uses the ratio-20 row; 0.2 and NaN use the ratio-1 row) and
// blended between rows with smoothstep 3t^2 - 2t^3.
TEST (CompressorHelpers, FetTablesInterpolateWithSmoothstep)
{
    struct Case
    {
        float ratio, knee, release;
    };

    // clang-format off
    const Case cases[] = {
        { 1.0f, 4.0f, 0.96f },    { 4.0f, 3.2f, 1.0f },   { 6.0f, 2.9f, 1.025f }, { 8.0f, 2.6f, 1.05f },
        { 10.0f, 2.35f, 1.085f }, { 12.0f, 2.1f, 1.12f }, { 16.0f, 1.8f, 1.17f }, { 20.0f, 1.5f, 1.22f },
        { 35.0f, 1.5f, 1.22f },   { 0.2f, 4.0f, 0.96f },  { nan, 4.0f, 0.96f },
        // a quarter of the way from 1 to 4: smoothstep (0.25) = 0.15625
        { 1.75f, 4.0f - 0.8f * 0.15625f, 0.96f + 0.04f * 0.15625f },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        EXPECT_NEAR (fetKneeWidthDb (c.ratio), c.knee, 1.0e-5f) << c.ratio;
        EXPECT_NEAR (fetReleaseScale (c.ratio), c.release, 1.0e-5f) << c.ratio;
    }
}

// sanitise must zero non-finite or negative mean squares and envelopes, keep valid positive
// values, clamp gainReductionDb to [0, 30] and programLevel to [0, 1], with a NaN programLevel
// going to 0.
TEST (CompressorDetectorState, SanitiseClearsBadValuesAndHoldsRanges)
{
    CompressorDetectorState state;
    state.meanSquare[0] = nan;
    state.meanSquare[1] = -1.0;
    state.slowMeanSquare[0] = std::numeric_limits<double>::infinity();
    state.slowMeanSquare[1] = 0.25;
    state.envelope = -2.0f;
    state.gainReductionDb = 55.0f;
    state.programLevel = 3.0f;
    state.peakEnvelope = inf;
    state.sanitise();

    EXPECT_EQ (state.meanSquare[0], 0.0);
    EXPECT_EQ (state.meanSquare[1], 0.0);
    EXPECT_EQ (state.slowMeanSquare[0], 0.0);
    EXPECT_EQ (state.slowMeanSquare[1], 0.25);
    EXPECT_EQ (state.envelope, 0.0f);
    EXPECT_EQ (state.gainReductionDb, 30.0f);
    EXPECT_EQ (state.programLevel, 1.0f);
    EXPECT_EQ (state.peakEnvelope, 0.0f);

    state.gainReductionDb = -1.0f;
    state.programLevel = nan;
    state.envelope = 12.0f; // a level envelope may exceed full scale
    state.sanitise();
    EXPECT_EQ (state.gainReductionDb, 0.0f);
    EXPECT_EQ (state.programLevel, 0.0f);
    EXPECT_EQ (state.envelope, 12.0f);
}

//==============================================================================
/** Runs one of the three computers on a constant key (the same on both channels). */
class GainComputerRun
{
public:
    // Selects which of the three computers run() calls.
    enum Character
    {
        fet,
        tube,
        vca
    };

    // The tube RMS coefficient (8 ms) and the VCA detector coefficients depend only on the rate,
    // so they are built once here rather than per sample.
    GainComputerRun (Character c, double rate) : character (c), sampleRate (rate)
    {
        tubeRms = millisecondsToCoefficient (8.0f, rate);
        vcaCoefficients = makeVcaDetectorCoefficients (rate);
    }

    // Calls the chosen computer once per sample with the same key and returns the last call's
    // reduction (0 if samples is 0). The state persists, so successive run() calls continue one
    // signal; the FET computer takes the magnitude of a single key, while tube and VCA take both
    // channels.
    float run (float key, int samples, float threshold, float ratio, float attack, float release, bool autoRelease = false)
    {
        float reduction = 0.0f;
        const float keys[2] { key, key };

        for (int i = 0; i < samples; ++i)
        {
            if (character == fet)
                reduction = computeFetGainReduction (state, sampleRate, std::abs (key), threshold, ratio, attack, release);
            else if (character == tube)
                reduction = computeTubeGainReduction (state, sampleRate, tubeRms, keys, 2, threshold, ratio, attack, release);
            else
                reduction = computeVcaGainReduction (state, sampleRate, vcaCoefficients, keys, 2, threshold, ratio, attack, release, autoRelease);
        }

        return reduction;
    }

    // Public so tests can read the detector envelopes and the stored reduction after a run.
    CompressorDetectorState state;

private:
    Character character;
    double sampleRate;
    float tubeRms = 0.0f;
    VcaDetectorCoefficients vcaCoefficients;
};

struct SteadyKeyCase
{
    GainComputerRun::Character character;
    float keyDb, threshold, ratio, expectedDb;
};

class SteadyKeySettles : public ::testing::TestWithParam<SteadyKeyCase>
{
};

// A constant key has equal peak and RMS, so each computer settles on its own static curve:
// FET reads its peak 1.6 dB low, Tube its RMS 2.4 dB high with a ratio that grows over the
// first dB of overshoot, VCA its level with an 8 dB knee.
TEST_P (SteadyKeySettles, OnItsStaticCurve)
{
    // The key is converted from dB to linear, and 96000 samples give 2 s at 48 kHz with 1 ms
    // attack and 100 ms release, long enough to settle.
    const auto c = GetParam();
    GainComputerRun run (c.character, 48000.0);
    const auto reduction = run.run (std::pow (10.0f, c.keyDb / 20.0f), 96000, c.threshold, c.ratio, 1.0f, 100.0f);
    EXPECT_NEAR (reduction, c.expectedDb, 0.02f);
}

// Reference for the tube computer's steady state: overshoot counts from level + 2.4 dB, and the
// effective ratio rises from 1 toward the set ratio as 1 - exp(-overshoot/9). E.g. level 0,
// threshold -18, ratio 4: overshoot 20.4, effective ratio about 3.69, reduction about 14.87 dB.
float tubeSteadyReduction (float levelDb, float threshold, float ratio)
{
    const auto overshoot = levelDb + 2.4f - threshold;
    const auto effectiveRatio = (1.0f - std::exp (-overshoot / 9.0f)) * (ratio - 1.0f) + 1.0f;
    return (1.0f - 1.0f / effectiveRatio) * overshoot;
}

// FET cases use level - 1.6 dB, e.g. 0 dB over -18 is 16.4 dB of overshoot, times 0.75 for ratio
// 4. The last tube case sits at -24 + 2.4 = -21.6, 3.6 dB under threshold.
INSTANTIATE_TEST_SUITE_P (
    CompressorGainComputers, SteadyKeySettles,
    ::testing::Values (SteadyKeyCase { GainComputerRun::vca, 0.0f, -18.0f, 4.0f, 13.5f },
                       SteadyKeyCase { GainComputerRun::vca, -6.0f, -18.0f, 2.0f, 6.0f },
                       SteadyKeyCase { GainComputerRun::vca, -18.0f, -18.0f, 4.0f, 0.75f }, // knee middle: 16/16 x 0.75
                       SteadyKeyCase { GainComputerRun::vca, -30.0f, -18.0f, 4.0f, 0.0f },
                       SteadyKeyCase { GainComputerRun::vca, 0.0f, -60.0f, 20.0f, 30.0f }, // limit
                       SteadyKeyCase { GainComputerRun::vca, 0.0f, -18.0f, 1.0f, 0.0f },
                       SteadyKeyCase { GainComputerRun::fet, 0.0f, -18.0f, 4.0f, 16.4f * 0.75f },
                       SteadyKeyCase { GainComputerRun::fet, -10.0f, -30.0f, 20.0f, 18.4f * 0.95f },
                       SteadyKeyCase { GainComputerRun::fet, -40.0f, -18.0f, 4.0f, 0.0f },
                       SteadyKeyCase { GainComputerRun::fet, 0.0f, -18.0f, 1.0f, 0.0f },
                       SteadyKeyCase { GainComputerRun::tube, 0.0f, -18.0f, 4.0f, tubeSteadyReduction (0.0f, -18.0f, 4.0f) },
                       SteadyKeyCase { GainComputerRun::tube, -12.0f, -30.0f, 10.0f, tubeSteadyReduction (-12.0f, -30.0f, 10.0f) },
                       SteadyKeyCase { GainComputerRun::tube, -24.0f, -18.0f, 4.0f, 0.0f })); // 3.6 dB below: none

// At 3 dB of overshoot the curve matches tubeSteadyReduction's straight line; at 3.05 dB under the
// threshold the reduction must be exactly zero.
TEST (CompressorGainComputers, TubeKneeSkippedFromThreeDbOvershoot)
{
    // At exactly 3 dB of overshoot the quadratic knee meets the straight line.
    GainComputerRun run (GainComputerRun::tube, 48000.0);
    const auto atThree = run.run (std::pow (10.0f, (-18.0f + 3.0f - 2.4f) / 20.0f), 96000, -18.0f, 4.0f, 1.0f, 100.0f);
    EXPECT_NEAR (atThree, tubeSteadyReduction (-18.0f + 3.0f - 2.4f, -18.0f, 4.0f), 0.01f);

    GainComputerRun below (GainComputerRun::tube, 48000.0);
    EXPECT_EQ (below.run (std::pow (10.0f, (-18.0f - 3.05f - 2.4f) / 20.0f), 96000, -18.0f, 4.0f, 1.0f, 100.0f), 0.0f);
}

// Ratio 1 on the tube must still compress (over 1 dB) and match ratio 1.2 exactly; it also checks
// that the stored gainReductionDb equals the returned value.
TEST (CompressorGainComputers, TubeRatioNeverBelowOnePointTwo)
{
    GainComputerRun atOne (GainComputerRun::tube, 48000.0);
    GainComputerRun atMinimum (GainComputerRun::tube, 48000.0);
    const auto key = 1.0f;
    EXPECT_GT (atOne.run (key, 48000, -30.0f, 1.0f, 1.0f, 100.0f), 1.0f);
    EXPECT_FLOAT_EQ (atOne.state.gainReductionDb, atMinimum.run (key, 48000, -30.0f, 1.2f, 1.0f, 100.0f));
}

// A key of 64 (about 36 dB over full scale) against -60 dB at ratio 20 for 5 s must reach the 30
// dB limit (at least 29.9) without passing it, and programLevel must stay at or below 1.
TEST (CompressorGainComputers, NoComputerExceedsThirtyDbOrOneForTheSlowLevel)
{
    for (auto character : { GainComputerRun::fet, GainComputerRun::tube, GainComputerRun::vca })
    {
        GainComputerRun run (character, 48000.0);
        EXPECT_LE (run.run (64.0f, 48000 * 5, -60.0f, 20.0f, 0.1f, 50.0f, true), 30.0f) << character;
        EXPECT_LE (run.state.programLevel, 1.0f) << character;
        EXPECT_GE (run.state.gainReductionDb, 29.9f) << character;
    }
}

// One NaN and one inf key are fed after 0.1 s of signal; after 2 s of the normal key again the
// reduction must be within 0.01 dB of a fresh run, so the bad samples leave no lasting trace.
TEST (CompressorGainComputers, BadKeySampleDoesNotPoisonTheDetectors)
{
    for (auto character : { GainComputerRun::fet, GainComputerRun::tube, GainComputerRun::vca })
    {
        GainComputerRun run (character, 48000.0);
        run.run (0.5f, 4800, -30.0f, 4.0f, 1.0f, 100.0f);
        const auto afterNan = run.run (nan, 1, -30.0f, 4.0f, 1.0f, 100.0f);
        EXPECT_TRUE (std::isfinite (afterNan)) << character;
        run.run (inf, 1, -30.0f, 4.0f, 1.0f, 100.0f);
        run.run (0.5f, 96000, -30.0f, 4.0f, 1.0f, 100.0f);

        GainComputerRun clean (character, 48000.0);
        EXPECT_NEAR (run.state.gainReductionDb, clean.run (0.5f, 96000, -30.0f, 4.0f, 1.0f, 100.0f), 0.01f) << character;
    }
}

//==============================================================================
TEST (CompressorGainComputers, FetPeakDetectorFollowsItsScaledTimes)
{
    // At 100 kHz an attack of 0.5 ms gives a detector attack of 0.21 ms = 21 samples and a
    // release of 250 ms a detector release of 120 ms = 12000 samples.
    GainComputerRun run (GainComputerRun::fet, 100000.0);
    // 21 samples at 100 kHz is the 0.21 ms detector attack, so from zero the envelope should reach
    // 1 - 1/e of the unit key.
    run.run (1.0f, 21, -30.0f, 4.0f, 0.5f, 250.0f);
    EXPECT_NEAR (run.state.peakEnvelope, 1.0f - std::exp (-1.0f), 0.005f);

    // 5000 more samples settle the envelope; 12000 samples of silence are the 120 ms detector
    // release, one time constant.
    run.run (1.0f, 5000, -30.0f, 4.0f, 0.5f, 250.0f);
    const auto settled = run.state.peakEnvelope;
    run.run (0.0f, 12000, -30.0f, 4.0f, 0.5f, 250.0f);
    EXPECT_NEAR (run.state.peakEnvelope / settled, std::exp (-1.0f), 0.005f);

    // The detector release never goes below 12 ms, however short the release setting.
    GainComputerRun fast (GainComputerRun::fet, 100000.0);
    // With a 1 ms release the detector still releases over 12 ms, i.e. 1200 samples to 1/e; it is
    // compared with the first run's settled value, since both settle on the same unit key.
    fast.run (1.0f, 5000, -30.0f, 4.0f, 0.5f, 1.0f);
    fast.run (0.0f, 1200, -30.0f, 4.0f, 0.5f, 1.0f);
    EXPECT_NEAR (fast.state.peakEnvelope / settled, std::exp (-1.0f), 0.005f);
}

TEST (CompressorGainComputers, TubeMeanSquareFollowsEightMilliseconds)
{
    GainComputerRun run (GainComputerRun::tube, 48000.0);
    // 384 samples are 8 ms at 48 kHz; a 0.5 key has mean square 0.25, so one time constant leaves
    // 0.25 x (1 - 1/e), and equal keys keep both channels equal.
    run.run (0.5f, 384, -18.0f, 3.0f, 10.0f, 350.0f);
    EXPECT_NEAR (run.state.meanSquare[0], 0.25 * (1.0 - std::exp (-1.0)), 0.25 * 0.003);
    EXPECT_EQ (run.state.meanSquare[0], run.state.meanSquare[1]);
}

TEST (CompressorGainComputers, FetGainReductionAttacksAtTheAttackTime)
{
    // The reduction follows the front-panel attack behind the faster peak detector: after one
    // attack time it has covered a little less than 1 - 1/e of its way, after six nearly all.
    GainComputerRun run (GainComputerRun::fet, 100000.0);
    // The settled reduction comes from a separate 1 s run; 80 samples are one 0.8 ms attack at 100
    // kHz, and 400 more make six attack times.
    const auto settled = GainComputerRun (GainComputerRun::fet, 100000.0).run (1.0f, 100000, -30.0f, 4.0f, 0.8f, 250.0f);
    run.run (1.0f, 80, -30.0f, 4.0f, 0.8f, 250.0f);
    EXPECT_GT (run.state.gainReductionDb / settled, 0.45f);
    EXPECT_LT (run.state.gainReductionDb / settled, 1.0f - std::exp (-1.0f));
    run.run (1.0f, 400, -30.0f, 4.0f, 0.8f, 250.0f);
    EXPECT_GT (run.state.gainReductionDb / settled, 0.97f);
}

TEST (CompressorGainComputers, VcaAutoReleaseIsHeldUpByTheSlowEnvelope)
{
    const auto threshold = -30.0f;
    const auto ratio = 4.0f;
    const auto releaseMs = 20.0f;
    const auto silence = 28800; // 600 ms at 48 kHz

    GainComputerRun withAuto (GainComputerRun::vca, 48000.0);
    // 4 s at full scale brings programLevel above 0.99 before the 600 ms of silence.
    withAuto.run (1.0f, 48000 * 4, threshold, ratio, 5.0f, releaseMs, true);
    const auto settledSlow = withAuto.state.programLevel;
    EXPECT_GT (settledSlow, 0.99f);

    const auto reductionAuto = withAuto.run (0.0f, silence, threshold, ratio, 5.0f, releaseMs, true);

    // The slow envelope falls by the 1.2 s time constant at most (its input, the level, is still
    // fading), so the detector level stays at 0.94 of at least that; it falls no faster.
    const auto slowFloor = settledSlow * std::exp (-0.6f / 1.2f);
    EXPECT_GE (withAuto.state.programLevel, slowFloor * 0.999f);
    EXPECT_LE (withAuto.state.programLevel, slowFloor * 1.15f);
    // With slowFloor = exp(-0.5), about 0.607 of settledSlow, the detector level is at least 0.94
    // x 0.607, about 0.57 or -4.88 dB, so the reduction must be at least (25.12) x 0.75, about
    // 18.8 dB; the upper bound allows 1.25 dB more level.
    const auto floorLevelDb = 20.0f * std::log10 (0.94f * slowFloor);
    EXPECT_GE (reductionAuto, (floorLevelDb - threshold) * (1.0f - 1.0f / ratio) - 0.02f);
    EXPECT_LE (reductionAuto, (floorLevelDb + 1.25f - threshold) * (1.0f - 1.0f / ratio));

    // Without auto release the 20 ms release has long let go.
    GainComputerRun withoutAuto (GainComputerRun::vca, 48000.0);
    withoutAuto.run (1.0f, 48000 * 4, threshold, ratio, 5.0f, releaseMs, false);
    // Without auto release, 600 ms of silence against a 20 ms release leaves exactly no reduction.
    EXPECT_EQ (withoutAuto.run (0.0f, silence, threshold, ratio, 5.0f, releaseMs, false), 0.0f);
}

TEST (CompressorGainComputers, VcaAutoReleaseReplacesTheReleaseSetting)
{
    // Returns the VCA envelope after 1 s of full-scale key and then 100 ms of silence.
    auto envelopeAfterRelease = [] (float releaseMs, bool autoRelease) {
        GainComputerRun run (GainComputerRun::vca, 48000.0);
        run.run (1.0f, 48000, -30.0f, 4.0f, 5.0f, releaseMs, autoRelease);
        run.run (0.0f, 4800, -30.0f, 4.0f, 5.0f, releaseMs, autoRelease);
        return run.state.envelope;
    };

    // With auto release the envelope is the same for 20 ms and 1200 ms release settings, so the
    // setting is ignored; it falls slower than a plain 20 ms release and faster than a plain 1200
    // ms one.
    EXPECT_FLOAT_EQ (envelopeAfterRelease (20.0f, true), envelopeAfterRelease (1200.0f, true));
    EXPECT_LT (envelopeAfterRelease (20.0f, false), envelopeAfterRelease (20.0f, true));
    EXPECT_GT (envelopeAfterRelease (1200.0f, false), envelopeAfterRelease (20.0f, true));
}
} // namespace
} // namespace rwgl7304
