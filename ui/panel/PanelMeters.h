#pragma once

// The meters' part of the main panel's 60 Hz tick: what they show and what they remember from one
// tick to the next.

#include "processor/PluginProcessorFwd.h"
#include "ui/panel/MeterBallistics.h"
#include "ui/panel/PanelControls.h"

#include <array>
#include <cstdint>

namespace rwgl7304::ui::panel
{
/** Moves the level bars, the clip lamps, the gain-reduction needle, its step lamps and the gate
    meter once a tick from the processor's readings, and keeps the levels, the needle's position and
    speed, the block count and the idle count between ticks. Message thread. */
class PanelMeters
{
public:
    PanelMeters (RWGL7304AudioProcessor& processor, MeterDisplays displays);

    /** One tick. The peaks are taken (which resets them) only after the host processed blocks;
        after four ticks without one the host is idle: the levels fall 3 dB a tick and the needle,
        the step lamps and the gate meter rest. A peak of 1.0 or more lights its clip lamp until
        the lamp is clicked. */
    void tick();

    float inputLevelDb (size_t channel) const noexcept { return inputLevelsDb[channel]; }
    float outputLevelDb (size_t channel) const noexcept { return outputLevelsDb[channel]; }
    float needlePosition() const noexcept { return needleState.position; }
    int32_t idleTicks() const noexcept { return idleTickCount; }

private:
    RWGL7304AudioProcessor& processor;
    MeterDisplays displays;
    int64_t lastBlockCount = 0;
    int32_t idleTickCount = 0;
    NeedleState needleState;
    std::array<float, 2> inputLevelsDb { MeterBallistics::floorDb, MeterBallistics::floorDb };
    std::array<float, 2> outputLevelsDb { MeterBallistics::floorDb, MeterBallistics::floorDb };
};
} // namespace rwgl7304::ui::panel
