#pragma once

// Signals and measurements shared by the compressor tests.

#include <juce_audio_basics/juce_audio_basics.h>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace rwgl7304::compressortest
{
constexpr double twoPi = 6.283185307179586;

/** A sine of the given peak at hz, starting at phase 0 at sample start. */
inline std::vector<float> sine (int length, double hz, double sampleRate, float peak, int start = 0)
{
    std::vector<float> out ((size_t) length);

    for (int i = 0; i < length; ++i)
        out[(size_t) i] = peak * (float) std::sin (twoPi * hz * (double) (i + start) / sampleRate);

    return out;
}

/** Reproducible uniform noise in -peak..peak. */
inline std::vector<float> noise (int length, float peak, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-peak, peak);
    std::vector<float> out ((size_t) length);

    for (auto& x : out)
        x = distribution (generator);

    return out;
}

/** A buffer with the same signal on every channel. */
inline juce::AudioBuffer<float> bufferOf (const std::vector<float>& signal, int numChannels)
{
    juce::AudioBuffer<float> buffer (numChannels, (int) signal.size());

    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < (int) signal.size(); ++i)
            buffer.setSample (ch, i, signal[(size_t) i]);

    return buffer;
}

/** Largest magnitude of one channel over [start, end). */
inline float peakOf (const juce::AudioBuffer<float>& buffer, int channel, int start, int end)
{
    float peak = 0.0f;

    for (int i = start; i < end; ++i)
        peak = std::max (peak, std::abs (buffer.getSample (channel, i)));

    return peak;
}

inline double toDb (double gain) { return 20.0 * std::log10 (std::max (gain, 1.0e-30)); }
} // namespace rwgl7304::compressortest
