#pragma once

#include <algorithm>
#include <cmath>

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
} // namespace rwgl7304
