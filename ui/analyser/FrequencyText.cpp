/*
 * Formats frequencies for display and parses typed filter frequencies. Typed text is trimmed and
 * lower-cased, and a unit suffix sets a ×1000 multiplier before the number is read and clamped to
 * the high-pass or low-pass range.
 */
#include "FrequencyText.h"
#include "processor/parameters/NumberText.h"
#include "processor/parameters/ParameterLayout.h"

#include <cmath>

namespace rwgl7304::ui
{
juce::String formatFrequency (float hz)
{
    return formatFrequencyValue (hz, 0);
}

std::optional<float> parseFilterEntry (const juce::String& text, bool isLpf)
{
    auto t = text.trim().toLowerCase();

    if (t == "off")
        return 0.0f;

    double multiplier = 1.0;

    // "khz" must be tested before "hz", since it also ends in "hz"; "1.5khz" gives 1.5 × 1000 =
    // 1500.
    if (t.endsWith ("khz"))
    {
        t = t.dropLastCharacters (3);
        multiplier = 1000.0;
    }
    else if (t.endsWith ("k"))
    {
        t = t.dropLastCharacters (1);
        multiplier = 1000.0;
    }
    else if (t.endsWith ("hz"))
    {
        t = t.dropLastCharacters (2);
    }

    // The reader trims the rest itself and refuses an empty text.
    double number = 0.0;

    if (! parseNumberText (t, number))
        return std::nullopt;

    const auto v = number * multiplier;

    if (! std::isfinite (v) || v < 0.0)
        return std::nullopt;

    // Zero is returned before clamping, so an entry of 0 switches the filter off rather than
    // clamping up to 20 or 3000 Hz.
    if (v == 0.0)
        return 0.0f;

    return isLpf ? (float) juce::jlimit (3000.0, 20000.0, v) : (float) juce::jlimit (20.0, 400.0, v);
}
} // namespace rwgl7304::ui
