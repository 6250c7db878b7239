#include "dsp/compressor/CompressorEngine.h"

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <random>

namespace
{
constexpr double sampleRate = 48000.0;

// Programme at about -12 dBFS RMS; the threshold is set for roughly the asked reduction at
// ratio 4 and the reduction actually reached is reported as gr_db.
rwgl7304::CompressorSettings settingsFor (int mode, float reductionDb)
{
    rwgl7304::CompressorSettings s;
    s.mode = mode;
    s.enabled = true;
    s.thresholdDb = std::clamp (-12.0f - reductionDb / 0.75f, -60.0f, 0.0f);
    s.fet.ratio = s.tube.ratio = s.vca.ratio = 4.0f;
    return s;
}

juce::AudioBuffer<float> programme (int blockSize)
{
    return rwgl7304::bench::makeNoiseBlock (blockSize, 0.43f, 4321);
}

void report (benchmark::State& state, int blockSize, float reductionDb)
{
    rwgl7304::bench::setPerSampleCounters (state, blockSize, sampleRate);
    state.counters["gr_db"] = reductionDb;
}

// One character, 48 kHz stereo; arguments: character, wanted reduction in dB, block size.
void compressorCharacter (benchmark::State& state)
{
    const auto mode = (int) state.range (0);
    const auto blockSize = (int) state.range (2);
    const auto settings = settingsFor (mode, (float) state.range (1));

    rwgl7304::CompressorEngine engine;
    engine.prepare (sampleRate, blockSize, 2);
    const auto input = programme (blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);

    rwgl7304::bench::settleThenTime (state, (int) (sampleRate / blockSize), [&] { // one second
        buffer.makeCopyOf (input, true);
        engine.process (buffer, nullptr, settings);
        return buffer.getReadPointer (0);
    });

    report (state, blockSize, engine.getPeakGainReductionDb());
}

// Switching between FET and Tube every block keeps a crossfade running, so both oversampled
// stages work on every block: the engine's heaviest case.
void compressorCrossfade (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    auto settings = settingsFor (rwgl7304::Fet, 12.0f);

    rwgl7304::CompressorEngine engine;
    engine.prepare (sampleRate, blockSize, 2);
    const auto input = programme (blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (int i = 0; i < (int) (sampleRate / blockSize); ++i)
    {
        buffer.makeCopyOf (input, true);
        engine.process (buffer, nullptr, settings);
    }

    for (auto _ : state)
    {
        settings.mode = settings.mode == rwgl7304::Fet ? rwgl7304::Tube : rwgl7304::Fet;
        buffer.makeCopyOf (input, true);
        engine.process (buffer, nullptr, settings);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    report (state, blockSize, engine.getPeakGainReductionDb());
}

BENCHMARK (compressorCharacter)
    ->ArgNames ({ "mode", "grDb", "block" })
    ->ArgsProduct ({ { rwgl7304::Fet, rwgl7304::Tube, rwgl7304::Vca }, { 0, 6, 12, 24 }, { 64, 512 } })
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (compressorCrossfade)->ArgName ("block")->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
} // namespace
