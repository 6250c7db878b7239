#pragma once

#include "dsp/primitives/SampleGuards.h"
#include "dsp/primitives/HalfBandOversampler.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <algorithm>
#include <array>
#include <vector>

namespace rwgl7304
{
/** The 2x oversampled road shared by the compressor's FET and Tube gain elements: copies the
    input block, up-samples it, delays the per-sample gain-reduction control so that it meets the
    up-sampled signal it was computed from, runs a per-sample element model and down-samples. */
class ColourStageOversampler
{
public:
    /** Oversampled samples by which the control is delayed: the up-sampling filter's delay. */
    static constexpr int controlDelaySamples = 59;

    /** May allocate: builds a new oversampler for 1..2 channels and blocks of up to
        maxBlockSize input samples, sizes the buffers and resets. */
    void prepare (int numChannels, int maxBlockSize, std::vector<float>* sharedBlocks = nullptr);

    /** Clears the oversampler, the buffers and the control delay. Does not allocate. */
    void reset() noexcept;

    /** The oversampler's latency in input samples (0 before prepare). */
    float getLatencyInSamples() const noexcept;

    /** Audio thread: writes numSamples (at most the prepared block size) of output from input,
        with model (channels, numChannels, gainReductionDb, numOversampledSamples) run in place on
        the up-sampled block, one gain reduction per oversampled sample. The output stays silent when not prepared, without gainReductionDb
        or for a block that is empty or too long. */
    template <typename ElementModel>
    void process (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output,
                  const float* gainReductionDb, int requestedChannels, int numSamples,
                  ElementModel&& model) noexcept
    {
        const auto outputSamples = std::min (numSamples, output.getNumSamples());

        if (outputSamples > 0)
            output.clear (0, outputSamples);

        if (! oversampler.isPrepared() || gainReductionDb == nullptr || numSamples <= 0
            || numSamples > maxBlockSize || numSamples > output.getNumSamples())
            return;

        const auto channels = requestedChannels > 0 ? std::min (numChannels, requestedChannels) : 1;
        if (! oversampler.processSamplesUp (stageInputFor (input, channels, numSamples), numChannels, numSamples))
            return;

        const auto oversampledSamples = 2 * numSamples;

        if (oversampledSamples > (int) controlBuffer.size())
            return;

        fillControl (gainReductionDb, numSamples, oversampledSamples);

        float* oversampled[2] { oversampler.getOversampledChannel (0),
                                numChannels > 1 ? oversampler.getOversampledChannel (1) : nullptr };
        model (oversampled, numChannels, controlBuffer.data(), oversampledSamples);
        oversampler.processSamplesDown (output.getArrayOfWritePointers(), std::min (output.getNumChannels(), numChannels), numSamples);

        for (int ch = 0; ch < std::min (channels, output.getNumChannels()); ++ch)
        {
            auto* samples = output.getWritePointer (ch);

            for (int i = 0; i < numSamples; ++i)
                samples[i] = holdSample (samples[i]);
        }
    }

private:
    /** The stage's input channels: the input's own when it has every channel and sample the
        oversampler reads, else a copy with the missing ones silent. */
    const float* const* stageInputFor (const juce::AudioBuffer<float>& input, int channels, int numSamples) noexcept;
    void fillControl (const float* gainReductionDb, int numSamples, int oversampledSamples) noexcept;

    HalfBandOversampler oversampler;
    juce::AudioBuffer<float> stageInput;
    std::array<float, controlDelaySamples> controlDelayLine {};
    std::vector<float> controlBuffer;
    size_t controlDelayIndex = 0;
    int numChannels = 1;
    int maxBlockSize = 1;
};
} // namespace rwgl7304
