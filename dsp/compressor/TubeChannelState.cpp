/*
 * Runs one channel of the Tube gain element per oversampled sample, with two memories for a
 * one-pole DC blocker. termsFor turns each sample's gain reduction into gain, drive, bias and
 * blend terms, and process applies them: the sample is scaled down, shaped by an offset tanh,
 * blended toward that shape and then toward the blocker's output.
 */
#include "TubeChannelState.h"
#include "CompressorGainComputers.h"
#include "dsp/primitives/SampleGuards.h"
#include <algorithm>
#include <cmath>

namespace rwgl7304
{
void TubeChannelState::prepare (double oversampledRate) noexcept
{
    constexpr float pi = 3.14159265358979f;
    // The pole is exp(-2π·2/fs), a corner near 2 Hz; at 96000 Hz it is about 0.99987.
    dcBlockerCoefficient = std::exp (-4.0f * pi / (float) std::max (oversampledRate, 1000.0));
    reset();
}

void TubeChannelState::reset() noexcept
{
    lastInput = 0.0f;
    dcBlockerState = 0.0f;
}

/** What a sample's gain reduction sets, the same for both channels. */
struct TubeChannelState::Terms
{
    float reduction, amount, bias, drive, gain, tanhBias, normalisation, dcBlockBlend;
};

TubeChannelState::Terms TubeChannelState::termsFor (float gainReductionDb) noexcept
{
    Terms t;
    t.reduction = holdGainReduction (gainReductionDb);
    // Full colour from 12 dB of reduction on; at 6 dB amount is 0.5, bias 0.07 and drive 0.38.
    t.amount = std::clamp (t.reduction / 12.0f, 0.0f, 1.0f);
    t.bias = 0.08f * t.amount + 0.03f;
    t.drive = 0.32f * t.amount + 0.22f;
    t.gain = decibelsToGain (-t.reduction);
    t.tanhBias = std::tanh (t.bias);
    // Normalised to unity small-signal gain at the bias point.
    t.normalisation = std::max ((1.0f - t.tanhBias * t.tanhBias) * t.drive, 0.0001f);
    // The blocker's output fully replaces the signal from 0.5 dB of reduction on; at 0.25 dB it is
    // half blended.
    t.dcBlockBlend = std::clamp (2.0f * t.reduction, 0.0f, 1.0f);
    return t;
}

float TubeChannelState::process (float input, const Terms& t) noexcept
{
    const auto dry = holdSample (input);

    const auto runDcBlocker = [this] (float x) {
        auto blocked = dcBlockerCoefficient * dcBlockerState + (x - lastInput);
        // A non-finite result restarts the blocker from zero rather than staying in its memory.
        dcBlockerState = std::isfinite (blocked) ? blocked : 0.0f;
        lastInput = x;
    };

    if (t.reduction < 0.00001f)
    {
        // Keep the blocker tracking so it does not jump when reduction starts.
        runDcBlocker (dry);
        return dry;
    }

    const auto reduced = t.gain * dry;

    // Blended in with the reduction.
    const auto shaped = (std::tanh (reduced * t.drive + t.bias) - t.tanhBias) / t.normalisation;
    const auto coloured = (shaped - reduced) * t.amount + reduced;

    runDcBlocker (coloured);
    const auto y = coloured + (dcBlockerState - coloured) * t.dcBlockBlend;
    return holdSample (y);
}

float TubeChannelState::processSample (float input, float gainReductionDb) noexcept
{
    return process (input, termsFor (gainReductionDb));
}

void TubeChannelState::processPair (TubeChannelState& left, TubeChannelState& right, float* leftSamples,
                                    float* rightSamples, const float* gainReductionDb, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        // termsFor reads only the reduction, so one set serves both channels and matches
        // processSample.
        const auto terms = termsFor (gainReductionDb[i]);
        leftSamples[i] = left.process (leftSamples[i], terms);
        rightSamples[i] = right.process (rightSamples[i], terms);
    }
}
} // namespace rwgl7304
