#pragma once

#include <juce_graphics/juce_graphics.h>

namespace rwgl7304::ui
{
/** A dark raised cap with its drop shadow, top highlight and outline (combo boxes, pressed keys,
    the selected segment of a switch). Message thread. */
void drawDarkCap (juce::Graphics& g, juce::Rectangle<float> area);

/** A light recessed well with its lower rim and inner shadow (unpressed keys, switch wells,
    preset arrows). Message thread. */
void drawLightWell (juce::Graphics& g, juce::Rectangle<float> area);

/** A round lamp in its socket: a glowing lens of `colour` when lit, a dull lens otherwise.
    Message thread. */
void drawLamp (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, bool lit);
} // namespace rwgl7304::ui
