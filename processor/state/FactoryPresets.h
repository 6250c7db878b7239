#pragma once

#include "processor/state/FactoryPresetRecords.h"

#include <vector>

namespace rwgl7304
{
/** The full bank: "Default", the 28 base presets, then the ten artist presets (39 entries). Built on the
    first call (thread-safe), read-only afterwards and readable from any thread without a lock. */
const std::vector<FactoryPreset>& getFactoryPresets();

/** True when index names an entry of the bank. Any thread. */
bool isFactoryPresetIndex (int index) noexcept;

/** "Default" and the 28 base presets (29 entries), which are also the host's programs. Built on the first
    call (thread-safe), read-only afterwards. */
const std::vector<FactoryPreset>& getBaseFactoryPresets();

/** The browser's order of the 39 list indices: "Default", the artist presets, then the base presets.
    Built on the first call (thread-safe), read-only afterwards. */
const std::vector<int>& getFactoryPresetDisplayOrder();

/** Returns the list index before (direction -1) or after (direction +1) currentIndex in the display order,
    or -1 when there is none (no wrap-around, unknown index, or any other direction). Any thread. */
int getAdjacentFactoryPreset (int currentIndex, int direction);

} // namespace rwgl7304
