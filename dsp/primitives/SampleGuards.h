#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace rwgl7304
{
/** A value that is finite, else fallback. Pure, any thread. */
inline float finiteOr (float value, float fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}

/** A sample that is finite, else 0. Pure, any thread. */
inline float finiteOrZero (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}

/** A finite value limited to low..high, else fallback. Pure, any thread. */
inline float finiteClamped (float value, float fallback, float low, float high) noexcept
{
    return std::isfinite (value) ? std::clamp (value, low, high) : fallback;
}

/** The compressor holds every stage boundary within this magnitude. */
inline constexpr float compressorSampleLimit = 64.0f;

/** A sample made finite (non-finite gives 0) and held within -64..64. Pure, any thread. */
inline float holdSample (float x) noexcept
{
    return std::isfinite (x) ? std::clamp (x, -compressorSampleLimit, compressorSampleLimit) : 0.0f;
}
/** How a stage makes a host's sample rate usable. A rate that is not finite, or below the floor
    (or at it, unless the floor is inclusive), gives the fallback; any other rate is held within
    lowest..highest. */
struct SampleRateRule
{
    double fallback;
    double floor;
    bool floorInclusive;
    double lowest;
    double highest;
};

/** A sample rate made usable by rule. Pure, any thread. */
inline double cleanSampleRate (double sampleRate, const SampleRateRule& rule) noexcept
{
    const auto refused = ! std::isfinite (sampleRate) || sampleRate < rule.floor
                         || (sampleRate == rule.floor && ! rule.floorInclusive);
    return refused ? rule.fallback : std::clamp (sampleRate, rule.lowest, rule.highest);
}

/** The rules the stages use; each stage keeps the one its maths was written for. */
namespace sample_rate_rules
{
inline constexpr double unlimited = std::numeric_limits<double>::infinity();

/** 8 kHz and up as it is, else 44.1 kHz: the gate, its sidechain filters and the equaliser. */
inline constexpr SampleRateRule from8kElse44k1 { 44100.0, 8000.0, true, 8000.0, unlimited };
/** Any rate above 0 as it is, else 44.1 kHz: the gate's and the equaliser's ramps and times. */
inline constexpr SampleRateRule positiveElse44k1 { 44100.0, 0.0, false, 0.0, unlimited };
/** 8 kHz and up as it is, else 48 kHz: the input filter. */
inline constexpr SampleRateRule from8kElse48k { 48000.0, 8000.0, true, 8000.0, unlimited };
/** Any rate above 0 as it is, else 48 kHz: the input filter's and the tone tilt's designs. */
inline constexpr SampleRateRule positiveElse48k { 48000.0, 0.0, false, 0.0, unlimited };
/** Any finite rate held within 1..768 kHz, else 48 kHz: the compressor. */
inline constexpr SampleRateRule finiteWithin1kTo768kElse48k { 48000.0, -unlimited, true, 1000.0, 768000.0 };
/** Any finite rate, at least 1 kHz, else 48 kHz: the compressor's ramps. */
inline constexpr SampleRateRule finiteFrom1kElse48k { 48000.0, -unlimited, true, 1000.0, unlimited };
/** Any rate above 0 held within 8..384 kHz, else 48 kHz: the tone stage, whose tilt pre-warp needs
    its 700 Hz pivot well below Nyquist and whose ramp lengths must fit an int. */
inline constexpr SampleRateRule positiveWithin8kTo384kElse48k { 48000.0, 0.0, false, 8000.0, 384000.0 };
} // namespace sample_rate_rules
} // namespace rwgl7304
