/*
 * Builds the factory preset bank from typed PresetSettings records. toFactoryPreset walks
 * basePresetValueOrder and looks each ID up in presetFields, whose rows pair an ID with a member
 * pointer to either a float field or an integer choice field; an ID with no row takes
 * parameterDefaultOf. The lists are built once in function-local statics: the full list starts as
 * a copy of the base list and appends the artist presets, and both the display order and
 * getAdjacentFactoryPreset work in indices of the full list.
 */
#include "FactoryPresets.h"

#include "FactoryPresetValues.h"
#include "ParameterIds.h"

#include <algorithm>

namespace rwgl7304
{
namespace
{
/** Which field of the record holds a parameter's value (C++ cannot list a struct's fields). */
struct PresetField
{
    const char* parameterId;
    // In every row exactly one of value and choiceIndex is non-null; presetValueOf reads value
    // when it is set, otherwise choiceIndex.
    float PresetSettings::*value;
    std::int32_t PresetSettings::*choiceIndex;
};

// presetValueOf scans this table linearly by ID text, so the row order here need not follow the
// bank's value order.
constexpr PresetField presetFields[] = {
    { ParameterIds::inputPolarityInvert, &PresetSettings::inputPolarityInvert, nullptr },
    { ParameterIds::inputHpfHz, &PresetSettings::inputHpfHz, nullptr },
    { ParameterIds::inputLpfHz, &PresetSettings::inputLpfHz, nullptr },
    { ParameterIds::inputFilterSlope, nullptr, &PresetSettings::inputFilterSlope },
    { ParameterIds::gateBypass, &PresetSettings::gateBypass, nullptr },
    { ParameterIds::gateMode, nullptr, &PresetSettings::gateMode },
    { ParameterIds::gateThresholdDb, &PresetSettings::gateThresholdDb, nullptr },
    { ParameterIds::gateRangeDb, &PresetSettings::gateRangeDb, nullptr },
    { ParameterIds::gateAttackMs, &PresetSettings::gateAttackMs, nullptr },
    { ParameterIds::gateHoldMs, &PresetSettings::gateHoldMs, nullptr },
    { ParameterIds::gateReleaseMs, &PresetSettings::gateReleaseMs, nullptr },
    { ParameterIds::gateScHpfHz, &PresetSettings::gateScHpfHz, nullptr },
    { ParameterIds::gateScLpfHz, &PresetSettings::gateScLpfHz, nullptr },
    { ParameterIds::eqMode, nullptr, &PresetSettings::eqMode },
    { ParameterIds::eqBypass, &PresetSettings::eqBypass, nullptr },
    { ParameterIds::eqFoundationAmountDb, &PresetSettings::eqFoundationAmountDb, nullptr },
    { ParameterIds::eqFoundationFrequency, &PresetSettings::eqFoundationFrequency, nullptr },
    { ParameterIds::eqBodyAmountDb, &PresetSettings::eqBodyAmountDb, nullptr },
    { ParameterIds::eqBodyFrequency, &PresetSettings::eqBodyFrequency, nullptr },
    { ParameterIds::eqBodyQ, &PresetSettings::eqBodyQ, nullptr },
    { ParameterIds::eqFocusAmountDb, &PresetSettings::eqFocusAmountDb, nullptr },
    { ParameterIds::eqFocusFrequency, &PresetSettings::eqFocusFrequency, nullptr },
    { ParameterIds::eqFocusQ, &PresetSettings::eqFocusQ, nullptr },
    { ParameterIds::eqAirAmountDb, &PresetSettings::eqAirAmountDb, nullptr },
    { ParameterIds::eqAirFrequency, &PresetSettings::eqAirFrequency, nullptr },
    { ParameterIds::compBypass, &PresetSettings::compBypass, nullptr },
    { ParameterIds::compMode, nullptr, &PresetSettings::compMode },
    { ParameterIds::compThresholdDb, &PresetSettings::compThresholdDb, nullptr },
    { ParameterIds::compMakeupDb, &PresetSettings::compMakeupDb, nullptr },
    { ParameterIds::compMix, &PresetSettings::compMix, nullptr },
    { ParameterIds::compScHpfHz, &PresetSettings::compScHpfHz, nullptr },
    { ParameterIds::compVcaAutoRelease, &PresetSettings::compVcaAutoRelease, nullptr },
    { ParameterIds::compFetRatio, &PresetSettings::compFetRatio, nullptr },
    { ParameterIds::compFetAttackMs, &PresetSettings::compFetAttackMs, nullptr },
    { ParameterIds::compFetReleaseMs, &PresetSettings::compFetReleaseMs, nullptr },
    { ParameterIds::compTubeRatio, &PresetSettings::compTubeRatio, nullptr },
    { ParameterIds::compTubeAttackMs, &PresetSettings::compTubeAttackMs, nullptr },
    { ParameterIds::compTubeReleaseMs, &PresetSettings::compTubeReleaseMs, nullptr },
    { ParameterIds::compVcaRatio, &PresetSettings::compVcaRatio, nullptr },
    { ParameterIds::compVcaAttackMs, &PresetSettings::compVcaAttackMs, nullptr },
    { ParameterIds::compVcaReleaseMs, &PresetSettings::compVcaReleaseMs, nullptr },
    { ParameterIds::toneTiltDb, &PresetSettings::toneTiltDb, nullptr },
    { ParameterIds::satDriveDb, &PresetSettings::satDriveDb, nullptr },
    { ParameterIds::satCharacter, &PresetSettings::satCharacter, nullptr },
    { ParameterIds::compPreEq, &PresetSettings::compPreEq, nullptr },
    { ParameterIds::compExternalSc, &PresetSettings::compExternalSc, nullptr },
};

/** The record's value for a parameter; a parameter the record has no field for keeps its default. */
float presetValueOf (const PresetSettings& settings, const char* parameterId)
{
    for (const auto& field : presetFields)
        if (detail::sameText (field.parameterId, parameterId))
            return field.value != nullptr ? settings.*field.value : static_cast<float> (settings.*field.choiceIndex);

    // An ID with no row still gets a value, so the preset lists every ID of the order.
    return parameterDefaultOf (parameterId);
}
} // namespace

FactoryPreset PresetSettings::toFactoryPreset() const
{
    FactoryPreset preset;
    preset.name = juce::String::fromUTF8 (name);
    preset.category = juce::String::fromUTF8 (category);
    preset.description = juce::String::fromUTF8 (description);

    // Every base-preset parameter is listed, defaults included, so loading a base preset decides
    // each of them whatever the strip held before.
    constexpr auto order = basePresetValueOrder();
    // The size is known up front, so the loop's push_back calls do not reallocate.
    preset.values.reserve (order.size());

    for (const auto* id : order)
        preset.values.push_back ({ id, presetValueOf (*this, id) });

    return preset;
}

const std::vector<FactoryPreset>& getBaseFactoryPresets()
{
    // A function-local static is initialised once, and C++ makes that first initialisation
    // thread-safe; later calls return the same vector.
    static const std::vector<FactoryPreset> list = [] {
        std::vector<FactoryPreset> presets;
        presets.push_back (factory_preset_values::makeDefaultPreset());
        factory_preset_values::appendBasePresets (presets);
        return presets;
    }();

    return list;
}

const std::vector<FactoryPreset>& getFactoryPresets()
{
    static const std::vector<FactoryPreset> list = [] {
        // Copying the base list first keeps indices 0 to baseSize - 1 identical in both lists, so
        // a base index names the same preset in either.
        std::vector<FactoryPreset> presets (getBaseFactoryPresets());
        factory_preset_values::appendArtistPresets (presets);
        return presets;
    }();

    return list;
}

const std::vector<int>& getFactoryPresetDisplayOrder()
{
    static const std::vector<int> order = [] {
        // For example, with a base size of 29 and a full size of 39 the order becomes 0, then 29
        // to 38, then 1 to 28.
        const auto baseSize = static_cast<int> (getBaseFactoryPresets().size());
        const auto fullSize = static_cast<int> (getFactoryPresets().size());

        // "Default" first, then the artist presets, then the base presets in list order.
        std::vector<int> indices { 0 };

        for (int i = baseSize; i < fullSize; ++i)
            indices.push_back (i);

        for (int i = 1; i < baseSize; ++i)
            indices.push_back (i);

        return indices;
    }();

    return order;
}

int getAdjacentFactoryPreset (int currentIndex, int direction)
{
    // Any direction other than -1 or +1, such as 0 or 2, returns -1 at once.
    if (direction != -1 && direction != 1)
        return -1;

    const auto& order = getFactoryPresetDisplayOrder();
    // The step is taken in display positions, not list indices: with the order 0, 29 to 38, 1 to
    // 28, index 0 stepping +1 gives 29, and index 38 stepping +1 gives 1.
    const auto found = std::find (order.begin(), order.end(), currentIndex);

    if (found == order.end())
        return -1;

    const auto position = static_cast<int> (std::distance (order.begin(), found));
    const auto next = position + direction;

    // The ends do not wrap: index 0 stepping -1, or the last displayed index stepping +1, gives
    // -1.
    if (next < 0 || next >= static_cast<int> (order.size()))
        return -1;

    return order[static_cast<size_t> (next)];
}
} // namespace rwgl7304
