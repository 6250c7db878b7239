/*
 * Tests paint widgets into offscreen images and check chosen pixels. They cover which face a
 * StencilToggle draws and the colour of its key lamp, filmstrip frame selection and downsampling,
 * blank output from a FilmstripMeter given a broken strip, and VintageLookAndFeel menu headers,
 * items, fonts and placeholder text. They also check the peak segment of LevelBars. Small helpers
 * build solid images, render a component at a given scale, and compare pixels with or without a
 * per-channel tolerance.
 */
#include "ui/widgets/FilmstripFrames.h"
#include "ui/widgets/FilmstripKnob.h"
#include "ui/widgets/FilmstripMeter.h"
#include "ui/widgets/KeyCapGeometry.h"
#include "ui/widgets/LevelBars.h"
#include "ui/widgets/StencilToggle.h"
#include "ui/look/UiFonts.h"
#include "ui/look/UiPalette.h"
#include "ui/look/VintageLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
using namespace rwgl7304::ui;

juce::Image solid (juce::Colour colour, int w = 8, int h = 8)
{
    // The image is created without clearing, so the fill on the next line is what sets every
    // pixel.
    juce::Image image (juce::Image::ARGB, w, h, false);
    image.clear (image.getBounds(), colour);
    return image;
}

/** The component painted at `scale` onto a transparent image. */
juce::Image render (juce::Component& c, float scale = 1.0f)
{
    // The image is the component's size times the scale, and the graphics transform lets the
    // component paint in its own unscaled coordinates.
    juce::Image image (juce::Image::ARGB, juce::roundToInt (c.getWidth() * scale), juce::roundToInt (c.getHeight() * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    c.paintEntireComponent (g, false);
    return image;
}

bool sameColour (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    // Each of the four channels, alpha included, may differ by at most the tolerance.
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

bool identical (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

bool blank (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;

    return true;
}

// Pure, distinct colours make the sampled pixel show which of the three faces was drawn.
const juce::Colour offRed (0xffff0000u), onGreen (0xff00ff00u), pressedBlue (0xff0000ffu);

TEST (StencilToggleFaces, WhichBitmapIsDrawn)
{
    struct Case
    {
        const char* what;
        bool withOn, withPressed, toggledOn, held, enabled;
        juce::Colour expected;
    };

    // While held, the pressed face wins over both toggle states when there is one; held without
    // it, the toggle state picks off or on. A disabled toggle is drawn at half opacity. The sample
    // point (22, 40) lies near the bottom centre.
    for (const auto& c : { Case { "off, up", true, true, false, false, true, offRed },
                           Case { "on, up", true, true, true, false, true, onGreen },
                           Case { "off, held, pressed face", true, true, false, true, true, pressedBlue },
                           Case { "on, held, pressed face", true, true, true, true, true, pressedBlue },
                           Case { "off, held, no pressed face", true, false, false, true, true, offRed },
                           Case { "on, held, no pressed face", true, false, true, true, true, onGreen },
                           Case { "disabled on: half opacity", true, true, true, false, false, onGreen.withAlpha (0.5f) } })
    {
        StencilToggle toggle ("In", true, nullptr);
        toggle.setSize (45, 44);
        toggle.setImages (solid (offRed), c.withOn ? solid (onGreen) : juce::Image(), c.withPressed ? solid (pressedBlue) : juce::Image());
        toggle.setToggleState (c.toggledOn, juce::dontSendNotification);
        toggle.setEnabled (c.enabled);
        toggle.setState (c.held ? juce::Button::buttonDown : juce::Button::buttonNormal);

        ASSERT_TRUE (toggle.isImageMode()) << c.what;
        const auto image = render (toggle);
        EXPECT_TRUE (sameColour (image.getPixelAt (22, 40), c.expected)) << c.what << ": " << image.getPixelAt (22, 40).toString();
    }
}

TEST (StencilToggleFaces, AnOffImageAloneDrawsTheKey)
{
    StencilToggle toggle ("In", true, nullptr);
    toggle.setSize (45, 44);
    // Without an on image, the toggle does not go into image mode and draws a key in its place, so
    // no pixel may come close to the off image's red.
    toggle.setImages (solid (offRed), {}, solid (pressedBlue));
    EXPECT_FALSE (toggle.isImageMode());

    const auto image = render (toggle);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_FALSE (sameColour (image.getPixelAt (x, y), offRed, 30)) << x << ", " << y;

    // A 26-pixel cap centred in 44 pixels starts at y 9, so row 3 stays empty and row 22 is inside
    // the cap.
    EXPECT_TRUE (image.getPixelAt (22, 3).isTransparent()) << "the 26-pixel cap leaves the top free";
    EXPECT_FALSE (image.getPixelAt (22, 22).isTransparent());
}

/** The lamp of a key-mode toggle 90 x 30 ("In"), sampled in the lower right of its lens at scale 4. */
juce::Colour lampColour (bool on, bool enabled, bool warning)
{
    StencilToggle toggle ("In", true, nullptr);
    toggle.setSize (90, 30);
    toggle.setToggleState (on, juce::dontSendNotification);
    toggle.setEnabled (enabled);
    toggle.setWarning (warning);

    // The lamp position is rebuilt as the key builds it: the same font height, and the width of
    // the label in upper case.
    const auto font = makeEmbeddedUiFont (keyCapFontHeight (keyCapHeight (30.0f)), true);
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, "IN", 0.0f, 0.0f);
    const auto geometry = keyCapGeometry ({ 0.0f, 0.0f, 90.0f, 30.0f }, glyphs.getBoundingBox (0, -1, true).getWidth(), true);
    const auto ls = geometry.lampSize;
    // The sample sits 0.2 lamp sizes right of the lamp centre and 0.15 below it. It is rendered at
    // four times size and the point scaled to match.
    const juce::Point<float> sample (geometry.contentLeft + 0.5f * ls + 0.2f * ls, geometry.cap.getCentreY() + 0.15f * ls);

    const auto image = render (toggle, 4.0f);
    return image.getPixelAt (juce::roundToInt (sample.x * 4.0f), juce::roundToInt (sample.y * 4.0f));
}

TEST (StencilToggleKey, LampColours)
{
    const auto lit = lampColour (true, true, false);
    const auto unlit = lampColour (false, true, false);
    const auto disabledOn = lampColour (true, false, false);
    const auto warning = lampColour (false, true, true);

    // Lit: amber, bright; unlit: a dull dark brown; warning: red; disabled: dark and see-through.
    EXPECT_GT (lit.getRed(), 150) << lit.toString();
    EXPECT_GT (lit.getGreen(), lit.getBlue() + 40) << lit.toString();
    EXPECT_GT (lit.getPerceivedBrightness(), unlit.getPerceivedBrightness() + 0.2f) << lit.toString() << " " << unlit.toString();
    EXPECT_LT (unlit.getRed(), 110) << unlit.toString();
    EXPECT_GT (warning.getRed(), warning.getGreen() + 50) << warning.toString();
    EXPECT_LT (warning.getGreen(), lit.getGreen()) << "red, not amber: " << warning.toString();
    EXPECT_LT (disabledOn.getAlpha(), 120) << disabledOn.toString();
    EXPECT_LT (disabledOn.getRed(), 110) << "a disabled lamp is dark even when on: " << disabledOn.toString();
}

/** A 4-pixel-wide strip of 73 frames 2 pixels high; frame k is grey level k. */
juce::Image numberedStrip()
{
    // The frames fill all 146 rows, and the red channel of each pixel equals its frame number.
    juce::Image strip (juce::Image::ARGB, 4, 73 * 2, false);
    for (int k = 0; k < 73; ++k)
        strip.clear ({ 0, 2 * k, 4, 2 }, juce::Colour (static_cast<juce::uint8> (k), static_cast<juce::uint8> (k), static_cast<juce::uint8> (k)));
    return strip;
}

TEST (FilmstripKnobPixels, ProportionsShowTheirFrames)
{
    FilmstripKnob knob (numberedStrip(), 73, knobFrameMap());
    ASSERT_TRUE (knob.isUsable());
    knob.setRange (0.0, 1.0);
    // The knob is exactly one frame in size, so a single pixel shows which frame was drawn.
    knob.setSize (4, 2);

    for (const auto& [value, frame] : { std::pair { 0.0, 0 }, std::pair { 0.5, 36 }, std::pair { 1.0, 72 } })
    {
        knob.setValue (value);
        EXPECT_EQ (knob.getCurrentFrame(), frame);
        const auto image = render (knob);
        EXPECT_EQ (image.getPixelAt (1, 1).getRed(), frame) << "at " << value;
    }
}

TEST (FilmstripMeterPixels, DrawsItsFrameAndNothingFromABrokenStrip)
{
    FilmstripMeter meter (numberedStrip(), 73);
    meter.setSize (4, 2);
    meter.frameIndex = 40;
    EXPECT_EQ (render (meter).getPixelAt (1, 1).getRed(), 40);

    // The same meter is reused with its fields reassigned. Cases: no image, an uneven height, zero
    // frames, an index one past the last frame, and −1.
    for (const auto& [strip, frames, index] : { std::tuple { juce::Image(), 120, 0 },
                                                std::tuple { juce::Image (juce::Image::ARGB, 4, 7301, false), 73, 0 },
                                                std::tuple { numberedStrip(), 0, 0 }, std::tuple { numberedStrip(), 73, 73 },
                                                std::tuple { numberedStrip(), 73, -1 } })
    {
        meter.filmstrip = strip;
        meter.frameCount = frames;
        meter.frameIndex = index;
        EXPECT_TRUE (blank (render (meter))) << frames << " frames, index " << index;
    }
}

juce::Image renderMenuPart (const std::function<void (juce::Graphics&, VintageLookAndFeel&)>& draw)
{
    // The fonts and look-and-feel are local, so each call draws on a fresh 200 by 24 transparent
    // image.
    UiFonts fonts = makeUiFonts();
    VintageLookAndFeel lookAndFeel (&fonts);
    juce::Image image (juce::Image::ARGB, 200, 24, true);
    juce::Graphics g (image);
    draw (g, lookAndFeel);
    return image;
}

TEST (VintageLookAndFeelPixels, SectionHeadersAreDrawnInUpperCase)
{
    const juce::PopupMenu::Options options;
    const auto header = [&options] (const juce::String& name) {
        return renderMenuPart ([&] (juce::Graphics& g, VintageLookAndFeel& lf) { lf.drawPopupMenuSectionHeaderWithOptions (g, { 0, 0, 200, 24 }, name, options); });
    };

    const auto lower = header ("factory");
    EXPECT_FALSE (blank (lower));
    // Lower and upper case must give identical pixels, and a one-letter change must not, which
    // shows the comparison sees the text.
    EXPECT_TRUE (identical (lower, header ("FACTORY")));
    EXPECT_FALSE (identical (lower, header ("FACTORX"))) << "the comparison sees the text";
}

TEST (VintageLookAndFeelPixels, ADisabledItemIgnoresTheHover)
{
    const juce::PopupMenu::Options options;
    const auto item = [&options] (bool enabled, bool ticked, bool highlighted) {
        juce::PopupMenu::Item entry ("Vocal Sheen");
        entry.isEnabled = enabled;
        entry.isTicked = ticked;
        return renderMenuPart ([&] (juce::Graphics& g, VintageLookAndFeel& lf) { lf.drawPopupMenuItemWithOptions (g, { 0, 0, 200, 24 }, highlighted, entry, options); });
    };

    // Disabled items look the same whether highlighted or not, ticked or not, while an enabled
    // item changes under the hover.
    EXPECT_TRUE (identical (item (false, false, true), item (false, false, false)));
    EXPECT_TRUE (identical (item (false, true, true), item (false, true, false)));
    EXPECT_FALSE (identical (item (true, false, true), item (true, false, false))) << "an enabled item shows the hover";

    // A ticked, enabled item carries the amber dot at (x + 9, middle).
    const auto dot = item (true, true, false).getPixelAt (13, 12);
    EXPECT_TRUE (sameColour (dot, UiPalette::amber, 3)) << dot.toString();
    EXPECT_TRUE (item (true, false, false).getPixelAt (13, 12).isTransparent());
}

TEST (VintageLookAndFeelFonts, BoldFontsWithAndWithoutUiFonts)
{
    UiFonts fonts = makeUiFonts();
    VintageLookAndFeel withFonts (&fonts), withoutFonts (nullptr);
    juce::ComboBox box;

    // With or without UiFonts, both look-and-feels must give the same sizes, the same typeface
    // name and a bold popup font.
    for (auto* lf : { &withFonts, &withoutFonts })
    {
        EXPECT_FLOAT_EQ (lf->getComboBoxFont (box).getHeight(), 14.0f);
        EXPECT_FLOAT_EQ (lf->getPopupMenuFont().getHeight(), 13.5f);
        EXPECT_EQ (lf->getComboBoxFont (box).getTypefaceName(), "Cabin");
        EXPECT_TRUE (lf->getPopupMenuFont().getTypefacePtr()->getStyle().containsIgnoreCase ("bold"));
    }

    EXPECT_TRUE (withFonts.findColour (juce::PopupMenu::backgroundColourId).isTransparent());
}
} // namespace

namespace
{
/** The box painted with its look-and-feel; a text is shown as the selected item's or as the
    nothing-selected text. */
juce::Image renderCombo (VintageLookAndFeel& lookAndFeel, const juce::String& itemText, const juce::String& placeholder)
{
    juce::ComboBox box;
    box.setLookAndFeel (&lookAndFeel);
    box.setColour (juce::ComboBox::textColourId, UiPalette::cream);
    box.setSize (336, 44);
    box.setTextWhenNothingSelected (placeholder);
    // An empty item text adds no item, so the box shows the nothing-selected text, or nothing at
    // all.
    if (itemText.isNotEmpty())
    {
        box.addItem (itemText, 1);
        box.setSelectedId (1, juce::dontSendNotification);
    }
    auto image = render (box);
    // The look-and-feel is detached before the local box is destroyed.
    box.setLookAndFeel (nullptr);
    return image;
}

/** Leftmost and topmost pixel where two renders differ. */
juce::Point<int> firstDifference (const juce::Image& a, const juce::Image& b)
{
    // x and y are minimised separately, so the result is the leftmost differing column and topmost
    // differing row, not always one pixel. It stays at (width, height) when nothing differs.
    juce::Point<int> first (a.getWidth(), a.getHeight());
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                first = { juce::jmin (first.x, x), juce::jmin (first.y, y) };
    return first;
}
} // namespace

TEST (VintageLookAndFeelPixels, TheNothingSelectedTextSitsWhereTheItemTextDoes)
{
    UiFonts fonts = makeUiFonts();
    VintageLookAndFeel lookAndFeel (&fonts);
    const auto empty = renderCombo (lookAndFeel, {}, {});
    const auto item = firstDifference (empty, renderCombo (lookAndFeel, "Presets", {}));
    const auto placeholder = firstDifference (empty, renderCombo (lookAndFeel, {}, "Presets"));

    // An x below 336 shows that the item text changed at least one pixel.
    ASSERT_LT (item.x, 336);
    EXPECT_NEAR (placeholder.x, item.x, 1);
    EXPECT_NEAR (placeholder.y, item.y, 1);
}

TEST (FilmstripKnobPixels, BelowHalfSizeTheStripIsAveragedNotAliased)
{
    // Frames of one-pixel black and white columns: averaged they are grey; sampled at 0.4 without
    // averaging they come out as stripes of whatever the samples hit.
    juce::Image stripes (juce::Image::ARGB, 20, 73 * 20, false);
    for (int x = 0; x < 20; ++x)
        stripes.clear ({ x, 0, 1, stripes.getHeight() }, x % 2 == 0 ? juce::Colours::black : juce::Colours::white);

    // The 20-pixel frames are shown at 10 pixels, already half size. Render scales 0.8 and 0.55
    // bring that to 0.4 and 0.275.
    FilmstripKnob knob (stripes, 73, knobFrameMap());
    knob.setSize (10, 10);

    for (const auto scale : { 0.8f, 0.55f })
    {
        const auto image = render (knob, scale);
        // Edge pixels are skipped, and every inner pixel must be near mid-grey.
        for (int y = 1; y < image.getHeight() - 1; ++y)
            for (int x = 1; x < image.getWidth() - 1; ++x)
                EXPECT_NEAR (image.getPixelAt (x, y).getRed(), 128, 24) << "scale " << scale << " at " << x << ", " << y;
    }
}

TEST (LevelBarsPixels, ThePeakSegmentIsDimmerThanALitOneAndBrighterThanADarkOne)
{
    LevelBars bars;
    bars.setSize (80, 248);
    // The first call at 0 sets a starting point; the repeated calls then let the input left fall
    // while its peak holds, as the inline comment gives.
    bars.setLevels (0.0f, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < 10; ++i)
        bars.setLevels (-120.0f, -120.0f, -120.0f, 0.0f); // input left: level -11 dB, peak -4 dB; output right full

    const auto image = render (bars, 2.0f);
    // The centre of segment n (0 at the bottom) of the bar whose left edge is at x.
    const auto segment = [&image] (float x, int n) {
        const auto top = 4.120f + 10.0703f * static_cast<float> (23 - n);
        return image.getPixelAt (juce::roundToInt ((x + 3.3f) * 2.0f), juce::roundToInt ((top + 3.7f) * 2.0f)).getPerceivedBrightness();
    };

    // Segment 21 of the input left is its peak and segment 21 of the output right is lit, while
    // segment 20 of the input left lies above its level.
    const auto peak = segment (4.276f, 21), lit = segment (68.590f, 21), dark = segment (4.276f, 20);
    EXPECT_GT (lit, peak + 0.02f) << "lit " << lit << ", peak " << peak;
    EXPECT_GT (peak, dark + 0.1f) << "peak " << peak << ", dark " << dark;
    // Segments above the peak must be dimmer still than a dark one below it.
    EXPECT_LT (segment (4.276f, 22), dark) << "nothing above the peak";
}
