#pragma once

#include "ArtworkFonts.h"
#include "KnobScale.h"

namespace rwgl7304::artwork
{
/** Drawing shared by the two panels: engraved lettering and lines, knob scales, framed sections,
    recessed windows, screws and lamp sockets on the painted steel. */
class Engraving
{
public:
    explicit Engraving (const ArtworkFonts& fontsToUse) : fonts (fontsToUse) {}

    /** Engraved lettering: dark ink with a light lip under it, centred on `area`. */
    void text (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float height, bool bold,
               float letterSpacing = 0.08f, juce::Justification justification = juce::Justification::centred,
               juce::Colour ink = {}) const;

    /** An engraved line: a dark cut with a light edge under it. */
    void line (juce::Graphics& g, juce::Line<float> cut, float thickness = 1.0f) const;

    /** The dots, ticks and printed values around a knob of radius `knobRadius` at `centre`. */
    void knobScale (juce::Graphics& g, const KnobScale& scale, juce::Point<float> centre, float knobRadius,
                    float textHeight, float textRadius) const;

    /** A framed section with its title on a dark tab at the top. */
    void section (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title, float titleHeight) const;

    /** A dark recessed window with a bevelled edge, for meters and the analyser. */
    void window (juce::Graphics& g, juce::Rectangle<float> area, float corner, float bevel) const;

    /** A raised cream label plate, recessed like a well, for value and description boxes. */
    void labelWell (juce::Graphics& g, juce::Rectangle<float> area, float corner) const;

    /** A slotted panel screw. */
    void screw (juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle) const;

    /** An empty lamp socket, for lamps whose widget draws only the lit light. */
    void lampSocket (juce::Graphics& g, juce::Point<float> centre, float diameter) const;

    /** The painted steel of a plate, written straight into `image` over `area` (image pixels): warm
        cream with light from the top left and a fine grain; `pixelsPerUnit` scales the grain. */
    static void paintedSteel (juce::Image& image, juce::Rectangle<int> area, float pixelsPerUnit, juce::uint32 seed);

    /** A walnut end cheek with grain running top to bottom, written straight into `image`. */
    static void walnutCheek (juce::Image& image, juce::Rectangle<int> area, float pixelsPerUnit, juce::uint32 seed);

    const ArtworkFonts& fonts;
};
} // namespace rwgl7304::artwork
