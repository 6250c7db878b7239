#pragma once

#include <juce_graphics/juce_graphics.h>

namespace rwgl7304::ui
{
/** The two embedded Cabin typefaces of one panel. Either may be null when its data did not load. */
struct UiFonts
{
    juce::Typeface::Ptr regular; ///< Cabin regular
    juce::Typeface::Ptr bold;    ///< Cabin bold
    /** The legend's arrow, which Cabin lacks: the glyph of the system's bold sans-serif face the
        build found, so drawing it needs no look through the system's fonts. */
    juce::Typeface::Ptr legendArrow;
};

/** Creates the typefaces from the embedded font data. Message thread. */
UiFonts makeUiFonts();

/** The font of that height (design pixels) from the bold or the regular typeface of `fonts`;
    JUCE's default typeface at that height, bold when asked, when that typeface is null. Message thread. */
juce::Font makeUiFont (const UiFonts& fonts, float height, bool bold);

/** The font of that height to draw the legend's arrow (U+25B8) with: the embedded arrow's, or the
    system's bold sans-serif face when that typeface is null. Message thread. */
juce::Font makeLegendArrowFont (const UiFonts& fonts, float height);

/** As makeUiFont, with a typeface made afresh from the embedded data for this call only.
    For drawing code that was given no UiFonts. Message thread. */
juce::Font makeEmbeddedUiFont (float height, bool bold);
} // namespace rwgl7304::ui
