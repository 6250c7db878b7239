#pragma once

#include <array>

namespace rwgl7304
{
/** Ratio breakpoints (x:1) shared by the FET knee and release tables. */
inline constexpr std::array<float, 5> fetTableRatios { 1.0f, 4.0f, 8.0f, 12.0f, 20.0f };

/** FET soft-knee width in dB at each ratio breakpoint: higher ratios bend more sharply. */
inline constexpr std::array<float, 5> fetKneeWidthsDb { 4.0f, 3.2f, 2.6f, 2.1f, 1.5f };

/** FET release-time scale at each ratio breakpoint: higher ratios recover more slowly. */
inline constexpr std::array<float, 5> fetReleaseScales { 0.96f, 1.0f, 1.05f, 1.12f, 1.22f };
} // namespace rwgl7304
