#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testmouse
{
/** A mouse event on `component` at `position` (local pixels), as if the button went down at `downPosition`. */
inline juce::MouseEvent event (juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods = {},
                               juce::Point<float> downPosition = {}, bool wasDragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             mods,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component,
             &component,
             now,
             downPosition,
             now,
             1,
             wasDragged };
}

/** A wheel movement as a window system reports it; X11 itself sends no reversed, horizontal or
    inertial ones. */
inline juce::MouseWheelDetails wheel (float deltaX, float deltaY, bool reversed = false, bool inertial = false)
{
    juce::MouseWheelDetails details {};
    details.deltaX = deltaX;
    details.deltaY = deltaY;
    details.isReversed = reversed;
    details.isSmooth = false;
    details.isInertial = inertial;
    return details;
}

inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys shiftLeft { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier };
inline const juce::ModifierKeys altLeft { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier };
} // namespace testmouse
