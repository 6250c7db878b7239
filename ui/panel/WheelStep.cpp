#include "ui/panel/WheelStep.h"

#include "processor/parameters/ParameterChange.h"

#include <algorithm>
#include <cmath>

namespace rwgl7304::ui::panel
{
std::optional<float> wheelDelta (const juce::MouseWheelDetails& wheel) noexcept
{
    float delta = std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? -wheel.deltaX : wheel.deltaY;

    if (rwgl7304::approximatelyEqual (delta, 0.0f))
        return std::nullopt;

    return wheel.isReversed ? -delta : delta;
}

std::optional<double> wheelProportion (double proportion, float delta, double proportionStep, bool isInertial, bool shiftHeld) noexcept
{
    double next = 0.0;

    if (proportionStep > 0.0)
    {
        // Momentum scrolling would run the knob far past the notch the user meant.
        if (isInertial)
            return std::nullopt;

        // Counted in whole steps, so that a step of 0.01 counts 100 of them exactly.
        const double stepsOfTravel = std::round (1.0 / proportionStep);
        const double step = std::round (stepsOfTravel * proportion);
        next = (delta > 0.0f ? step + 1.0 : step - 1.0) * proportionStep;
    }
    else
    {
        next = proportion + (double) delta * (shiftHeld ? 0.01875 : 0.15);
    }

    return std::clamp (next, 0.0, 1.0);
}

double snapWheelValue (const juce::NormalisableRange<float>& range, double value)
{
    const auto snapped = (double) range.snapToLegalValue ((float) value);
    return std::clamp (snapped, (double) range.start, (double) std::max (range.start, range.end));
}
} // namespace rwgl7304::ui::panel
