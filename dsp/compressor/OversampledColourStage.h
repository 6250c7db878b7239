#pragma once

#include "ColourStageOversampler.h"
#include <array>

namespace rwgl7304
{
/** A compressor gain element: one ChannelModel per channel run at twice the sample rate on the
    engine's input copy under the character's per-sample gain reduction. ChannelModel provides
    prepare (oversampledRate), reset (), processSample (x, gainReductionDb) and
    processPair (left, right, leftSamples, rightSamples, gainReductionDb, numSamples), the
    stereo form giving exactly what processSample gives per channel. */
template <typename ChannelModel>
class OversampledColourStage
{
public:
    /** May allocate: builds the oversampler and buffers for the engine's rate, block size and
        1..2 channels, prepares both channel models (even with one channel) and resets. */
    void prepare (double sampleRate, int maxBlockSize, int numChannels, std::vector<float>* sharedBlocks = nullptr)
    {
        oversampledPath.prepare (numChannels, maxBlockSize, sharedBlocks);

        for (auto& model : channelModels)
            model.prepare (2.0 * sampleRate);

        reset();
    }

    /** Clears the oversampler and the models' memories; tables and coefficients are kept. */
    void reset() noexcept
    {
        oversampledPath.reset();

        for (auto& model : channelModels)
            model.reset();
    }

    /** Audio thread: writes numSamples (at most the prepared block size) of output from input
        under a gain reduction in dB per input sample. */
    void process (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output,
                  const float* gainReductionDb, int numChannels, int numSamples) noexcept
    {
        oversampledPath.process (input, output, gainReductionDb, numChannels, numSamples,
                                 [this] (float* const* channels, int count, const float* controlDb, int length) {
                                     if (count == 2)
                                     {
                                         ChannelModel::processPair (channelModels[0], channelModels[1], channels[0], channels[1],
                                                                    controlDb, length);
                                         return;
                                     }

                                     for (int ch = 0; ch < count; ++ch)
                                         for (int j = 0; j < length; ++j)
                                             channels[ch][j] = channelModels[(size_t) ch].processSample (channels[ch][j], controlDb[j]);
                                 });
    }

    /** The oversampler's latency in input samples (0 before prepare). */
    float getLatencyInSamples() const noexcept { return oversampledPath.getLatencyInSamples(); }

private:
    ColourStageOversampler oversampledPath;
    std::array<ChannelModel, 2> channelModels;
};
} // namespace rwgl7304
