/*
 * Turns a PresetSettings record into the bank's FactoryPreset. A table pairs each ID with a
 * pointer to the record member that holds its value, either a float or an int32 choice index.
 * toFactoryPreset walks basePresetValueOrder, finds each ID's table row by text and reads that
 * member. An ID with no row takes its catalogue default. The output order therefore comes from
 * basePresetValueOrder, not from the table.
 */
#include "FactoryPresetRecords.h"

namespace rwgl7304
{
namespace
{
/** Which field of the record holds a parameter's value (C++ cannot list a struct's fields). */
struct PresetField
{
    const char* parameterId;
    // Points to a float member; it is null in a row whose value is a choice index. Each row in the
    // table sets exactly one of the two pointers.
    float PresetSettings::*value;
    // Points to an int32 member; read only when value is null.
    std::int32_t PresetSettings::*choiceIndex;
};

// An ID is found by its text, so row order here is free. A PresetSettings field without a row is
// never read, and its parameter goes out with the catalogue default.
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
    // A linear scan compared by text, so an ID pointing to another copy of the same string still
    // matches. The first matching row wins.
    for (const auto& field : presetFields)
        if (detail::sameText (field.parameterId, parameterId))
            return field.value != nullptr ? settings.*field.value : static_cast<float> (settings.*field.choiceIndex);

    return parameterDefaultOf (parameterId);
}
} // namespace

FactoryPreset PresetSettings::toFactoryPreset() const
{
    FactoryPreset preset;
    // The record's static texts are decoded as UTF-8.
    preset.name = juce::String::fromUTF8 (name);
    preset.category = juce::String::fromUTF8 (category);
    preset.description = juce::String::fromUTF8 (description);

    // Every base-preset parameter is listed, defaults included, so loading a base preset decides
    // each of them whatever the strip held before.
    constexpr auto order = basePresetValueOrder();
    // The order is fixed at compile time, so the vector is sized once before the loop.
    preset.values.reserve (order.size());

    for (const auto* id : order)
        preset.values.push_back ({ id, presetValueOf (*this, id) });

    return preset;
}
} // namespace rwgl7304
