/*
 * Turns the parameter catalogue into lock-free reads and then into per-engine settings.
 * resolveChunkParameterSources looks each row's ID up once, readChunkParameters later walks the
 * same rows and stores each value through the row's member pointer into one ChunkParameters, and
 * the make…Settings functions map that one read onto each engine's settings. The sources array
 * must come from the same catalogue before any read, because readChunkParameter indexes it by row.
 */
#include "ChunkParameterReads.h"
#include "processor/parameters/ParameterReaders.h"

#include <cmath>

namespace rwgl7304
{
ChunkParameterSources resolveChunkParameterSources (juce::AudioProcessorValueTreeState& state)
{
    ChunkParameterSources sources {};

    // Slot i always holds row i's source, so a later read by row needs no search; a missing ID
    // leaves a null here.
    for (int row = 0; row < parameterCount; ++row)
        sources[(size_t) row] = state.getRawParameterValue (parameterCatalogue[row].id);

    return sources;
}

float readChunkParameter (const ChunkParameterSources& sources, int row) noexcept
{
    return readValueOr (sources[(size_t) row], parameterCatalogue[row].readFallback);
}

ChunkParameters readChunkParameters (const ChunkParameterSources& sources) noexcept
{
    ChunkParameters p {};

    // Each row writes only its own chunkField, so a field that no row names keeps the value it got
    // from p {}.
    for (int row = 0; row < parameterCount; ++row)
        p.*parameterCatalogue[row].chunkField = readChunkParameter (sources, row);

    return p;
}

//==============================================================================
GateSettings makeGateSettings (const ChunkParameters& p) noexcept
{
    GateSettings s;
    // The engine's flag is 1 for the expander, which "gate.mode" lists first (choice 0, "EXPAND").
    s.expanderMode = juce::roundToInt (p.gateMode) == 0 ? 1 : 0;
    s.thresholdDb = p.gateThresholdDb;
    s.rangeDb = p.gateRangeDb;
    s.attackMs = p.gateAttackMs;
    s.holdMs = p.gateHoldMs;
    s.releaseMs = p.gateReleaseMs;
    s.scHpfHz = p.gateScHpfHz;
    s.scLpfHz = p.gateScLpfHz;
    // A toggle counts as on from 0.5 up, so a host value of 0.5 already bypasses the gate.
    s.bypass = isOn (p.gateBypass);
    return s;
}

EqSettings makeEqSettings (const ChunkParameters& p) noexcept
{
    EqSettings s;
    s.bypass = isOn (p.eqBypass);
    // The choice value is rounded to the nearest index first and then clamped into Noble..Pure, so
    // a stray value outside the list still selects a valid character.
    s.mode = juce::jlimit<int64_t> (EqCharacter::Noble, EqCharacter::Pure, juce::roundToInt (p.eqMode));

    const float amountsDb[4] { p.eqFoundationAmountDb, p.eqBodyAmountDb, p.eqFocusAmountDb, p.eqAirAmountDb };
    const float frequenciesHz[4] { p.eqFoundationFrequency, p.eqBodyFrequency, p.eqFocusFrequency, p.eqAirFrequency };

    for (int band = 0; band < 4; ++band)
    {
        s.bands[band].amountDb = amountsDb[band];
        s.bands[band].frequencyHz = frequenciesHz[band];
    }

    // Only the two bells have a Q parameter; the shelves keep the engine's Q of 1.
    s.bands[1].q = p.eqBodyQ / eqBellQScale;
    s.bands[2].q = p.eqFocusQ / eqBellQScale;
    return s;
}

CompressorSettings makeCompressorSettings (const ChunkParameters& p) noexcept
{
    CompressorSettings s;
    s.enabled = ! isOn (p.compBypass);
    s.mode = juce::jlimit<int32_t> (CompressorMode::Fet, CompressorMode::Vca, juce::roundToInt (p.compMode));
    s.thresholdDb = p.compThresholdDb;
    s.makeupDb = p.compMakeupDb;
    // The mix parameter is in percent: 100 becomes 1.0 and 50 becomes 0.5.
    s.mix = p.compMix * 0.01f;
    s.scHpfHz = p.compScHpfHz;
    s.scGainDb = p.compScGainDb;
    s.vcaAutoRelease = isOn (p.compVcaAutoRelease);
    s.externalSc = isOn (p.compExternalSc);
    s.keyListen = isOn (p.compKeyListen);
    s.fet = { p.compFetRatio, p.compFetAttackMs, p.compFetReleaseMs };
    s.tube = { p.compTubeRatio, p.compTubeAttackMs, p.compTubeReleaseMs };
    s.vca = { p.compVcaRatio, p.compVcaAttackMs, p.compVcaReleaseMs };
    return s;
}

ToneSettings makeToneSettings (const ChunkParameters& p) noexcept
{
    // Character is held in percent while ToneSettings wants 0..1, so 35 becomes 0.35; tilt and
    // drive pass through in dB.
    return { p.toneTiltDb, p.satDriveDb, p.satCharacter * 0.01f };
}
} // namespace rwgl7304
