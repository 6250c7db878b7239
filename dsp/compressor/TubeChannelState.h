#pragma once

namespace rwgl7304
{
/** One channel of the Tube gain element at the oversampled rate: a biased tanh stage whose drive
    and bias grow with the gain reduction, followed by a DC blocker. */
class TubeChannelState
{
public:
    /** Sets the DC blocker for an oversampled rate (at least 1000 Hz) and clears the memories. */
    void prepare (double oversampledRate) noexcept;

    /** Clears the memories; the coefficient is kept. */
    void reset() noexcept;

    /** Audio thread: one oversampled sample through the element at a gain reduction in dB. */
    float processSample (float input, float gainReductionDb) noexcept;

    /** Audio thread: a block of oversampled samples of two channels in place, under one gain
        reduction per sample; the terms that depend on the reduction alone are worked out once for
        both. Gives exactly what processSample gives per channel. */
    static void processPair (TubeChannelState& left, TubeChannelState& right, float* leftSamples, float* rightSamples,
                             const float* gainReductionDb, int numSamples) noexcept;

private:
    struct Terms;
    static Terms termsFor (float gainReductionDb) noexcept;
    float process (float input, const Terms& terms) noexcept;

    float lastInput = 0.0f;
    float dcBlockerState = 0.0f;
    float dcBlockerCoefficient = 0.999f;
};
} // namespace rwgl7304
