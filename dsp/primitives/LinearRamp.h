#pragma once

#include "ToleranceComparison.h"
#include "SampleGuards.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace rwgl7304
{
/** A linear parameter ramp: moves `current` to `target` in `length` equal steps, the last one
    landing on `target` exactly. Plain record, no allocation; used on the audio thread.

    The stepping is the same for every user; Rules gives what they differ on, as static functions:
    - effectiveRate (sampleRate): the rate a length is counted at;
    - lengthInSamples (rate, time): the length for a time (the unit is the rules'), at least 1;
    - acceptTarget (value, current): the non-finite rule; may replace value, false ignores it;
    - isSameTarget (value, target): within this a new target changes nothing;
    - jumpValue (value): the value snapTo lands on;
    - output (current, target): the value a step reads. */
template <typename Rules>
struct BasicLinearRamp
{
    float current = 0.0f;  ///< the value now
    float target = 0.0f;   ///< the value the ramp is heading for
    float step = 0.0f;     ///< change per sample while ramping
    int32_t countdown = 0; ///< samples left in the ramp
    int32_t length = 1;    ///< ramp length in samples, at least 1

    /** Sets the ramp length from a time; leaves the other fields. Any thread. */
    void setLength (double sampleRate, double time) noexcept
    {
        length = Rules::lengthInSamples (Rules::effectiveRate (sampleRate), time);
    }

    /** Starts a ramp from `current` to a new value. Audio thread. */
    void setTarget (float value) noexcept
    {
        if (! Rules::acceptTarget (value, current))
            return;

        if (Rules::isSameTarget (value, target))
            return;

        target = value;
        countdown = length;
        step = (value - current) / static_cast<float> (length);
    }

    /** Jumps to a value at once, ending any ramp. Audio thread. */
    void snapTo (float value) noexcept
    {
        current = target = Rules::jumpValue (value);
        step = 0.0f;
        countdown = 0;
    }

    /** Advances one sample and returns the value for it. Audio thread. */
    float next() noexcept
    {
        if (countdown > 0)
        {
            current += step;

            if (--countdown == 0)
                current = target;
        }

        return Rules::output (current, target);
    }
};

/** The gate's and the equaliser's rules: lengths in seconds rounded to the nearest sample (rate
    fallback 44100), a non-finite target holds the ramp where it is, targets within `isNearlyEqual`
    change nothing, and values pass unguarded. */
struct LinearRampRules
{
    static double effectiveRate (double sampleRate) noexcept
    {
        return cleanSampleRate (sampleRate, sample_rate_rules::positiveElse44k1);
    }

    static int32_t lengthInSamples (double sampleRate, double seconds) noexcept
    {
        if (! std::isfinite (seconds))
            seconds = 0.0;

        // Capped so that a silly time cannot overflow the sample count.
        const auto samples = std::min (std::round (std::max (0.0, seconds) * sampleRate),
                                       static_cast<double> (std::numeric_limits<int32_t>::max()));
        return std::max<int32_t> (1, static_cast<int32_t> (samples));
    }

    static bool acceptTarget (float& value, float current) noexcept
    {
        if (! std::isfinite (value))
            value = current;

        return true;
    }

    static bool isSameTarget (float value, float target) noexcept { return isNearlyEqual (value, target); }
    static float jumpValue (float value) noexcept { return value; }
    static float output (float current, float) noexcept { return current; }
};

using LinearRamp = BasicLinearRamp<LinearRampRules>;
} // namespace rwgl7304
