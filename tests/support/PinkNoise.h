#pragma once

// Pink noise for the benchmarks and measuring tools: Paul Kellet's filter over a seeded white
// generator, the same on every run.

#include <cstdint>

namespace rwgl7304::testing
{
class PinkNoise
{
public:
    /** gain scales the white input (peak 1): 0.25 gives about -10 dBFS RMS. */
    explicit PinkNoise (float whiteGain = 0.25f, uint32_t seed = 12345u) : gain (whiteGain), state (seed) {}

    float next() noexcept
    {
        state = state * 1664525u + 1013904223u;
        const auto white = ((float) (state >> 8) / 8388608.0f - 1.0f) * gain;
        b0 = 0.99886f * b0 + white * 0.0555179f;
        b1 = 0.99332f * b1 + white * 0.0750759f;
        b2 = 0.96900f * b2 + white * 0.1538520f;
        b3 = 0.86650f * b3 + white * 0.3104856f;
        b4 = 0.55000f * b4 + white * 0.5329522f;
        b5 = -0.7616f * b5 - white * 0.0168980f;
        const auto pink = b0 + b1 + b2 + b3 + b4 + b5 + b6 + white * 0.5362f;
        b6 = white * 0.115926f;
        return pink * 0.25f;
    }

private:
    float gain;
    uint32_t state;
    float b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
};
} // namespace rwgl7304::testing
