#pragma once

#include "HalfBandKernelPaths.h"
#include <juce_dsp/juce_dsp.h>
#include <memory>
#include <vector>

namespace rwgl7304
{
/** The 2x oversampler of the colour stages and the saturator: the library's half-band
    equiripple FIR oversampler at maximum quality with integer latency. An instance of it is kept
    as the definition: its filters are read from it at prepare (by their impulse responses) and
    it gives the latency. The filtering runs in the half-band kernel, which skips the zero taps,
    keeps its history contiguous and computes several consecutive outputs per vector, giving the
    library's results bit for bit. Should the definition ever take a form the kernel does not
    cover, its own processing is used instead. */
class HalfBandOversampler
{
public:
    /** May allocate: builds the definition for 1..2 channels and blocks of up to maxBlockSize
        input samples, reads its filters, sizes the buffers and resets. With sharedBlocks the
        oversampled blocks are kept there (grown to fit), shared with other oversamplers that
        run one after the other on the same thread, so a call touches one set of them. */
    void prepare (int numChannels, int maxBlockSize, std::vector<float>* sharedBlocks = nullptr);

    /** Clears the filter memories and the oversampled block. Does not allocate. */
    void reset() noexcept;

    /** Latency in input samples as the definition reports it (0 before prepare). */
    float getLatencyInSamples() const noexcept;

    bool isPrepared() const noexcept { return definition != nullptr; }
    int getNumChannels() const noexcept { return numChannels; }

    /** Audio thread: up-samples channels 0..numChannels-1 (at most the prepared count) of
        numSamples (at most the prepared block size) into the oversampled block; other channels
        keep their memories. Returns false, doing nothing, for a block it cannot take. */
    bool processSamplesUp (const float* const* input, int channelsToProcess, int numSamples) noexcept;

    /** The oversampled block of a channel: 2 x numSamples of the last up-sampling, to be worked
        on in place before processSamplesDown. */
    float* getOversampledChannel (int channel) noexcept;

    /** Audio thread: down-samples the oversampled block of channels 0..numChannels-1 into
        numSamples of output. */
    void processSamplesDown (float* const* output, int channelsToProcess, int numSamples) noexcept;

    /** Whether the kernel runs (false: the definition's own processing). */
    bool usesKernel() const noexcept { return kernelReady; }

private:
    // Only the filters' memories are a channel's own; the histories with a block in them are
    // built in one work area the channels take in turn, so a call touches one block's worth of
    // them instead of one per channel.
    struct ChannelMemory
    {
        std::vector<float> upTail;   // the last span samples of 2x input
        std::vector<float> evenTail; // the last span even oversampled samples
        std::vector<float> oddTail;  // the last numOuter odd oversampled samples
    };

    bool readFilters();
    float* upHistory() noexcept { return work.data(); }
    float* evenHistory() noexcept { return work.data(); }
    float* oddHistory() noexcept { return work.data() + downTaps.span + maxBlockSize; }
    float* oversampledBlock (int channel) noexcept { return blocks->data() + (size_t) (2 * maxBlockSize * channel); }

    std::unique_ptr<juce::dsp::Oversampling<float>> definition;
    HalfBandTaps upTaps, downTaps;
    HalfBandKernels kernels = halfBandKernelsFor (simd::Path::baseline);
    std::vector<ChannelMemory> memories;
    std::vector<float> work;                 // up: span + block; down: even span + block, then odd numOuter + block
    std::vector<float> ownBlocks;            // 2 x maxBlockSize per channel, unless shared
    std::vector<float>* blocks = &ownBlocks; // read at each use: a later prepare may grow a shared one
    float* definitionBlock[2] {};
    int numChannels = 1;
    int maxBlockSize = 1;
    bool kernelReady = false;
};
} // namespace rwgl7304
