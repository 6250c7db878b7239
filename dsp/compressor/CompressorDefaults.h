#pragma once

namespace rwgl7304
{
// What the compressor takes when nothing says otherwise: the engine's settings, its sanitising
// of values that are not finite, the gain computers, and the parameters' read fallbacks for a
// missing ID. Some differ from the parameters' defaults on purpose. Free of JUCE so the
// parameter catalogue can use it.

/** Threshold, dB. */
inline constexpr float compressorFallbackThresholdDb = -18.0f;

/** Ratio of the VCA character, x:1. */
inline constexpr float compressorFallbackVcaRatio = 2.0f;

/** Out of circuit: a missing "comp.bypass" reads as on, and the settings start disabled. */
inline constexpr bool compressorFallbackBypassed = true;
} // namespace rwgl7304
