#pragma once

namespace rwgl7304
{
/** Every parameter's value as the audio thread reads it at the start of a chunk, in the
    parameter's own units (dB, Hz, ms, x:1, percent, choice index, 0 or 1; 0 = OFF for the
    filter frequencies). Bools and choices are converted where the engines' settings are filled.
    One field per parameter, named after its ParameterIds constant. */
struct ChunkParameters
{
    float globalBypass, inputPolarityInvert, inputHpfHz, inputLpfHz, inputFilterSlope, inputTrimDb, outputTrimDb;
    float gateBypass, gateMode, gateThresholdDb, gateRangeDb, gateAttackMs, gateHoldMs, gateReleaseMs, gateScHpfHz,
        gateScLpfHz;
    float eqBypass, eqFoundationAmountDb, eqFoundationFrequency, eqBodyAmountDb, eqBodyFrequency, eqBodyQ,
        eqFocusAmountDb, eqFocusFrequency, eqFocusQ, eqAirAmountDb, eqAirFrequency;
    float compBypass, compMode, compThresholdDb, compMakeupDb, compMix, compScHpfHz, compScGainDb, compVcaAutoRelease,
        compExternalSc, compKeyListen;
    float compFetRatio, compFetAttackMs, compFetReleaseMs, compTubeRatio, compTubeAttackMs, compTubeReleaseMs,
        compVcaRatio, compVcaAttackMs, compVcaReleaseMs;
    float toneTiltDb, satDriveDb, satCharacter, compPreEq, eqMode;
};
} // namespace rwgl7304
