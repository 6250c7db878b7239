#pragma once

#include <cmath>
#include <cstdint>

namespace rwgl7304
{
/** A linear parameter ramp of fixed length. Audio thread, except configure (prepare/reset). */
class CompressorRamp
{
public:
    /** Sets the ramp length to timeMs (at least one sample) at a rate of at least 1000 Hz.
        A ramp in progress keeps its current step count. */
    void configure (double newSampleRate, float timeMs) noexcept;

    /** Moves towards a new value. With jump the ramp lands at once (non-finite gives 0); without
        it a non-finite value or one within float resolution of the target is ignored. */
    void setTarget (float value, bool jump) noexcept;

    /** Advances one sample and returns the value for it. */
    float getNextValue() noexcept
    {
        if (countdown > 0)
        {
            current += step;

            if (--countdown == 0)
                current = target;
        }

        return std::isfinite (current) ? current : target;
    }

private:
    double sampleRate = 48000.0;
    int32_t lengthSamples = 1;
    int32_t countdown = 0;
    float current = 0.0f;
    float target = 0.0f;
    float step = 0.0f;
};
} // namespace rwgl7304
