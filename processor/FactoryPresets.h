#pragma once

#include <juce_core/juce_core.h>
#include <cstdint>
#include <vector>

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
    parameter's default, so a preset only sets the fields in which it departs from a fresh strip. */
struct PresetSettings
{
    const char* name = "";        ///< static text
    const char* category = "";    ///< static text
    const char* description = ""; ///< static text

    float compExternalSc = 0.0f;      ///< 0 or 1
    float inputHpfHz = 0.0f;          ///< Hz, 0 = OFF
    float inputLpfHz = 0.0f;          ///< Hz, 0 = OFF
    std::int32_t inputFilterSlope = 0; ///< choice index
    float inputPolarityInvert = 0.0f; ///< 0 or 1
    float gateBypass = 1.0f;          ///< 0 or 1
    std::int32_t gateMode = 0;        ///< choice index
    float gateThresholdDb = -40.0f;
    float gateRangeDb = 24.0f;
    float gateAttackMs = 1.0f;
    float gateHoldMs = 50.0f;
    float gateReleaseMs = 150.0f;
    float gateScHpfHz = 0.0f; ///< Hz, 0 = OFF
    float gateScLpfHz = 0.0f; ///< Hz, 0 = OFF
    std::int32_t eqMode = 0;  ///< choice index
    float eqBypass = 0.0f;    ///< 0 or 1
    float eqFoundationAmountDb = 0.0f;
    float eqFoundationFrequency = 70.0f;
    float eqBodyAmountDb = 0.0f;
    float eqBodyFrequency = 470.0f;
    float eqBodyQ = 0.71f;
    float eqFocusAmountDb = 0.0f;
    float eqFocusFrequency = 2700.0f;
    float eqFocusQ = 0.71f;
    float eqAirAmountDb = 0.0f;
    float eqAirFrequency = 10000.0f;
    float compBypass = 0.0f;   ///< 0 or 1
    std::int32_t compMode = 2; ///< choice index
    float compThresholdDb = -10.0f;
    float compMakeupDb = 0.0f;
    float compMix = 100.0f;          ///< percent
    float compScHpfHz = 0.0f;        ///< Hz, 0 = OFF
    float compVcaAutoRelease = 0.0f; ///< 0 or 1
    float compFetRatio = 4.0f;
    float compFetAttackMs = 0.2f;
    float compFetReleaseMs = 250.0f;
    float compTubeRatio = 3.0f;
    float compTubeAttackMs = 10.0f;
    float compTubeReleaseMs = 350.0f;
    float compVcaRatio = 3.0f;
    float compVcaAttackMs = 18.0f;
    float compVcaReleaseMs = 180.0f;
    float toneTiltDb = 0.0f;
    float satDriveDb = 0.0f;
    float satCharacter = 35.0f; ///< percent
    float compPreEq = 1.0f;     ///< 0 or 1

    /** Returns the preset with its 48 values in the bank's fixed order; values are copied unchanged.
        May allocate. */
    FactoryPreset toFactoryPreset() const;
};

/** The full bank: "Default", the 28 base presets, then the ten artist presets (39 entries). Built on the
    first call (thread-safe), read-only afterwards and readable from any thread without a lock. */
const std::vector<FactoryPreset>& getFactoryPresets();

/** "Default" and the 28 base presets (29 entries), which are also the host's programs. Built on the first
    call (thread-safe), read-only afterwards. */
const std::vector<FactoryPreset>& getBaseFactoryPresets();

/** The browser's order of the 39 list indices: "Default", the artist presets, then the base presets.
    Built on the first call (thread-safe), read-only afterwards. */
const std::vector<int>& getFactoryPresetDisplayOrder();

/** Returns the list index before (direction -1) or after (direction +1) currentIndex in the display order,
    or -1 when there is none (no wrap-around, unknown index, or any other direction). Any thread. */
int getAdjacentFactoryPreset (int currentIndex, int direction);

} // namespace rwgl7304
