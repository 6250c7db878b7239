#pragma once

#include <juce_graphics/juce_graphics.h>

namespace rwgl7304::artwork
{
/** Draws the knob film strips: dark bakelite knobs with a cream pointer, lit from the top left, on a
    transparent background. Frame 0 points to 7 o'clock, the last frame to 5 o'clock, in an even
    300 degree sweep. The shape follows the frame size: fluted caps for the small knobs, skirted
    knobs from 132 pixels up, and a pointer ("chicken-head") knob for the one non-square strip. */
class KnobRenderer
{
public:
    /** A strip of `frameCount` frames of frameWidth x frameHeight stacked top to bottom. */
    static juce::Image renderStrip (int frameWidth, int frameHeight, int frameCount);

private:
    static void renderFluted (juce::Image& strip, int size, int frameCount);
    static void renderSkirted (juce::Image& strip, int size, int frameCount);
    static void renderPointerKnob (juce::Image& strip, int width, int height, int frameCount);
};
} // namespace rwgl7304::artwork
