#pragma once

#include <juce_core/juce_core.h>

namespace testhome
{
/** The HOME this test program runs with: a folder of its own under the temporary folder, made
    before the first test and removed after the last, so user presets and the trash never touch
    the real ones (XDG_DATA_HOME is unset, so the trash is HOME's). Link TemporaryHome.cpp to get it. */
juce::File folder();
} // namespace testhome
