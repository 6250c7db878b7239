#pragma once

#include "ArtworkFonts.h"

namespace rwgl7304::artwork
{
/** Draws the gain-reduction needle meter strip: a cream face with its dB scale, a dark needle and a
    glass front. Frame 0 is the needle at rest (0 dB); the scale values sit at the frames the editor's
    needle curve gives them (0, 1, 3, 5, 10 and 20 dB at frames 0, 13, 37, 60.5, 94.5 and 119). */
class NeedleMeterRenderer
{
public:
    /** A strip of `frameCount` frames of frameWidth x frameHeight stacked top to bottom. */
    static juce::Image renderStrip (const ArtworkFonts& fonts, int frameWidth, int frameHeight, int frameCount);

    /** The needle frame position (0 .. 119) of a gain reduction in dB: a monotone cubic through the
        meter's six calibration points. */
    static float frameForGainReduction (float decibels);
};
} // namespace rwgl7304::artwork
