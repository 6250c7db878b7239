/*
 * Declares each parameter's persistent ID as a constant pointing to a "section.name" literal, plus
 * a count. The catalogue, the layout builder, the readers and the preset records all look
 * parameters up through these constants or their text. The ID text, not the constant's name, is
 * what ties a saved value to its parameter.
 */
#pragma once

/** The persistent string IDs of the 51 parameters, in host order; the rest of what is known
    about each is its row in ParameterCatalogue.h, which also derives ParameterIds::all. These are
    the keys of saved host states and preset files: never change one. */
namespace rwgl7304::ParameterIds
{
// inline constexpr gives each constant one definition shared by every file that includes this
// header, so no source file has to define them.
inline constexpr const char* globalBypass = "global.bypass";
inline constexpr const char* inputPolarityInvert = "input.polarityInvert";
inline constexpr const char* inputHpfHz = "input.hpfHz";
inline constexpr const char* inputLpfHz = "input.lpfHz";
inline constexpr const char* inputFilterSlope = "input.filterSlope";
inline constexpr const char* inputTrimDb = "input.trimDb";
inline constexpr const char* outputTrimDb = "output.trimDb";
inline constexpr const char* gateBypass = "gate.bypass";
// gate.mode, comp.mode, eq.mode and input.filterSlope hold choice indexes; PresetSettings stores
// them as int32 rather than float.
inline constexpr const char* gateMode = "gate.mode";
inline constexpr const char* gateThresholdDb = "gate.thresholdDb";
inline constexpr const char* gateRangeDb = "gate.rangeDb";
inline constexpr const char* gateAttackMs = "gate.attackMs";
inline constexpr const char* gateHoldMs = "gate.holdMs";
inline constexpr const char* gateReleaseMs = "gate.releaseMs";
inline constexpr const char* gateScHpfHz = "gate.scHpfHz";
inline constexpr const char* gateScLpfHz = "gate.scLpfHz";
inline constexpr const char* eqBypass = "eq.bypass";
inline constexpr const char* eqFoundationAmountDb = "eq.foundation.amountDb";
inline constexpr const char* eqFoundationFrequency = "eq.foundation.frequency";
inline constexpr const char* eqBodyAmountDb = "eq.body.amountDb";
inline constexpr const char* eqBodyFrequency = "eq.body.frequency";
inline constexpr const char* eqBodyQ = "eq.body.q";
inline constexpr const char* eqFocusAmountDb = "eq.focus.amountDb";
inline constexpr const char* eqFocusFrequency = "eq.focus.frequency";
inline constexpr const char* eqFocusQ = "eq.focus.q";
inline constexpr const char* eqAirAmountDb = "eq.air.amountDb";
inline constexpr const char* eqAirFrequency = "eq.air.frequency";
inline constexpr const char* compBypass = "comp.bypass";
inline constexpr const char* compMode = "comp.mode";
inline constexpr const char* compThresholdDb = "comp.thresholdDb";
inline constexpr const char* compMakeupDb = "comp.makeupDb";
inline constexpr const char* compMix = "comp.mix";
inline constexpr const char* compScHpfHz = "comp.scHpfHz";
inline constexpr const char* compScGainDb = "comp.scGainDb";
inline constexpr const char* compVcaAutoRelease = "comp.vca.autoRelease";
inline constexpr const char* compExternalSc = "comp.externalSc";
inline constexpr const char* compKeyListen = "comp.keyListen";
inline constexpr const char* compFetRatio = "comp.fet.ratio";
inline constexpr const char* compFetAttackMs = "comp.fet.attackMs";
inline constexpr const char* compFetReleaseMs = "comp.fet.releaseMs";
inline constexpr const char* compTubeRatio = "comp.tube.ratio";
inline constexpr const char* compTubeAttackMs = "comp.tube.attackMs";
inline constexpr const char* compTubeReleaseMs = "comp.tube.releaseMs";
inline constexpr const char* compVcaRatio = "comp.vca.ratio";
inline constexpr const char* compVcaAttackMs = "comp.vca.attackMs";
inline constexpr const char* compVcaReleaseMs = "comp.vca.releaseMs";
inline constexpr const char* toneTiltDb = "tone.tiltDb";
inline constexpr const char* satDriveDb = "sat.driveDb";
inline constexpr const char* satCharacter = "sat.character";
// compPreEq and eqMode follow the saturation entries instead of their own sections. Since this
// list is in host order, moving them would reorder the parameters hosts show.
inline constexpr const char* compPreEq = "comp.preEq";
inline constexpr const char* eqMode = "eq.mode";

// Written by hand, not counted: it matches the 51 constants above, and a new ID needs it raised as
// well.
inline constexpr int count = 51;
} // namespace rwgl7304::ParameterIds

/** Hosts' keys are named without the product namespace everywhere. */
namespace ParameterIds = rwgl7304::ParameterIds;
