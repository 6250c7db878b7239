#pragma once

#include <array>
#include <cstddef>

namespace rwgl7304
{
/** Small-signal gain (0.00001..1, 1 at rest) of the FET divider (27 kOhm series, 47 kOhm shunt
    parallel to the channel) for a control value 0..1. Pure, any thread. */
float fetDividerGain (float control) noexcept;

/** One channel of the FET gain element at the oversampled rate: a field-effect transistor as the
    lower leg of a resistive divider, solved per sample by two Newton steps. */
class FetChannelModel
{
public:
    /** Entries of the control and correction tables, spanning 0..30 dB of reduction. */
    static constexpr int tableSize = 513;

    /** Builds the tables and coefficients for an oversampled rate (at least 1000 Hz) and clears
        the memories. Not for the audio thread (18 bisection steps per entry). */
    void prepare (double oversampledRate) noexcept;

    /** Clears the memories; tables and coefficients are kept. */
    void reset() noexcept;

    /** Audio thread: one oversampled sample through the element at a gain reduction in dB. */
    float processSample (float input, float gainReductionDb) noexcept;

    /** Audio thread: a block of oversampled samples of two channels in place, under one gain
        reduction per sample, both channels at once. Gives exactly what processSample gives per
        channel; both models must have been prepared for the same rate. */
    static void processPair (FetChannelModel& left, FetChannelModel& right, float* leftSamples, float* rightSamples,
                             const float* gainReductionDb, int numSamples) noexcept;

    /** Control value for table entry i (30 i / 512 dB of reduction). */
    float getControl (int index) const noexcept { return controlTable[(std::size_t) index]; }

    /** Gain correction for table entry i that makes the divider gain exact. */
    float getCorrection (int index) const noexcept { return correctionTable[(std::size_t) index]; }

private:
    std::array<float, tableSize> controlTable {};
    std::array<float, tableSize> correctionTable {};
    float lastOutput = 0.0f;
    float dcBlockerState = 0.0f;
    float dcBlockerCoefficient = 0.999f;
    float controlMemory = 0.0f;
    float fastMemory = 0.0f;
    float conductionEnvelope = 0.0f;
    float controlMemoryCoefficient = 0.0f;
    float fastMemoryCoefficient = 0.0f;
    float envelopeRiseCoefficient = 0.0f;
    float envelopeFallCoefficient = 0.0f;
};
} // namespace rwgl7304
