#pragma once

namespace rwgl7304
{
// The equaliser's facts that the engine, its design, the parameters and the editor all take.
// Free of JUCE so the parameter catalogue can use it.

/** Each band's default frequency in Hz, in band order foundation, body, focus, air. */
inline constexpr float eqBandDefaultFrequenciesHz[4] { 70.0f, 470.0f, 2700.0f, 10000.0f };

/** A bell's Q as the user sees it at the engine's Q of 1: user Q = engine Q x this. */
inline constexpr float eqBellQScale = 0.71f;
} // namespace rwgl7304
