#pragma once

#include <algorithm>
#include <cmath>

namespace rwgl7304
{
/** A level in dB at or below this gives a gain of 0. */
inline constexpr float silentLevelDb = -100.0f;

/** A linear peak at or below this reads as peakFloorDb. */
inline constexpr float silentPeak = 1.0e-6f;

/** The lowest level peakToDb gives, dB. */
inline constexpr float peakFloorDb = -120.0f;

/** The gain of a level in dB: 10^(dB/20) in single precision above -100 dB, else 0 (NaN
    included). Pure, any thread. */
inline float dbToGainOrSilence (float dB) noexcept
{
    return dB > silentLevelDb ? std::pow (10.0f, 0.05f * dB) : 0.0f;
}

/** A linear peak or level in dB: 20 log10 above 1e-6, else -120 (non-finite included); never
    below -120. Pure, any thread. */
inline float peakToDb (float peak) noexcept
{
    if (! (peak > silentPeak) || ! std::isfinite (peak))
        return peakFloorDb;

    return std::max (peakFloorDb, 20.0f * std::log10 (peak));
}
} // namespace rwgl7304
