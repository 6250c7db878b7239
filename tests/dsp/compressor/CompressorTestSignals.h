#pragma once

// Signals and measurements shared by the compressor tests.

#include "tests/support/TestSignals.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace rwgl7304::compressortest
{
constexpr double twoPi = 6.283185307179586;

using rwgl7304::testing::bufferOf;
using rwgl7304::testing::sine;

/** Reproducible uniform noise in -peak..peak. */
inline constexpr auto& noise = rwgl7304::testing::uniformNoise;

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
