#pragma once

#include "processor/state/SavedState.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace rwgl7304
{
// The bytes of a host's saved state: the tree StateFormat.h names, written by this version and read
// back from every version, the legacy bare parameter tree included. No processor here: a blob becomes
// a record and a record a blob. Any thread except audio (allocates).

/** The record a blob holds, or none for a blob that cannot be used (too large, not the state's XML,
    an unknown schema). A user preset name is cleaned; the root's identity, when it has one, is the
    active slot's. */
std::optional<SavedState> readSavedState (const void* data, int sizeInBytes);

/** Writes saved as the current schema, the active slot's identity on the root. A tree the record
    does not hold is left out, so that it reads back as not held. */
void writeSavedState (const SavedState& saved, juce::MemoryBlock& destData);
} // namespace rwgl7304
