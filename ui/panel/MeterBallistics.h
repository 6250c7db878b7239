#pragma once

// What the main panel's 60 Hz timer makes of the meter readings: the gain-reduction needle's curve
// and ballistics, peak levels in dB (peakToDb, shared with the gate), the idle fall and the host-activity count. No JUCE, no state of
// its own: the panel keeps the values and passes them in. Message thread.

#include "dsp/primitives/Decibels.h"

#include <array>
#include <cstdint>

namespace rwgl7304::ui::panel
{
struct MeterBallistics
{
    /** Levels in dB never go below this. */
    static constexpr float floorDb = peakFloorDb;
    /** The stored levels fall this much per tick while the host is idle. */
    static constexpr float idleFallDb = 3.0f;
    /** Ticks without a processed block after which the host counts as idle (idle above 3). */
    static constexpr int32_t maxIdleTicks = 4;
    /** Frames of the needle strip. */
    static constexpr int needleFrameCount = 120;
    static constexpr float lastNeedleFrame = 119.0f;
};

/** The needle's frame position 0..119 for a gain reduction in dB: a monotone cubic through
    (0, 0), (1, 13), (3, 37), (5, 60.5), (10, 94.5), (20, 119). Non-finite or <= 0 dB give 0. */
float mapGainReductionToFrame (float gainReductionDb) noexcept;

/** The needle's position and speed in frames (per tick). */
struct NeedleState
{
    float position = 0.0f;
    float velocity = 0.0f;
};

/** One tick of the needle towards targetFrame: damped spring, at most 8 frames up and 6 down per
    tick, snapping onto the target when within 0.09 or when the step would pass it. */
void stepNeedle (NeedleState& needle, float targetFrame) noexcept;

/** The strip frame to show for a position: nearest whole frame (halves to even) within 0..119;
    a position that is not finite shows frame 0. */
int needleFrameIndex (float position) noexcept;

/** A stored level one idle tick later: 3 dB lower, not below -120. */
float fallIdleLevel (float levelDb) noexcept;

/** The idle count after a tick: 0 with new blocks, else one more up to 4. */
constexpr int32_t nextIdleTicks (int32_t idleTicks, bool newBlocks) noexcept
{
    if (newBlocks)
        return 0;

    return idleTicks < MeterBallistics::maxIdleTicks ? idleTicks + 1 : MeterBallistics::maxIdleTicks;
}

/** True after four ticks without a processed block. */
constexpr bool isHostIdle (int32_t idleTicks) noexcept { return idleTicks > 3; }

/** Left and right peaks of a bus: channel 0 when it has a channel (else 0), channel 1 when it has
    two (else channel 0 again). readPeak (channel) is called only for channels that exist. */
template <typename ReadPeak>
std::array<float, 2> readBusPeaks (int channelCount, ReadPeak&& readPeak)
{
    const float left = channelCount >= 1 ? readPeak (0) : 0.0f;
    const float right = channelCount >= 2 ? readPeak (1) : left;
    return { left, right };
}
} // namespace rwgl7304::ui::panel
