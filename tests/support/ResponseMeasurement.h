#pragma once

// Double-precision references for the filter tests: the spectrum of a measured impulse
// response and the textbook responses it is compared against.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/support/TestSignals.h"

namespace rwgl7304::testing
{
constexpr double pi = 3.14159265358979323846;
using Complex = std::complex<double>;

/** Spectrum of a decayed impulse response at one frequency. */
inline Complex spectrumAt (const std::vector<float>& impulseResponse, double hz, double sampleRate)
{
    const auto w = 2.0 * pi * hz / sampleRate;
    Complex sum;

    for (size_t n = 0; n < impulseResponse.size(); ++n)
        sum += static_cast<double> (impulseResponse[n]) * std::polar (1.0, -w * static_cast<double> (n));

    return sum;
}

inline double toDb (double magnitude) { return 20.0 * std::log10 (std::max (magnitude, 1.0e-30)); }

struct DoubleBiquad
{
    double b0, b1, b2, a1, a2;
};

/** The audio-EQ cookbook (R. Bristow-Johnson) second-order high-pass or low-pass. */
inline DoubleBiquad cookbookPass (bool highPass, double cutoffHz, double q, double sampleRate)
{
    const auto w0 = 2.0 * pi * cutoffHz / sampleRate;
    const auto cosW = std::cos (w0);
    const auto alpha = std::sin (w0) / (2.0 * q);
    const auto a0 = 1.0 + alpha;
    const auto b1 = highPass ? -(1.0 + cosW) : 1.0 - cosW;
    return { 0.5 * std::abs (b1) / a0, b1 / a0, 0.5 * std::abs (b1) / a0, -2.0 * cosW / a0, (1.0 - alpha) / a0 };
}

/** The same section with its coefficients stored as floats, as an engine stores them. */
inline DoubleBiquad roundedToFloat (const DoubleBiquad& s)
{
    const auto r = [] (double v) { return static_cast<double> (static_cast<float> (v)); };
    return { r (s.b0), r (s.b1), r (s.b2), r (s.a1), r (s.a2) };
}

inline Complex responseOf (const DoubleBiquad& s, double hz, double sampleRate)
{
    const auto z1 = std::polar (1.0, -2.0 * pi * hz / sampleRate);
    const auto z2 = z1 * z1;
    return (s.b0 + s.b1 * z1 + s.b2 * z2) / (1.0 + s.a1 * z1 + s.a2 * z2);
}

/** The smoother p += (x - p) a with a = 1 - exp (-2 pi fc / rate), as a low-pass response. */
inline Complex onePoleLowPass (double cutoffHz, double hz, double sampleRate)
{
    const auto a = 1.0 - std::exp (-2.0 * pi * cutoffHz / sampleRate);
    return a / (1.0 - (1.0 - a) * std::polar (1.0, -2.0 * pi * hz / sampleRate));
}

/** True when both signals hold the very same bits. */
inline bool bitIdentical (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

} // namespace rwgl7304::testing
