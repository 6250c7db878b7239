#pragma once

#include "ArtworkFonts.h"

namespace rwgl7304::artwork
{
/** Draws the faces of the toggles, the segment switches and the EQ workspace's buttons in the look
    of the editor's drawn keys: a light recessed well when off, a raised dark cap with a lit amber
    lamp when on, and the cap pushed in when pressed. */
class ButtonRenderer
{
public:
    /** The three states a key face is drawn in. */
    enum class State
    {
        off,
        on,
        pressed
    };

    explicit ButtonRenderer (const ArtworkFonts& fontsToUse) : fonts (fontsToUse) {}

    /** A main-panel toggle face, width x height pixels, its key on the band (2, 3, width - 4, 26). */
    juce::Image toggle (int width, int height, const juce::String& text, bool hasLamp, State state) const;

    /** One segment image of a switch: the whole switch with segment `selected` chosen. */
    juce::Image switchSegment (int width, int height, const juce::StringArray& labels, int selected, bool vertical) const;

    /** An EQ workspace button drawn at twice its width x height design size. */
    juce::Image workspaceButton (int width, int height, const juce::String& text, bool hasLamp, bool backArrow, State state) const;

    /** The EQ workspace's character selector at twice its design size, with segment `selected` chosen. */
    juce::Image workspaceCharacter (int width, int height, int selected) const;

private:
    void key (juce::Graphics& g, juce::Rectangle<float> cap, const juce::String& text, bool hasLamp, bool backArrow,
              State state, float textHeight) const;
    void segments (juce::Graphics& g, juce::Rectangle<float> well, const juce::StringArray& labels, int selected,
                   bool vertical, float textHeight, bool lamps) const;

    static void darkCap (juce::Graphics& g, juce::Rectangle<float> area, bool pushedIn);
    static void lamp (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float lit);

    const ArtworkFonts& fonts;
};
} // namespace rwgl7304::artwork
