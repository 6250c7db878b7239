#pragma once

#include <juce_graphics/juce_graphics.h>

namespace rwgl7304::artwork
{
/** The Cabin typefaces the artwork is lettered in, loaded from the font files the build embeds.
    Glyphs come from those files only, so the lettering never depends on the machine's fonts. */
class ArtworkFonts
{
public:
    /** Loads both faces; isValid tells whether both loaded. */
    ArtworkFonts (const juce::File& regularFile, const juce::File& boldFile);

    /** True when both typefaces loaded. */
    bool isValid() const noexcept { return regular != nullptr && bold != nullptr; }

    /** Cabin of that height in pixels, with optional extra letter spacing (a fraction of the height). */
    juce::Font font (float height, bool isBold, float letterSpacing = 0.0f) const;

private:
    static juce::Typeface::Ptr load (const juce::File& file);

    juce::Typeface::Ptr regular;
    juce::Typeface::Ptr bold;
};

/** The one glyph the editor draws from the system's fonts, the signal-flow legend's arrow (U+25B8),
    which Cabin lacks: the outline and metrics of the system's bold sans-serif face, serialised as a
    juce::CustomTypeface. The editor draws it from these, exactly as from the system's face, without
    looking through the system's fonts. Empty when that face has no such glyph. */
juce::MemoryBlock serialiseLegendArrowTypeface();
} // namespace rwgl7304::artwork
