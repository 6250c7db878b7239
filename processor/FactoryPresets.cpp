#include "FactoryPresets.h"

#include "FactoryPresetValues.h"
#include "ParameterIds.h"

#include <algorithm>

namespace rwgl7304
{
FactoryPreset PresetSettings::toFactoryPreset() const
{
    FactoryPreset preset;
    preset.name = juce::String::fromUTF8 (name);
    preset.category = juce::String::fromUTF8 (category);
    preset.description = juce::String::fromUTF8 (description);

    // Every field is listed, defaults included, so loading a base preset decides each of these
    // parameters whatever the strip held before.
    preset.values = {
        { ParameterIds::inputPolarityInvert, inputPolarityInvert },
        { ParameterIds::inputHpfHz, inputHpfHz },
        { ParameterIds::inputLpfHz, inputLpfHz },
        { ParameterIds::inputFilterSlope, static_cast<float> (inputFilterSlope) },
        { ParameterIds::gateBypass, gateBypass },
        { ParameterIds::gateMode, static_cast<float> (gateMode) },
        { ParameterIds::gateThresholdDb, gateThresholdDb },
        { ParameterIds::gateRangeDb, gateRangeDb },
        { ParameterIds::gateAttackMs, gateAttackMs },
        { ParameterIds::gateHoldMs, gateHoldMs },
        { ParameterIds::gateReleaseMs, gateReleaseMs },
        { ParameterIds::gateScHpfHz, gateScHpfHz },
        { ParameterIds::gateScLpfHz, gateScLpfHz },
        { ParameterIds::eqMode, static_cast<float> (eqMode) },
        { ParameterIds::eqBypass, eqBypass },
        { ParameterIds::eqFoundationAmountDb, eqFoundationAmountDb },
        { ParameterIds::eqFoundationFrequency, eqFoundationFrequency },
        { ParameterIds::eqBodyAmountDb, eqBodyAmountDb },
        { ParameterIds::eqBodyFrequency, eqBodyFrequency },
        { ParameterIds::eqBodyQ, eqBodyQ },
        { ParameterIds::eqFocusAmountDb, eqFocusAmountDb },
        { ParameterIds::eqFocusFrequency, eqFocusFrequency },
        { ParameterIds::eqFocusQ, eqFocusQ },
        { ParameterIds::eqAirAmountDb, eqAirAmountDb },
        { ParameterIds::eqAirFrequency, eqAirFrequency },
        { ParameterIds::compBypass, compBypass },
        { ParameterIds::compMode, static_cast<float> (compMode) },
        { ParameterIds::compThresholdDb, compThresholdDb },
        { ParameterIds::compMakeupDb, compMakeupDb },
        { ParameterIds::compMix, compMix },
        { ParameterIds::compScHpfHz, compScHpfHz },
        { ParameterIds::compVcaAutoRelease, compVcaAutoRelease },
        { ParameterIds::compFetRatio, compFetRatio },
        { ParameterIds::compFetAttackMs, compFetAttackMs },
        { ParameterIds::compFetReleaseMs, compFetReleaseMs },
        { ParameterIds::compTubeRatio, compTubeRatio },
        { ParameterIds::compTubeAttackMs, compTubeAttackMs },
        { ParameterIds::compTubeReleaseMs, compTubeReleaseMs },
        { ParameterIds::compVcaRatio, compVcaRatio },
        { ParameterIds::compVcaAttackMs, compVcaAttackMs },
        { ParameterIds::compVcaReleaseMs, compVcaReleaseMs },
        { ParameterIds::toneTiltDb, toneTiltDb },
        { ParameterIds::satDriveDb, satDriveDb },
        { ParameterIds::satCharacter, satCharacter },
        { ParameterIds::compPreEq, compPreEq },
        { ParameterIds::compExternalSc, compExternalSc },
        { ParameterIds::compKeyListen, 0.0f },
        { ParameterIds::compScGainDb, 0.0f },
    };

    return preset;
}

const std::vector<FactoryPreset>& getBaseFactoryPresets()
{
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
        std::vector<FactoryPreset> presets (getBaseFactoryPresets());
        factory_preset_values::appendArtistPresets (presets);
        return presets;
    }();

    return list;
}

const std::vector<int>& getFactoryPresetDisplayOrder()
{
    static const std::vector<int> order = [] {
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
    if (direction != -1 && direction != 1)
        return -1;

    const auto& order = getFactoryPresetDisplayOrder();
    const auto found = std::find (order.begin(), order.end(), currentIndex);

    if (found == order.end())
        return -1;

    const auto position = static_cast<int> (std::distance (order.begin(), found));
    const auto next = position + direction;

    if (next < 0 || next >= static_cast<int> (order.size()))
        return -1;

    return order[static_cast<size_t> (next)];
}
} // namespace rwgl7304
