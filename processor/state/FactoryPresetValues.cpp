/*
 * Builds the factory preset lists that are appended to a caller's vector. The list starts with a
 * neutral default. It continues with 28 base presets, each written as changes to a
 * default-constructed PresetSettings and converted by toFactoryPreset. It ends with 10 artist
 * presets, each written out as a full row of 50 raw values. A row is paired position by position
 * with the ID order from artistPresetValueOrder, so that order and every row must stay the same
 * length and in the same sequence. Both tables are constexpr and their sizes are checked at
 * compile time. The append functions only push_back, so the caller's call order fixes each
 * preset's index.
 */
#include "FactoryPresetValues.h"

#include "processor/parameters/ParameterCatalogue.h"
#include "dsp/compressor/CompressorEngine.h"
#include "dsp/eq/EqEngine.h"

#include <array>

namespace rwgl7304::factory_preset_values
{
namespace
{
/** Starts a base preset from the defaults. Every base preset puts the equaliser before the compressor. */
constexpr PresetSettings makeBasePreset (const char* name, const char* category, const char* description)
{
    // Default-initialised, so every field that is not assigned here or in the calling lambda keeps
    // the default that PresetSettings declares.
    PresetSettings s;
    s.name = name;
    s.category = category;
    s.description = description;
    // Set once here for all base presets, so a preset that wants the other chain order must assign
    // compPreEq again after this call. None in the table does.
    s.compPreEq = 0.0f;
    return s;
}

/** The base presets in list order (indices 1 to 28), each as its departures from the defaults. */
constexpr PresetSettings basePresets[] = {
    [] {
        // Each entry is an immediately invoked lambda. This lets the whole table be built as a
        // constant expression from makeBasePreset plus plain assignments, and any field a lambda
        // leaves alone inherits the default.
        auto s = makeBasePreset ("Vocal - Level Control", "VOCAL",
                                 "Fuller, forward lead vocal with TUBE leveling. Set THRESHOLD for 3-5 dB GR; match level with MAKEUP.");
        s.inputHpfHz = 90.0f;
        // Pure is chosen explicitly here, as in most entries. Entries that skip eqMode keep the
        // PresetSettings default instead.
        s.eqMode = EqCharacter::Pure;
        s.eqBodyAmountDb = -2.5f;
        s.eqBodyFrequency = 320.0f;
        s.eqBodyQ = 0.9f;
        s.eqFocusAmountDb = 2.5f;
        s.eqFocusFrequency = 3000.0f;
        s.eqFocusQ = 0.9f;
        s.eqAirAmountDb = 1.5f;
        // In Tube mode only threshold, makeup and the tube release are given. Tube ratio and tube
        // attack stay at their defaults.
        s.compMode = CompressorMode::Tube;
        s.compThresholdDb = -21.0f;
        s.compMakeupDb = 3.0f;
        s.compTubeReleaseMs = 180.0f;
        s.satDriveDb = 5.0f;
        s.satCharacter = 60.0f;
        return s;
    }(),
    [] {
        auto s = makeBasePreset ("Vocal - Peak Tamer", "VOCAL",
                                 "Firm FET peak control with added body and articulation. Set THRESHOLD for 3-6 dB peak GR; adjust MAKEUP.");
        s.inputHpfHz = 80.0f;
        s.eqMode = EqCharacter::Pure;
        s.eqFoundationAmountDb = 1.5f;
        s.eqFoundationFrequency = 160.0f;
        s.eqBodyAmountDb = -2.0f;
        s.eqBodyFrequency = 400.0f;
        s.eqFocusAmountDb = 2.0f;
        s.eqFocusFrequency = 3800.0f;
        s.eqFocusQ = 1.1f;
        // This is the FET mode. Ratio, attack and release are set through the Fet-prefixed fields,
        // which sit beside the Tube and Vca ones in the same struct.
        s.compMode = CompressorMode::Fet;
        s.compThresholdDb = -14.0f;
        s.compMakeupDb = 3.0f;
        s.compFetRatio = 8.0f;
        s.compFetAttackMs = 0.3f;
        s.compFetReleaseMs = 80.0f;
        s.satDriveDb = 7.0f;
        return s;
    }(),
    [] {
        auto s = makeBasePreset ("Vocal - Low Mid Cleanup", "VOCAL",
                                 "Clear a cloudy vocal: low-mid cut with presence and air. Sweep BODY around the voice's boxiness; reduce its cut if thin.");
        s.inputHpfHz = 100.0f;
        s.eqMode = EqCharacter::Pure;
        s.eqFoundationAmountDb = -1.5f;
        s.eqFoundationFrequency = 140.0f;
        s.eqBodyAmountDb = -4.5f;
        s.eqBodyFrequency = 320.0f;
        s.eqBodyQ = 0.9f;
        s.eqFocusAmountDb = 2.5f;
        s.eqFocusFrequency = 3800.0f;
        s.eqFocusQ = 1.0f;
        s.eqAirAmountDb = 2.0f;
        // The compressor fields are untouched and compBypass is 1.0f. The Saturation Punch entry
        // below uses the same pair, and its description calls that "compressor stays off".
        s.compBypass = 1.0f;
        return s;
    }(),
    [] {
        auto s = makeBasePreset ("Vocal - Gentle Top", "VOCAL",
                                 "Round off a sharp vocal while keeping warmth. Static upper-mid and high-shelf cuts, not dynamic de-essing. Adjust FOCUS.");
        s.inputHpfHz = 80.0f;
        // The input low-pass is added alongside the high-pass. Entries that assign only inputHpfHz
        // leave the low-pass at its default.
        s.inputLpfHz = 14000.0f;
        s.eqMode = EqCharacter::Pure;
        s.eqFoundationAmountDb = 1.5f;
        s.eqFoundationFrequency = 160.0f;
        s.eqBodyAmountDb = -1.5f;
        s.eqBodyFrequency = 700.0f;
        s.eqFocusAmountDb = -4.0f;
        s.eqFocusFrequency = 5000.0f;
        s.eqFocusQ = 1.2f;
        s.eqAirAmountDb = -2.5f;
        s.compBypass = 1.0f;
        s.satDriveDb = 3.0f;
        s.satCharacter = 70.0f;
        return s;
    }(),
    [] {
        auto s = makeBasePreset ("Vocal - Presence Lift", "VOCAL",
                                 "Bring a dull vocal forward with a 5 kHz lift, low-mid cleanup and air. Reduce FOCUS or AIR if consonants become sharp.");
        s.inputHpfHz = 90.0f;
        s.eqMode = EqCharacter::Pure;
        s.eqBodyAmountDb = -2.5f;
        s.eqBodyFrequency = 350.0f;
        s.eqBodyQ = 0.9f;
        s.eqFocusAmountDb = 3.5f;
        s.eqFocusFrequency = 5000.0f;
        s.eqFocusQ = 1.3f;
        s.eqAirAmountDb = 2.0f;
        s.compBypass = 1.0f;
        s.satDriveDb = 4.0f;
        s.satCharacter = 40.0f;
        return s;
    }(),
    [] {
        auto s = makeBasePreset ("Vocal - Radio Tone", "VOCAL",
                                 "Narrow, driven vocal effect: 400 Hz / 6.7 kHz filters, nasal mids and FET density. Adjust SAT and FOCUS for attitude.");
        s.inputHpfHz = 400.0f;
        s.inputLpfHz = 6700.0f;
        // inputFilterSlope is an integer choice rather than a frequency. Only this entry and
        // Filtered Breaks set it, both to 1.
        s.inputFilterSlope = 1;
        s.eqMode = EqCharacter::Pure;
        s.eqFoundationAmountDb = -6.0f;
        s.eqFoundationFrequency = 450.0f;
        s.eqBodyAmountDb = -3.0f;
        s.eqBodyFrequency = 800.0f;
        s.eqFocusAmountDb = 5.0f;
        s.eqFocusFrequency = 1800.0f;
        s.eqFocusQ = 1.2f;
        s.eqAirAmountDb = -3.0f;
        // The AIR band is moved down to 6 kHz, just under the 6.7 kHz low-pass set above. A preset
        // that leaves eqAirFrequency unset keeps the default band frequency.
        s.eqAirFrequency = 6000.0f;
        s.compMode = CompressorMode::Fet;
        s.compThresholdDb = -25.0f;
        s.compMakeupDb = 5.0f;
        s.compFetAttackMs = 0.6f;
        s.compFetReleaseMs = 100.0f;
        s.satDriveDb = 15.0f;
        s.satCharacter = 20.0f;
        return s;
    }(),
    [] {
        auto s = makeBasePreset ("Backing - Vocal Space", "VOCAL",
                                 "On backing instruments: recess the mids and upper edge to leave the lead vocal forward. Adjust BODY/FOCUS in the full mix.");
        s.inputHpfHz = 120.0f;
        s.inputLpfHz = 12000.0f;
        s.eqMode = EqCharacter::Pure;
        s.eqBodyAmountDb = -4.0f;
        s.eqBodyFrequency = 750.0f;
        s.eqBodyQ = 0.8f;
        s.eqFocusAmountDb = -2.5f;
        s.eqFocusFrequency = 3000.0f;
        s.eqFocusQ = 0.8f;
        s.eqAirAmountDb = -1.5f;
        s.compBypass = 1.0f;
        return s;
    }(),
    [] {
        auto s = makeBasePreset ("Guitar - Smooth Edge", "GUITAR",
                                 "Thicken a brittle electric guitar and round its pick edge. Sweep FOCUS around the harsh range; raise LPF for more openness.");
        s.inputHpfHz = 80.0f;
        s.inputLpfHz = 9000.0f;
        s.eqMode = EqCharacter::Pure;
        s.eqFoundationAmountDb = 2.0f;
        s.eqFoundationFrequency = 180.0f;
        s.eqBodyAmountDb = -2.0f;
        s.eqBodyFrequency = 500.0f;
        s.eqFocusAmountDb = -4.0f;
        s.eqFocusFrequency = 3000.0f;
        // The Q of 1.4 is the narrowest FOCUS Q used in the base table. This keeps the -4 dB cut
        // around 3 kHz tighter than most focus moves here.
        s.eqFocusQ = 1.4f;
        s.eqAirAmountDb = -2.0f;
        s.eqAirFrequency = 8000.0f;
        s.compBypass = 1.0f;
        s.satDriveDb = 5.0f;
        s.satCharacter = 65.0f;
        return s;
    }(),
    [] {
        auto s = makeBasePreset ("Acoustic - Mix Fit", "GUITAR",
                                 "Lean, defined backing acoustic: 300 Hz / 7 kHz filters, cleaned low mids and pick detail. Lower HPF for exposed parts; target 2-4 dB GR.");
        s.inputHpfHz = 300.0f;
        s.inputLpfHz = 7000.0f;
        s.eqMode = EqCharacter::Pure;
        s.eqBodyAmountDb = -2.5f;
        s.eqBodyFrequency = 450.0f;
        s.eqFocusAmountDb = 3.0f;
        s.eqFocusFrequency = 2200.0f;
        s.eqFocusQ = 0.9f;
        s.eqAirAmountDb = -1.5f;
        s.eqAirFrequency = 6500.0f;
        // No compMode is assigned while Vca-prefixed fields are set. The mode therefore stays at
        // the PresetSettings default, and these VCA values sit beside it.
        s.compThresholdDb = -24.0f;
        s.compMakeupDb = 2.0f;
        s.compVcaRatio = 2.0f;
        s.compVcaAttackMs = 20.0f;
        s.compVcaReleaseMs = 140.0f;
        return s;
    }(),
    [] {
        auto s = makeBasePreset ("Piano - Body & Clarity", "KEYS & STRINGS",
                                 "Weight in the left hand, cleaner low mids and a clearer hammer. FOUNDATION sets body; FOCUS sets definition.");
        s.inputHpfHz = 70.0f;
        // eqMode is not assigned here, so this preset uses the default EQ character rather than
        // Pure.
        s.eqFoundationAmountDb = 3.0f;
        s.eqFoundationFrequency = 140.0f;
        s.eqBodyAmountDb = -3.0f;
        s.eqBodyFrequency = 450.0f;
        s.eqBodyQ = 0.8f;
        s.eqFocusAmountDb = 2.5f;
        s.eqFocusFrequency = 3200.0f;
        s.eqFocusQ = 0.9f;
        s.eqAirAmountDb = 1.5f;
        s.compBypass = 1.0f;
        s.satDriveDb = 4.0f;
        s.satCharacter = 60.0f;
        return s;
    }(),
    [] {
        auto s = makeBasePreset ("Piano - Light Comping", "KEYS & STRINGS",
                                 "Make accompaniment piano lighter and set it behind the lead. 250 Hz HPF, lean low mids and softer air; target 2-4 dB GR.");
        s.inputHpfHz = 250.0f;
        s.inputLpfHz = 12000.0f;
        s.eqMode = EqCharacter::Pure;
        s.eqBodyAmountDb = -2.5f;
        s.eqBodyFrequency = 650.0f;
        s.eqFocusAmountDb = 2.0f;
        s.eqFocusFrequency = 2400.0f;
        s.eqAirAmountDb = -2.0f;
        s.compThresholdDb = -24.0f;
        s.compMakeupDb = 1.5f;
        s.compVcaRatio = 2.0f;
        s.compVcaAttackMs = 25.0f;
        s.compVcaReleaseMs = 130.0f;
        return s;
    }(),
    [] {
        auto s = makeBasePreset ("Keys - Soft Top", "KEYS & STRINGS",
                                 "Warm, rounded keys with less glassy attack. LPF and upper-mid cuts soften the top; TUBE holds the body. Target 2-4 dB GR.");
        s.inputHpfHz = 60.0f;
        s.inputLpfHz = 6500.0f;
        s.eqMode = EqCharacter::Pure;
        s.eqFoundationAmountDb = 2.5f;
        s.eqFoundationFrequency = 180.0f;
        s.eqBodyAmountDb = -2.0f;
        s.eqBodyFrequency = 500.0f;
        s.eqFocusAmountDb = -3.0f;
        s.eqFocusFrequency = 3200.0f;
        s.eqAirAmountDb = -3.0f;
        s.eqAirFrequency = 8000.0f;
        s.compMode = CompressorMode::Tube;
        s.compThresholdDb = -24.0f;
        s.compMakeupDb = 1.5f;
        s.compTubeRatio = 2.0f;
        s.compTubeAttackMs = 20.0f;
        s.compTubeReleaseMs = 220.0f;
        s.satDriveDb = 6.0f;
        s.satCharacter = 70.0f;
        return s;
    }(),
    [] {
        auto s = makeBasePreset ("Strings & Keys - Warm Body", "KEYS & STRINGS",
                                 "Fill out thin strings or electric piano with broad body, softened highs and warm SAT. Set TUBE for 2-4 dB GR.");
        s.inputHpfHz = 60.0f;
        s.eqFoundationAmountDb = 3.0f;
        s.eqFoundationFrequency = 180.0f;
        s.eqBodyAmountDb = -1.5f;
        s.eqBodyFrequency = 700.0f;
        s.eqFocusAmountDb = -2.0f;
        s.eqFocusFrequency = 3000.0f;
        s.eqAirAmountDb = -2.0f;
        s.eqAirFrequency = 9000.0f;
        s.compMode = CompressorMode::Tube;
        s.compThresholdDb = -21.0f;
        s.compMakeupDb = 2.0f;
        s.compTubeRatio = 2.5f;
        s.compTubeAttackMs = 15.0f;
        s.compTubeReleaseMs = 200.0f;
        // The drive is a fractional dB value. It is stored as written and goes through
        // toFactoryPreset like any other field.
        s.satDriveDb = 11.65f;
        s.satCharacter = 65.0f;
        return s;
    }(),
    [] {
        auto s = makeBasePreset ("Piano - Steady Touch", "KEYS & STRINGS",
                                 "Steady the player's touch while adding body and hammer detail. VCA target 4-6 dB GR; lengthen ATTACK for a sharper strike.");
        s.inputHpfHz = 80.0f;
        s.eqMode = EqCharacter::Pure;
        s.eqFoundationAmountDb = 1.5f;
        s.eqFoundationFrequency = 160.0f;
        s.eqBodyAmountDb = -2.5f;
        s.eqBodyFrequency = 400.0f;
        s.eqFocusAmountDb = 2.0f;
        s.eqFocusFrequency = 3000.0f;
        s.eqAirAmountDb = 1.5f;
        s.compThresholdDb = -21.0f;
        s.compMakeupDb = 2.5f;
        s.compVcaRatio = 4.0f;
        s.compVcaAttackMs = 10.0f;
        s.compVcaReleaseMs = 150.0f;
        return s;
    }(),
    [] {
        auto s = makeBasePreset ("Bass - Sub Companion", "BASS & LOW END",
                                 "Upper bass layer for use WITH a separate sub: 100 Hz / 3 kHz filters, midrange bite and SAT. Target 4-6 dB GR; not for the only bass track.");
        s.inputHpfHz = 100.0f;
        s.inputLpfHz = 3000.0f;
        s.eqMode = EqCharacter::Pure;
        s.eqFoundationAmountDb = -2.5f;
        s.eqFoundationFrequency = 140.0f;
        s.eqBodyAmountDb = 3.0f;
        s.eqBodyFrequency = 600.0f;
        s.eqBodyQ = 0.9f;
        s.eqFocusAmountDb = 3.0f;
        s.eqFocusFrequency = 1500.0f;
        s.eqFocusQ = 0.9f;
        s.compThresholdDb = -23.0f;
        s.compMakeupDb = 3.0f;
        s.compVcaRatio = 4.0f;
        s.compVcaAttackMs = 20.0f;
        s.compVcaReleaseMs = 150.0f;
        s.satDriveDb = 14.0f;
        s.satCharacter = 55.0f;
        return s;
    }(),
    [] {
        auto s = makeBasePreset ("Low End - Weight & Definition", "BASS & LOW END",
                                 "More bass weight with less bloom and a clearer note. FOUNDATION adds 60 Hz weight; BODY removes 250 Hz congestion.");
        // A 25 Hz high-pass is the lowest input filter in the table. It keeps the 60 Hz FOUNDATION
        // boost above the cutoff.
        s.inputHpfHz = 25.0f;
        s.eqFoundationAmountDb = 4.0f;
        s.eqFoundationFrequency = 60.0f;
        s.eqBodyAmountDb = -3.0f;
        s.eqBodyFrequency = 250.0f;
        s.eqBodyQ = 0.7f;
        s.eqFocusAmountDb = 2.0f;
        s.eqFocusFrequency = 1200.0f;
        s.eqFocusQ = 0.9f;
        s.compBypass = 1.0f;
        s.satDriveDb = 7.0f;
        s.satCharacter = 55.0f;
        return s;
    }(),
    [] {
        auto s = makeBasePreset ("Bass - Driven Presence", "BASS & LOW END",
                                 "A gritty bass with audible note detail and less wool. SAT and 1.4 kHz emphasis reveal the line; VCA target 3-5 dB GR.");
        s.inputHpfHz = 40.0f;
        s.inputLpfHz = 6500.0f;
        s.eqMode = EqCharacter::Pure;
        s.eqFoundationAmountDb = 2.0f;
        s.eqFoundationFrequency = 90.0f;
        s.eqBodyAmountDb = -3.0f;
        s.eqBodyFrequency = 350.0f;
        s.eqFocusAmountDb = 4.0f;
        s.eqFocusFrequency = 1400.0f;
        s.eqFocusQ = 0.9f;
        s.compThresholdDb = -22.0f;
        s.compMakeupDb = 2.0f;
        s.compVcaAttackMs = 20.0f;
        s.compVcaReleaseMs = 130.0f;
        s.satDriveDb = 16.8f;
        s.satCharacter = 60.0f;
        return s;
    }(),
    [] {
        auto s = makeBasePreset ("Percussion - Even Hits", "DRUMS & PERCUSSION",
                                 "Bring quiet hits forward with VCA, clearer strike and less low-mid clutter. Target 4-6 dB GR; adjust ATTACK to preserve the mallet.");
        s.inputHpfHz = 100.0f;
        s.inputLpfHz = 12000.0f;
        s.eqMode = EqCharacter::Pure;
        s.eqFoundationAmountDb = 1.5f;
        s.eqFoundationFrequency = 180.0f;
        s.eqBodyAmountDb = -2.0f;
        s.eqBodyFrequency = 500.0f;
        s.eqFocusAmountDb = 2.5f;
        s.eqFocusFrequency = 3200.0f;
        s.compThresholdDb = -21.0f;
        s.compMakeupDb = 3.0f;
        s.compVcaRatio = 4.0f;
        s.compVcaAttackMs = 5.0f;
        s.compVcaReleaseMs = 100.0f;
        return s;
    }(),
    [] {
        auto s = makeBasePreset ("Drum Bus - Gentle Glue", "DRUMS & PERCUSSION",
                                 "A fuller, more connected kit with open cymbals. Broad NOBLE tone and 2:1 VCA; target 2-3 dB GR. Keep MAKEUP level-matched.");
        s.inputHpfHz = 30.0f;
        s.eqFoundationAmountDb = 2.0f;
        s.eqFoundationFrequency = 80.0f;
        s.eqBodyAmountDb = -2.0f;
        s.eqBodyFrequency = 350.0f;
        s.eqFocusAmountDb = 1.5f;
        s.eqFocusFrequency = 4500.0f;
        s.eqAirAmountDb = 1.5f;
        s.compThresholdDb = -21.0f;
        s.compMakeupDb = 1.5f;
        // compScHpfHz filters only the compressor's detection path. The EQ and input filters on
        // the audio path are set separately above.
        s.compScHpfHz = 80.0f;
        s.compVcaRatio = 2.0f;
        s.compVcaAttackMs = 30.0f;
        s.satDriveDb = 5.0f;
        s.satCharacter = 50.0f;
        return s;
    }(),
    [] {
        // compMix of 47 matches the 47% wet figure that the description quotes. Every other base
        // entry except Punch & Glue leaves the mix at its default.
        auto s = makeBasePreset ("Drums - Parallel Punch", "DRUMS & PERCUSSION",
                                 "Dense, forward drums with dry attack blended at 47% wet. FET target 6-10 dB GR on the wet path; MIX controls the crush.");
        s.inputHpfHz = 30.0f;
        s.eqMode = EqCharacter::Pure;
        s.eqFoundationAmountDb = 3.0f;
        s.eqFoundationFrequency = 80.0f;
        s.eqBodyAmountDb = -3.0f;
        s.eqBodyFrequency = 350.0f;
        s.eqFocusAmountDb = 3.0f;
        s.eqFocusFrequency = 4500.0f;
        s.eqAirAmountDb = 1.5f;
        s.compMode = CompressorMode::Fet;
        s.compThresholdDb = -15.0f;
        s.compMakeupDb = 5.0f;
        s.compMix = 47.0f;
        s.compFetRatio = 20.0f;
        // A 0.02 ms attack is the fastest attack value in the base table.
        s.compFetAttackMs = 0.02f;
        s.compFetReleaseMs = 100.0f;
        s.satDriveDb = 8.0f;
        s.satCharacter = 40.0f;
        return s;
    }(),
    [] {
        auto s = makeBasePreset ("Drum Bus - Punch & Glue", "DRUMS & PERCUSSION",
                                 "Firm low end and sharper snare with CONSOLE tone, 4:1 VCA and 80% wet mix. Target 3-5 dB GR; 30 ms attack keeps impact.");
        s.inputHpfHz = 30.0f;
        // Console is the only non-Pure EQ character assigned in the table. eqFoundationFrequency
        // is not set, so the 3 dB foundation move uses the default frequency.
        s.eqMode = EqCharacter::Console;
        s.eqFoundationAmountDb = 3.0f;
        s.eqBodyAmountDb = -3.0f;
        s.eqBodyFrequency = 300.0f;
        s.eqFocusAmountDb = 2.5f;
        s.eqFocusFrequency = 4000.0f;
        s.eqAirAmountDb = 2.0f;
        s.compThresholdDb = -21.0f;
        s.compMakeupDb = 2.0f;
        // compMix of 80 matches the 80% wet figure in this entry's description.
        s.compMix = 80.0f;
        s.compScHpfHz = 140.0f;
        s.compVcaRatio = 4.0f;
        s.compVcaAttackMs = 30.0f;
        s.compVcaReleaseMs = 120.0f;
        s.satDriveDb = 7.0f;
        s.satCharacter = 40.0f;
        return s;
    }(),
    [] {
        auto s = makeBasePreset ("Drums - Saturation Punch", "DRUMS & PERCUSSION",
                                 "Gritty, compact drums with forward attack and less boxiness. Strong SAT shapes the peaks; compressor stays off. Match OUTPUT.");
        s.inputHpfHz = 35.0f;
        s.eqMode = EqCharacter::Pure;
        s.eqFoundationAmountDb = 2.0f;
        s.eqFoundationFrequency = 80.0f;
        s.eqBodyAmountDb = -3.0f;
        s.eqBodyFrequency = 350.0f;
        s.eqFocusAmountDb = 3.0f;
        s.eqFocusFrequency = 2500.0f;
        s.eqAirAmountDb = -1.5f;
        // This compBypass value, with the comp fields otherwise untouched, is the setting the
        // description calls "compressor stays off". The 17.5 dB drive is the highest drive in the
        // base table.
        s.compBypass = 1.0f;
        s.satDriveDb = 17.5f;
        s.satCharacter = 30.0f;
        return s;
    }(),
    [] {
        auto s = makeBasePreset ("Loops - Filtered Breaks", "LOOPS",
                                 "A narrow, gritty break with low-mid weight and dark cymbals. 120 Hz / 4 kHz at 18 dB/oct. Sweep LPF for movement.");
        s.inputHpfHz = 120.0f;
        s.inputLpfHz = 4000.0f;
        // The description for this entry quotes 18 dB/oct next to the same slope choice of 1 used
        // by Radio Tone.
        s.inputFilterSlope = 1;
        s.eqMode = EqCharacter::Pure;
        s.eqFoundationAmountDb = 3.0f;
        s.eqFoundationFrequency = 200.0f;
        s.eqBodyAmountDb = -3.0f;
        s.eqBodyFrequency = 650.0f;
        s.eqFocusAmountDb = 3.0f;
        s.eqFocusFrequency = 2000.0f;
        s.eqAirAmountDb = -2.0f;
        s.eqAirFrequency = 8000.0f;
        s.compBypass = 1.0f;
        s.satDriveDb = 12.0f;
        s.satCharacter = 25.0f;
        return s;
    }(),
    [] {
        auto s = makeBasePreset ("Mix Bus - Console Finish", "MIX BUS",
                                 "Broad weight and air with less low-mid cloud and console color. Use before the final limiter; compare at matched loudness.");
        // Neither input filter nor eqMode is assigned, so this bus preset keeps the default
        // filters and EQ character. It changes only the EQ bands and saturation.
        s.eqFoundationAmountDb = 2.0f;
        s.eqBodyAmountDb = -1.5f;
        s.eqBodyFrequency = 300.0f;
        s.eqBodyQ = 0.7f;
        s.eqFocusAmountDb = 0.75f;
        s.eqFocusFrequency = 3500.0f;
        s.eqAirAmountDb = 2.0f;
        s.eqAirFrequency = 12000.0f;
        s.compBypass = 1.0f;
        s.satDriveDb = 6.0f;
        s.satCharacter = 60.0f;
        return s;
    }(),
    [] {
        auto s = makeBasePreset ("Reverb - Clean Return", "REVERB",
                                 "Insert AFTER a reverb on its wet return. Remove low haze and push the bright tail behind the dry sound. Does not generate reverb.");
        s.inputHpfHz = 400.0f;
        s.inputLpfHz = 10000.0f;
        s.eqMode = EqCharacter::Pure;
        s.eqBodyAmountDb = -3.5f;
        s.eqBodyFrequency = 600.0f;
        s.eqFocusAmountDb = -2.0f;
        s.eqFocusFrequency = 3000.0f;
        s.eqAirAmountDb = -2.0f;
        s.compBypass = 1.0f;
        return s;
    }(),
    [] {
        auto s = makeBasePreset ("Bass - Kick Duck", "EXTERNAL SIDECHAIN",
                                 "REQUIRES kick routed to external sidechain. Shaped, defined bass ducks around the kick; target 3-5 dB GR and time RELEASE to the groove.");
        // The three external sidechain entries set compExternalSc to 1.0f. Their descriptions
        // state that a signal must be routed to the sidechain input for them to work as named.
        s.inputHpfHz = 30.0f;
        s.eqMode = EqCharacter::Pure;
        s.eqFoundationAmountDb = 2.0f;
        s.eqFoundationFrequency = 80.0f;
        s.eqBodyAmountDb = -2.0f;
        s.eqBodyFrequency = 300.0f;
        s.eqFocusAmountDb = 2.0f;
        s.eqFocusFrequency = 1400.0f;
        // compMakeupDb is not set, so the makeup gain stays at its default while the VCA ducks.
        s.compThresholdDb = -14.0f;
        s.compVcaRatio = 6.0f;
        s.compVcaAttackMs = 1.0f;
        s.compVcaReleaseMs = 120.0f;
        s.compExternalSc = 1.0f;
        return s;
    }(),
    [] {
        auto s = makeBasePreset ("Synth - Kick Pump", "EXTERNAL SIDECHAIN",
                                 "REQUIRES kick routed to external sidechain. A bright, lean synth pumps around the beat; target 6-10 dB GR, then time RELEASE.");
        s.inputHpfHz = 120.0f;
        s.inputLpfHz = 12000.0f;
        s.eqMode = EqCharacter::Pure;
        s.eqFoundationAmountDb = -2.0f;
        s.eqFoundationFrequency = 180.0f;
        s.eqBodyAmountDb = -2.0f;
        s.eqBodyFrequency = 500.0f;
        s.eqFocusAmountDb = 2.0f;
        s.eqFocusFrequency = 2200.0f;
        s.eqAirAmountDb = 2.0f;
        s.compThresholdDb = -18.0f;
        // The 8:1 ratio, the 1 ms attack and the 250 ms release are the settings the description
        // ties to its 6-10 dB GR pumping target.
        s.compVcaRatio = 8.0f;
        s.compVcaAttackMs = 1.0f;
        s.compVcaReleaseMs = 250.0f;
        s.compExternalSc = 1.0f;
        return s;
    }(),
    [] {
        auto s = makeBasePreset ("Reverb - Ducking Space", "EXTERNAL SIDECHAIN",
                                 "REQUIRES dry source routed to external sidechain. Insert AFTER reverb: a darker, leaner tail returns between phrases. Target 3-6 dB GR.");
        // The filters are narrower than on the non-ducking reverb return above: a 300 Hz high-pass
        // and an 8.5 kHz low-pass, against 400 Hz and 10 kHz.
        s.inputHpfHz = 300.0f;
        s.inputLpfHz = 8500.0f;
        s.eqMode = EqCharacter::Pure;
        s.eqBodyAmountDb = -3.0f;
        s.eqBodyFrequency = 600.0f;
        s.eqFocusAmountDb = -2.0f;
        s.eqFocusFrequency = 3000.0f;
        s.eqAirAmountDb = -2.0f;
        s.compThresholdDb = -17.0f;
        s.compVcaRatio = 4.0f;
        s.compVcaAttackMs = 5.0f;
        s.compVcaReleaseMs = 250.0f;
        s.compExternalSc = 1.0f;
        return s;
    }(),
};

// Adding or removing an entry breaks the build here. The check counts entries only, so reordering
// them still compiles and shifts every later index.
static_assert (sizeof (basePresets) / sizeof (basePresets[0]) == 28);

// Fixes the width of every artist row. It must equal the length of artistValueOrder, which the
// next check enforces.
constexpr int artistValueCount = 50;

/** The artist presets' value order: every ID except the global bypass, in ascending character codes. */
constexpr auto artistValueOrder = artistPresetValueOrder();
// The append loop indexes each 50-entry row by the order's size. A longer order would read past a
// row and a shorter one would drop its tail, so a mismatch is stopped at compile time instead.
static_assert (artistValueOrder.size() == artistValueCount);

// The same category and description strings are shared by all ten artist presets and stored in
// each FactoryPreset.
constexpr const char* artistCategory = "ONDRABEATS";
constexpr const char* artistDescription = "Created by Ondrabeats. Includes the artist's input/output levels.";

// Holds one artist preset as a bare row of values with no IDs. The IDs come only from
// artistValueOrder when the preset is appended.
struct ArtistPreset
{
    // Points to a string literal in the table below, so it lives for the whole program.
    const char* name;
    // Aggregate initialisation zero-fills a row that has fewer than 50 initialisers. A missing
    // trailing value therefore compiles silently as 0.0f, while a 51st value fails to compile.
    std::array<float, artistValueCount> values; ///< in artistValueOrder, ten to a line
};

/** The artist presets in list order (indices 29 to 38), written out in full: they also set both trims. */
constexpr ArtistPreset artistPresets[] = {
    { "Ondra Vocal",
      { 0.0f, 0.0f, 0.2f, 4.0f, 250.0f, 0.0f, 5.0f, 100.0f, 1.0f, 1.0f,
        0.0f, 0.0f, -24.7f, 10.0f, 3.0f, 350.0f, 18.0f, 0.0f, 3.0f, 180.0f,
        1.25f, 10025.0f, -1.65f, 351.0f, 0.71f, 0.0f, 2.55f, 5875.0f, 0.71f, 0.0f,
        70.0f, 1.0f, 1.0f, 1.0f, 50.0f, 0.0f, 24.0f, 150.0f, 0.0f, 0.0f,
        -40.0f, 0.0f, 100.0f, 0.0f, 0.0f, 0.0f, 0.0f, 53.0f, 16.5803f, 1.0f } },
    { "Ondra E.guitar",
      { 0.0f, 0.0f, 0.2f, 4.0f, 250.0f, 0.0f, 3.7f, 100.0f, 1.0f, 0.0f,
        0.0f, 0.0f, -32.2f, 14.1523f, 2.57937f, 102.917f, 18.0f, 0.0f, 3.0f, 180.0f,
        0.0f, 10000.0f, 0.0f, 470.0f, 0.71f, 0.0f, -2.55f, 3402.0f, 1.02821f, 0.0f,
        98.0f, 0.0f, 1.0f, 1.0f, 50.0f, 0.0f, 24.0f, 150.0f, 0.0f, 0.0f,
        -40.0f, 0.0f, 108.0f, 8913.0f, 0.0f, 0.0f, 0.0f, 41.0f, 14.4884f, 0.0f } },
    { "Ondra Keys",
      { 0.0f, 0.0f, 0.2f, 4.0f, 250.0f, 0.0f, 4.3f, 100.0f, 1.0f, 0.0f,
        0.0f, 0.0f, -20.2f, 10.0f, 3.0f, 350.0f, 18.0f, 0.0f, 3.0f, 180.0f,
        0.0f, 15007.0f, 0.0f, 470.0f, 0.71f, 0.0f, 0.0f, 2700.0f, 0.71f, 0.0f,
        70.0f, 0.0f, 1.0f, 1.0f, 50.0f, 0.0f, 24.0f, 150.0f, 0.0f, 0.0f,
        -40.0f, 0.0f, 138.0f, 7413.0f, 0.0f, 0.0f, 0.0f, 35.0f, 11.649f, 0.0f } },
    { "Ondra Synthe Lead",
      { 0.0f, 0.0f, 0.2f, 4.0f, 250.0f, 0.0f, 5.0f, 100.0f, 1.0f, 1.0f,
        0.0f, 0.0f, -25.9f, 6.84728f, 2.61497f, 117.981f, 18.0f, 0.0f, 3.0f, 180.0f,
        0.0f, 10000.0f, 0.0f, 470.0f, 0.71f, 0.0f, 1.8f, 2598.0f, 1.4844f, 0.0f,
        70.0f, 0.0f, 1.0f, 1.0f, 50.0f, 0.0f, 24.0f, 150.0f, 0.0f, 0.0f,
        -40.0f, 1.0f, 215.0f, 11025.0f, 0.0f, 0.0f, 0.0f, 20.5f, 24.0f, 1.55f } },
    { "Ondra Bell",
      { 0.0f, 0.0f, 0.2f, 4.0f, 250.0f, 0.0f, 4.5f, 100.0f, 1.0f, 0.0f,
        0.0f, 0.0f, -15.0f, 1.95069f, 3.0f, 88.471f, 18.0f, 0.0f, 3.0f, 180.0f,
        0.0f, 10000.0f, 0.0f, 470.0f, 0.71f, 0.0f, 0.0f, 2700.0f, 0.71f, 0.0f,
        70.0f, 0.0f, 1.0f, 1.0f, 50.0f, 0.0f, 24.0f, 150.0f, 0.0f, 0.0f,
        -40.0f, 0.0f, 340.0f, 7649.0f, 0.0f, 0.0f, 0.0f, 75.5f, 24.0f, 0.0f } },
    { "Ondra Horns",
      { 0.0f, 0.0f, 0.2f, 4.0f, 250.0f, 0.0f, 3.0f, 100.0f, 2.0f, 0.0f,
        0.0f, 0.0f, -28.5f, 10.0f, 3.0f, 350.0f, 18.0f, 0.0f, 3.0f, 180.0f,
        0.0f, 10000.0f, 0.0f, 470.0f, 0.71f, 0.0f, 0.0f, 2700.0f, 0.71f, 0.0f,
        70.0f, 0.0f, 1.0f, 1.0f, 50.0f, 0.0f, 24.0f, 150.0f, 0.0f, 0.0f,
        -40.0f, 0.0f, 145.0f, 20000.0f, 0.0f, 0.0f, -2.2f, 81.0f, 24.0f, 2.0f } },
    { "Ondra Bass",
      { 0.0f, 0.0f, 0.08757f, 3.0f, 58.7455f, 0.0f, 4.2f, 59.3f, 0.0f, 1.0f,
        0.0f, 0.0f, -13.9f, 10.0f, 3.0f, 350.0f, 18.0f, 0.0f, 3.0f, 180.0f,
        0.0f, 10000.0f, 0.0f, 470.0f, 0.71f, 0.0f, 0.0f, 2700.0f, 0.71f, 6.45f,
        80.0f, 1.0f, 1.0f, 1.0f, 50.0f, 0.0f, 24.0f, 150.0f, 0.0f, 0.0f,
        -40.0f, 0.0f, 20.0f, 7996.0f, 0.0f, 0.0f, 0.0f, 100.0f, 7.27035f, -1.0f } },
    { "Ondra Kick",
      { 0.0f, 0.0f, 0.2f, 3.0f, 50.0f, 0.0f, 5.0f, 100.0f, 0.0f, 1.0f,
        0.0f, 0.0f, -19.8f, 10.0f, 3.0f, 350.0f, 18.0f, 0.0f, 3.0f, 180.0f,
        3.0f, 10010.0f, 1.15f, 990.0f, 1.50895f, 0.0f, 0.0f, 5798.0f, 0.71f, 1.3f,
        97.0f, 0.0f, 1.0f, 1.0f, 50.0f, 0.0f, 24.0f, 150.0f, 0.0f, 0.0f,
        -40.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 48.0f, 4.99908f, -1.55f } },
    { "Ondra Snare",
      { 0.0f, 0.0f, 0.2f, 3.0f, 147.332f, 0.0f, 5.5f, 100.0f, 0.0f, 0.0f,
        0.0f, 0.0f, -15.3f, 10.0f, 3.0f, 350.0f, 18.0f, 0.0f, 3.0f, 180.0f,
        1.75f, 8206.0f, 1.95f, 207.0f, 2.49758f, 0.0f, 0.0f, 3393.0f, 0.71f, 0.0f,
        70.0f, 0.0f, 1.0f, 1.0f, 50.0f, 0.0f, 24.0f, 150.0f, 0.0f, 0.0f,
        -40.0f, 0.0f, 82.0f, 0.0f, 0.0f, 0.0f, 0.0f, 93.0f, 6.56313f, 0.0f } },
    { "Ondra Hat",
      { 0.0f, 0.0f, 0.103757f, 3.0f, 90.3854f, 0.0f, 5.0f, 100.0f, 0.0f, 1.0f,
        0.0f, 0.0f, -31.7f, 10.0f, 3.0f, 350.0f, 18.0f, 0.0f, 3.0f, 180.0f,
        0.0f, 8001.0f, 0.0f, 406.0f, 0.71f, 0.0f, 1.0f, 5067.0f, 0.752273f, 0.0f,
        70.0f, 0.0f, 1.0f, 1.0f, 50.0f, 0.0f, 24.0f, 150.0f, 0.0f, 0.0f,
        -40.0f, 0.0f, 171.0f, 0.0f, 0.0f, 0.0f, 0.0f, 35.0f, 24.0f, 0.0f } },
};

// As with the base table, this guards only the count. Reordering rows moves their indices without
// any compile error.
static_assert (sizeof (artistPresets) / sizeof (artistPresets[0]) == 10);
} // namespace

// Builds the neutral first preset. Its category and value list are both empty, so, unlike the base
// and artist presets, it names no parameter at all.
FactoryPreset makeDefaultPreset()
{
    // The third member is the value list, given here as {}. Whatever the loader does with an empty
    // list decides what "Default" changes.
    return { "Default", {}, {}, "Neutral starting point. Input/output trims and bypass are preserved." };
}

// Appends all 28 base presets in table order after whatever the list already holds. It never
// clears the list, so the caller's sequence of append calls decides each preset's index.
void appendBasePresets (std::vector<FactoryPreset>& list)
{
    // Each PresetSettings is converted by its own toFactoryPreset. Any default-to-explicit
    // handling happens there, not in this loop.
    for (const auto& settings : basePresets)
        list.push_back (settings.toFactoryPreset());
}

// Appends the ten artist presets in table order after the existing contents. Each one is expanded
// from its raw row into ID/value pairs.
void appendArtistPresets (std::vector<FactoryPreset>& list)
{
    for (const auto& artist : artistPresets)
    {
        // Name, category, an empty value list and the description, in the same member order as the
        // default preset. The values are filled in below.
        FactoryPreset preset { artist.name, artistCategory, {}, artistDescription };
        // Reserves exactly 50 slots so the pushes that follow do not reallocate the vector
        // part-way through.
        preset.values.reserve (artistValueCount);

        // The loop pairs positions one to one. For "Ondra Vocal", i = 0 pairs artistValueOrder[0]
        // with 0.0f, and i = 49 pairs the last ID with 1.0f. The static_assert above keeps i
        // within the 50-entry row.
        for (size_t i = 0; i < artistValueOrder.size(); ++i)
            preset.values.push_back ({ artistValueOrder[i], artist.values[i] });

        // Moves the preset because it is not used after this point, so its 50-entry value vector
        // is handed over rather than duplicated.
        list.push_back (std::move (preset));
    }
}
} // namespace rwgl7304::factory_preset_values
