#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace rwgl7304
{
/** Ends a ramp at once on the value it is heading for. Audio thread. */
inline void jumpToTarget (juce::SmoothedValue<float>& ramp) noexcept
{
    ramp.setCurrentAndTargetValue (ramp.getTargetValue());
}

/** Heads for a value, or with jump lands on it at once. Audio thread. */
inline void setTargetOrJump (juce::SmoothedValue<float>& ramp, float value, bool jump) noexcept
{
    if (jump)
        ramp.setCurrentAndTargetValue (value);
    else
        ramp.setTargetValue (value);
}
} // namespace rwgl7304
