#pragma once

namespace rwgl7304
{
/** The memory of one character's level detector and gain computer. All fields are 0 after reset;
    which fields a character uses is up to its computer. Audio thread only. */
struct CompressorDetectorState
{
    double meanSquare[2] {};     ///< fast mean square of the key per channel (Tube 8 ms, VCA 10 ms)
    double slowMeanSquare[2] {}; ///< VCA: 72 ms mean square of the key per channel
    float envelope = 0.0f;       ///< VCA: main level envelope, linear
    float gainReductionDb = 0.0f; ///< the computer's gain reduction, dB, 0..30
    float programLevel = 0.0f;   ///< program-dependence memory (VCA: slow level envelope), 0..1
    float peakEnvelope = 0.0f;   ///< FET: peak detector envelope, linear

    /** Clears every field. */
    void reset() noexcept;

    /** Clears non-finite and out-of-range values so one bad sample cannot poison the detector. */
    void sanitise() noexcept;
};
} // namespace rwgl7304
