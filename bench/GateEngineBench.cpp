/*
 * Times the gate/expander engine under four fixed settings, each registered with
 * BENCHMARK_CAPTURE. One prepared engine processes a copy of the same noise block on every call.
 * Settings are applied and the gain-reduction reading is taken inside the timed body, so their
 * cost is counted. Per-sample counters are set after the run.
 */
#include "dsp/gate/GateEngine.h"

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace
{
// The gate/expander at 48 kHz stereo in 512-sample blocks. The input swings between -12 and
// -60 dBFS within each block so that the detector and the opening keep moving.
void gateEngine (benchmark::State& state, rwgl7304::GateSettings settings)
{
    constexpr int blockSize = 512;
    constexpr double sampleRate = 48000.0;

    rwgl7304::GateEngine gate;
    gate.prepare (sampleRate, blockSize, 2);

    juce::AudioBuffer<float> input (2, blockSize), buffer (2, blockSize);
    std::mt19937 random (1234);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    // The input is filled once. In each channel, samples 0 to 255 are noise scaled by 0.25 and
    // samples 256 to 511 are noise scaled by 0.001, so every timed block carries the same
    // loud-then-quiet pattern.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            input.setSample (ch, i, (i < blockSize / 2 ? 0.25f : 0.001f) * noise (random));

    rwgl7304::bench::settleThenTime (state, 200, [&] {
        // Restores the dry input before each call, so only the engine's own state carries over
        // from one block to the next.
        buffer.makeCopyOf (input, true);
        gate.setParameters (settings);
        gate.process (buffer);
        benchmark::DoNotOptimize (gate.getGainReductionDb());
        return buffer.getReadPointer (0);
    });

    rwgl7304::bench::setPerSampleCounters (state, blockSize, sampleRate);
}

rwgl7304::GateSettings working (int32_t expanderMode, float scHpfHz, float scLpfHz)
{
    rwgl7304::GateSettings s;
    s.expanderMode = expanderMode;
    // A threshold of -30 dB lies between the two halves' levels of about -12 and -60 dBFS, so the
    // detector crosses it in every block.
    s.thresholdDb = -30.0f;
    s.rangeDb = 40.0f;
    s.attackMs = 1.0f;
    s.holdMs = 2.0f;
    s.releaseMs = 20.0f;
    s.scHpfHz = scHpfHz;
    s.scLpfHz = scLpfHz;
    s.bypass = false;
    return s;
}

BENCHMARK_CAPTURE (gateEngine, bypassed, rwgl7304::GateSettings {})->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (gateEngine, gate, working (0, 0.0f, 0.0f))->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (gateEngine, expander, working (1, 0.0f, 0.0f))->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (gateEngine, expanderWithDetectorFilters, working (1, 150.0f, 8000.0f))->Unit (benchmark::kMicrosecond);
} // namespace
