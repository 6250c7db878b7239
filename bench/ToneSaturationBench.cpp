/*
 * Times the tone/saturation engine on a fixed noise block under four ToneSettings, ranging from
 * all-zero to the largest values listed. The settings are applied once before timing, and each
 * call processes a fresh copy of the same input.
 */
#include "dsp/tone/ToneSaturationEngine.h"

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>
#include <random>

namespace
{
// The tone/saturation engine at 48 kHz stereo in 512-sample blocks.
void toneSaturation (benchmark::State& state, rwgl7304::ToneSettings settings)
{
    constexpr int blockSize = 512;
    constexpr double sampleRate = 48000.0;

    rwgl7304::ToneSaturationEngine engine;
    engine.prepare (sampleRate, blockSize, 2);
    // Set once, outside the timed body, so only processing is measured.
    engine.setParameters (settings);

    const auto input = rwgl7304::bench::makeNoiseBlock (blockSize, 0.5f, 1234);
    juce::AudioBuffer<float> buffer (2, blockSize);

    rwgl7304::bench::settleThenTime (state, 200, [&] {
        // The copy restores the dry noise before every call, while the engine's own state carries
        // across calls.
        buffer.makeCopyOf (input, true);
        engine.process (buffer);
        return buffer.getReadPointer (0);
    });

    rwgl7304::bench::setPerSampleCounters (state, blockSize, sampleRate);
}

BENCHMARK_CAPTURE (toneSaturation, idle, rwgl7304::ToneSettings { 0.0f, 0.0f, 0.35f })->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (toneSaturation, tiltOnly, rwgl7304::ToneSettings { 3.0f, 0.0f, 0.35f })->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (toneSaturation, working, rwgl7304::ToneSettings { 2.0f, 12.0f, 0.6f })->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (toneSaturation, fullDrive, rwgl7304::ToneSettings { 6.0f, 24.0f, 1.0f })->Unit (benchmark::kMicrosecond);
} // namespace
