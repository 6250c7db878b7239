/*
 * Sets the ramp's length from a sample rate and a time, and starts either a glide or a jump
 * towards a new target.
 */
#include "CompressorRamp.h"
#include "ToleranceComparison.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace rwgl7304
{
void CompressorRamp::configure (double newSampleRate, float timeMs) noexcept
{
    sampleRate = std::isfinite (newSampleRate) ? std::max (newSampleRate, 1000.0) : 48000.0;
    const auto samples = std::lround (sampleRate * (double) timeMs * 0.001);
    // E.g. 48000 Hz and 20 ms give 960 samples; 0 ms or a negative time clamps to 1 sample.
    lengthSamples = (int32_t) std::clamp (samples, 1L, (long) INT32_MAX);
}

void CompressorRamp::setTarget (float value, bool jump) noexcept
{
    if (jump)
    {
        if (! std::isfinite (value))
            value = 0.0f;

        current = target = value;
        countdown = 0;
        step = 0.0f;
        return;
    }

    if (! std::isfinite (value))
        return;

    if (isWithinTolerance (value, target, std::numeric_limits<float>::epsilon()))
        return;

    target = value;
    countdown = lengthSamples;
    // The step is taken from current, so a retarget mid-ramp glides on from where the value is
    // now.
    step = (value - current) / (float) lengthSamples;
}
} // namespace rwgl7304
