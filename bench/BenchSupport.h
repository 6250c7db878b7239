#pragma once

// Set-up shared by the benchmarks: seeded input blocks, the settle-then-time loop and the
// per-sample counters.

#include <juce_audio_basics/juce_audio_basics.h>

#include <benchmark/benchmark.h>
#include <random>

namespace rwgl7304::bench
{
/** Two channels of uniform noise in -peak..peak, channel after channel from one seeded generator. */
inline juce::AudioBuffer<float> makeNoiseBlock (int blockSize, float peak, unsigned seed)
{
    juce::AudioBuffer<float> block (2, blockSize);
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> noise (-peak, peak);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            block.setSample (ch, i, noise (random));

    return block;
}

/** Runs a block `settleBlocks` times (past the ramps, or for the detectors to settle), then once
    per iteration. `runBlock` copies the input in, processes it and returns the output to keep. */
template <typename RunBlock>
void settleThenTime (benchmark::State& state, int settleBlocks, RunBlock&& runBlock)
{
    for (int i = 0; i < settleBlocks; ++i)
        runBlock();

    for (auto _ : state)
        benchmark::DoNotOptimize (runBlock());
}

/** ns_per_sample from the iterations run; with a sample rate also realtime_factor. */
inline void setPerSampleCounters (benchmark::State& state, int blockSize, double sampleRate = 0.0)
{
    const auto samples = (double) state.iterations() * blockSize;
    state.counters["ns_per_sample"] = benchmark::Counter (samples * 1.0e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);

    if (sampleRate > 0.0)
        state.counters["realtime_factor"] = benchmark::Counter (samples / sampleRate, benchmark::Counter::kIsRate);
}
} // namespace rwgl7304::bench
