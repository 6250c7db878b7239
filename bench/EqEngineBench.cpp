#include "dsp/eq/EqEngine.h"

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace
{
using rwgl7304::EqSettings;

constexpr double sampleRate = 48000.0;

EqSettings workingSettings (int64_t character)
{
    EqSettings s;
    s.mode = character;
    s.bands[0] = { 4.0f, 80.0f, 1.0f };
    s.bands[1] = { -3.0f, 500.0f, 1.0f };
    s.bands[2] = { 5.0f, 3000.0f, 2.0f };
    s.bands[3] = { 3.0f, 12000.0f, 1.0f };
    return s;
}

juce::AudioBuffer<float> makeNoise (int blockSize)
{
    return rwgl7304::bench::makeNoiseBlock (blockSize, 0.5f, 1234);
}

void setCounters (benchmark::State& state, int blockSize)
{
    rwgl7304::bench::setPerSampleCounters (state, blockSize, sampleRate);
}

// The equaliser at 48 kHz with fixed settings, past every ramp: the cascade alone. Stereo runs
// both channels at once on lanes; prepared for one channel, it runs the scalar cascade.
void eqStatic (benchmark::State& state, int64_t character, int numChannels = 2)
{
    const auto blockSize = (int) state.range (0);
    rwgl7304::EqEngine engine;
    engine.prepare (sampleRate, blockSize, numChannels);
    engine.setParameters (workingSettings (character));

    const auto input = makeNoise (blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);

    rwgl7304::bench::settleThenTime (state, 20000 / blockSize + 1, [&] {
        buffer.makeCopyOf (input, true);
        engine.process (buffer);
        return buffer.getReadPointer (0);
    });

    setCounters (state, blockSize);
}

// A Noble body band swept up and down continuously, a new frequency every block: the ramps
// never rest, so the cascade is redesigned every eight samples.
void eqNobleSweep (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    rwgl7304::EqEngine engine;
    engine.prepare (sampleRate, blockSize, 2);
    auto settings = workingSettings (rwgl7304::EqCharacter::Noble);
    engine.setParameters (settings);

    const auto input = makeNoise (blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    double phase = 0.0;

    for (auto _ : state)
    {
        phase += 0.05;
        settings.bands[1].frequencyHz = (float) std::round (200.0 * std::pow (12.5, 0.5 + 0.5 * std::sin (phase)));
        engine.setParameters (settings);

        buffer.makeCopyOf (input, true);
        engine.process (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    setCounters (state, blockSize);
}

BENCHMARK_CAPTURE (eqStatic, noble, rwgl7304::EqCharacter::Noble)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (eqStatic, console, rwgl7304::EqCharacter::Console)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (eqStatic, pure, rwgl7304::EqCharacter::Pure)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (eqStatic, nobleMono, rwgl7304::EqCharacter::Noble, 1)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK (eqNobleSweep)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
} // namespace
