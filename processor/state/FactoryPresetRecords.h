#pragma once

#include "processor/parameters/ParameterCatalogue.h"

#include <juce_core/juce_core.h>
#include <cstdint>
#include <vector>

// The records a factory preset is written in and handed out as; the bank (FactoryPresets.h) and
// its data (FactoryPresetValues.h) both build on them.
namespace rwgl7304
{
/** One parameter value of a factory preset. */
struct PresetParameterValue
{
    /** One of the ParameterIds constants: static storage, never owned. */
    const char* parameterId = nullptr;

    /** The value in the parameter's own units (dB, Hz, ms, x:1, percent, choice index, 0 or 1; 0 = OFF
        for the filter frequencies). */
    float value = 0.0f;
};

/** One entry of the factory preset bank, identified everywhere by its list index. */
struct FactoryPreset
{
    /** Shown by the browser; entries 0 to 28 are also the host's program names. */
    juce::String name;

    /** The browser's section heading; empty for "Default". */
    juce::String category;

    /** Empty for "Default", 48 entries for a base preset, 50 for an artist preset; no ID twice. */
    std::vector<PresetParameterValue> values;

    /** One- or two-sentence usage note, shown as the selector's tooltip. */
    juce::String description;
};

/** The typed record in which each base preset is written. Default-initialised, every field holds its
    parameter's default (from the catalogue), so a preset only sets the fields in which it departs from a
    fresh strip. */
struct PresetSettings
{
    const char* name = "";        ///< static text
    const char* category = "";    ///< static text
    const char* description = ""; ///< static text

    float compExternalSc = parameterDefaultOf (ParameterIds::compExternalSc);                           ///< 0 or 1
    float inputHpfHz = parameterDefaultOf (ParameterIds::inputHpfHz);                                   ///< Hz, 0 = OFF
    float inputLpfHz = parameterDefaultOf (ParameterIds::inputLpfHz);                                   ///< Hz, 0 = OFF
    std::int32_t inputFilterSlope = (std::int32_t) parameterDefaultOf (ParameterIds::inputFilterSlope); ///< choice index
    float inputPolarityInvert = parameterDefaultOf (ParameterIds::inputPolarityInvert);                 ///< 0 or 1
    float gateBypass = parameterDefaultOf (ParameterIds::gateBypass);                                   ///< 0 or 1
    std::int32_t gateMode = (std::int32_t) parameterDefaultOf (ParameterIds::gateMode);                 ///< choice index
    float gateThresholdDb = parameterDefaultOf (ParameterIds::gateThresholdDb);
    float gateRangeDb = parameterDefaultOf (ParameterIds::gateRangeDb);
    float gateAttackMs = parameterDefaultOf (ParameterIds::gateAttackMs);
    float gateHoldMs = parameterDefaultOf (ParameterIds::gateHoldMs);
    float gateReleaseMs = parameterDefaultOf (ParameterIds::gateReleaseMs);
    float gateScHpfHz = parameterDefaultOf (ParameterIds::gateScHpfHz);             ///< Hz, 0 = OFF
    float gateScLpfHz = parameterDefaultOf (ParameterIds::gateScLpfHz);             ///< Hz, 0 = OFF
    std::int32_t eqMode = (std::int32_t) parameterDefaultOf (ParameterIds::eqMode); ///< choice index
    float eqBypass = parameterDefaultOf (ParameterIds::eqBypass);                   ///< 0 or 1
    float eqFoundationAmountDb = parameterDefaultOf (ParameterIds::eqFoundationAmountDb);
    float eqFoundationFrequency = parameterDefaultOf (ParameterIds::eqFoundationFrequency);
    float eqBodyAmountDb = parameterDefaultOf (ParameterIds::eqBodyAmountDb);
    float eqBodyFrequency = parameterDefaultOf (ParameterIds::eqBodyFrequency);
    float eqBodyQ = parameterDefaultOf (ParameterIds::eqBodyQ);
    float eqFocusAmountDb = parameterDefaultOf (ParameterIds::eqFocusAmountDb);
    float eqFocusFrequency = parameterDefaultOf (ParameterIds::eqFocusFrequency);
    float eqFocusQ = parameterDefaultOf (ParameterIds::eqFocusQ);
    float eqAirAmountDb = parameterDefaultOf (ParameterIds::eqAirAmountDb);
    float eqAirFrequency = parameterDefaultOf (ParameterIds::eqAirFrequency);
    float compBypass = parameterDefaultOf (ParameterIds::compBypass);                   ///< 0 or 1
    std::int32_t compMode = (std::int32_t) parameterDefaultOf (ParameterIds::compMode); ///< choice index
    float compThresholdDb = parameterDefaultOf (ParameterIds::compThresholdDb);
    float compMakeupDb = parameterDefaultOf (ParameterIds::compMakeupDb);
    float compMix = parameterDefaultOf (ParameterIds::compMix);                       ///< percent
    float compScHpfHz = parameterDefaultOf (ParameterIds::compScHpfHz);               ///< Hz, 0 = OFF
    float compVcaAutoRelease = parameterDefaultOf (ParameterIds::compVcaAutoRelease); ///< 0 or 1
    float compFetRatio = parameterDefaultOf (ParameterIds::compFetRatio);
    float compFetAttackMs = parameterDefaultOf (ParameterIds::compFetAttackMs);
    float compFetReleaseMs = parameterDefaultOf (ParameterIds::compFetReleaseMs);
    float compTubeRatio = parameterDefaultOf (ParameterIds::compTubeRatio);
    float compTubeAttackMs = parameterDefaultOf (ParameterIds::compTubeAttackMs);
    float compTubeReleaseMs = parameterDefaultOf (ParameterIds::compTubeReleaseMs);
    float compVcaRatio = parameterDefaultOf (ParameterIds::compVcaRatio);
    float compVcaAttackMs = parameterDefaultOf (ParameterIds::compVcaAttackMs);
    float compVcaReleaseMs = parameterDefaultOf (ParameterIds::compVcaReleaseMs);
    float toneTiltDb = parameterDefaultOf (ParameterIds::toneTiltDb);
    float satDriveDb = parameterDefaultOf (ParameterIds::satDriveDb);
    float satCharacter = parameterDefaultOf (ParameterIds::satCharacter); ///< percent
    float compPreEq = parameterDefaultOf (ParameterIds::compPreEq);       ///< 0 or 1

    /** Returns the preset with its 48 values in the bank's fixed order; values are copied unchanged.
        May allocate. */
    FactoryPreset toFactoryPreset() const;
};
} // namespace rwgl7304
