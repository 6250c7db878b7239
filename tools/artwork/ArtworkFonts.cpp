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

    if (! file.loadFileAsData (data) || data.getSize() == 0)
        return {};

    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}
} // namespace rwgl7304::artwork
