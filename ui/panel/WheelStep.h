#pragma once

// The main panel's mouse wheel on knobs: the step a wheel event makes and when a run of steps is
// one gesture. The panel applies the result to the knob. Message thread.

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <optional>

namespace rwgl7304::ui::panel
{
struct WheelTiming
{
    /** A step more than this long after the previous one starts a new gesture, ms. */
    static constexpr uint32_t gestureTimeoutMs = 500;
};

/** The signed amount of a wheel event: deltaY, or -deltaX when the wheel moved more sideways;
    negated for a reversed wheel. None when it is 0 (within the smallest normal float). */
std::optional<float> wheelDelta (const juce::MouseWheelDetails& wheel) noexcept;

/** The knob proportion (0..1) after one wheel step from proportion. A knob with a proportion step
    (the drive's is one percent of its travel) moves exactly one step from its nearest step and ignores
    inertial events; every other knob moves delta x 0.15, or delta x 0.01875 with Shift. None when the
    event does nothing. */
std::optional<double> wheelProportion (double proportion, float delta, double proportionStep, bool isInertial, bool shiftHeld) noexcept;

/** A wheel value made legal for its parameter: the range's snapping, then clamped to the range. */
double snapWheelValue (const juce::NormalisableRange<float>& range, double value);

/** True when a step must open a new gesture (and undo transaction): another parameter, or more than
    500 ms since the last step (millisecond counter, wrapping). */
constexpr bool wheelStartsNewGesture (bool sameParameter, uint32_t nowMs, uint32_t lastWheelMs) noexcept
{
    return ! sameParameter || (uint32_t) (nowMs - lastWheelMs) > WheelTiming::gestureTimeoutMs;
}

/** True when the timer ends an open gesture: more than 500 ms since the last step. */
constexpr bool hasWheelGestureTimedOut (uint32_t nowMs, uint32_t lastWheelMs) noexcept
{
    return (uint32_t) (nowMs - lastWheelMs) > WheelTiming::gestureTimeoutMs;
}
} // namespace rwgl7304::ui::panel
