/*
 * Paints the engraved-plate elements of the panels: lettering and lines cut into the surface, knob
 * scales, framed sections with title tabs, sunken windows and label wells, screws and lamp
 * sockets, plus two per-pixel textures. The vector painters fake depth the same way, drawing a
 * pale copy slightly below and then the dark cut or shape on top. They take all lettering from the
 * shared fonts. paintedSteel and walnutCheek instead write pixels directly, using value noise
 * built on a hashed integer lattice, so a given seed reproduces the same texture on every run.
 */
#include "Engraving.h"

#include "ui/look/UiPalette.h"

#include <cmath>

namespace rwgl7304::artwork
{
namespace
{
using Palette = rwgl7304::ui::UiPalette;

/** A well-mixed 32-bit hash of a lattice point, so textures repeat exactly from run to run. */
juce::uint32 latticeHash (int x, int y, juce::uint32 seed)
{
    // Each coordinate and the seed are multiplied by their own constant and combined with xor,
    // then shifted and multiplied to spread high bits into low ones. Casting a negative coordinate
    // to unsigned wraps modulo 2^32, which is well defined, so negative lattice points hash too.
    auto h = static_cast<juce::uint32> (x) * 0x8da6b343u ^ static_cast<juce::uint32> (y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

float latticeValue (int x, int y, juce::uint32 seed)
{
    // Only the low 16 bits are used, scaled so 0 maps to 0.0 and 0xffff to exactly 1.0.
    return static_cast<float> (latticeHash (x, y, seed) & 0xffffu) / 65535.0f;
}

/** Smooth value noise in 0..1 with cells of one unit. */
float valueNoise (float x, float y, juce::uint32 seed)
{
    // std::floor rather than a cast, so negative inputs land in the right cell: x = -0.3 gives x0
    // = -1 and fx = 0.7, where truncation would give cell 0.
    const auto x0 = static_cast<int> (std::floor (x));
    const auto y0 = static_cast<int> (std::floor (y));
    auto fx = x - static_cast<float> (x0);
    auto fy = y - static_cast<float> (y0);
    // Smoothstep easing flattens the blend at cell edges so no creases appear: fx = 0.25 becomes
    // 0.15625, while 0.5 stays 0.5.
    fx = fx * fx * (3.0f - 2.0f * fx);
    fy = fy * fy * (3.0f - 2.0f * fy);
    const auto a = latticeValue (x0, y0, seed);
    const auto b = latticeValue (x0 + 1, y0, seed);
    const auto c = latticeValue (x0, y0 + 1, seed);
    const auto d = latticeValue (x0 + 1, y0 + 1, seed);
    // Bilinear blend of the four corner values, along x on both rows and then along y.
    return juce::jmap (fy, juce::jmap (fx, a, b), juce::jmap (fx, c, d));
}

juce::uint8 toByte (float value)
{
    // Rounds to nearest, then clamps, so 257.3 becomes 255 and -2 becomes 0 instead of wrapping.
    return static_cast<juce::uint8> (juce::jlimit (0, 255, static_cast<int> (std::lround (value))));
}
} // namespace

void Engraving::text (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float height, bool bold,
                      float letterSpacing, juce::Justification justification, juce::Colour ink) const
{
    g.setFont (fonts.font (height, bold, letterSpacing));

    // The light lip sits under the cut, as on engraved steel lit from above.
    g.setColour (Palette::creamRim.withAlpha (0.55f));
    g.drawText (text, area.translated (0.0f, 0.75f), justification, false);
    // Any transparent ink, such as a default-constructed juce::Colour, selects the standard brown.
    g.setColour (ink.isTransparent() ? Palette::inkBrown : ink);
    g.drawText (text, area, justification, false);
}

void Engraving::line (juce::Graphics& g, juce::Line<float> cut, float thickness) const
{
    g.setColour (Palette::creamRim.withAlpha (0.7f));
    // The pale lip is offset down by 0.9 of the thickness, so it scales with heavier cuts.
    g.drawLine (cut.getStartX(), cut.getStartY() + 0.9f * thickness, cut.getEndX(), cut.getEndY() + 0.9f * thickness, thickness);
    g.setColour (Palette::inkBrown.withAlpha (0.62f));
    g.drawLine (cut, thickness);
}

void Engraving::knobScale (juce::Graphics& g, const KnobScale& scale, juce::Point<float> centre, float knobRadius,
                           float textHeight, float textRadius) const
{
    // Angle 0 points straight up, and angles grow clockwise on screen because y grows downward:
    // pi/2 lands radius pixels to the right of centre.
    const auto pointAt = [centre] (float angle, float radius) {
        return centre.translated (radius * std::sin (angle), -radius * std::cos (angle));
    };

    // Dots of the even sweep, then a tick at every printed value.
    if (scale.dots > 1)
    {
        // Dots ride just outside the knob, a little further out for larger text, and are never
        // smaller than 1.1 pixels.
        const auto dotRadius = knobRadius + 0.11f * textHeight + 2.0f;
        const auto dotSize = juce::jmax (1.1f, 0.17f * textHeight);

        for (int i = 0; i < scale.dots; ++i)
        {
            const auto p = pointAt (knobAngleFor (static_cast<float> (i) / static_cast<float> (scale.dots - 1)), dotRadius);
            g.setColour (Palette::creamRim.withAlpha (0.5f));
            g.fillEllipse (p.x - dotSize * 0.5f, p.y - dotSize * 0.5f + 0.6f, dotSize, dotSize);
            g.setColour (Palette::inkBrown.withAlpha (0.8f));
            g.fillEllipse (p.x - dotSize * 0.5f, p.y - dotSize * 0.5f, dotSize, dotSize);
        }
    }

    for (const auto& mark : scale.marks)
    {
        // Ticks run from one pixel outside the knob to 0.28 * textHeight + 3 beyond it; for 10
        // pixel text that is radius + 1 to radius + 5.8.
        const auto angle = knobAngleFor (scale.proportionOf (mark.value));
        const auto inner = pointAt (angle, knobRadius + 1.0f);
        const auto outer = pointAt (angle, knobRadius + 0.28f * textHeight + 3.0f);
        line (g, { inner, outer }, juce::jmax (0.9f, 0.12f * textHeight));

        const juce::String label (mark.text);

        // An empty label leaves a tick with no number.
        if (label.isEmpty())
            continue;

        const auto textCentre = pointAt (angle, textRadius);
        // The box is the bold label's measured width plus 4 pixels, and 1.3 text heights tall. It
        // is centred on the point at textRadius along the tick's angle, so labels stay upright at
        // any angle.
        const auto width = fonts.font (textHeight, true).getStringWidthFloat (label) + 4.0f;
        text (g, label, juce::Rectangle<float> (width, textHeight * 1.3f).withCentre (textCentre), textHeight, true, 0.0f);
    }
}

void Engraving::section (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title, float titleHeight) const
{
    constexpr float corner = 7.0f;

    // A faint lift of the section's field, then the engraved border.
    g.setColour (juce::Colours::white.withAlpha (0.055f));
    // A faint white lift, then a pale border 0.9 pixels down and right, then the brown border over
    // it, so the pale line shows mainly along the bottom and right.
    g.fillRoundedRectangle (area, corner);
    g.setColour (Palette::creamRim.withAlpha (0.75f));
    g.drawRoundedRectangle (area.translated (0.9f, 0.9f), corner, 1.1f);
    g.setColour (Palette::inkBrown.withAlpha (0.55f));
    g.drawRoundedRectangle (area, corner, 1.1f);

    // Without a title only the frame is drawn.
    if (title.isEmpty())
        return;

    const auto font = fonts.font (titleHeight, true, 0.16f);
    const auto width = font.getStringWidthFloat (title) + 2.4f * titleHeight;
    // The tab straddles the section's top edge, centred horizontally. It is the tracked title
    // width plus 1.2 title heights of padding each side, and 1.75 title heights tall.
    const auto tab = juce::Rectangle<float> (width, titleHeight * 1.75f).withCentre ({ area.getCentreX(), area.getY() });

    g.setColour (Palette::creamRim.withAlpha (0.8f));
    g.fillRoundedRectangle (tab.translated (0.0f, 1.0f), 3.5f);
    g.setColour (Palette::inkBrown);
    g.fillRoundedRectangle (tab, 3.5f);
    g.setColour (juce::Colours::white.withAlpha (0.08f));
    // A faint sheen over the upper 45% of the tab, inset so it stays inside the rounded corners.
    g.fillRoundedRectangle (tab.withHeight (tab.getHeight() * 0.45f).reduced (1.5f, 1.0f), 2.5f);
    g.setFont (font);
    g.setColour (Palette::cream);
    g.drawText (title, tab.translated (0.08f * titleHeight, 0.05f * titleHeight), juce::Justification::centred, false);
}

void Engraving::window (juce::Graphics& g, juce::Rectangle<float> area, float corner, float bevel) const
{
    // The bevel lies outside area, so the glass keeps the size asked for; the outer corner radius
    // grows by the bevel to stay concentric with the glass corners.
    const auto outer = area.expanded (bevel);

    // Light lip below, dark bevel above: the window is sunk into the plate.
    g.setColour (Palette::creamRim.withAlpha (0.85f));
    g.fillRoundedRectangle (outer.translated (0.0f, 1.0f), corner + bevel);
    juce::ColourGradient rim (Palette::inkBrown.darker (0.35f), outer.getX(), outer.getY(),
                              Palette::wellTop.darker (0.25f), outer.getX(), outer.getBottom(), false);
    g.setGradientFill (rim);
    g.fillRoundedRectangle (outer, corner + bevel);

    juce::ColourGradient glass (juce::Colour (0xff0d0c0a), area.getX(), area.getY(),
                                juce::Colour (0xff1f1c17), area.getX(), area.getBottom(), false);
    g.setGradientFill (glass);
    g.fillRoundedRectangle (area, corner);

    g.setColour (juce::Colours::black.withAlpha (0.55f));
    // A dark line half a pixel inside the glass edge.
    g.drawRoundedRectangle (area.reduced (0.5f), corner, 1.0f);
}

void Engraving::labelWell (juce::Graphics& g, juce::Rectangle<float> area, float corner) const
{
    g.setColour (Palette::creamRim.withAlpha (0.9f));
    // The pale lip is drawn 1.2 pixels down first, so once the body covers it only a rim shows
    // below the well.
    g.drawRoundedRectangle (area.translated (0.0f, 1.2f), corner, 1.4f);

    juce::ColourGradient body (Palette::cream.darker (0.06f), area.getX(), area.getY(),
                               Palette::cream.brighter (0.04f), area.getX(), area.getBottom(), false);
    g.setGradientFill (body);
    g.fillRoundedRectangle (area, corner);

    {
        juce::Graphics::ScopedSaveState state (g);
        juce::Path clip;
        clip.addRoundedRectangle (area, corner);
        // Clipping to the rounded well keeps the inner top shadow, which fades over the top 40%,
        // off the corners; the saved state restores the clip before the outline.
        g.reduceClipRegion (clip);
        juce::ColourGradient shade (juce::Colours::black.withAlpha (0.22f), area.getX(), area.getY(),
                                    juce::Colours::transparentBlack, area.getX(), area.getY() + 0.4f * area.getHeight(), false);
        g.setGradientFill (shade);
        g.fillRect (area);
    }

    g.setColour (Palette::inkBrown.withAlpha (0.8f));
    g.drawRoundedRectangle (area, corner, 1.0f);
}

void Engraving::screw (juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle) const
{
    const auto head = juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre);

    g.setColour (juce::Colours::black.withAlpha (0.25f));
    // A dark shadow down and to the right, then a pale lip straight below, both slightly larger
    // than the head.
    g.fillEllipse (head.translated (0.6f, 1.2f).expanded (0.6f));
    g.setColour (Palette::creamRim.withAlpha (0.7f));
    g.fillEllipse (head.translated (0.0f, 0.8f).expanded (0.4f));

    juce::ColourGradient metal (juce::Colour (0xffd8d2c4), head.getX(), head.getY(),
                                juce::Colour (0xff6e6659), head.getRight(), head.getBottom(), false);
    metal.addColour (0.45, juce::Colour (0xffa8a091));
    g.setGradientFill (metal);
    g.fillEllipse (head);
    g.setColour (Palette::inkBrown.withAlpha (0.7f));
    g.drawEllipse (head, 0.8f);

    const juce::Point<float> along (std::cos (slotAngle) * radius * 0.78f, std::sin (slotAngle) * radius * 0.78f);
    const auto slotWidth = juce::jmax (1.0f, 0.26f * radius);
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    g.drawLine ({ centre - along + juce::Point<float> (0.0f, 0.6f), centre + along + juce::Point<float> (0.0f, 0.6f) }, slotWidth);
    g.setColour (Palette::inkBlack.withAlpha (0.85f));
    g.drawLine ({ centre - along, centre + along }, slotWidth);
}

void Engraving::lampSocket (juce::Graphics& g, juce::Point<float> centre, float diameter) const
{
    const auto socket = juce::Rectangle<float> (diameter, diameter).withCentre (centre);
    // A pale ring one pixel lower and a black body, then the same unlit glass and reflection that
    // ButtonRenderer::lamp draws, with the lens inset by 16% of the diameter.
    g.setColour (Palette::creamRim.withAlpha (0.8f));
    g.drawEllipse (socket.translated (0.0f, 1.0f), 1.1f);
    g.setColour (Palette::inkBlack);
    g.fillEllipse (socket);

    const auto lens = socket.reduced (0.16f * diameter);
    juce::ColourGradient glass (Palette::lampOff.brighter (0.1f), lens.getCentreX(), lens.getY(),
                                Palette::lampOff.darker (0.55f), lens.getCentreX(), lens.getBottom(), false);
    g.setGradientFill (glass);
    g.fillEllipse (lens);
    g.setColour (juce::Colours::white.withAlpha (0.18f));
    g.fillEllipse (juce::Rectangle<float> (0.3f * lens.getWidth(), 0.22f * lens.getWidth())
                       .withCentre (lens.getCentre().translated (-0.12f * lens.getWidth(), -0.16f * lens.getWidth())));
}

void Engraving::paintedSteel (juce::Image& image, juce::Rectangle<int> area, float pixelsPerUnit, juce::uint32 seed)
{
    // Intersecting with the image bounds keeps every pixel write inside the image; an area wholly
    // outside leaves nothing to paint.
    area = area.getIntersection (image.getBounds());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    const juce::Colour topLeft (0xffe8dec7), bottomRight (0xffcbbfa4);
    // Spans are at least 1, so the divisions below never divide by zero.
    const auto spanX = static_cast<float> (juce::jmax (1, area.getWidth()));
    const auto spanY = static_cast<float> (juce::jmax (1, area.getHeight()));

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto u = static_cast<float> (x - area.getX()) / spanX;
            const auto v = static_cast<float> (y - area.getY()) / spanY;
            // Diagonal lighting ramp weighted 62% down and 38% across, from 0 at the area's top
            // left to 1 at its bottom right, blending the two paint colours.
            const auto light = juce::jlimit (0.0f, 1.0f, 0.62f * v + 0.38f * u);
            const auto base = topLeft.interpolatedWith (bottomRight, light);

            // Noise is sampled at the absolute pixel position in design units, so pixelsPerUnit 2
            // gives the same mottling at twice the resolution. Areas painted with one seed
            // therefore share one continuous pattern. The tooth uses raw pixel positions and stays
            // one pixel fine.
            const auto ux = static_cast<float> (x) / pixelsPerUnit;
            const auto uy = static_cast<float> (y) / pixelsPerUnit;
            // Broad mottling of sprayed paint, and a fine tooth that catches the light.
            const auto mottle = valueNoise (ux / 90.0f, uy / 90.0f, seed) - 0.5f;
            const auto tooth = latticeValue (x, y, seed + 7u) - 0.5f;
            // Mottle and tooth each span -0.5..0.5, so shift stays within ±3.6 levels, applied
            // slightly weaker to blue.
            const auto shift = 5.0f * mottle + 2.2f * tooth;

            // clang-format off
            pixels.setPixelColour (x, y, juce::Colour (toByte (base.getRed() + shift),
                                                       toByte (base.getGreen() + shift),
                                                       toByte (base.getBlue() + 0.9f * shift)));
            // clang-format on
        }
    }
}

void Engraving::walnutCheek (juce::Image& image, juce::Rectangle<int> area, float pixelsPerUnit, juce::uint32 seed)
{
    // As in paintedSteel, the area is clipped to the image before any pixel is written.
    area = area.getIntersection (image.getBounds());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    const juce::Colour earlyWood (0xff6b4429), lateWood (0xff3a2214);
    const auto width = static_cast<float> (juce::jmax (1, area.getWidth()));

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto ux = static_cast<float> (x) / pixelsPerUnit;
            const auto uy = static_cast<float> (y) / pixelsPerUnit;

            // Grain lines wander sideways as they run down the cheek.
            const auto wander = 9.0f * valueNoise (ux / 40.0f, uy / 260.0f, seed) + 3.0f * valueNoise (ux / 9.0f, uy / 70.0f, seed + 3u);
            // The sine over x plus wander gives bands about 6.6 units apart (2 pi / 0.95); cubing
            // the 0..1 ring keeps most of each period near early wood with narrow late-wood bands.
            const auto ring = 0.5f + 0.5f * std::sin ((ux + wander) * 0.95f);
            const auto grain = std::pow (ring, 3.0f);
            auto colour = earlyWood.interpolatedWith (lateWood, 0.25f + 0.6f * grain);

            // y / 3 makes each pore cell three pixels tall; cells above 0.93, about 7% of them,
            // darken by 10 levels.
            const auto pore = latticeValue (x, y / 3, seed + 11u) > 0.93f ? -10.0f : 0.0f;
            const auto across = static_cast<float> (x - area.getX()) / width;
            // Rounded edge: the cheek's faces turn away from the light towards both sides.
            const auto edge = std::pow (std::abs (2.0f * across - 1.0f), 6.0f);
            // Shade runs from +8 in the middle to -26 at the sides. It darkens by up to 14 more
            // towards the bottom, measured against the whole image's height rather than the
            // area's. Green and blue take 80% and 60% of it.
            const auto shade = 8.0f - 34.0f * edge - 14.0f * static_cast<float> (y) / static_cast<float> (image.getHeight()) + pore;

            // clang-format off
            pixels.setPixelColour (x, y, juce::Colour (toByte (colour.getRed() + shade),
                                                       toByte (colour.getGreen() + 0.8f * shade),
                                                       toByte (colour.getBlue() + 0.6f * shade)));
            // clang-format on
        }
    }
}
} // namespace rwgl7304::artwork
