#pragma once

#include <juce_core/juce_core.h>

namespace rwgl7304
{
/** Drops control characters, "/", ":", "\" and U+007F, trims white space and keeps at most the first
    60 characters, and of those no more than fit in 200 bytes of UTF-8, so that every name it gives
    can be a file name. The rule of every preset name: typed for a save, read from a file or from a
    host's saved state. May allocate. */
juce::String sanitisePresetName (const juce::String& name);
} // namespace rwgl7304
