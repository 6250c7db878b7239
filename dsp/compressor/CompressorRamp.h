#pragma once

#include "dsp/primitives/LinearRamp.h"
#include "dsp/primitives/SampleGuards.h"
#include "dsp/primitives/ToleranceComparison.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace rwgl7304
{
/** The compressor's rules: lengths in milliseconds at a rate of at least 1000 Hz (48000 when not
    finite), a non-finite target is ignored, targets within float resolution change nothing, a
    jump to a non-finite value lands on 0, and a non-finite step reads the target. */
struct CompressorRampRules
{
    static double effectiveRate (double sampleRate) noexcept
    {
        return cleanSampleRate (sampleRate, sample_rate_rules::finiteFrom1kElse48k);
    }

    static int32_t lengthInSamples (double sampleRate, double timeMs) noexcept
    {
        const auto samples = std::lround (sampleRate * timeMs * 0.001);
        return (int32_t) std::clamp (samples, 1L, (long) INT32_MAX);
    }

    static bool acceptTarget (float value, float) noexcept { return std::isfinite (value); }

    static bool isSameTarget (float value, float target) noexcept
    {
        return isWithinTolerance (value, target, std::numeric_limits<float>::epsilon());
    }

    static float jumpValue (float value) noexcept { return finiteOrZero (value); }
    static float output (float current, float target) noexcept { return std::isfinite (current) ? current : target; }
};

/** A linear parameter ramp of fixed length. Audio thread, except configure (prepare/reset). */
class CompressorRamp : private BasicLinearRamp<CompressorRampRules>
{
public:
    /** Sets the ramp length to timeMs (at least one sample) at a rate of at least 1000 Hz.
        A ramp in progress keeps its current step count. */
    void configure (double newSampleRate, float timeMs) noexcept
    {
        sampleRate = CompressorRampRules::effectiveRate (newSampleRate);
        setLength (sampleRate, timeMs);
    }

    /** Moves towards a new value. With jump the ramp lands at once (non-finite gives 0); without
        it a non-finite value or one within float resolution of the target is ignored. */
    void setTarget (float value, bool jump) noexcept
    {
        if (jump)
            snapTo (value);
        else
            BasicLinearRamp::setTarget (value);
    }

    /** Advances one sample and returns the value for it. */
    float getNextValue() noexcept { return next(); }

    /** False while every next value is the same. */
    bool isRamping() const noexcept { return countdown > 0; }

private:
    double sampleRate = 48000.0;
};
} // namespace rwgl7304
