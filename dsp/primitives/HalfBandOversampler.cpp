/*
 * Runs a 2x half-band FIR oversampler whose filters are read out of a library oversampler by
 * feeding it impulses, then applies them with the vector kernels. prepare builds that library
 * instance, probes it, sizes the per-channel tails, the oversampled blocks and one work area, and
 * resets. Each block takes processSamplesUp, in-place work on getOversampledChannel, then
 * processSamplesDown. Each kernel call copies a channel's tail into the work area, appends the
 * block, filters it and copies the newest samples back as the next tail. If probing fails, the
 * library instance processes the audio itself.
 */
#include "HalfBandOversampler.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace rwgl7304
{
namespace
{
// Enough samples of impulse response for the longest filter the taps can hold.
constexpr int probeLength = 4 * HalfBandTaps::maxOuterTaps + 8;

/** Reads the outer taps from the even-sample impulse response of a half-band filter (scaled by
    scale); false unless the response has that form: symmetric, of odd span. */
bool readOuterTaps (const float* response, float scale, HalfBandTaps& taps) noexcept
{
    int last = -1;

    for (int m = 0; m < probeLength; ++m)
        if (response[m] != 0.0f)
            last = m;

    // An odd last keeps the pair indices j and last - j from meeting; e.g. last 7 gives span 7 and
    // numOuter 4, the taps response[0..3].
    if (last < 1 || last % 2 == 0 || (last + 1) / 2 > HalfBandTaps::maxOuterTaps)
        return false;

    // Symmetry lets the kernel add each pair of samples before one multiply by their shared tap.
    for (int m = 0; m <= last; ++m)
        if (response[m] != response[last - m])
            return false;

    taps.span = last;
    taps.numOuter = (last + 1) / 2;

    for (int j = 0; j < taps.numOuter; ++j)
        taps.outer[j] = response[j] * scale;

    return true;
}

/** The centre tap from an odd-sample impulse response that must be zero everywhere but at delay. */
bool readCentreTap (const float* response, int delay, float scale, HalfBandTaps& taps) noexcept
{
    for (int m = 0; m < probeLength; ++m)
        if ((m == delay) != (response[m] != 0.0f))
            return false;

    taps.centre = response[delay] * scale;
    return true;
}

void loadTail (const std::vector<float>& tail, float* history) noexcept
{
    std::memcpy (history, tail.data(), tail.size() * sizeof (float));
}

void keepTail (const float* history, int consumed, std::vector<float>& tail) noexcept
{
    // Copies the tail.size() samples from consumed on: after span + n samples were written,
    // consuming n keeps the newest span for the next block.
    std::memcpy (tail.data(), history + consumed, tail.size() * sizeof (float));
}
} // namespace

void HalfBandOversampler::prepare (int newNumChannels, int newMaxBlockSize, std::vector<float>* sharedBlocks)
{
    numChannels = std::clamp (newNumChannels, 1, 2);
    maxBlockSize = std::max (1, newMaxBlockSize);

    using Oversampling = juce::dsp::Oversampling<float>;
    // Factor exponent 1 is 2x; the two trues ask for maximum quality and integer latency.
    definition = std::make_unique<Oversampling> ((size_t) numChannels, 1, Oversampling::filterHalfBandFIREquiripple, true, true);
    definition->setUsingIntegerLatency (true);
    definition->initProcessing ((size_t) maxBlockSize);

    // A false result leaves kernelReady off, so both process calls hand the audio to the
    // definition instead.
    kernelReady = readFilters();
    kernels = halfBandKernelsFor (simd::activePath());
    // The probes left filter state in the definition; this clears it before any audio.
    definition->reset();

    memories.resize ((size_t) numChannels);

    for (auto& memory : memories)
    {
        memory.upTail.assign ((size_t) upTaps.span, 0.0f);
        memory.evenTail.assign ((size_t) downTaps.span, 0.0f);
        memory.oddTail.assign ((size_t) downTaps.numOuter, 0.0f);
    }

    blocks = sharedBlocks != nullptr ? sharedBlocks : &ownBlocks;
    const auto blockFloats = (size_t) (2 * maxBlockSize * numChannels);

    // Grown only, never shrunk, since a shared buffer may already fit a larger oversampler; e.g. a
    // block of 512 on two channels needs 2048 floats.
    if (blocks->size() < blockFloats)
        blocks->resize (blockFloats, 0.0f);

    // Up and down run in separate calls, so they share one area; e.g. spans 31, numOuter 16 and
    // block 512 give max (543, 1071) = 1071 floats.
    work.assign ((size_t) std::max (upTaps.span + maxBlockSize, downTaps.span + downTaps.numOuter + 2 * maxBlockSize), 0.0f);

    reset();
}

bool HalfBandOversampler::readFilters()
{
    // The definition is run one sample at a time on an impulse; its responses are the filters.
    std::vector<float> even ((size_t) probeLength), odd ((size_t) probeLength), response ((size_t) probeLength);
    float in[2] {}, out[2] {};
    float* inChannels[2] { in, in + 1 };
    float* outChannels[2] { out, out + 1 };
    const auto channels = (size_t) numChannels;

    // Up: an impulse of 1 comes out as twice the taps.
    definition->reset();

    for (int m = 0; m < probeLength; ++m)
    {
        in[0] = m == 0 ? 1.0f : 0.0f;
        auto block = definition->processSamplesUp (juce::dsp::AudioBlock<const float> (inChannels, channels, 1));
        even[(size_t) m] = block.getSample (0, 0);
        odd[(size_t) m] = block.getSample (0, 1);
    }

    // Scale 0.5 undoes the doubling of the impulse response; the odd phase must be a lone centre
    // tap at numOuter - 1.
    if (! readOuterTaps (even.data(), 0.5f, upTaps) || ! readCentreTap (odd.data(), upTaps.numOuter - 1, 0.5f, upTaps))
        return false;

    // Down: an impulse on an even, then on an odd oversampled sample.
    for (const int phase : { 0, 1 })
    {
        definition->reset();
        in[0] = 0.0f;

        for (int m = 0; m < probeLength; ++m)
        {
            // This up call only yields the library's oversampled buffer for the step; its two
            // samples are then overwritten with the impulse.
            auto block = definition->processSamplesUp (juce::dsp::AudioBlock<const float> (inChannels, channels, 1));
            block.setSample (0, 0, m == 0 && phase == 0 ? 1.0f : 0.0f);
            block.setSample (0, 1, m == 0 && phase == 1 ? 1.0f : 0.0f);
            juce::dsp::AudioBlock<float> output (outChannels, channels, 1);
            definition->processSamplesDown (output);
            response[(size_t) m] = out[0];
        }

        // Phase 0 must come first: the odd phase's delay is the numOuter the even phase has just
        // read.
        if (phase == 0 ? ! readOuterTaps (response.data(), 1.0f, downTaps)
                       : ! readCentreTap (response.data(), downTaps.numOuter, 1.0f, downTaps))
            return false;
    }

    // A fractional part would add the library's fractional delay after the down-sampling filter.
    const auto latency = definition->getLatencyInSamples();
    // e.g. up and down spans of 31 need a reported latency of exactly 31.0.
    return latency == (float) (upTaps.span + downTaps.span) * 0.5f && latency == std::floor (latency);
}

void HalfBandOversampler::reset() noexcept
{
    if (definition != nullptr)
        definition->reset();

    for (auto& memory : memories)
        for (auto* samples : { &memory.upTail, &memory.evenTail, &memory.oddTail })
            std::fill (samples->begin(), samples->end(), 0.0f);

    // With a shared buffer this also clears the other oversamplers' blocks.
    std::fill (blocks->begin(), blocks->end(), 0.0f);

    std::fill (work.begin(), work.end(), 0.0f);
}

float HalfBandOversampler::getLatencyInSamples() const noexcept
{
    return definition != nullptr ? definition->getLatencyInSamples() : 0.0f;
}

bool HalfBandOversampler::processSamplesUp (const float* const* input, int channelsToProcess, int numSamples) noexcept
{
    if (definition == nullptr || input == nullptr || numSamples <= 0 || numSamples > maxBlockSize
        || channelsToProcess <= 0 || channelsToProcess > numChannels)
        return false;

    if (! kernelReady)
    {
        auto block = definition->processSamplesUp (
            juce::dsp::AudioBlock<const float> (input, (size_t) channelsToProcess, (size_t) numSamples));

        // Pointers into the definition's own buffer, handed out by getOversampledChannel until the
        // next up call.
        for (int ch = 0; ch < numChannels; ++ch)
            definitionBlock[ch] = block.getChannelPointer ((size_t) ch);

        return true;
    }

    const auto span = upTaps.span;

    for (int ch = 0; ch < channelsToProcess; ++ch)
    {
        auto& memory = memories[(size_t) ch];
        auto* history = upHistory();
        const auto* samples = input[ch];
        loadTail (memory.upTail, history);

        for (int i = 0; i < numSamples; ++i)
            history[span + i] = 2 * samples[i];

        kernels.upsample (upTaps, history, oversampledBlock (ch), numSamples);
        keepTail (history, numSamples, memory.upTail);
    }

    return true;
}

float* HalfBandOversampler::getOversampledChannel (int channel) noexcept
{
    if (channel < 0 || channel >= numChannels || definition == nullptr)
        return nullptr;

    return kernelReady ? oversampledBlock (channel) : definitionBlock[channel];
}

void HalfBandOversampler::processSamplesDown (float* const* output, int channelsToProcess, int numSamples) noexcept
{
    if (definition == nullptr || output == nullptr || numSamples <= 0 || numSamples > maxBlockSize
        || channelsToProcess <= 0 || channelsToProcess > numChannels)
        return;

    if (! kernelReady)
    {
        juce::dsp::AudioBlock<float> block (output, (size_t) channelsToProcess, (size_t) numSamples);
        definition->processSamplesDown (block);
        return;
    }

    const auto span = downTaps.span;
    // The odd history starts numOuter samples early, so oddHistory[t] is the odd sample numOuter
    // steps before output t.
    const auto oddDelay = downTaps.numOuter;

    for (int ch = 0; ch < channelsToProcess; ++ch)
    {
        auto& memory = memories[(size_t) ch];
        auto* even = evenHistory();
        auto* odd = oddHistory();
        loadTail (memory.evenTail, even);
        loadTail (memory.oddTail, odd);
        kernels.deinterleave (oversampledBlock (ch), even + span, odd + oddDelay, numSamples);
        kernels.downsample (downTaps, even, odd, output[ch], numSamples);
        keepTail (even, numSamples, memory.evenTail);
        keepTail (odd, numSamples, memory.oddTail);
    }
}
} // namespace rwgl7304
