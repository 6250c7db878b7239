#pragma once

#include "dsp/primitives/PassFilterDesign.h"
#include "dsp/primitives/SampleGuards.h"

#include <algorithm>
#include <cmath>

namespace rwgl7304
{
/** One second-order section of the gate's detector filters (transposed direct form II).
    Coefficients are normalised by a0; a new section is a wire. Audio thread. */
struct SidechainBiquad
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float z1 = 0.0f, z2 = 0.0f;

    /** Filters one sample; a non-finite input, output or state clears the section and yields 0. */
    float tick (float x) noexcept
    {
        if (! std::isfinite (x))
        {
            clear();
            return 0.0f;
        }

        const auto y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;

        if (! std::isfinite (y) || ! std::isfinite (z1) || ! std::isfinite (z2))
        {
            clear();
            return 0.0f;
        }

        return y;
    }

    /** Zeroes the state, keeping the coefficients. */
    void clear() noexcept { z1 = z2 = 0.0f; }

    /** Sets a Butterworth (Q 1/sqrt 2) high-pass or low-pass at cutoffHz (limited to
        10 Hz..0.49 x rate), designed in double; the state is left as it is. */
    void design (float cutoffHz, bool highPass, double sampleRate) noexcept
    {
        sampleRate = cleanSampleRate (sampleRate, sample_rate_rules::from8kElse44k1);

        const auto f = std::clamp (static_cast<double> (cutoffHz), 10.0, 0.49 * sampleRate);
        const auto d = designPassFilter (f, sampleRate, 0.70710678118654752440, highPass);
        b0 = static_cast<float> (d.b0);
        b1 = static_cast<float> (d.b1);
        b2 = static_cast<float> (d.b2);
        a1 = static_cast<float> (d.a1);
        a2 = static_cast<float> (d.a2);
    }
};
} // namespace rwgl7304
