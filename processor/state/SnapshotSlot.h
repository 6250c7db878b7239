#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace rwgl7304
{
/** One A/B settings slot; assigned as a whole, changed only under the processor's stateLock. */
struct SnapshotSlot
{
    juce::ValueTree state;       ///< the slot's parameter tree ("PARAMETERS")
    int factoryPresetIndex = 0;  ///< index into the factory preset list, -1 = none
    juce::String userPresetName; ///< empty = none
    bool modified = false;       ///< the slot's preset was edited
};
} // namespace rwgl7304

using SnapshotSlot = rwgl7304::SnapshotSlot;
