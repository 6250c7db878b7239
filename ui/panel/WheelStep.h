#pragma once

// The main panel's mouse wheel on knobs: the step a wheel event makes. The knob's binding writes it
// as a step of a run (ParameterEdit). Message thread.

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace rwgl7304::ui::panel
{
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
} // namespace rwgl7304::ui::panel
