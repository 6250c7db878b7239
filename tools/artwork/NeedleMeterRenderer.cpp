/*
 * Renders the gain-reduction needle meter as a vertical film strip, one frame per needle position.
 * The dial and the glass are each painted once into their own transparent image, and each frame
 * stacks the dial, a needle at that frame's angle and the glass. frameForGainReduction maps
 * decibels to a frame through a fixed curve, and the dial uses that same mapping to place its
 * ticks and numbers, so the printed scale matches the frame the needle is shown at.
 */
#include "NeedleMeterRenderer.h"

#include "ui/look/UiPalette.h"

#include <array>
#include <cmath>

namespace rwgl7304::artwork
{
namespace
{
using Palette = rwgl7304::ui::UiPalette;

// Knot decibels, in increasing order, paired index by index with curveFrame.
constexpr std::array<float, 6> curveDb { 0.0f, 1.0f, 3.0f, 5.0f, 10.0f, 20.0f };
// Frame index at each knot; 119 at 20 dB is also the clamp in frameForGainReduction, so the top of
// the scale falls on the last frame only when frameCount is 120, since angleOfFrame divides by
// frameCount - 1.
constexpr std::array<float, 6> curveFrame { 0.0f, 13.0f, 37.0f, 60.5f, 94.5f, 119.0f };

/** Half the needle's swing, either side of straight up. */
const float halfSwing = juce::degreesToRadians (43.0f);
} // namespace

// Piecewise cubic Hermite interpolation through the knots. For 2 dB: segment 1 .. 3, h = 2, u =
// 0.5, tangents 12.5 and 11.875, giving 0.5 * 13 + 0.125 * 2 * 12.5 + 0.5 * 37 - 0.125 * 2 *
// 11.875, about 25.16.
float NeedleMeterRenderer::frameForGainReduction (float decibels)
{
    // Out-of-range input is clamped, so any decibel value still lands on a frame between 0 and
    // 119.
    const auto g = juce::jlimit (0.0f, 20.0f, decibels);

    std::array<float, 5> secant {};
    std::array<float, 6> tangent {};

    for (size_t k = 0; k < 5; ++k)
        secant[k] = (curveFrame[k + 1] - curveFrame[k]) / (curveDb[k + 1] - curveDb[k]);

    // End tangents take the slope of their only neighbouring segment.
    tangent[0] = secant[0];
    tangent[5] = secant[4];

    for (size_t k = 1; k < 5; ++k)
        tangent[k] = 0.5f * (secant[k - 1] + secant[k]);

    size_t j = 1;

    // Stops at the first knot at or above g, so curveDb[j - 1] < g <= curveDb[j]; g = 0 stays in
    // the first segment with j = 1.
    while (j < 5 && g > curveDb[j])
        ++j;

    const auto h = curveDb[j] - curveDb[j - 1];
    // u runs from 0 at the segment's lower knot to 1 at its upper knot.
    const auto u = (g - curveDb[j - 1]) / h;
    const auto u2 = u * u, u3 = u2 * u;
    // The four Hermite basis terms weight the two end frames and the two tangents, the tangents
    // scaled by h to frames per segment.
    const auto value = (2 * u3 - 3 * u2 + 1) * curveFrame[j - 1] + (u3 - 2 * u2 + u) * h * tangent[j - 1]
                       + (3 * u2 - 2 * u3) * curveFrame[j] + (u3 - u2) * h * tangent[j];
    return juce::jlimit (0.0f, 119.0f, value);
}

juce::Image NeedleMeterRenderer::renderStrip (const ArtworkFonts& fonts, int frameWidth, int frameHeight, int frameCount)
{
    const auto w = static_cast<float> (frameWidth);
    const auto h = static_cast<float> (frameHeight);
    const juce::Rectangle<float> bezel (0.0f, 0.0f, w, h);
    const auto face = bezel.reduced (5.0f);
    // The pivot is 10 pixels below the frame, so only the upper part of the needle's arc is
    // visible.
    const juce::Point<float> pivot (0.5f * w, h + 10.0f);
    const auto needleLength = h - 16.0f;
    const auto scaleRadius = needleLength - 17.0f;
    // At least 1, so a one-frame strip does not divide by zero.
    const auto lastFrame = static_cast<float> (juce::jmax (1, frameCount - 1));

    // Frame 0 sits at +43 degrees (right of straight up) and the last frame at -43 degrees, so
    // more reduction swings the needle left.
    const auto angleOfFrame = [&] (float frame) { return halfSwing - 2.0f * halfSwing * frame / lastFrame; };
    // Point at a given angle, clockwise from up, and distance from the pivot.
    const auto at = [&] (float angle, float radius) {
        return pivot.translated (radius * std::sin (angle), -radius * std::cos (angle));
    };

    juce::Image dial (juce::Image::ARGB, frameWidth, frameHeight, true, juce::SoftwareImageType());
    {
        juce::Graphics g (dial);

        juce::ColourGradient rim (Palette::capMid, 0.0f, 0.0f, Palette::inkBlack, 0.0f, h, false);
        g.setGradientFill (rim);
        // Bezel gradient from the cap colour at the top to black at the bottom.
        g.fillRoundedRectangle (bezel, 6.0f);
        g.setColour (juce::Colours::white.withAlpha (0.12f));
        g.drawRoundedRectangle (bezel.reduced (1.0f), 5.0f, 1.0f);

        // Backlit paper: warmest in the middle of the scale, darker towards the corners.
        juce::ColourGradient paper (Palette::cream.brighter (0.06f), face.getCentreX(), face.getY() + 0.45f * face.getHeight(),
                                    Palette::cream.interpolatedWith (Palette::amber, 0.16f).darker (0.22f), face.getX(), face.getY(), true);
        g.setGradientFill (paper);
        g.fillRoundedRectangle (face, 3.0f);

        // The scale arc, a red zone past 10 dB, and a tick at each calibrated value.
        const auto arc = [&] (float fromFrame, float toFrame, float radius) {
            juce::Path path;
            // Arc angles use the same clockwise-from-up angles as the at lambda, so arcs and ticks
            // line up.
            path.addCentredArc (pivot.x, pivot.y, radius, radius, 0.0f, angleOfFrame (fromFrame), angleOfFrame (toFrame), true);
            return path;
        };

        g.setColour (Palette::signalRed.withAlpha (0.85f));
        // Red band from the 10 dB frame to the end of the scale, 2.5 pixels outside the main arc
        // and drawn before it.
        g.strokePath (arc (frameForGainReduction (10.0f), lastFrame, scaleRadius + 2.5f), juce::PathStrokeType (3.2f));
        g.setColour (Palette::inkBrown);
        g.strokePath (arc (0.0f, lastFrame, scaleRadius), juce::PathStrokeType (1.1f));

        for (const auto minor : { 0.5f, 2.0f, 4.0f, 6.0f, 7.0f, 8.0f, 9.0f, 12.5f, 15.0f, 17.5f })
        {
            const auto angle = angleOfFrame (frameForGainReduction (minor));
            // Minor ticks run 4 pixels outward from the arc.
            g.drawLine ({ at (angle, scaleRadius), at (angle, scaleRadius + 4.0f) }, 0.8f);
        }

        // clang-format off
        const std::array<std::pair<float, const char*>, 6> values { { { 0.0f, "0" }, { 1.0f, "1" }, { 3.0f, "3" },
                                                                      { 5.0f, "5" }, { 10.0f, "10" }, { 20.0f, "20" } } };
        // clang-format on

        for (const auto& [decibels, text] : values)
        {
            const auto angle = angleOfFrame (frameForGainReduction (decibels));
            // Values of 10 dB and up print in darkened red, matching the red band.
            g.setColour (decibels >= 10.0f ? Palette::signalRed.darker (0.2f) : Palette::inkBrown);
            // Major ticks start 1 pixel inside the arc and reach 6.5 pixels out; their numbers are
            // centred 14 pixels out.
            g.drawLine ({ at (angle, scaleRadius - 1.0f), at (angle, scaleRadius + 6.5f) }, 1.3f);
            g.setFont (fonts.font (10.5f, true));
            g.drawText (text, juce::Rectangle<float> (22.0f, 12.0f).withCentre (at (angle, scaleRadius + 14.0f)),
                        juce::Justification::centred, false);
        }

        g.setColour (Palette::inkBrown);
        g.setFont (fonts.font (9.0f, true, 0.18f));
        // Caption centred at 56 percent and unit at 67 percent of the face's height.
        g.drawText ("GAIN REDUCTION", juce::Rectangle<float> (w, 11.0f).withCentre ({ 0.5f * w, face.getY() + 0.56f * face.getHeight() }),
                    juce::Justification::centred, false);
        g.setFont (fonts.font (8.0f, false, 0.1f));
        g.drawText ("dB", juce::Rectangle<float> (w, 10.0f).withCentre ({ 0.5f * w, face.getY() + 0.67f * face.getHeight() }),
                    juce::Justification::centred, false);
    }

    juce::Image glass (juce::Image::ARGB, frameWidth, frameHeight, true, juce::SoftwareImageType());
    {
        juce::Graphics g (glass);

        // The needle's pivot housing across the foot of the dial.
        const auto housing = juce::Rectangle<float> (64.0f, 64.0f).withCentre (pivot);
        {
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (face.toNearestInt());
            g.setColour (juce::Colours::black.withAlpha (0.25f));
            // Shadow disc 2 pixels wider and 1 pixel higher, behind the cover.
            g.fillEllipse (housing.expanded (2.0f).translated (0.0f, -1.0f));
            juce::ColourGradient cover (Palette::capMid.brighter (0.2f), housing.getCentreX(), housing.getY(),
                                        Palette::inkBlack, housing.getCentreX(), housing.getCentreY(), false);
            g.setGradientFill (cover);
            g.fillEllipse (housing);
            g.setColour (juce::Colours::white.withAlpha (0.14f));
            g.drawEllipse (housing.reduced (1.0f), 1.0f);
        }

        // Glass: the bezel's shadow along the top, and a broad reflection from the top left.
        juce::Graphics::ScopedSaveState state (g);
        juce::Path window;
        window.addRoundedRectangle (face, 3.0f);
        // Clipping to the rounded face keeps the shading and reflection off the bezel.
        g.reduceClipRegion (window);
        juce::ColourGradient shade (juce::Colours::black.withAlpha (0.35f), 0.0f, face.getY(),
                                    juce::Colours::transparentBlack, 0.0f, face.getY() + 10.0f, false);
        g.setGradientFill (shade);
        g.fillRect (face);
        juce::Path sheen;
        sheen.startNewSubPath (face.getX(), face.getY());
        sheen.lineTo (face.getX() + 0.62f * face.getWidth(), face.getY());
        // Triangle from the face's top-left corner, along 62 percent of the top and down 75
        // percent of the left side.
        sheen.lineTo (face.getX(), face.getY() + 0.75f * face.getHeight());
        sheen.closeSubPath();
        juce::ColourGradient reflection (juce::Colours::white.withAlpha (0.16f), face.getX(), face.getY(),
                                         juce::Colours::white.withAlpha (0.0f), face.getX() + 0.3f * face.getWidth(),
                                         face.getY() + 0.35f * face.getHeight(), false);
        g.setGradientFill (reflection);
        g.fillPath (sheen);
    }

    // Frames are stacked top to bottom, frameHeight apart.
    juce::Image strip (juce::Image::ARGB, frameWidth, frameHeight * frameCount, true, juce::SoftwareImageType());
    juce::Graphics g (strip);

    for (int frame = 0; frame < frameCount; ++frame)
    {
        // Restores the origin and clip after each frame.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (0, frame * frameHeight);
        // Clipping to the cell keeps the needle, its shadow and the glass out of the neighbouring
        // frames.
        g.reduceClipRegion (0, 0, frameWidth, frameHeight);
        g.setOpacity (1.0f);
        g.drawImageAt (dial, 0, 0);

        const auto angle = angleOfFrame (static_cast<float> (frame));
        const auto tip = at (angle, needleLength);
        // Unit vector at right angles to the needle, scaled to 0.85: the needle is 1.7 pixels wide
        // at the pivot and 0.85 at the tip.
        const auto side = juce::Point<float> (std::cos (angle), std::sin (angle)) * 0.85f;

        juce::Path needle;
        needle.startNewSubPath (pivot - side);
        needle.lineTo (tip - side * 0.5f);
        needle.lineTo (tip + side * 0.5f);
        needle.lineTo (pivot + side);
        needle.closeSubPath();

        {
            juce::Graphics::ScopedSaveState clipToFace (g);
            // The needle is clipped to the face so it never crosses the bezel.
            g.reduceClipRegion (face.toNearestInt());
            g.setColour (juce::Colours::black.withAlpha (0.1f));
            // Faint shadow offset 1 pixel right and 1.5 down, drawn before the needle itself.
            g.fillPath (needle, juce::AffineTransform::translation (1.0f, 1.5f));
            g.setColour (Palette::inkBlack);
            g.fillPath (needle);
        }

        g.setOpacity (1.0f);
        // Glass goes on last, so its housing, shade and reflection lie over the needle.
        g.drawImageAt (glass, 0, 0);
    }

    return strip;
}
} // namespace rwgl7304::artwork
