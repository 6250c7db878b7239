// The whole processor per scenario, sample rate and block size, stereo, after warm-up.
// Reports nanoseconds per stereo sample, the real-time factor on one core and the longest block.

#include "tests/support/ChainScenarios.h"

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace
{
void wholeChain (benchmark::State& state)
{
    const auto scenario = chain::allScenarios[state.range (0)];
    const double sampleRate = (double) state.range (1);
    const int blockSize = (int) state.range (2);

    RWGL7304AudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    chain::applyScenario (processor, scenario);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    chain::Stimulus stimulus;
    int64_t position = 0;

    // Two seconds of warm-up with signal: ramps settle, the silent tail starts from a working state.
    for (; position < (int64_t) (2.0 * sampleRate); position += blockSize)
    {
        chain::automate (processor, scenario, position, sampleRate);
        stimulus.fill (buffer, scenario == chain::Scenario::silentTail ? chain::Scenario::working : scenario);
        processor.processBlock (buffer, midi);
    }

    double longestBlock = 0.0;

    for (auto _ : state)
    {
        chain::automate (processor, scenario, position, sampleRate);
        stimulus.fill (buffer, scenario);
        position += blockSize;

        const auto start = std::chrono::steady_clock::now();
        processor.processBlock (buffer, midi);
        const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

        state.SetIterationTime (seconds);
        longestBlock = std::max (longestBlock, seconds);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    rwgl7304::bench::setPerSampleCounters (state, blockSize, sampleRate);
    state.counters["longest_block_us"] = longestBlock * 1.0e6;
    state.counters["longest_block_pct"] = 100.0 * longestBlock / ((double) blockSize / sampleRate);
    state.SetLabel (chain::nameOf (scenario));
}

void chainArguments (benchmark::internal::Benchmark* b)
{
    for (int scenario = 0; scenario < 4; ++scenario)
        for (const int rate : { 44100, 48000, 96000 })
            for (const int block : { 64, 512 })
                b->Args ({ scenario, rate, block });
}

BENCHMARK (wholeChain)->Apply (chainArguments)->UseManualTime()->Unit (benchmark::kMicrosecond);
} // namespace
