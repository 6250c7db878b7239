#pragma once

#include "ToleranceComparison.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace rwgl7304
{
/** A linear parameter ramp: moves `current` to `target` in `length` equal steps.
    Plain record, no allocation; used on the audio thread. */
struct LinearRamp
{
    float current = 0.0f;   ///< the value now
    float target = 0.0f;    ///< the value the ramp is heading for
    float step = 0.0f;      ///< change per sample while ramping
    int32_t countdown = 0;  ///< samples left in the ramp
    int32_t length = 1;     ///< ramp length in samples, at least 1

    /** Sets the ramp length from a time in seconds; leaves the other fields. Any thread. */
    void setLength (double sampleRate, double seconds) noexcept
    {
        if (! std::isfinite (sampleRate) || sampleRate <= 0.0)
            sampleRate = 44100.0;

        if (! std::isfinite (seconds))
            seconds = 0.0;

        // Capped so that a silly time cannot overflow the sample count.
        const auto samples = std::min (std::round (std::max (0.0, seconds) * sampleRate),
                                       static_cast<double> (std::numeric_limits<int32_t>::max()));
        length = std::max<int32_t> (1, static_cast<int32_t> (samples));
    }

    /** Starts a ramp from `current` to a new value; a non-finite value keeps the ramp where it is. Audio thread. */
    void setTarget (float value) noexcept
    {
        if (! std::isfinite (value))
            value = current;

        if (isNearlyEqual (value, target))
            return;

        target = value;
        countdown = length;
        step = (value - current) / static_cast<float> (length);
    }

    /** Jumps to a value at once, ending any ramp. Audio thread. */
    void snapTo (float value) noexcept
    {
        current = target = value;
        step = 0.0f;
        countdown = 0;
    }

    /** Advances one sample and returns the new value; the last step lands on `target` exactly. Audio thread. */
    float next() noexcept
    {
        if (countdown > 0)
        {
            current += step;

            if (--countdown == 0)
                current = target;
        }

        return current;
    }
};
} // namespace rwgl7304
