#pragma once

// Reproducible test signals shared by the engine and processor tests.

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <utility>
#include <vector>

namespace rwgl7304::testing
{
/** Uniform noise in -peak..peak on several channels from one seeded Mersenne Twister, channel
    after channel: the same samples on every run. */
inline std::vector<std::vector<float>> uniformNoiseChannels (int numChannels, std::size_t length, float peak, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-peak, peak);
    std::vector<std::vector<float>> out ((std::size_t) numChannels, std::vector<float> (length));

    for (auto& channel : out)
        for (auto& x : channel)
            x = distribution (generator);

    return out;
}

/** One channel of uniformNoiseChannels. */
inline std::vector<float> uniformNoise (std::size_t length, float peak, unsigned seed)
{
    return std::move (uniformNoiseChannels (1, length, peak, seed).front());
}

/** A sine of the given peak at hz, at phase 0 on sample -start. */
inline std::vector<float> sine (std::size_t length, double hz, double sampleRate, float peak, int start = 0)
{
    std::vector<float> out (length);

    for (std::size_t i = 0; i < length; ++i)
        out[i] = peak * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * (double) ((int) i + start) / sampleRate);

    return out;
}

/** A buffer with the same signal on every channel. */
inline juce::AudioBuffer<float> bufferOf (const std::vector<float>& signal, int numChannels)
{
    juce::AudioBuffer<float> buffer (numChannels, (int) signal.size());

    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < (int) signal.size(); ++i)
            buffer.setSample (ch, i, signal[(std::size_t) i]);

    return buffer;
}
} // namespace rwgl7304::testing
