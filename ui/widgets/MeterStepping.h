#pragma once

#include "dsp/primitives/ToleranceComparison.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace rwgl7304::ui
{
/** Gain reductions (dB) at which the gate key meter's ten lamps light, lowest lamp first. */
inline constexpr std::array<float, 10> gateKeyLampThresholdsDb { 1.0f, 2.0f, 3.0f, 4.5f, 6.0f, 8.0f, 11.0f, 14.0f, 20.0f, 28.0f };

/** What the gate key meter shows after one call: falls 1.1 dB per call, jumps up at once, 0 while
    the gate is off; a reduction that is not finite or below 0 counts as 0. */
inline float gateKeyShownDb (float previousShownDb, bool active, float gainReductionDb) noexcept
{
    const auto g = std::isfinite (gainReductionDb) ? std::max (gainReductionDb, 0.0f) : 0.0f;
    return active ? std::max (previousShownDb - 1.1f, g) : 0.0f;
}

/** One bit per lit lamp, bit 0 the lowest; none while the gate is off. */
inline uint16_t gateKeyLampMask (bool active, float shownDb) noexcept
{
    uint16_t mask = 0;

    if (active)
        for (size_t k = 0; k < gateKeyLampThresholdsDb.size(); ++k)
            if (shownDb >= gateKeyLampThresholdsDb[k])
                mask = static_cast<uint16_t> (mask | (1u << k));

    return mask;
}

/** A level-bar input: not finite or below -120 dB reads -120, above 24 dB reads 24. */
inline float levelBarInputDb (float dB) noexcept
{
    return std::isfinite (dB) ? std::clamp (dB, -120.0f, 24.0f) : -120.0f;
}

/** Levels fall 1.1 dB and peak markers 0.4 dB per call, and both rise at once. */
inline float levelBarLevelDb (float previousDb, float inputDb) noexcept { return std::max (previousDb - 1.1f, inputDb); }
inline float levelBarPeakDb (float previousDb, float inputDb) noexcept { return std::max (previousDb - 0.4f, inputDb); }

inline constexpr int levelBarSegments = 24;

/** Segment n (0 at the bottom) lights from (n + 1) x 2.5 - 60 dB: -57.5 dB for the lowest, 0 dB for the top. */
inline float levelBarSegmentThresholdDb (int n) noexcept
{
    return static_cast<float> (n + 1) * 60.0f / 24.0f - 60.0f;
}

enum class LevelSegmentState
{
    dark,
    lit,
    peak ///< the one unlit segment that holds the peak
};

inline LevelSegmentState levelBarSegmentState (float levelDb, float peakDb, int n) noexcept
{
    const auto t = levelBarSegmentThresholdDb (n);

    if (levelDb >= t)
        return LevelSegmentState::lit;

    if (peakDb >= t && (n == levelBarSegments - 1 || peakDb < levelBarSegmentThresholdDb (n + 1)))
        return LevelSegmentState::peak;

    return LevelSegmentState::dark;
}
} // namespace rwgl7304::ui
