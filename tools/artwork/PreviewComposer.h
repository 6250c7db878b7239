#pragma once

#include "ArtworkFonts.h"

#include <map>

namespace rwgl7304::artwork
{
/** Composes review pictures from the rendered images, placed as the editor places them: the main
    panel with every knob at its default, the switches and toggles at their defaults and the needle
    at rest, and the same with the EQ workspace open. For looking at, never embedded. */
class PreviewComposer
{
public:
    /** `images` maps resource names to the rendered images. */
    PreviewComposer (const ArtworkFonts& fontsToUse, const std::map<juce::String, juce::Image>& imagesToUse)
        : fonts (fontsToUse), images (imagesToUse)
    {
    }

    /** The 1584 x 840 editor canvas, times `scale`. */
    juce::Image mainPanel (float scale) const;

    /** The canvas with the EQ workspace open, times `scale`. */
    juce::Image workspace (float scale) const;

private:
    void paintCanvas (juce::Graphics& g) const;
    void paintStripControls (juce::Graphics& g) const;
    void paintWorkspace (juce::Graphics& g) const;
    void paintAnalyserStandIn (juce::Graphics& g, juce::Rectangle<float> area) const;
    void drawFrame (juce::Graphics& g, const juce::String& name, int frame, int frameCount, juce::Rectangle<float> area) const;

    const ArtworkFonts& fonts;
    const std::map<juce::String, juce::Image>& images;
};
} // namespace rwgl7304::artwork
