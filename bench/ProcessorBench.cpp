/*
 * Times the whole processor's processBlock at default settings, with fresh uniform noise written
 * into each block. It then reports nanoseconds per sample and a real-time factor.
 */
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>
#include <random>

namespace
{
// The whole processor at 48 kHz stereo in 512-sample blocks, default settings.
void processorDefaultSettings (benchmark::State& state)
{
    constexpr int blockSize = 512;
    constexpr double sampleRate = 48000.0;

    RWGL7304AudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    std::mt19937 random (1234);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);

    // These 200 blocks run before the timed loop begins, so they are not counted.
    for (int i = 0; i < 200; ++i) // warm-up
        processor.processBlock (buffer, midi);

    for (auto _ : state)
    {
        // The noise is refilled inside the loop, so its cost is included in each iteration's time.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, noise (random));

        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    const auto samples = (double) state.iterations() * blockSize;
    // kIsRate divides by the elapsed seconds and kInvert takes the reciprocal, which gives
    // elapsed·1e9 / samples.
    state.counters["ns_per_sample"] = benchmark::Counter (samples * 1.0e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Seconds of audio per second of run time. For example, 1000 blocks are 512000 samples, or
    // about 10.67 s of audio; if they take 0.05 s, the factor is about 213.
    state.counters["realtime_factor"] = benchmark::Counter (samples / sampleRate, benchmark::Counter::kIsRate);
}
BENCHMARK (processorDefaultSettings)->Unit (benchmark::kMicrosecond);
} // namespace
