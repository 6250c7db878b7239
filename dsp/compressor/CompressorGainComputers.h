#pragma once

#include "CompressorDefaults.h"
#include "CompressorDetectorState.h"
#include <algorithm>
#include <cmath>

namespace rwgl7304
{
/** The greatest gain reduction any compressor character applies, dB. */
inline constexpr float maxCompressorGainReductionDb = 30.0f;

/** A gain reduction in dB held to 0..30; non-finite or negative gives 0. Pure, any thread. */
inline float holdGainReduction (float gainReductionDb) noexcept
{
    if (! std::isfinite (gainReductionDb) || gainReductionDb <= 0.0f)
        return 0.0f;

    return std::min (gainReductionDb, maxCompressorGainReductionDb);
}

/** exp(-x) for x >= 0 by a (3,3) Pade form, 0 from x = 6 on; a non-finite x counts as 0.
    Pure, any thread; inline because every detector calls it several times per sample. */
inline float approximateExpNegative (float x) noexcept
{
    x = std::isfinite (x) ? std::max (x, 0.0f) : 0.0f;

    if (x >= 6.0f)
        return 0.0f;

    const auto x2 = x * x;
    const auto x3 = x2 * x;
    const auto numerator = 120.0f - 60.0f * x + 12.0f * x2 - x3;
    const auto denominator = std::max (120.0f + 60.0f * x + 12.0f * x2 + x3, 1.0e-6f);
    return std::clamp (numerator / denominator, 0.0f, 1.0f);
}

/** One-pole coefficient c of a time constant in milliseconds, used as y = (1 - c) x + c y.
    A non-finite time counts as 1 ms; the rate is at least 1000 Hz. Pure, any thread. */
inline float millisecondsToCoefficient (float milliseconds, double sampleRate) noexcept
{
    const auto seconds = (std::isfinite (milliseconds) ? milliseconds : 1.0f) * 0.001f;
    const auto rate = (float) std::max (sampleRate, 1000.0);
    return approximateExpNegative (1.0f / (std::max (seconds, 1.0e-6f) * rate));
}

/** Linear gain of a level in dB: 1e-6 below -120 dB, at most +36 dB, exactly 1 at 0 dB,
    non-finite counts as 0 dB. Pure, any thread. */
float decibelsToGain (float decibels) noexcept;

/** Level of a linear magnitude in dB, at least -120 (also for non-finite or tiny values). */
float gainToDecibels (float magnitude) noexcept;

/** Quadratic soft knee of width kneeWidthDb (dB) over an overshoot in dB; at most 0.0001 dB
    wide it is a hard knee. Pure, any thread. */
float softKnee (float overshootDb, float kneeWidthDb) noexcept;

/** Static curve: gain reduction in dB (0..limitDb) of a level against a threshold, ratio (x:1)
    and soft knee. Ratios at or below 1.0001 and levels at or below -119 dB give none. */
float computeStaticGainReduction (float levelDb, float thresholdDb, float ratio, float kneeWidthDb,
                                  float limitDb) noexcept;

/** FET soft-knee width in dB at a ratio, smoothstep between the table's breakpoints. */
float fetKneeWidthDb (float ratio) noexcept;

/** FET release-time scale at a ratio, smoothstep between the table's breakpoints. */
float fetReleaseScale (float ratio) noexcept;

/** One-pole coefficients of the VCA detector, computed at prepare. */
struct VcaDetectorCoefficients
{
    float fastRms = 0.0f;     ///< 10 ms mean square
    float slowRms = 0.0f;     ///< 72 ms mean square
    float autoRelease = 0.0f; ///< 60 ms release of the main envelope under auto release
    float slowRise = 0.0f;    ///< 250 ms rise of the slow envelope
    float slowFall = 0.0f;    ///< 1.2 s fall of the slow envelope
};

/** The VCA detector's coefficients at a sample rate. Pure, any thread. */
VcaDetectorCoefficients makeVcaDetectorCoefficients (double sampleRate) noexcept;

/** FET: peak detector with program-dependent release. keyPeak is the largest absolute key sample
    of this sample over the channels. Advances the state by one sample and returns its gain
    reduction in dB (0..30). Audio thread. */
float computeFetGainReduction (CompressorDetectorState& state, double sampleRate, float keyPeak,
                               float thresholdDb, float ratio, float attackMs, float releaseMs) noexcept;

/** Tube: 8 ms RMS detector with a ratio that grows over the first dB of overshoot. keys holds
    one key sample per channel (up to 2). Advances the state by one sample; returns dB (0..30).
    Audio thread. */
float computeTubeGainReduction (CompressorDetectorState& state, double sampleRate, float rmsCoefficient,
                                const float* keys, int numChannels, float thresholdDb, float ratio,
                                float attackMs, float releaseMs) noexcept;

/** VCA: crest-aware RMS detector on the 8 dB knee static curve, with optional auto release held
    up by a slow envelope. keys holds one key sample per channel (up to 2). Advances the state by
    one sample; returns dB (0..30). Without curveWanted the detector still advances but the level
    is not taken through the static curve: the result is 0 and gainReductionDb keeps its value
    (nothing later depends on it). Audio thread. */
float computeVcaGainReduction (CompressorDetectorState& state, double sampleRate,
                               const VcaDetectorCoefficients& coefficients, const float* keys,
                               int numChannels, float thresholdDb, float ratio, float attackMs,
                               float releaseMs, bool autoRelease, bool curveWanted = true) noexcept;
} // namespace rwgl7304
