/*
 * Paints the fixed background image of the main panel, which the editor shows behind its live
 * widgets. render lays down wood and steel textures, then draws through one Graphics context in a
 * fixed order: furniture, section frames, meter windows, knob scales and legends, with each later
 * layer painting over the earlier ones. Positions are panel pixels, partly hard-coded here and
 * partly read from PanelPlaces, panelKnobs and the UI's PanelGeometry, so the engraving lines up
 * with widgets placed from the same boxes. Knob scales come from KnobScale, and their radii follow
 * the film-strip knobs.
 */
#include "MainPanelRenderer.h"

#include "KnobScale.h"
#include "PanelLayout.h"
#include "ui/look/LayoutRectangles.h"
#include "ui/look/UiPalette.h"

#include <cmath>

namespace rwgl7304::artwork
{
namespace
{
using Palette = rwgl7304::ui::UiPalette;

// Width of the left walnut cheek; the right cheek is drawn 2 pixels wider, so on a 1600 pixel
// image the steel plate runs from x 142 to 1456.
constexpr int cheekWidth = 142;
// Title height passed to every section frame.
constexpr float titleHeight = 10.5f;

// Integer layout box to a float rectangle for drawing.
juce::Rectangle<float> boxOf (const PanelBox& box)
{
    return { static_cast<float> (box.x), static_cast<float> (box.y), static_cast<float> (box.width), static_cast<float> (box.height) };
}

/** The knob's drawn radius in panel pixels, as the film strips draw it (see KnobRenderer). */
float knobRadiusOf (const PanelKnob& knob)
{
    // The smaller side bounds the radius, so a non-square box still gets a round knob.
    const auto size = static_cast<float> (juce::jmin (knob.w, knob.h));

    // Non-square knobs use a larger share of their smaller side.
    if (knob.w != knob.h)
        return 0.47f * size;

    // Square knobs: for example an 80 by 80 box has 2 * 80 >= 132, giving 0.42 * 80 = 33.6; a 60
    // by 60 box gives 0.41 * 60 = 24.6.
    return (2 * knob.w >= 132 ? 0.42f : 0.41f) * size;
}

float scaleTextHeightOf (const PanelKnob& knob)
{
    // Knobs whose smaller side is 80 or more get the larger scale lettering.
    return juce::jmin (knob.w, knob.h) >= 80 ? 8.5f : 7.5f;
}
} // namespace

juce::Image MainPanelRenderer::render (const ArtworkFonts& fonts, int width, int height)
{
    // RGB with clearing, so the panel has no alpha and starts black before the textures cover it.
    juce::Image image (juce::Image::RGB, width, height, true, juce::SoftwareImageType());

    // Left cheek across the full height.
    Engraving::walnutCheek (image, { 0, 0, cheekWidth, height }, 1.0f, 11u);
    // Right cheek starts 2 pixels further left than the mirror of the left cheek, matching
    // plateRight in paintFurniture.
    Engraving::walnutCheek (image, { width - cheekWidth - 2, 0, cheekWidth + 2, height }, 1.0f, 23u);
    // The steel fills exactly the gap between the two cheeks.
    Engraving::paintedSteel (image, { cheekWidth, 0, width - 2 * cheekWidth - 2, height }, 1.0f, 5u);

    // The Graphics context is created only after the textures are written into the image, so
    // everything painted through it lands on top of them.
    juce::Graphics g (image);
    const Engraving engraving (fonts);

    // The order below sets the layering: later calls paint over earlier ones where they overlap.
    paintFurniture (g, engraving, width, height);
    paintSections (g, engraving);
    paintMeters (g, engraving);
    paintKnobScales (g, engraving);
    paintLegends (g, engraving);
    return image;
}

void MainPanelRenderer::paintFurniture (juce::Graphics& g, const Engraving& engraving, int width, int height)
{
    // The editor's zoom of 1.055 shows only x 45 .. 1547 and y 60 .. 808 of the image: the rails,
    // screws and lettering stay inside that.
    const auto w = static_cast<float> (width);
    // Plate edges are the same x values as the cheek boundaries in render.
    const auto h = static_cast<float> (height);
    const auto plateLeft = static_cast<float> (cheekWidth);
    const auto plateRight = w - static_cast<float> (cheekWidth) - 2.0f;

    // The plate's edges against the cheeks: a shadow on the wood, a bright folded edge on the steel.
    for (const auto edge : { plateLeft, plateRight })
    {
        // -1 for the left edge, where the wood lies to the left; +1 for the right edge.
        const auto towardsWood = edge == plateLeft ? -1.0f : 1.0f;
        juce::ColourGradient shadow (juce::Colours::black.withAlpha (0.45f), edge, 0.0f,
                                     juce::Colours::transparentBlack, edge + 10.0f * towardsWood, 0.0f, false);
        g.setGradientFill (shadow);
        // The rectangle ends up 10 pixels wide on the wood side of the edge, and the gradient
        // fades from dark at the edge to clear 10 pixels into the wood.
        g.fillRect (juce::Rectangle<float> (edge, 0.0f, 10.0f * towardsWood, h).withWidth (10.0f).withX (towardsWood < 0 ? edge - 10.0f : edge));
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        // A 2 pixel highlight just inside the steel: x edge .. edge + 2 on the left plate edge,
        // edge - 2 .. edge on the right.
        g.fillRect (juce::Rectangle<float> (edge + (towardsWood < 0 ? 0.0f : -2.0f), 0.0f, 2.0f, h));
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        // A 1 pixel dark line just outside the steel, on the wood side of each edge.
        g.fillRect (juce::Rectangle<float> (edge + (towardsWood < 0 ? -1.0f : 0.0f), 0.0f, 1.0f, h));
    }

    // Top rail: the maker and the model; bottom rail: a plain engraved rule.
    engraving.line (g, { plateLeft + 14.0f, 104.0f, plateRight - 14.0f, 104.0f }, 1.0f);
    // Each rail rule is inset 14 pixels from both plate edges.
    engraving.line (g, { plateLeft + 14.0f, 748.0f, plateRight - 14.0f, 748.0f }, 1.0f);

    // Maker lettering, left aligned on the top rail.
    engraving.text (g, "BRINDLOW", { 196.0f, 70.0f, 300.0f, 26.0f }, 21.0f, true, 0.32f, juce::Justification::centredLeft);
    // Model lettering, right aligned so it ends at x 1400.
    engraving.text (g, "STUDIO CHANNEL STRIP", { 1000.0f, 72.0f, 400.0f, 22.0f }, 12.0f, true, 0.36f, juce::Justification::centredRight);

    // The model plate, in the open field between the needle meter and the analyser.
    {
        // Fixed plate box, in panel pixels.
        const juce::Rectangle<float> plate (1268.0f, 384.0f, 156.0f, 62.0f);
        g.setColour (Palette::creamRim.withAlpha (0.85f));
        // A cream rim shifted 1.2 pixels down shows as a light lip under the plate once the rest
        // is drawn over it.
        g.fillRoundedRectangle (plate.translated (0.0f, 1.2f), 5.0f);
        g.setColour (juce::Colours::black.withAlpha (0.3f));
        // Dark outline 0.8 pixels wider than the plate all round; the enamel fill then covers all
        // but its edge.
        g.fillRoundedRectangle (plate.expanded (0.8f), 5.5f);
        juce::ColourGradient enamel (Palette::inkBrown.brighter (0.12f), plate.getX(), plate.getY(),
                                     Palette::inkBlack, plate.getX(), plate.getBottom(), false);
        g.setGradientFill (enamel);
        g.fillRoundedRectangle (plate, 5.0f);
        g.setColour (Palette::cream.withAlpha (0.5f));
        g.drawRoundedRectangle (plate.reduced (3.5f), 3.0f, 0.8f);
        g.setColour (Palette::cream);
        g.setFont (engraving.fonts.font (17.0f, true, 0.12f));
        // Model text in the plate's top 40 pixels, pushed 6 pixels down.
        g.drawText ("RW-GLIDE04", plate.withTrimmedBottom (22.0f).translated (0.0f, 6.0f), juce::Justification::centred, false);
        g.setColour (Palette::amber);
        g.setFont (engraving.fonts.font (7.0f, true, 0.34f));
        // Maker text in the band from 38 to 50 pixels below the plate's top.
        g.drawText ("BRINDLOW", plate.withTrimmedTop (38.0f).withTrimmedBottom (12.0f), juce::Justification::centred, false);

        // Screws 9 pixels in from each end; the test against x 1300, which lies between the two
        // screws, gives them different last arguments.
        for (const auto x : { plate.getX() + 9.0f, plate.getRight() - 9.0f })
            engraving.screw (g, { x, plate.getCentreY() }, 3.2f, x < 1300.0f ? 0.4f : -0.9f);
    }

    // Emblem at a fixed point on the left of the plate, radius 40.
    paintEmblem (g, engraving, { 246.0f, 196.0f }, 40.0f);

    // The rectangle comes from the UI's PanelGeometry, so this line follows the editor's layout.
    engraving.text (g, juce::String::fromUTF8 ("ANALOGUE SIGNAL PATH  \xc2\xb7  INPUT  \xc2\xb7  GATE  \xc2\xb7  COMPRESSOR  \xc2\xb7  EQUALISER  \xc2\xb7  TONE  \xc2\xb7  OUTPUT"),
                    rwgl7304::ui::rectangleOf (rwgl7304::ui::PanelGeometry::signalPathLegend).toFloat(), 7.5f, true, 0.3f);

    // Four corner screws on the rails; the last argument differs per corner, by degrees on the
    // left against the right and by an extra 0.9 radians on the bottom pair.
    for (const auto& [x, y] : { std::pair { 170.0f, 84.0f }, std::pair { 1428.0f, 84.0f }, std::pair { 170.0f, 772.0f }, std::pair { 1428.0f, 772.0f } })
        engraving.screw (g, { x, y }, 7.0f, juce::degreesToRadians (x < 700.0f ? 28.0f : -61.0f) + (y > 400.0f ? 0.9f : 0.0f));
}

void MainPanelRenderer::paintEmblem (juce::Graphics& g, const Engraving& engraving, juce::Point<float> centre, float radius)
{
    // Square of side 2r centred on the emblem, ready for ellipse calls.
    const auto disc = [centre] (float r) { return juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (centre); };

    // A pressed enamel badge: dark ring lettered in cream round a warm centre with the monogram.
    g.setColour (Palette::creamRim.withAlpha (0.9f));
    // Light rim shifted 1.2 pixels down, forming a lip under the badge once the ring covers it.
    g.fillEllipse (disc (radius + 1.5f).translated (0.0f, 1.2f));
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    // Dark outline 1 pixel wider than the ring.
    g.fillEllipse (disc (radius + 1.0f));
    // Vertical gradient from a lighter brown at the ring's top to black at its bottom.
    juce::ColourGradient ring (Palette::inkBrown.brighter (0.15f), centre.x, centre.y - radius, Palette::inkBlack, centre.x, centre.y + radius, false);
    g.setGradientFill (ring);
    g.fillEllipse (disc (radius));
    g.setColour (Palette::cream.withAlpha (0.45f));
    // Thin border 3 pixels inside the ring's edge.
    g.drawEllipse (disc (radius - 3.0f), 0.7f);

    // Inner disc radius; with radius 40 this is 24.8.
    const auto inner = 0.62f * radius;
    juce::ColourGradient centreFill (Palette::cream.brighter (0.05f), centre.x - 0.4f * inner, centre.y - 0.5f * inner,
                                     Palette::cream.interpolatedWith (Palette::amber, 0.35f).darker (0.2f), centre.x + inner, centre.y + inner, true);
    g.setGradientFill (centreFill);
    g.fillEllipse (disc (inner));
    g.setColour (Palette::inkBlack.withAlpha (0.8f));
    g.drawEllipse (disc (inner), 1.0f);

    g.setColour (Palette::inkBrown);
    g.setFont (engraving.fonts.font (0.95f * inner, true, 0.02f));
    // Monogram nudged down by 5 percent of the inner radius.
    g.drawText ("RW", disc (inner).translated (0.0f, 0.05f * inner), juce::Justification::centred, false);

    // Lettering round the ring, each glyph turned to face outwards.
    const auto font = engraving.fonts.font (7.0f, true);
    // Lettering runs midway between the ring's outer edge and the inner disc, 2.4 pixels further
    // in: with radius 40 that is 0.5 * 64.8 - 2.4, about 30.
    const auto textRadius = 0.5f * (radius + inner) - 2.4f;
    const auto lettering = juce::String::fromUTF8 ("BRINDLOW \xc2\xb7 RW-GLIDE04 \xc2\xb7 CHANNEL STRIP \xc2\xb7 ");
    const auto spacing = 1.6f;
    float total = 0.0f;

    // Sum of every glyph's width plus spacing, measured one character at a time as the loop below
    // lays them out.
    for (auto c : lettering)
        total += font.getStringWidthFloat (juce::String::charToString (c)) + spacing;

    // Scales the advances so the whole lettering exactly spans the circle's circumference; the
    // trailing separator and space fill the join where the text meets its own start.
    const auto stretch = juce::MathConstants<float>::twoPi * textRadius / total;
    float makerWidth = 0.0f;

    // Arc length of the first word, measured the same way as the full lettering.
    for (auto c : juce::String ("BRINDLOW"))
        makerWidth += font.getStringWidthFloat (juce::String::charToString (c)) + spacing;

    // The maker's name sits centred at the top.
    auto angle = -0.5f * makerWidth * stretch / textRadius;
    g.setFont (font);
    g.setColour (Palette::cream.withAlpha (0.9f));

    for (auto c : lettering)
    {
        const auto glyph = juce::String::charToString (c);
        // Stretched advance along the circle, in pixels.
        const auto advance = (font.getStringWidthFloat (glyph) + spacing) * stretch;
        // Angle at the glyph's middle, so each glyph is turned about its own centre, not its left
        // edge.
        const auto middle = angle + 0.5f * advance / textRadius;
        // Restores the transform after each glyph so the transforms do not pile up.
        juce::Graphics::ScopedSaveState state (g);
        // Moves the glyph so it is centred horizontally at the origin with its baseline textRadius
        // above it, turns that about the origin, then shifts the origin to the emblem's centre.
        g.addTransform (juce::AffineTransform::translation (-0.5f * font.getStringWidthFloat (glyph), -textRadius)
                            .rotated (middle)
                            .translated (centre));
        // A baseline 0.35 of the font height down roughly centres the glyph on the text circle.
        g.drawSingleLineText (glyph, 0, juce::roundToInt (0.35f * font.getHeight()));
        // Arc length over radius gives the angle step in radians.
        angle += advance / textRadius;
    }
}

void MainPanelRenderer::paintSections (juce::Graphics& g, const Engraving& engraving)
{
    // All six frames share the same top and bottom.
    constexpr float top = 124.0f, bottom = 736.0f;

    // Frames run left to right in signal order; each starts 6 pixels after the previous one ends,
    // except the 8 pixel gap after INPUT (156 + 180 = 336, next at 344).
    engraving.section (g, { 156.0f, top, 180.0f, bottom - top }, "INPUT", titleHeight);
    engraving.section (g, { 344.0f, top, 203.0f, bottom - top }, "GATE", titleHeight);
    engraving.section (g, { 553.0f, top, 206.0f, bottom - top }, "COMPRESSOR", titleHeight);
    engraving.section (g, { 765.0f, top, 179.0f, bottom - top }, "EQUALISER", titleHeight);
    engraving.section (g, { 950.0f, top, 148.0f, bottom - top }, "TONE / SAT", titleHeight);
    engraving.section (g, { 1104.0f, top, 340.0f, bottom - top }, "OUTPUT", titleHeight);
}

void MainPanelRenderer::paintKnobScales (juce::Graphics& g, const Engraving& engraving)
{
    // One scale per knob in panelKnobs; a key missing from the scale table gets the plain scale
    // with no marks.
    for (const auto& knob : panelKnobs)
    {
        // Centre of the knob's layout box.
        const juce::Point<float> centre (static_cast<float> (knob.x) + 0.5f * static_cast<float> (knob.w),
                                         static_cast<float> (knob.y) + 0.5f * static_cast<float> (knob.h));
        const auto radius = knobRadiusOf (knob);
        const auto textHeight = scaleTextHeightOf (knob);
        // Scale text sits 5 pixels past the knob's edge plus most of a text height: for an 80 by
        // 80 knob that is 33.6 + 5 + 8.075, about 46.7.
        const auto textRadius = radius + 5.0f + 0.95f * textHeight;

        engraving.knobScale (g, knobScaleFor (knob.key), centre, radius, textHeight, textRadius);

        const juce::String legend (knob.legend);

        // Knobs without a legend still get their scale.
        if (legend.isEmpty())
            continue;

        const auto legendHeight = textHeight + 0.5f;
        // Width is measured with the same font the legend is drawn in, plus 6 pixels of padding.
        const auto width = engraving.fonts.font (legendHeight, true, 0.12f).getStringWidthFloat (legend) + 6.0f;
        juce::Point<float> at;

        // A legend at 180 degrees sits straight below, closer in than the text circle at 0.87 of
        // its radius, plus 1.1 text heights.
        if (knob.legendAngle == 180)
            at = centre.translated (0.0f, 0.87f * textRadius + 1.1f * textHeight);
        else
        {
            const auto angle = juce::degreesToRadians (static_cast<float> (knob.legendAngle));
            // Angle clockwise from 12 o'clock: x uses sin and y uses minus cos, so 90 degrees puts
            // the legend textRadius + 2 to the right of the centre.
            at = centre.translated ((textRadius + 2.0f) * std::sin (angle), -(textRadius + 2.0f) * std::cos (angle));
        }

        // Box 1.4 legend heights tall, centred on the chosen point.
        engraving.text (g, legend, juce::Rectangle<float> (width, legendHeight * 1.4f).withCentre (at), legendHeight, true, 0.12f);
    }
}

void MainPanelRenderer::paintMeters (juce::Graphics& g, const Engraving& engraving)
{
    // Gate key meter: a dark window behind its two lamp columns, with the lamp thresholds between them.
    {
        const auto meter = boxOf (PanelPlaces::gateMeter);
        // Window inset 7 pixels at the sides and 3 at the top and bottom of the meter box.
        const auto window = juce::Rectangle<float> (meter.getX() + 7.0f, meter.getY() + 3.0f, meter.getWidth() - 14.0f, meter.getHeight() - 6.0f);
        engraving.window (g, window, 3.0f, 2.0f);

        // Ten label rows share the meter height less 18 pixels.
        const auto ah = meter.getHeight() - 18.0f;
        const auto pitch = ah / 10.0f;
        const char* thresholds[] = { "1", "2", "3", "4.5", "6", "8", "11", "14", "20", "28" };

        g.setFont (engraving.fonts.font (6.0f, true));

        for (int k = 0; k < 10; ++k)
        {
            // Row k counts from the bottom: k = 0 is centred half a pitch above the bottom of the
            // 9 pixel inset area, and each later label sits one pitch higher.
            const auto y = meter.getY() + 9.0f + ah - (static_cast<float> (k) + 0.5f) * pitch;
            g.setColour (Palette::cream.withAlpha (0.55f));
            g.drawText (thresholds[k], juce::Rectangle<float> (14.0f, 8.0f).withCentre ({ meter.getCentreX(), y }), juce::Justification::centred, false);
        }

        engraving.text (g, "GATE GR", { meter.getX() - 6.0f, meter.getY() - 13.0f, meter.getWidth() + 12.0f, 10.0f }, 7.0f, true, 0.14f);
    }

    // Level bars: a window behind each pair of bars and a dB scale between them.
    {
        const auto bars = boxOf (PanelPlaces::levelBars);
        // The two bar windows are 23.5 pixels wide; the out window starts 54.6 pixels in, leaving
        // 27.5 .. 52 between them for the scale.
        const auto inWindow = juce::Rectangle<float> (bars.getX() + 1.5f, bars.getY() + 1.0f, 23.5f, bars.getHeight() - 2.0f);
        const auto outWindow = juce::Rectangle<float> (bars.getX() + 54.6f, bars.getY() + 1.0f, 23.5f, bars.getHeight() - 2.0f);
        engraving.window (g, inWindow, 2.5f, 2.0f);
        engraving.window (g, outWindow, 2.5f, 2.0f);

        // clang-format off
        const std::pair<int, const char*> marks[] = { { 23, "0" }, { 21, "-5" }, { 19, "-10" }, { 17, "-15" }, { 15, "-20" },
                                                      { 11, "-30" }, { 7, "-40" }, { 3, "-50" } };
        // clang-format on

        for (const auto& [segment, text] : marks)
        {
            // Segment 23 is at the top: each step down adds 10.0703 pixels after a 4.12 pixel
            // offset, plus half of 7.447 to reach the segment's middle. Segment 23 gives about top
            // + 7.84 and segment 3 about top + 209.25.
            const auto y = bars.getY() + 4.12f + static_cast<float> (23 - segment) * 10.0703f + 0.5f * 7.447f;
            // A short tick at the right side of the in window and one at the left side of the out
            // window, both on the same row.
            engraving.line (g, { bars.getX() + 27.5f, y, bars.getX() + 30.0f, y }, 0.8f);
            engraving.line (g, { bars.getX() + 49.5f, y, bars.getX() + 52.0f, y }, 0.8f);
            // Label box spans the 22 pixel gap between the two windows.
            engraving.text (g, text, { bars.getX() + 29.0f, y - 5.0f, 22.0f, 10.0f }, 6.5f, true, 0.0f);
        }

        engraving.text (g, "IN", { inWindow.getX() - 6.0f, bars.getBottom() + 3.0f, inWindow.getWidth() + 12.0f, 10.0f }, 7.5f, true, 0.16f);
        engraving.text (g, "OUT", { outWindow.getX() - 6.0f, bars.getBottom() + 3.0f, outWindow.getWidth() + 12.0f, 10.0f }, 7.5f, true, 0.16f);
        // Unit label under the scale, in the same column as the numbers.
        engraving.text (g, "dB", { bars.getX() + 29.0f, bars.getBottom() + 3.0f, 22.0f, 10.0f }, 6.5f, false, 0.0f);
    }

    // Clip lamps: the widgets draw their own sockets; the legend sits between them.
    {
        const auto left = boxOf (PanelPlaces::inputClipLamp).getCentre();
        const auto right = boxOf (PanelPlaces::outputClipLamp).getCentre();
        // Legend centred on the midpoint between the two lamps' centres.
        engraving.text (g, "CLIP", juce::Rectangle<float> (26.0f, 10.0f).withCentre ((left + right) * 0.5f), 7.0f, true, 0.14f);
    }

    // Needle meter: a dark bezel plate around the dial.
    {
        const auto meter = boxOf (PanelPlaces::grMeter);
        // Bezel 2 pixels wider than the meter box all round.
        engraving.window (g, meter.expanded (2.0f), 7.0f, 3.0f);
        // Title 22 pixels above the meter box.
        engraving.text (g, "COMPRESSOR", { meter.getX(), meter.getY() - 22.0f, meter.getWidth(), 12.0f }, 8.0f, true, 0.3f);
    }

    // Analyser: a sunk window; the view paints its own display inside.
    {
        const auto analyser = boxOf (PanelPlaces::analyser);
        // Window 1 pixel wider than the analyser box.
        engraving.window (g, analyser.expanded (1.0f), 4.0f, 3.5f);
        engraving.text (g, juce::String::fromUTF8 ("ANALYSER  \xc2\xb7  CLICK TO EXPAND"), { analyser.getX(), analyser.getY() - 20.0f, analyser.getWidth(), 11.0f },
                        7.0f, true, 0.2f);
    }

    // Gain-reduction step lamps: the widget draws only lit lamps, so the panel holds the sockets.
    {
        const auto lamps = boxOf (PanelPlaces::grStepLamps);
        const char* values[] = { "1", "3", "6" };

        for (int i = 0; i < 3; ++i)
        {
            // Sockets 18 pixels apart, the first 16 pixels in and all 12 pixels down from the
            // box's top.
            const juce::Point<float> centre (lamps.getX() + 16.0f + 18.0f * static_cast<float> (i), lamps.getY() + 12.0f);
            engraving.lampSocket (g, centre, 9.0f);
            // Each value sits 11 pixels above its socket; the third is in darkened red, while the
            // others pass an empty colour.
            engraving.text (g, values[i], juce::Rectangle<float> (12.0f, 9.0f).withCentre (centre.translated (0.0f, -11.0f)), 7.0f, true, 0.0f,
                            juce::Justification::centred, i == 2 ? Palette::signalRed.darker (0.25f) : juce::Colour());
        }

        // Unit label starts 5 pixels inside the box's right edge and is left aligned.
        engraving.text (g, "GR dB", { lamps.getRight() - 5.0f, lamps.getY() + 7.0f, 24.0f, 10.0f }, 6.5f, true, 0.08f,
                        juce::Justification::centredLeft);
    }
}

void MainPanelRenderer::paintLegends (juce::Graphics& g, const Engraving& engraving)
{
    // Band names of the equaliser, level with each band's frequency knob.
    // clang-format off
    const std::pair<const char*, juce::Point<float>> bands[] = { { "HF", { 926.0f, 277.0f } }, { "HMF", { 926.0f, 385.0f } },
                                                                 { "LMF", { 926.0f, 540.0f } }, { "LF", { 926.0f, 694.0f } } };
    // clang-format on

    for (const auto& [name, at] : bands)
    {
        // Tag 28 by 13 pixels centred on the band's fixed point.
        const auto tag = juce::Rectangle<float> (28.0f, 13.0f).withCentre (at);
        g.setColour (Palette::creamRim.withAlpha (0.8f));
        // Light tag shifted 0.8 pixels down, showing as a lip under the dark tag drawn next.
        g.fillRoundedRectangle (tag.translated (0.0f, 0.8f), 2.5f);
        g.setColour (Palette::inkBrown.withAlpha (0.9f));
        g.fillRoundedRectangle (tag, 2.5f);
        g.setColour (Palette::cream);
        g.setFont (engraving.fonts.font (8.0f, true, 0.1f));
        g.drawText (name, tag, juce::Justification::centred, false);
    }

    const auto slope = boxOf (PanelPlaces::slopeSwitch);
    // Legend 31 pixels below the switch box's top, 10 pixels wider on each side.
    engraving.text (g, "SLOPE dB/OCT", { slope.getX() - 10.0f, slope.getY() + 31.0f, slope.getWidth() + 20.0f, 10.0f }, 7.0f, true, 0.14f);

    const auto keyListen = boxOf (PanelPlaces::keyListenToggle);
    // Legend 30 pixels below the toggle box's top, 8 pixels wider on each side.
    engraving.text (g, "LISTEN", { keyListen.getX() - 8.0f, keyListen.getY() + 30.0f, keyListen.getWidth() + 16.0f, 10.0f }, 7.0f, true, 0.14f);

    const auto mode = boxOf (PanelPlaces::compressorModeSwitch);
    // Legend in the 10 pixels above the switch box.
    engraving.text (g, "CHARACTER", { mode.getX(), mode.getY() - 10.0f, mode.getWidth(), 9.0f }, 6.5f, true, 0.2f);

    const auto gateMode = boxOf (PanelPlaces::gateModeSwitch);
    engraving.text (g, "MODE", { gateMode.getX(), gateMode.getY() - 10.0f, gateMode.getWidth(), 9.0f }, 6.5f, true, 0.2f);
}
} // namespace rwgl7304::artwork
