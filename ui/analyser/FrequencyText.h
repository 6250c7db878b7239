#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace rwgl7304::ui
{
/** A frequency as the analyser and the filter strip show it: "120 Hz", "1.50 kHz", "12.0 kHz". */
juce::String formatFrequency (float hz);

/** A typed filter frequency: "off" or 0 switch the filter off (0); a number with an optional
    "hz", "k" or "khz" suffix is clamped to 20..400 Hz (high-pass) or 3000..20000 Hz (low-pass).
    Only '.' separates decimals, whatever the locale. Empty when the text is not such an entry. */
std::optional<float> parseFilterEntry (const juce::String& text, bool isLpf);
} // namespace rwgl7304::ui
