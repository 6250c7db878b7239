#pragma once

#include <algorithm>
#include <cmath>

namespace rwgl7304
{
/** The compressor holds every stage boundary within this magnitude. */
inline constexpr float compressorSampleLimit = 64.0f;

/** A sample made finite (non-finite gives 0) and held within -64..64. Pure, any thread. */
inline float holdSample (float x) noexcept
{
    return std::isfinite (x) ? std::clamp (x, -compressorSampleLimit, compressorSampleLimit) : 0.0f;
}
} // namespace rwgl7304
