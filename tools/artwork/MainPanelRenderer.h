#pragma once

#include "Engraving.h"

namespace rwgl7304::artwork
{
/** Draws the main panel background (1600 x 850): painted steel between walnut cheeks, the six
    framed sections in signal order, every knob's scale and legend, the windows behind the meters
    and the analyser, and the empty sockets of the gain-reduction step lamps. */
class MainPanelRenderer
{
public:
    /** The whole panel image. */
    static juce::Image render (const ArtworkFonts& fonts, int width, int height);

private:
    static void paintSections (juce::Graphics& g, const Engraving& engraving);
    static void paintKnobScales (juce::Graphics& g, const Engraving& engraving);
    static void paintMeters (juce::Graphics& g, const Engraving& engraving);
    static void paintLegends (juce::Graphics& g, const Engraving& engraving);
    static void paintFurniture (juce::Graphics& g, const Engraving& engraving, int width, int height);
    static void paintEmblem (juce::Graphics& g, const Engraving& engraving, juce::Point<float> centre, float radius);
};
} // namespace rwgl7304::artwork
