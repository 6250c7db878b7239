/*
 * Sets up and feeds the 2x oversampled colour stage. prepare sizes the oversampler and buffers for
 * one or two channels. stageInputFor hands the oversampler either the caller's channels or a
 * zero-padded copy. fillControl stretches the per-sample gain reduction to the oversampled rate
 * through a fixed delay line.
 */
#include "ColourStageOversampler.h"
#include "CompressorGainComputers.h"

namespace rwgl7304
{
void ColourStageOversampler::prepare (int newNumChannels, int newMaxBlockSize, std::vector<float>* sharedBlocks)
{
    numChannels = std::clamp (newNumChannels, 1, 2);
    maxBlockSize = std::max (1, newMaxBlockSize);

    oversampler.prepare (numChannels, maxBlockSize, sharedBlocks);

    stageInput.setSize (numChannels, maxBlockSize, false, false, true);
    // Two control values per input sample, matching the 2x up-sampled block.
    controlBuffer.assign ((size_t) (2 * maxBlockSize), 0.0f);
    reset();
}

void ColourStageOversampler::reset() noexcept
{
    oversampler.reset();

    stageInput.clear();
    controlDelayLine.fill (0.0f);
    std::fill (controlBuffer.begin(), controlBuffer.end(), 0.0f);
    controlDelayIndex = 0;
}

float ColourStageOversampler::getLatencyInSamples() const noexcept
{
    return oversampler.getLatencyInSamples();
}

const float* const* ColourStageOversampler::stageInputFor (const juce::AudioBuffer<float>& input, int channels,
                                                           int numSamples) noexcept
{
    // A copy would only bring another block's lines into the call.
    if (channels == numChannels && input.getNumChannels() >= numChannels && numSamples <= input.getNumSamples()
        && ! input.hasBeenCleared())
        return input.getArrayOfReadPointers();

    stageInput.clear (0, std::min (stageInput.getNumSamples(), numSamples));
    const auto copySamples = std::min (numSamples, input.getNumSamples());

    for (int ch = 0; ch < channels && ch < input.getNumChannels(); ++ch)
        if (! input.hasBeenCleared() && copySamples > 0)
            stageInput.copyFrom (ch, 0, input, ch, 0, copySamples);

    return stageInput.getArrayOfReadPointers();
}

void ColourStageOversampler::fillControl (const float* gainReductionDb, int numSamples, int oversampledSamples) noexcept
{
    for (int j = 0; j < oversampledSamples; ++j)
    {
        // Maps oversampled sample j back to input sample j·numSamples/oversampledSamples. With 2x,
        // j = 0 and 1 read index 0, and j = 2 and 3 read index 1.
        const auto index = std::clamp ((int) ((long long) j * numSamples / std::max (oversampledSamples, 1)), 0, numSamples - 1);
        const auto control = holdGainReduction (gainReductionDb[index]);

        // Reads before writing, so each control comes out controlDelaySamples oversampled samples
        // later. Right after reset the first values read are zeros.
        controlBuffer[(size_t) j] = controlDelayLine[controlDelayIndex];
        controlDelayLine[controlDelayIndex] = control;
        controlDelayIndex = (controlDelayIndex + 1) % controlDelayLine.size();
    }
}
} // namespace rwgl7304
