#pragma once

#include "SampleGuards.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <algorithm>
#include <cstdint>

namespace rwgl7304
{
/** A whole-sample delay that keeps the compressor's dry, key-listen and VCA paths aligned with
    its oversampled colour stages. Outputs are finite and held within -64..64. */
class LatencyDelayLine
{
public:
    /** May allocate: sizes the line for 1..2 channels and a delay of 0 or more samples, cleared. */
    void prepare (int numChannels, int delaySamples);

    /** Clears the stored samples and rewinds. Does not allocate. */
    void reset() noexcept;

    /** Audio thread: delays one sample of a channel (clamped to the prepared channels). Call for
        every channel of a sample, then advance(). */
    float process (int channel, float input) noexcept
    {
        if (delaySamples == 0 || buffer.getNumSamples() < length)
            return holdSample (input);

        // The line is one longer than the delay, so the oldest sample sits just after the write
        // position: (writeIndex + length - delaySamples) mod length without the division.
        auto* samples = buffer.getWritePointer (std::clamp (channel, 0, numChannels - 1));
        const auto readIndex = writeIndex + 1 == length ? 0 : writeIndex + 1;
        const auto output = samples[readIndex];
        samples[writeIndex] = input;
        return holdSample (output);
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
} // namespace rwgl7304
