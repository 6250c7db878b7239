/*
 * Colours one channel's samples by the current gain reduction. Below 0.00001 dB the held input
 * passes through; above it the signal is attenuated, shaped by a biased tanh whose depth grows up
 * to 12 dB, and faded into a DC-blocked copy. prepare sets the blocker coefficient and clears
 * state; reset clears only the blocker memory.
 */
#include "TubeChannelState.h"
#include "CompressorGainComputers.h"
#include "CompressorSampleGuards.h"
#include <algorithm>
#include <cmath>

namespace rwgl7304
{
void TubeChannelState::prepare (double oversampledRate) noexcept
{
    constexpr float pi = 3.14159265358979f;
    // One-pole coefficient exp(-2π·2/rate), a corner near 2 Hz, with rates below 1000 Hz taken as
    // 1000. At 96000 Hz it is about 0.99987.
    dcBlockerCoefficient = std::exp (-4.0f * pi / (float) std::max (oversampledRate, 1000.0));
    reset();
}

void TubeChannelState::reset() noexcept
{
    lastInput = 0.0f;
    dcBlockerState = 0.0f;
}

float TubeChannelState::processSample (float input, float gainReductionDb) noexcept
{
    const auto dry = holdSample (input);
    const auto reduction = holdGainReduction (gainReductionDb);

    const auto runDcBlocker = [this] (float x)
    {
        auto blocked = dcBlockerCoefficient * dcBlockerState + (x - lastInput);
        dcBlockerState = std::isfinite (blocked) ? blocked : 0.0f;
        lastInput = x;
    };

    if (reduction < 0.00001f)
    {
        // Keep the blocker tracking so it does not jump when reduction starts.
        runDcBlocker (dry);
        return dry;
    }

    // Example: 6 dB of reduction gives amount 0.5, bias 0.07 and drive 0.38.
    const auto amount = std::clamp (reduction / 12.0f, 0.0f, 1.0f);
    const auto bias = 0.08f * amount + 0.03f;
    const auto drive = 0.32f * amount + 0.22f;
    const auto reduced = decibelsToGain (-reduction) * dry;
    const auto tanhBias = std::tanh (bias);

    // Normalised to unity small-signal gain at the bias point, blended in with the reduction.
    const auto shaped = (std::tanh (reduced * drive + bias) - tanhBias) / std::max ((1.0f - tanhBias * tanhBias) * drive, 0.0001f);
    const auto coloured = (shaped - reduced) * amount + reduced;

    runDcBlocker (coloured);
    // The blocked signal takes over fully from 0.5 dB of reduction; at 0.25 dB it is half.
    const auto y = coloured + (dcBlockerState - coloured) * std::clamp (2.0f * reduction, 0.0f, 1.0f);
    return holdSample (y);
}
} // namespace rwgl7304
