#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace rwgl7304
{
/** A coefficient as last worked out for a time and rate: the detectors ask for the same few
    times sample after sample while their settings rest. */
struct CoefficientMemo
{
    float milliseconds = std::numeric_limits<float>::quiet_NaN();
    double sampleRate = 0.0;
    float coefficient = 0.0f;
};

/** The memory of one character's level detector and gain computer. All fields are 0 after reset;
    which fields a character uses is up to its computer. Audio thread only. */
struct CompressorDetectorState
{
    double meanSquare[2] {};      ///< fast mean square of the key per channel (Tube 8 ms, VCA 10 ms)
    double slowMeanSquare[2] {};  ///< VCA: 72 ms mean square of the key per channel
    float envelope = 0.0f;        ///< VCA: main level envelope, linear
    float gainReductionDb = 0.0f; ///< the computer's gain reduction, dB, 0..30
    float programLevel = 0.0f;    ///< program-dependence memory (VCA: slow level envelope), 0..1
    float peakEnvelope = 0.0f;    ///< FET: peak detector envelope, linear

    CoefficientMemo coefficientMemos[4];                       ///< each computer's resting time constants
    float memoRatio = std::numeric_limits<float>::quiet_NaN(); ///< FET: ratio of the two values below
    float memoKneeWidthDb = 0.0f;
    float memoReleaseScale = 0.0f;

    /** Clears every field. */
    void reset() noexcept;

    /** Clears non-finite and out-of-range values so one bad sample cannot poison the detector.
        Inline: every computer calls it once per sample. */
    void sanitise() noexcept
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

private:
    static double clearedUnlessFiniteAndPositive (double value) noexcept
    {
        return (std::isfinite (value) && value >= 0.0) ? value : 0.0;
    }
};
} // namespace rwgl7304
