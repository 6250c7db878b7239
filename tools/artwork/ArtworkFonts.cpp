/*
 * Loads the two lettering typefaces from font files and hands out sized, optionally tracked fonts
 * from them. Separately, it copies the legend arrow glyph out of the system's default bold face
 * into a serialised custom typeface.
 */
#include "ArtworkFonts.h"

namespace rwgl7304::artwork
{
ArtworkFonts::ArtworkFonts (const juce::File& regularFile, const juce::File& boldFile)
    : regular (load (regularFile)), bold (load (boldFile))
{
}

juce::Font ArtworkFonts::font (float height, bool isBold, float letterSpacing) const
{
    auto typeface = isBold ? bold : regular;
    jassert (typeface != nullptr);
    return juce::Font (typeface).withHeight (height).withExtraKerningFactor (letterSpacing);
}

juce::Typeface::Ptr ArtworkFonts::load (const juce::File& file)
{
    juce::MemoryBlock data;

    // A missing, unreadable or empty file yields a null typeface, which isValid then reports.
    if (! file.loadFileAsData (data) || data.getSize() == 0)
        return {};

    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}
juce::MemoryBlock serialiseLegendArrowTypeface()
{
    constexpr juce::juce_wchar arrow = 0x25b8;
    const auto system = juce::Font (13.0f, juce::Font::bold).getTypefacePtr();

    if (system == nullptr)
        return {};

    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    system->getGlyphPositions (juce::String::charToString (arrow), glyphs, offsets);

    // No glyph, or a negative glyph index, means the system face cannot draw the arrow, so the
    // result is empty.
    if (glyphs.isEmpty() || glyphs.getFirst() < 0)
        return {};

    // Renamed: the glyph is the face's, the typeface holding it alone is not.
    juce::CustomTypeface copy;
    copy.setCharacteristics ("RWGL legend arrow", system->getAscent(), true, false, arrow);
    // Copies only the arrow's outline; the arrow is also set above as the typeface's default
    // character.
    copy.addGlyphsFromOtherTypeface (*system, arrow, 1);

    juce::MemoryOutputStream out;

    if (! copy.writeToStream (out))
        return {};

    return out.getMemoryBlock();
}
} // namespace rwgl7304::artwork
