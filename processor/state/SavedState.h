#pragma once

#include "processor/state/SnapshotSlot.h"

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

namespace rwgl7304
{
/** What a host's saved state holds, between its bytes (HostStateSerialiser.h) and the processor's
    parts (ProgramsAndSnapshots::save and restore). Trees are held as stored: a restore makes them
    whole and usable. */
struct SavedState
{
    /** The live parameters ("PARAMETERS"); an invalid tree keeps the current values. */
    juce::ValueTree parameters;
    /** A slot's invalid tree stands for the current values once parameters are applied. */
    SnapshotSlot snapshotA, snapshotB;
    bool snapshotAActive = true;
    /** 75..200; none keeps the current scale (a bare parameter tree stores none). */
    std::optional<int> uiScalePercent;
};
} // namespace rwgl7304
