#pragma once

#include "FactoryPresetRecords.h"

// The preset data behind the bank; only the bank's accessors call these.
namespace rwgl7304::factory_preset_values
{
/** "Default", list index 0. May allocate. */
FactoryPreset makeDefaultPreset();

/** Appends the 28 base presets (list indices 1 to 28) in list order. May allocate. */
void appendBasePresets (std::vector<FactoryPreset>& list);

/** Appends the ten artist presets (list indices 29 to 38) in list order. May allocate. */
void appendArtistPresets (std::vector<FactoryPreset>& list);
} // namespace rwgl7304::factory_preset_values
