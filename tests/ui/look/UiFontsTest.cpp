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
        EXPECT_GT (numBytes, 1000);
    }

    int numBytes = 0;
    const char* licence = rwgl7304::resources::getNamedFontResource ("OFLCabin_txt", numBytes);
    ASSERT_NE (licence, nullptr);
    EXPECT_TRUE (juce::String::fromUTF8 (licence, numBytes).contains ("SIL Open Font License"));

    for (const char* name : { "Cabin-Regular.ttf", "panel_3d_png", "", static_cast<const char*> (nullptr) })
    {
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
        EXPECT_EQ (font.getTypefacePtr(), bold ? fonts.bold : fonts.regular);
    }
}

TEST (UiFontsTest, MissingTypefacesFallBackToTheDefaultAtTheSameSize)
{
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
    EXPECT_NE (first.getTypefacePtr(), second.getTypefacePtr());
    EXPECT_FLOAT_EQ (first.getHeight(), 14.0f);

    const auto regular = makeEmbeddedUiFont (13.5f, false);
    ASSERT_NE (regular.getTypefacePtr(), nullptr);
    EXPECT_NE (regular.getTypefacePtr()->getStyle(), "Bold");
}
} // namespace
