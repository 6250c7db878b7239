#include "CompressorDetectorState.h"
#include <algorithm>
#include <cmath>

namespace rwgl7304
{
namespace
{
double clearedUnlessFiniteAndPositive (double value) noexcept
{
    return (std::isfinite (value) && value >= 0.0) ? value : 0.0;
}
} // namespace

void CompressorDetectorState::reset() noexcept
{
    *this = CompressorDetectorState {};
}

void CompressorDetectorState::sanitise() noexcept
{
    envelope = std::isfinite (envelope) ? std::max (envelope, 0.0f) : 0.0f;
    gainReductionDb = (std::isfinite (gainReductionDb) && gainReductionDb >= 0.0f) ? std::min (gainReductionDb, 30.0f) : 0.0f;
    programLevel = (std::isfinite (programLevel) && programLevel >= 0.0f) ? std::min (programLevel, 1.0f) : 0.0f;
    peakEnvelope = std::isfinite (peakEnvelope) ? std::max (peakEnvelope, 0.0f) : 0.0f;

    for (int ch = 0; ch < 2; ++ch)
    {
        meanSquare[ch] = clearedUnlessFiniteAndPositive (meanSquare[ch]);
        slowMeanSquare[ch] = clearedUnlessFiniteAndPositive (slowMeanSquare[ch]);
    }
}
} // namespace rwgl7304
