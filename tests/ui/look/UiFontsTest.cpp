/*
 * Tests the embedded Cabin fonts and the font helpers built on them. Resource lookup must find
 * both faces and the licence by name. Any other name must give null and a size of 0. The helpers
 * choose the regular or bold face as asked, fall back to the default font at the same height when
 * faces are missing, and make a new typeface on each embedded call. The embedded legend arrow must
 * render pixel for pixel like the system bold face at the panel's scales.
 */
#include "ui/look/UiFonts.h"

#include "RwglResources.h"

#include <gtest/gtest.h>

namespace
{
using namespace rwgl7304::ui;

TEST (EmbeddedFonts, BothCabinFacesAndTheLicenceAreEmbedded)
{
    for (const char* name : { "CabinRegular_ttf", "CabinBold_ttf", "OFLCabin_txt" })
    {
        SCOPED_TRACE (name);
        int numBytes = 0;
        EXPECT_NE (rwgl7304::resources::getNamedFontResource (name, numBytes), nullptr);
        // A floor that catches empty or truncated entries.
        EXPECT_GT (numBytes, 1000);
    }

    int numBytes = 0;
    const char* licence = rwgl7304::resources::getNamedFontResource ("OFLCabin_txt", numBytes);
    ASSERT_NE (licence, nullptr);
    // Read with an explicit length, so the text need not be null-terminated.
    EXPECT_TRUE (juce::String::fromUTF8 (licence, numBytes).contains ("SIL Open Font License"));

    // A file name, an image resource name, an empty string and null must all fail.
    for (const char* name : { "Cabin-Regular.ttf", "panel_3d_png", "", static_cast<const char*> (nullptr) })
    {
        // Preset to a nonzero value so the test can see the lookup reset it to 0.
        numBytes = 5;
        EXPECT_EQ (rwgl7304::resources::getNamedFontResource (name, numBytes), nullptr);
        EXPECT_EQ (numBytes, 0);
    }
}

TEST (UiFontsTest, PanelFontsComeFromTheRightFace)
{
    const auto fonts = makeUiFonts();
    ASSERT_NE (fonts.regular, nullptr);
    ASSERT_NE (fonts.bold, nullptr);
    EXPECT_EQ (fonts.regular->getName(), "Cabin");
    EXPECT_EQ (fonts.bold->getName(), "Cabin");
    EXPECT_EQ (fonts.bold->getStyle(), "Bold");
    EXPECT_NE (fonts.regular->getStyle(), "Bold");

    for (const auto bold : { false, true })
    {
        const auto font = makeUiFont (fonts, 13.5f, bold);
        EXPECT_FLOAT_EQ (font.getHeight(), 13.5f);
        // The chosen face is checked by typeface pointer identity.
        EXPECT_EQ (font.getTypefacePtr(), bold ? fonts.bold : fonts.regular);
    }
}

TEST (UiFontsTest, MissingTypefacesFallBackToTheDefaultAtTheSameSize)
{
    // A default UiFonts holds no typefaces, which forces the fallback path.
    const UiFonts none;

    const auto plain = makeUiFont (none, 11.0f, false);
    EXPECT_FLOAT_EQ (plain.getHeight(), 11.0f);
    EXPECT_FALSE (plain.isBold());

    const auto bold = makeUiFont (none, 14.0f, true);
    EXPECT_FLOAT_EQ (bold.getHeight(), 14.0f);
    EXPECT_TRUE (bold.isBold());
}

TEST (UiFontsTest, EmbeddedFontIsMadeAfreshForEachCall)
{
    const auto first = makeEmbeddedUiFont (14.0f, true);
    const auto second = makeEmbeddedUiFont (14.0f, true);

    ASSERT_NE (first.getTypefacePtr(), nullptr);
    EXPECT_EQ (first.getTypefacePtr()->getName(), "Cabin");
    EXPECT_EQ (first.getTypefacePtr()->getStyle(), "Bold");
    // Different pointers show that each call builds its own typeface rather than sharing one.
    EXPECT_NE (first.getTypefacePtr(), second.getTypefacePtr());
    EXPECT_FLOAT_EQ (first.getHeight(), 14.0f);

    const auto regular = makeEmbeddedUiFont (13.5f, false);
    ASSERT_NE (regular.getTypefacePtr(), nullptr);
    EXPECT_NE (regular.getTypefacePtr()->getStyle(), "Bold");
}
TEST (UiFontsTest, TheEmbeddedLegendArrowDrawsAsTheSystemFaceDrawsIt)
{
    const auto fonts = makeUiFonts();
    ASSERT_NE (fonts.legendArrow, nullptr);
    // The glyph is given as UTF-8 bytes, so the test does not depend on the source file's
    // encoding.
    const auto arrow = juce::String::fromUTF8 ("\xe2\x96\xb8");

    const auto draw = [&] (const juce::Font& font, float scale, float x) {
        // A cleared software image makes both drawings start from the same transparent pixels.
        juce::Image image (juce::Image::ARGB, 40, 40, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.setFont (font);
        g.setColour (juce::Colours::orange);
        // Drawn centred in an 18 x 16 box. A fractional x tests subpixel placement.
        g.drawText (arrow, juce::Rectangle<float> (x, 1.0f, 18.0f, 16.0f), juce::Justification::centred, false);
        return image;
    };

    // At the panel's scales and at fractional positions the glyph's pixels are the system face's.
    for (const auto scale : { 0.75f, 0.791f, 1.0f, 2.0f })
        for (const auto x : { 0.0f, 0.3f })
        {
            SCOPED_TRACE (juce::String (scale) + " at " + juce::String (x));
            const auto embedded = draw (makeLegendArrowFont (fonts, 13.0f), scale, x);
            const auto system = draw (juce::Font (13.0f, juce::Font::bold), scale, x);
            int differing = 0, painted = 0;

            for (int py = 0; py < 40; ++py)
                for (int px = 0; px < 40; ++px)
                {
                    differing += embedded.getPixelAt (px, py) != system.getPixelAt (px, py) ? 1 : 0;
                    // Counts the pixels the system face covers, so a blank rendering on both sides
                    // cannot pass.
                    painted += system.getPixelAt (px, py).getAlpha() > 0 ? 1 : 0;
                }

            EXPECT_EQ (differing, 0);
            EXPECT_GT (painted, 10);
        }

    const UiFonts none;
    // With no embedded arrow face, the font falls back to the bold system face.
    EXPECT_TRUE (makeLegendArrowFont (none, 13.0f).isBold()) << "without it, the system face";
}
} // namespace
