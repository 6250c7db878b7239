// The 2x half-band equiripple oversampler the chain runs twice (compressor colour stage and
// tone/saturation), up and down with nothing between: the floor those two stages cannot go below.
// The library's own processing and the kernel the engines run, which gives the same samples.

#include "dsp/primitives/HalfBandOversampler.h"
#include <juce_dsp/juce_dsp.h>

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>
#include <random>

namespace
{
juce::AudioBuffer<float> noiseBlock (int blockSize)
{
    return rwgl7304::bench::makeNoiseBlock (blockSize, 0.5f, 1234);
}

void oversamplerUpAndDown (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    using Oversampling = juce::dsp::Oversampling<float>;
    Oversampling oversampler (2, 1, Oversampling::filterHalfBandFIREquiripple, true, true);
    oversampler.initProcessing ((size_t) blockSize);

    auto buffer = noiseBlock (blockSize);

    juce::dsp::AudioBlock<float> block (buffer);

    for (auto _ : state)
    {
        oversampler.processSamplesUp (block);
        oversampler.processSamplesDown (block);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    rwgl7304::bench::setPerSampleCounters (state, blockSize);
}

BENCHMARK (oversamplerUpAndDown)->Arg (64)->Arg (512);

void halfBandKernelUpAndDown (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    rwgl7304::HalfBandOversampler oversampler;
    oversampler.prepare (2, blockSize);

    auto buffer = noiseBlock (blockSize);

    for (auto _ : state)
    {
        oversampler.processSamplesUp (buffer.getArrayOfReadPointers(), 2, blockSize);
        oversampler.processSamplesDown (buffer.getArrayOfWritePointers(), 2, blockSize);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    rwgl7304::bench::setPerSampleCounters (state, blockSize);
}

BENCHMARK (halfBandKernelUpAndDown)->Arg (64)->Arg (512);
} // namespace
