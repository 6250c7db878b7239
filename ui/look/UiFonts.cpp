/*
 * Builds the panel's fonts from embedded font data. The two Cabin faces load through JUCE's
 * system-typeface loader, and the arrow face is read as a JUCE CustomTypeface stream. makeUiFonts
 * loads all three once, and the make…Font functions turn a typeface into a Font of the given
 * height, falling back to JUCE's default face when the typeface is null.
 */
#include "UiFonts.h"

#include "RwglResources.h"

namespace rwgl7304::ui
{
namespace
{
juce::Typeface::Ptr createEmbeddedTypeface (bool bold)
{
    int numBytes = 0;
    const char* data = resources::getNamedFontResource (bold ? "CabinBold_ttf" : "CabinRegular_ttf", numBytes);

    // Missing or empty data gives a null typeface, which fontFromTypeface turns into the default
    // face.
    if (data == nullptr || numBytes <= 0)
        return {};

    return juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (numBytes));
}

juce::Font fontFromTypeface (const juce::Typeface::Ptr& typeface, float height, bool bold)
{
    if (typeface == nullptr)
        return juce::Font (height, bold ? juce::Font::bold : juce::Font::plain);

    // The bold flag is not applied here, because the caller already picked the bold or regular
    // typeface.
    return juce::Font (typeface).withHeight (height);
}

juce::Typeface::Ptr createLegendArrowTypeface()
{
    int numBytes = 0;
    const char* data = resources::getNamedFontResource ("LegendArrow_typeface", numBytes);

    if (data == nullptr || numBytes <= 0)
        return {};

    juce::MemoryInputStream stream (data, static_cast<size_t> (numBytes), false);
    juce::Typeface::Ptr typeface = new juce::CustomTypeface (stream);
    // An unnamed face counts as data that did not parse, so null is returned and
    // makeLegendArrowFont uses a bold default font instead.
    return typeface->getName().isNotEmpty() ? typeface : nullptr;
}
} // namespace

UiFonts makeUiFonts()
{
    // The braces fill UiFonts in field order: regular, bold, then legendArrow.
    return { createEmbeddedTypeface (false), createEmbeddedTypeface (true), createLegendArrowTypeface() };
}

juce::Font makeLegendArrowFont (const UiFonts& fonts, float height)
{
    return fonts.legendArrow != nullptr ? juce::Font (fonts.legendArrow).withHeight (height) : juce::Font (height, juce::Font::bold);
}

juce::Font makeUiFont (const UiFonts& fonts, float height, bool bold)
{
    return fontFromTypeface (bold ? fonts.bold : fonts.regular, height, bold);
}

juce::Font makeEmbeddedUiFont (float height, bool bold)
{
    // The Font keeps its own reference, so the typeface lives exactly as long as the font.
    return fontFromTypeface (createEmbeddedTypeface (bold), height, bold);
}
} // namespace rwgl7304::ui
