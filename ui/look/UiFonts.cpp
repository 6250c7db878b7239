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

    if (data == nullptr || numBytes <= 0)
        return {};

    return juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (numBytes));
}

juce::Font fontFromTypeface (const juce::Typeface::Ptr& typeface, float height, bool bold)
{
    if (typeface == nullptr)
        return juce::Font (height, bold ? juce::Font::bold : juce::Font::plain);

    return juce::Font (typeface).withHeight (height);
}
} // namespace

UiFonts makeUiFonts()
{
    return { createEmbeddedTypeface (false), createEmbeddedTypeface (true) };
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
