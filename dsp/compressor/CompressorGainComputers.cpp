/*
 * Turns key (sidechain) samples into a smoothed gain reduction in dB, one sample per call, for the
 * FET, Tube and VCA characters, with the dB and gain conversions and the static soft-knee curve
 * they share. Each computer reads and updates a CompressorDetectorState: detector envelopes or
 * mean squares, a slow programme level, memoised one-pole coefficients and the last
 * gainReductionDb, which is eased towards each new static target. The state carries memory from
 * sample to sample, so calls must come in sample order. Two-channel keys go through SIMD lanes
 * that reproduce the scalar loops.
 */
#include "CompressorGainComputers.h"
#include "dsp/primitives/SampleGuards.h"
#include "dsp/primitives/SimdLanes.h"
#include "FetTables.h"
#include <algorithm>
#include <array>
#include <cmath>

namespace rwgl7304
{
namespace
{
// Finds the first table ratio at or above ratio and eases between entries k-1 and k with 3u²-2u³.
// For example, u = 0.5 lands exactly halfway. A ratio below the first entry clamps u to 0 and
// gives values[0], a ratio past the last gives values.back(), and a non-finite ratio is read as 1.
float smoothstepTableLookup (const std::array<float, 5>& values, float ratio) noexcept
{
    if (! std::isfinite (ratio))
        ratio = 1.0f;

    for (size_t k = 1; k < fetTableRatios.size(); ++k)
    {
        if (fetTableRatios[k] >= ratio)
        {
            const auto u = std::clamp ((ratio - fetTableRatios[k - 1]) / (fetTableRatios[k] - fetTableRatios[k - 1]), 0.0f, 1.0f);
            return values[k - 1] + (values[k] - values[k - 1]) * (3.0f - 2.0f * u) * u * u;
        }
    }

    return values.back();
}

// The coefficient weights the memory: 0 passes the input straight through, and values near 1 hold
// the memory. For example, input 1, memory 0 and coefficient 0.9 give 0.1.
float onePole (float input, float memory, float coefficient) noexcept
{
    return (1.0f - coefficient) * input + coefficient * memory;
}

// Double overload so the mean squares accumulate in double, with only the coefficient widened.
double onePole (double input, double memory, float coefficient) noexcept
{
    return (1.0 - (double) coefficient) * input + (double) coefficient * memory;
}

/** millisecondsToCoefficient, worked out again only when the time or the rate has changed. */
float memoisedCoefficient (CoefficientMemo& memo, float milliseconds, double sampleRate) noexcept
{
    // Written as a negated equality, so a NaN time never matches the memo and is converted again
    // on every call.
    if (! (milliseconds == memo.milliseconds && sampleRate == memo.sampleRate))
    {
        memo.milliseconds = milliseconds;
        memo.sampleRate = sampleRate;
        memo.coefficient = millisecondsToCoefficient (milliseconds, sampleRate);
    }

    return memo.coefficient;
}

// Keys beyond two channels are ignored, and zero or negative counts run no channel, leaving the
// detected level at 0.
int keyChannelCount (int numChannels) noexcept
{
    return std::clamp (numChannels, 0, 2);
}

// The two channels' detectors in the low two lanes. std::max (a, b) is max (b, a) on the lanes
// (either gives b for a NaN or an equal b), so every choice and every rounding is the scalar
// loop's.
using simd::Double2;
using simd::Float4;

// The same formula as the scalar double onePole, with both weights broadcast to the two lanes.
Double2 onePole (Double2 input, Double2 memory, float coefficient) noexcept
{
    return Double2::broadcast (1.0 - (double) coefficient) * input + Double2::broadcast ((double) coefficient) * memory;
}

/** detected = std::max (detected, level) for the two low lanes in turn. */
void foldLargest (float& detected, Float4 levels) noexcept
{
    // Lane 0 then lane 1, the same order as the scalar loop's ch 0 then ch 1.
    detected = std::max (detected, levels.lane0());
    detected = std::max (detected, levels.lane1());
}

/** The VCA's detected level of both channels: the loop of computeVcaGainReduction on lanes. */
float vcaLevelOfPair (CompressorDetectorState& state, const VcaDetectorCoefficients& coefficients, const float* keys) noexcept
{
    // Lanes 2 and 3 are zero padding, and foldLargest never reads them.
    const auto key = Float4::set (keys[0], keys[1], 0.0f, 0.0f);
    const auto wide = Double2::widenLow (key);
    const auto keySquared = wide * wide;
    const auto meanSquare = onePole (keySquared, Double2::load (state.meanSquare), coefficients.fastRms);
    const auto slowMeanSquare = onePole (keySquared, Double2::load (state.slowMeanSquare), coefficients.slowRms);
    meanSquare.store (state.meanSquare);
    slowMeanSquare.store (state.slowMeanSquare);

    // Mean squares are floored at zero before the square root, then narrowed back to floats in the
    // low lanes.
    const auto fast = sqrt (max (Double2::zero(), meanSquare)).narrow();
    const auto slow = sqrt (max (Double2::zero(), slowMeanSquare)).narrow();
    const auto magnitude = abs (key);
    // The 1e-6 floor keeps silence from dividing by zero in the crest and sparseness ratios.
    const auto reference = max (Float4::broadcast (0.000001f), fast);
    const auto zero = Float4::zero();
    const auto one = Float4::broadcast (1.0f);

    // Crest runs from 0 at a peak 1.6 times the fast RMS to 1 at 7 times. For example, a ratio of
    // 4.3 gives 2.7 / 5.4 = 0.5.
    const auto crest = simd::clamp ((magnitude / reference - Float4::broadcast (1.6f)) / Float4::broadcast (5.4f), zero, one);
    // This is fast over slow RMS, mapped from 0 at 0.9 to 1 at 3.2. The 0.12 floor on
    // slow/reference caps the quotient near 8.3.
    const auto sparseness = simd::clamp (
        (one / max (slow / reference, Float4::broadcast (0.12f)) - Float4::broadcast (0.9f)) / Float4::broadcast (2.3f), zero, one);
    // The peak weight spans 0.44 (crest 0) to 0.68 (crest and sparseness both 1).
    const auto peakWeight = (Float4::broadcast (0.11f) * sparseness + Float4::broadcast (0.13f)) * crest + Float4::broadcast (0.44f);
    auto level = (one - peakWeight) * fast + peakWeight * magnitude;
    level = max (Float4::broadcast (0.88f) * slow, level);
    level = max (fast, level);

    float detected = 0.0f;
    foldLargest (detected, level);
    return detected;
}
} // namespace

// Anything below -120 dB returns the 1e-6 floor, and anything above 36 dB is capped at 36. An
// exact 0 dB skips pow and returns 1. For example, -6 dB gives 10^-0.3 ≈ 0.501.
float decibelsToGain (float decibels) noexcept
{
    decibels = finiteOr (decibels, 0.0f);

    if (decibels < -120.0f)
        return 1.0e-6f;

    decibels = std::min (decibels, 36.0f);
    return decibels == 0.0f ? 1.0f : std::pow (10.0f, 0.05f * decibels);
}

// Non-finite, zero, negative and sub-1e-6 magnitudes all read as -120 dB. For example, 0.5 gives
// about -6.02 dB.
float gainToDecibels (float magnitude) noexcept
{
    if (! std::isfinite (magnitude) || magnitude <= 0.000001f)
        return -120.0f;

    // 20 / ln 10 times the natural logarithm: the library's log10f is a logf with more work
    // around it, and no more accurate (within 2.3 ulp of the exact dB against 1.9 for this).
    return std::max (8.68588963806503655f * std::log (magnitude), -120.0f);
}

// Widths at or under 1e-4 dB act as a hard knee. Inside the knee the curve is (x + w/2)² / 2w,
// which meets 0 at x = -w/2 and x itself at x = w/2, so it is continuous. For example, width 8 and
// overshoot 0 give 64 / 16 = 4... at the knee centre the result is 16 / 16 = 1 dB.
float softKnee (float overshootDb, float kneeWidthDb) noexcept
{
    const auto width = std::max (finiteOr (kneeWidthDb, 0.0f), 0.0f);

    if (width <= 0.0001f)
        return std::max (overshootDb, 0.0f);

    const auto half = 0.5f * width;

    if (overshootDb <= -half)
        return 0.0f;

    if (overshootDb >= half)
        return overshootDb;

    return (overshootDb + half) * (overshootDb + half) / (2.0f * width);
}

// The kneed overshoot is scaled by 1 - 1/ratio and capped at limitDb. For example, level -10,
// threshold -20, ratio 4 and no knee give 10 × 0.75 = 7.5 dB. A ratio at or under 1.0001, or a
// level at or below -119 dB, gives 0.
float computeStaticGainReduction (float levelDb, float thresholdDb, float ratio, float kneeWidthDb,
                                  float limitDb) noexcept
{
    levelDb = finiteOr (levelDb, -120.0f);
    thresholdDb = std::isfinite (thresholdDb) ? std::clamp (thresholdDb, -120.0f, 24.0f) : compressorFallbackThresholdDb;
    ratio = std::max (finiteOr (ratio, 1.0f), 1.0f);
    limitDb = std::max (finiteOr (limitDb, 30.0f), 0.0f);

    if (ratio <= 1.0001f || levelDb <= -119.0f)
        return 0.0f;

    const auto reduction = softKnee (levelDb - thresholdDb, kneeWidthDb) * (1.0f - 1.0f / ratio);

    if (! std::isfinite (reduction) || reduction < 0.0f)
        return 0.0f;

    return std::min (reduction, limitDb);
}

float fetKneeWidthDb (float ratio) noexcept
{
    return smoothstepTableLookup (fetKneeWidthsDb, ratio);
}

float fetReleaseScale (float ratio) noexcept
{
    return smoothstepTableLookup (fetReleaseScales, ratio);
}

// Gathers the VCA's fixed detector times, so a caller can convert them per sample rate instead of
// per sample.
VcaDetectorCoefficients makeVcaDetectorCoefficients (double sampleRate) noexcept
{
    VcaDetectorCoefficients c;
    c.fastRms = millisecondsToCoefficient (10.0f, sampleRate);
    c.slowRms = millisecondsToCoefficient (72.0f, sampleRate);
    c.autoRelease = millisecondsToCoefficient (60.0f, sampleRate);
    c.slowRise = millisecondsToCoefficient (250.0f, sampleRate);
    c.slowFall = millisecondsToCoefficient (1200.0f, sampleRate);
    return c;
}

// The peak envelope rises with the attack coefficient only while the key exceeds it. The detector
// times are scaled from the panel times: for example, attack 0.2 ms becomes 0.084 ms, and release
// 250 ms becomes 120 ms (floored at 12 ms).
float computeFetGainReduction (CompressorDetectorState& state, double sampleRate, float keyPeak,
                               float thresholdDb, float ratio, float attackMs, float releaseMs) noexcept
{
    const auto previousReduction = state.gainReductionDb;

    // The peak detector runs faster than the front-panel times; the gain smoother below
    // supplies the character's audible attack and release.
    const auto detectorAttackMs = std::max (0.42f * attackMs, 0.01f);
    const auto detectorReleaseMs = std::max (0.48f * releaseMs, 12.0f);
    const auto envelopeCoefficient = keyPeak > state.peakEnvelope
                                         ? memoisedCoefficient (state.coefficientMemos[0], detectorAttackMs, sampleRate)
                                         : memoisedCoefficient (state.coefficientMemos[1], detectorReleaseMs, sampleRate);
    state.peakEnvelope = onePole (keyPeak, state.peakEnvelope, envelopeCoefficient);

    // Knee width and release scale are looked up again only when the ratio changes. A NaN ratio
    // never matches and is looked up every call.
    if (! (ratio == state.memoRatio))
    {
        state.memoRatio = ratio;
        state.memoKneeWidthDb = fetKneeWidthDb (ratio);
        state.memoReleaseScale = fetReleaseScale (ratio);
    }

    // The detected level is read 1.6 dB low before it meets the curve.
    const auto target = computeStaticGainReduction (gainToDecibels (state.peakEnvelope) - 1.6f, thresholdDb, ratio,
                                                    state.memoKneeWidthDb, maxCompressorGainReductionDb);

    // Reduction from 0 to 18 dB maps to a programme target of 0 to 1. The target rises over 70 ms
    // and falls over 3 × release + 160 ms, for example 910 ms at a 250 ms release.
    const auto programTarget = std::clamp (target / 18.0f, 0.0f, 1.0f);
    const auto programCoefficient = programTarget > state.programLevel
                                        ? memoisedCoefficient (state.coefficientMemos[2], 70.0f, sampleRate)
                                        : memoisedCoefficient (state.coefficientMemos[3], 3.0f * releaseMs + 160.0f, sampleRate);
    state.programLevel = onePole (programTarget, state.programLevel, programCoefficient);

    float smoothingMs = attackMs;

    // A target at or below the previous reduction (equal included) counts as release. Otherwise
    // the panel attack smooths. With release scale s, the release time runs from 2.35·s·release at
    // depth 0 down to 0.45·s·release at 18 dB or more of depth.
    if (previousReduction >= target)
    {
        // Deep reduction recovers faster at first; sustained programme slows the tail down.
        const auto depth = std::clamp (previousReduction / 18.0f, 0.0f, 1.0f);
        smoothingMs = (2.35f - 1.8999999f * depth) * state.memoReleaseScale * releaseMs
                      * (1.0f + 1.65f * state.programLevel * (1.0f - depth));
    }

    // Converted every sample rather than memoised, because smoothingMs changes with depth and
    // programme level.
    state.gainReductionDb = onePole (target, previousReduction, millisecondsToCoefficient (smoothingMs, sampleRate));
    state.sanitise();
    return state.gainReductionDb;
}

// The Tube detector takes the larger of each channel's RMS (from the caller's rmsCoefficient) and
// 0.32 × |key|, across channels, and reads it 2.4 dB hot.
float computeTubeGainReduction (CompressorDetectorState& state, double sampleRate, float rmsCoefficient,
                                const float* keys, int numChannels, float thresholdDb, float ratio,
                                float attackMs, float releaseMs) noexcept
{
    const auto previousReduction = state.gainReductionDb;

    float detected = 0.0f;

    // Channel counts of 3 or more also clamp to 2 and take this lane path. The scalar loop serves
    // only 0 or 1 key channel.
    if (keyChannelCount (numChannels) == 2)
    {
        // Both channels in two lanes: the same operations, each lane rounding as below.
        const auto key = Float4::set (keys[0], keys[1], 0.0f, 0.0f);
        const auto wide = Double2::widenLow (key);
        auto meanSquare = Double2::load (state.meanSquare);
        meanSquare = onePole (wide * wide, meanSquare, rmsCoefficient);
        meanSquare.store (state.meanSquare);
        const auto rms = sqrt (max (Double2::zero(), meanSquare)).narrow();
        foldLargest (detected, max (rms, Float4::broadcast (0.32f) * abs (key)));
    }
    else
    {
        for (int ch = 0; ch < keyChannelCount (numChannels); ++ch)
        {
            const auto key = keys[ch];
            state.meanSquare[ch] = onePole ((double) key * (double) key, state.meanSquare[ch], rmsCoefficient);
            const auto rms = (float) std::sqrt (std::max (state.meanSquare[ch], 0.0));
            detected = std::max (detected, std::max (0.32f * std::abs (key), rms));
        }
    }

    const auto levelDb = finiteOr (gainToDecibels (detected) + 2.4f, -120.0f);
    thresholdDb = std::isfinite (thresholdDb) ? std::clamp (thresholdDb, -120.0f, 24.0f) : compressorFallbackThresholdDb;
    // The ratio is clamped to 1.2–20, and a non-finite ratio becomes 3.
    ratio = std::isfinite (ratio) ? std::clamp (ratio, 1.2f, 20.0f) : 3.0f;

    float target = 0.0f;

    if (levelDb > -119.0f)
    {
        const auto overshoot = levelDb - thresholdDb;
        float kneed = overshoot;

        // A fixed 6 dB quadratic knee, continuous at ±3 dB. For example, overshoot 0 gives 9 / 12
        // = 0.75 dB.
        if (overshoot <= -3.0f)
            kneed = 0.0f;
        else if (overshoot < 3.0f)
            kneed = (overshoot + 3.0f) * (overshoot + 3.0f) / 12.0f;

        // The ratio grows from 1 towards its setting over the first several dB of overshoot.
        const auto onset = approximateExpNegative (kneed / 9.0f);
        // An onset of 1 leaves the ratio at 1, and an onset of 0 gives the full setting.
        const auto effectiveRatio = (1.0f - onset) * (ratio - 1.0f) + 1.0f;
        target = (1.0f - 1.0f / effectiveRatio) * kneed;

        if (! std::isfinite (target) || target < 0.0f)
            target = 0.0f;

        target = std::min (target, maxCompressorGainReductionDb);
    }

    // The larger of the previous and target reduction feeds the programme level, with 16 dB
    // mapping to 1. It rises over max(0.35 × release, 40) ms and falls over 3.2 × release.
    const auto programTarget = std::clamp (0.0625f * std::max (previousReduction, target), 0.0f, 1.0f);
    const auto programCoefficient = programTarget > state.programLevel
                                        ? memoisedCoefficient (state.coefficientMemos[0], std::max (0.35f * releaseMs, 40.0f), sampleRate)
                                        : memoisedCoefficient (state.coefficientMemos[1], 3.2f * releaseMs, sampleRate);
    state.programLevel = onePole (programTarget, state.programLevel, programCoefficient);

    float smoothingMs = attackMs;

    if (previousReduction >= target)
    {
        const auto depth = std::clamp (previousReduction / 15.0f, 0.0f, 1.0f);
        // Depth is measured against 15 dB. The release factor falls from 2.15 at depth 0 to 0.58
        // at full depth, stretched by up to 1.45 × programme level when shallow.
        smoothingMs = (2.15f - 1.5700002f * depth) * releaseMs * (1.0f + 1.45f * state.programLevel * (1.0f - depth));
    }

    state.gainReductionDb = onePole (target, previousReduction, millisecondsToCoefficient (smoothingMs, sampleRate));
    state.sanitise();
    return state.gainReductionDb;
}

// The VCA blends fast RMS towards the peak on transients, then runs an attack/release envelope.
// With autoRelease on, a fixed 60 ms release applies, and the level is floored at 0.94 × the slow
// programme level. The curve uses an 8 dB knee. When curveWanted is false, the detectors still
// advance, but gainReductionDb is left as it was and 0 is returned.
float computeVcaGainReduction (CompressorDetectorState& state, double sampleRate,
                               const VcaDetectorCoefficients& coefficients, const float* keys,
                               int numChannels, float thresholdDb, float ratio, float attackMs,
                               float releaseMs, bool autoRelease, bool curveWanted) noexcept
{
    float detected = 0.0f;

    if (keyChannelCount (numChannels) == 2)
        detected = vcaLevelOfPair (state, coefficients, keys);
    else
        for (int ch = 0; ch < keyChannelCount (numChannels); ++ch)
        {
            const auto key = keys[ch];
            const auto keySquared = (double) key * (double) key;
            state.meanSquare[ch] = onePole (keySquared, state.meanSquare[ch], coefficients.fastRms);
            state.slowMeanSquare[ch] = onePole (keySquared, state.slowMeanSquare[ch], coefficients.slowRms);

            const auto fast = (float) std::sqrt (std::max (state.meanSquare[ch], 0.0));
            const auto slow = (float) std::sqrt (std::max (state.slowMeanSquare[ch], 0.0));
            const auto magnitude = std::abs (key);
            const auto reference = std::max (fast, 0.000001f);

            // Transients above the RMS pull the level towards the peak, more so on sparse material.
            const auto crest = std::clamp ((magnitude / reference - 1.6f) / 5.4f, 0.0f, 1.0f);
            const auto sparseness = std::clamp ((1.0f / std::max (0.12f, slow / reference) - 0.9f) / 2.3f, 0.0f, 1.0f);
            const auto peakWeight = (0.11f * sparseness + 0.13f) * crest + 0.44f;
            const auto level = std::max ({ (1.0f - peakWeight) * fast + peakWeight * magnitude, 0.88f * slow, fast });
            detected = std::max (detected, level);
        }

    detected = std::max (detected, 0.0f);

    float envelopeCoefficient = 0.0f;

    if (detected > state.envelope)
        envelopeCoefficient = memoisedCoefficient (state.coefficientMemos[0], attackMs, sampleRate);
    else
        envelopeCoefficient = autoRelease ? coefficients.autoRelease
                                          : memoisedCoefficient (state.coefficientMemos[1], releaseMs, sampleRate);

    state.envelope = onePole (detected, state.envelope, envelopeCoefficient);
    // The programme level rises over 250 ms and falls over 1200 ms on every call, so it is already
    // settled when autoRelease is switched on.
    state.programLevel = onePole (detected, state.programLevel,
                                  detected > state.programLevel ? coefficients.slowRise : coefficients.slowFall);

    if (curveWanted)
    {
        const auto level = autoRelease ? std::max (0.94f * state.programLevel, state.envelope) : state.envelope;
        state.gainReductionDb = computeStaticGainReduction (gainToDecibels (level), thresholdDb, ratio, 8.0f,
                                                            maxCompressorGainReductionDb);
    }

    state.sanitise();
    return curveWanted ? state.gainReductionDb : 0.0f;
}
} // namespace rwgl7304
