#pragma once

#include "Biquad.h"

#include <cmath>

namespace rwgl7304
{
/** The audio-EQ cookbook second-order high-pass or low-pass at an already clamped
    frequency (Hz) and a valid sample rate (Hz). Pure; any thread. */
inline BiquadCoefficients designPassFilter (double frequencyHz, double sampleRate, double q, bool highPass) noexcept
{
    constexpr double twoPi = 6.283185307179586476925286766559;
    const auto w0 = twoPi * frequencyHz / sampleRate;
    const auto c = std::cos (w0);
    const auto alpha = std::sin (w0) / (2.0 * q);
    const auto a0 = 1.0 + alpha;
    const auto t = highPass ? 1.0 + c : 1.0 - c;

    BiquadCoefficients d;
    d.b0 = 0.5 * t / a0;
    d.b1 = (highPass ? -t : t) / a0;
    d.b2 = d.b0;
    d.a1 = -2.0 * c / a0;
    d.a2 = (1.0 - alpha) / a0;
    return d;
}
} // namespace rwgl7304
