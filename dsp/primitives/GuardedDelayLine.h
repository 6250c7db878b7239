#pragma once

#include "SampleGuards.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <algorithm>
#include <cstdint>

namespace rwgl7304
{
/** A whole-sample delay of 1..2 channels for keeping a path aligned with a latent one. Each
    output passes through guard, the one rule the users differ on. */
template <float (*guard) (float) noexcept>
class GuardedDelayLine
{
public:
    /** May allocate: sizes the line for 1..2 channels and a delay of 0 or more samples, cleared. */
    void prepare (int newNumChannels, int newDelaySamples)
    {
        numChannels = std::clamp (newNumChannels, 1, 2);
        delaySamples = std::max (newDelaySamples, 0);
        length = delaySamples + 1;
        buffer.setSize (numChannels, length, false, false, true);
        reset();
    }

    /** Frees the line's memory; process passes samples through guard only until the next prepare. */
    void release()
    {
        buffer.setSize (0, 0);
        delaySamples = 0;
        length = 1;
        writeIndex = 0;
    }

    /** Clears the stored samples and rewinds. Does not allocate. */
    void reset() noexcept
    {
        buffer.clear();
        writeIndex = 0;
    }

    /** Audio thread: delays one sample of a channel (clamped to the prepared channels). Call for
        every channel of a sample, then advance(). */
    float process (int channel, float input) noexcept
    {
        if (delaySamples == 0 || buffer.getNumSamples() < length)
            return guard (input);

        // The line is one longer than the delay, so the oldest sample sits just after the write
        // position: (writeIndex + length - delaySamples) mod length without the division.
        auto* samples = buffer.getWritePointer (std::clamp (channel, 0, numChannels - 1));
        const auto readIndex = writeIndex + 1 == length ? 0 : writeIndex + 1;
        const auto output = samples[readIndex];
        samples[writeIndex] = input;
        return guard (output);
    }

    /** Audio thread: delays n samples of each of the first numBlockChannels channels, in[ch] to
        out[ch] (the same buffer is fine), and moves on by n: what process for every channel of
        each sample followed by advance() gives. Channels past the prepared ones are left alone. */
    void process (const float* const* in, float* const* out, int numBlockChannels, int n) noexcept
    {
        const auto channels = std::min (numBlockChannels, (int) numChannels);

        if (n <= 0 || channels <= 0)
            return;

        if (delaySamples == 0 || buffer.getNumSamples() < length)
        {
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < n; ++i)
                    out[ch][i] = guard (in[ch][i]);

            return;
        }

        auto index = writeIndex;

        for (int ch = 0; ch < channels; ++ch)
        {
            auto* samples = buffer.getWritePointer (ch);
            const auto* input = in[ch];
            auto* output = out[ch];
            index = writeIndex;

            // In runs up to the end of the line, so the inner loop has no wrap test; then the one
            // sample whose oldest value sits at the start.
            for (int i = 0; i < n;)
            {
                const auto run = std::min (n - i, length - 1 - index);

                for (int k = 0; k < run; ++k)
                {
                    const auto delayed = samples[index + 1 + k];
                    samples[index + k] = input[i + k];
                    output[i + k] = guard (delayed);
                }

                i += run;
                index += run;

                if (i < n)
                {
                    const auto delayed = samples[0];
                    samples[index] = input[i];
                    output[i] = guard (delayed);
                    ++i;
                    index = 0;
                }
            }
        }

        writeIndex = index;
    }

    /** Audio thread: moves on to the next sample. */
    void advance() noexcept
    {
        if (++writeIndex >= length)
            writeIndex = 0;
    }

    /** Audio thread: moves on by count samples without writing them; what they leave in the line
        is whatever was there before (finite), for a caller that will weight it by 0. */
    void skip (int count) noexcept
    {
        if (count > 0)
            writeIndex = (int32_t) ((writeIndex + (int64_t) count) % length);
    }

private:
    juce::AudioBuffer<float> buffer;
    int32_t numChannels = 1;
    int32_t delaySamples = 0;
    int32_t length = 1;
    int32_t writeIndex = 0;
};

/** The compressor's delay: outputs are finite and held within -64..64. */
using LatencyDelayLine = GuardedDelayLine<holdSample>;

/** A delay whose outputs are finite, otherwise unchanged. */
using FiniteDelayLine = GuardedDelayLine<finiteOrZero>;
} // namespace rwgl7304
