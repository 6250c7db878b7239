/*
 * Times the input high- and low-pass filter on a fixed noise block under three settings: both
 * cutoffs at 0, an 80 Hz high-pass, and a 120 Hz / 9 kHz pair with the slope flag set.
 */
#include "dsp/filter/InputFilter.h"

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>
#include <random>

namespace
{
// One case's arguments, captured by value into each registration.
struct InputFilterCase
{
    float hpfHz;
    float lpfHz;
    bool slope18dB;
};

// The input filter at 48 kHz stereo in 512-sample blocks, set once per block as the processor does.
void inputFilter (benchmark::State& state, InputFilterCase settings)
{
    constexpr int blockSize = 512;
    constexpr double sampleRate = 48000.0;

    rwgl7304::InputFilter filter;
    filter.prepare (sampleRate, 2);

    const auto input = rwgl7304::bench::makeNoiseBlock (blockSize, 0.5f, 1234);
    juce::AudioBuffer<float> buffer (2, blockSize);

    rwgl7304::bench::settleThenTime (state, 200, [&] {
        // Each call starts from the same noise, so the filter's state is the only thing that
        // carries over between blocks.
        buffer.makeCopyOf (input, true);
        // Parameters are set on every call, so the cost of the setter is part of the timed work.
        filter.setParameters (settings.hpfHz, settings.lpfHz, settings.slope18dB);
        filter.process (buffer.getArrayOfWritePointers(), 2, blockSize);
        return buffer.getReadPointer (0);
    });

    rwgl7304::bench::setPerSampleCounters (state, blockSize, sampleRate);
}

BENCHMARK_CAPTURE (inputFilter, idle, InputFilterCase { 0.0f, 0.0f, false })->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (inputFilter, hpf12, InputFilterCase { 80.0f, 0.0f, false })->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (inputFilter, both18, InputFilterCase { 120.0f, 9000.0f, true })->Unit (benchmark::kMicrosecond);
} // namespace
