/*
 * Turns loosely typed stored values into finite doubles, and checks a stored factory preset index
 * against the list's size and the bank it was written for. A state from another bank, or one whose
 * number is unreadable, resolves to -1 (no factory preset).
 */
#include "StateFormat.h"
#include "FactoryPresets.h"
#include "processor/parameters/NumberText.h"

#include <cmath>

namespace rwgl7304
{
// The VST3 wrapper reads a host's state stream up to this size (and its own data), no further.
static_assert (JUCE_VST3_MAXIMUM_STATE_BYTES == StateFormat::maximumStateBytes);

bool varToNumber (const juce::var& value, double& out)
{
    if (value.isInt() || value.isInt64() || value.isDouble())
        out = static_cast<double> (value);
    else if (value.isBool())
        out = static_cast<bool> (value) ? 1.0 : 0.0;
    else if (value.isString())
    {
        if (! parseNumberText (value.toString(), out))
            return false;
    }
    else
        return false;

    return std::isfinite (out);
}

int resolveFactoryPresetIndex (const juce::ValueTree& root, const juce::ValueTree& element)
{
    const auto listSize = static_cast<double> (getFactoryPresets().size());
    double stored = 0.0;

    // The range test runs on the raw value before rounding, so negatives, NaN-free but too-large
    // values and missing properties all give -1 here.
    if (! varToNumber (element.getProperty (StateFormat::factoryPresetIndex), stored) || stored < 0.0 || stored >= listSize)
        return -1;

    const auto bank = element.hasProperty (StateFormat::factoryPresetBank)
                          ? element.getProperty (StateFormat::factoryPresetBank).toString()
                          : root.getProperty (StateFormat::factoryPresetBank).toString();

    if (bank == StateFormat::factoryBankId)
    {
        // Rounding can still reach the end of the list: with 29 presets, a stored 28.7 passes the
        // first test but rounds to 29 and gives -1; a stored 3.4 gives 3.
        const auto index = std::nearbyint (stored);
        return index < listSize ? static_cast<int> (index) : -1;
    }

    // States written before banks existed only ever stored "Default".
    if (bank.isEmpty() && stored == 0.0)
        return 0;

    return -1;
}
} // namespace rwgl7304
