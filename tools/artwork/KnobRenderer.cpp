/*
 * Renders knob film strips by picking one of three styles from the frame size. Each style first
 * paints the parts that look the same at every angle (shadows, cap tops, gloss, the pointer knob's
 * hub) into separate transparent layers. Per frame, forEachFrame then interleaves those layers
 * with the parts that turn: the fluted grip, the pointer lines and the pointer body. Lighting
 * gradients are always anchored to the fixed centre rather than the rotation, so the light stays
 * at the top left while the shapes turn under it. Frame angles come from knobAngleFor applied to
 * the frame's position from 0 to 1 along the strip.
 */
#include "KnobRenderer.h"

#include "KnobScale.h"
#include "ui/look/UiPalette.h"

#include <cmath>

namespace rwgl7304::artwork
{
namespace
{
using Palette = rwgl7304::ui::UiPalette;

/** The light comes from the top left: this direction, clockwise from 12 o'clock. */
const float lightAngle = juce::degreesToRadians (-45.0f);

// Angle runs clockwise from 12 o'clock: angle 0 gives a point straight above the centre, and pi/2
// a point to its right, since screen y grows downward.
juce::Point<float> polar (juce::Point<float> centre, float angle, float radius)
{
    return centre.translated (radius * std::sin (angle), -radius * std::cos (angle));
}

juce::Rectangle<float> circle (juce::Point<float> centre, float radius)
{
    return { centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius };
}

/** A closed outline around `centre` whose radius at each angle (relative to `rotation`) is `radiusAt (angle)`. */
template <typename RadiusAt>
juce::Path radialOutline (juce::Point<float> centre, float rotation, RadiusAt radiusAt)
{
    juce::Path outline;
    // 721 points from 0 to twoPi inclusive, so the last point lands on the first before the path
    // is closed.
    constexpr int steps = 720;

    for (int i = 0; i <= steps; ++i)
    {
        const auto angle = juce::MathConstants<float>::twoPi * static_cast<float> (i) / static_cast<float> (steps);
        // radiusAt receives the angle without `rotation`, so the shape is defined once and turned
        // as a whole.
        const auto point = polar (centre, rotation + angle, radiusAt (angle));

        if (i == 0)
            outline.startNewSubPath (point);
        else
            outline.lineTo (point);
    }

    outline.closeSubPath();
    return outline;
}

/** A grip of `flutes` narrow grooves around a disc, turned by `rotation`. */
juce::Path flutedOutline (juce::Point<float> centre, float radius, int flutes, float depth, float rotation)
{
    return radialOutline (centre, rotation, [=] (float angle) {
        // ((1 + cos)/2)^4 is 1 at a groove centre and falls off fast: with depth 0.055 the radius
        // is 0.945 r at a groove, 0.9966 r a quarter-period away (0.5^4 = 0.0625), and r midway
        // between grooves.
        const auto groove = std::pow (0.5f + 0.5f * std::cos (static_cast<float> (flutes) * angle), 4.0f);
        return radius * (1.0f - depth * groove);
    });
}

/** Bakelite lit from the top left: bright upper left, nearly black lower right. */
juce::ColourGradient bakelite (juce::Point<float> centre, float radius, float lift)
{
    // A linear gradient from upper-left to lower-right at 0.72 r, with capDark at 0.45; `lift`
    // only brightens the lit end.
    juce::ColourGradient gradient (Palette::capMid.brighter (lift), centre.x - 0.72f * radius, centre.y - 0.72f * radius,
                                   Palette::inkBlack, centre.x + 0.72f * radius, centre.y + 0.72f * radius, false);
    gradient.addColour (0.45, Palette::capDark);
    return gradient;
}

// Two shadows for one shape: a wide soft one cast down and to the right, and a tight one just
// beneath. At size 200 they are radius 14 offset (5, 10), and radius 4 offset (0, 3).
void castShadow (juce::Graphics& g, const juce::Path& shape, float size)
{
    juce::DropShadow (juce::Colours::black.withAlpha (0.55f), juce::jmax (2, juce::roundToInt (0.07f * size)),
                      { juce::roundToInt (0.025f * size), juce::roundToInt (0.05f * size) })
        .drawForPath (g, shape);
    juce::DropShadow (juce::Colours::black.withAlpha (0.35f), juce::jmax (1, juce::roundToInt (0.02f * size)),
                      { 0, juce::roundToInt (0.015f * size) })
        .drawForPath (g, shape);
}

/** The glints and cuts of the flutes: each ridge catches the light by how it faces the top left. */
void fluteShading (juce::Graphics& g, juce::Point<float> centre, float radius, int flutes, float depth, float rotation)
{
    for (int k = 0; k < flutes; ++k)
    {
        // Groove angles match the cosine peaks of flutedOutline at the same rotation, so the dark
        // cuts sit in the drawn grooves and the ridges halfway between them.
        const auto groove = rotation + juce::MathConstants<float>::twoPi * static_cast<float> (k) / static_cast<float> (flutes);
        const auto ridge = groove + juce::MathConstants<float>::pi / static_cast<float> (flutes);
        // 1 for a ridge facing the top left, -1 facing away; negative values are clamped, so the
        // highlight alpha ranges from 0.03 to 0.19.
        const auto facing = std::cos (ridge - lightAngle);
        // With depth 0.055 the lines start at 0.824 r, reaching into the grip inside the groove
        // bottoms.
        const auto inner = radius * (1.0f - 3.2f * depth);

        g.setColour (juce::Colours::white.withAlpha (0.03f + 0.16f * juce::jmax (0.0f, facing)));
        g.drawLine ({ polar (centre, ridge, inner), polar (centre, ridge, radius * 0.985f) }, juce::jmax (1.0f, 0.022f * radius));
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.drawLine ({ polar (centre, groove, inner), polar (centre, groove, radius * (1.0f - depth)) }, juce::jmax (1.0f, 0.018f * radius));
    }
}

/** The dished top of a cap: a soft dome with a bright rim towards the light. */
void capTop (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    // The final true makes this radial, centred up and left of the middle, so the dome is
    // brightest there.
    juce::ColourGradient dome (Palette::capMid.brighter (0.28f), centre.x - 0.45f * radius, centre.y - 0.5f * radius,
                               Palette::inkBlack, centre.x + 0.9f * radius, centre.y + 0.95f * radius, true);
    dome.addColour (0.5, Palette::capDark);
    g.setGradientFill (dome);
    g.fillEllipse (circle (centre, radius));

    juce::ColourGradient rim (juce::Colours::white.withAlpha (0.28f), centre.x - 0.7f * radius, centre.y - 0.7f * radius,
                              juce::Colours::black.withAlpha (0.6f), centre.x + 0.7f * radius, centre.y + 0.7f * radius, false);
    g.setGradientFill (rim);
    g.drawEllipse (circle (centre, radius - 0.025f * radius), juce::jmax (1.0f, 0.05f * radius));
}

/** The gloss of the bakelite, laid over everything: a soft highlight at the top left. */
void gloss (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    const auto spot = centre.translated (-0.34f * radius, -0.4f * radius);
    juce::ColourGradient highlight (juce::Colours::white.withAlpha (0.2f), spot.x, spot.y,
                                    juce::Colours::white.withAlpha (0.0f), spot.x + 0.55f * radius, spot.y, true);
    g.setGradientFill (highlight);
    g.fillEllipse (circle (centre, radius));
}

/** A cream pointer line with its shadow, from `fromRadius` to `toRadius` along `angle`. */
void pointerLine (juce::Graphics& g, juce::Point<float> centre, float angle, float fromRadius, float toRadius, float width)
{
    const auto from = polar (centre, angle, fromRadius);
    const auto to = polar (centre, angle, toRadius);
    const juce::Point<float> drop (0.25f * width, 0.4f * width);

    juce::Path stroke;
    stroke.startNewSubPath (from + drop);
    stroke.lineTo (to + drop);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.strokePath (stroke, juce::PathStrokeType (width * 1.15f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    juce::Path line;
    line.startNewSubPath (from);
    line.lineTo (to);
    g.setColour (Palette::cream);
    g.strokePath (line, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    g.strokePath (line, juce::PathStrokeType (width * 0.35f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Image layer (int width, int height)
{
    // Cleared to transparent, so that stamped layers and strip frames carry only what is drawn on
    // them.
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

float frameAngle (int frame, int frameCount)
{
    // A single frame gets position 0; otherwise frames spread evenly, e.g. frame 50 of 101 is
    // position 0.5.
    return knobAngleFor (frameCount > 1 ? static_cast<float> (frame) / static_cast<float> (frameCount - 1) : 0.0f);
}

/** The knob's shadow on the panel, cast by a disc of `radius`. */
juce::Image discShadowLayer (int size, juce::Point<float> centre, float radius)
{
    auto image = layer (size, size);
    juce::Graphics g (image);
    juce::Path disc;
    disc.addEllipse (circle (centre, radius));
    castShadow (g, disc, static_cast<float> (size));
    return image;
}

/** The domed top face of a cap with the soft shadow it throws onto the grip around it. */
juce::Image capTopLayer (int size, juce::Point<float> centre, float radius, float shadowFraction, float shadowAlpha)
{
    auto image = layer (size, size);
    juce::Graphics g (image);
    juce::Path face;
    face.addEllipse (circle (centre, radius));
    // A shadow one pixel down from the face, which falls on the grip drawn beneath when the layer
    // is stamped.
    juce::DropShadow (juce::Colours::black.withAlpha (shadowAlpha), juce::jmax (1, juce::roundToInt (shadowFraction * static_cast<float> (size))), { 0, 1 })
        .drawForPath (g, face);
    capTop (g, centre, radius);
    return image;
}

/** The bakelite's gloss as a layer of its own, laid over everything else. */
juce::Image glossLayer (int size, juce::Point<float> centre, float radius)
{
    auto image = layer (size, size);
    juce::Graphics g (image);
    gloss (g, centre, radius);
    return image;
}

/** Lays a prepared layer on the frame at full strength: images take the current colour's opacity. */
void stamp (juce::Graphics& g, const juce::Image& image)
{
    // Earlier drawing in the frame leaves a translucent colour set (such as the pointer's 0.35
    // white), which would otherwise fade the layer.
    g.setOpacity (1.0f);
    g.drawImageAt (image, 0, 0);
}

/** Draws each frame of a strip through `paintFrame (g, angle)`, with the frame's own origin and clip. */
template <typename PaintFrame>
void forEachFrame (juce::Image& strip, int width, int height, int frameCount, PaintFrame paintFrame)
{
    juce::Graphics g (strip);

    for (int frame = 0; frame < frameCount; ++frame)
    {
        // Restores origin and clip after each frame, so the offsets do not build up from one frame
        // to the next.
        juce::Graphics::ScopedSaveState state (g);
        // Frames stack downwards: frame 3 of a 60-pixel-high strip is drawn with its origin at y =
        // 180.
        g.setOrigin (0, frame * height);
        g.reduceClipRegion (0, 0, width, height);
        paintFrame (g, frameAngle (frame, frameCount));
    }
}

/** A fluted grip turned to `angle`: bakelite body, lit ridges, dark outline. */
void flutedGrip (juce::Graphics& g, juce::Point<float> centre, float radius, int flutes, float depth, float angle,
                 float lift, float outlineWidth)
{
    const auto body = flutedOutline (centre, radius, flutes, depth, angle);
    g.setGradientFill (bakelite (centre, radius, lift));
    g.fillPath (body);
    fluteShading (g, centre, radius, flutes, depth, angle);
    g.setColour (Palette::inkBlack);
    g.strokePath (body, juce::PathStrokeType (outlineWidth));
}
} // namespace

juce::Image KnobRenderer::renderStrip (int frameWidth, int frameHeight, int frameCount)
{
    // One tall transparent image; each frame's painting is clipped to its own band.
    auto strip = layer (frameWidth, frameHeight * frameCount);

    // Non-square frames always get the pointer knob; square frames switch from fluted to skirted
    // at 132 pixels.
    if (frameWidth != frameHeight)
        renderPointerKnob (strip, frameWidth, frameHeight, frameCount);
    else if (frameWidth >= 132)
        renderSkirted (strip, frameWidth, frameCount);
    else
        renderFluted (strip, frameWidth, frameCount);

    return strip;
}

void KnobRenderer::renderFluted (juce::Image& strip, int size, int frameCount)
{
    const auto s = static_cast<float> (size);
    const juce::Point<float> centre (0.5f * s, 0.5f * s);
    // Radius 0.41 of the frame leaves a margin for the cast shadow; at size 100 the grip is 41 and
    // the cap top about 30.3.
    const auto radius = 0.41f * s;
    const auto topRadius = 0.74f * radius;
    constexpr int flutes = 22;
    constexpr float depth = 0.055f;

    const auto under = discShadowLayer (size, centre, radius);
    const auto top = capTopLayer (size, centre, topRadius, 0.03f, 0.5f);

    const auto over = glossLayer (size, centre, radius);

    // Order builds the knob bottom-up: shadow, turning grip, fixed cap top, then the pointer on
    // the cap (it ends at 0.93 of the cap radius) and the gloss over all.
    forEachFrame (strip, size, size, frameCount, [&] (juce::Graphics& g, float angle) {
        stamp (g, under);
        flutedGrip (g, centre, radius, flutes, depth, angle, 0.3f, juce::jmax (1.0f, 0.02f * s));
        stamp (g, top);
        pointerLine (g, centre, angle, 0.2f * radius, 0.93f * topRadius, juce::jmax (2.0f, 0.095f * radius));
        stamp (g, over);
    });
}

void KnobRenderer::renderSkirted (juce::Image& strip, int size, int frameCount)
{
    const auto s = static_cast<float> (size);
    const juce::Point<float> centre (0.5f * s, 0.5f * s);
    const auto radius = 0.42f * s;
    const auto capRadius = 0.72f * radius;
    const auto topRadius = 0.57f * radius;
    constexpr int flutes = 24;
    constexpr float depth = 0.05f;

    // The skirt is round, so it looks the same at every angle and is baked into the shadow layer
    // rather than redrawn per frame.
    auto under = discShadowLayer (size, centre, radius);
    {
        juce::Graphics g (under);

        // The skirt: a flat bevelled ring that falls away towards its rim.
        g.setGradientFill (bakelite (centre, radius, 0.22f));
        g.fillEllipse (circle (centre, radius));
        // Radial: transparent out to 0.8 of the radius, then darkening to 0.45 alpha at the rim,
        // so the ring appears to fall away.
        juce::ColourGradient bevel (juce::Colours::transparentBlack, centre.x, centre.y,
                                    juce::Colours::black.withAlpha (0.45f), centre.x + radius, centre.y, true);
        bevel.addColour (0.8, juce::Colours::transparentBlack);
        g.setGradientFill (bevel);
        g.fillEllipse (circle (centre, radius));
        juce::ColourGradient rim (juce::Colours::white.withAlpha (0.22f), centre.x - 0.7f * radius, centre.y - 0.7f * radius,
                                  juce::Colours::black.withAlpha (0.5f), centre.x + 0.7f * radius, centre.y + 0.7f * radius, false);
        g.setGradientFill (rim);
        g.drawEllipse (circle (centre, 0.975f * radius), juce::jmax (1.0f, 0.03f * radius));
        g.setColour (Palette::inkBlack);
        g.drawEllipse (circle (centre, radius), juce::jmax (1.0f, 0.012f * s));
    }

    auto capShadow = layer (size, size);
    {
        juce::Graphics g (capShadow);
        juce::Path cap;
        cap.addEllipse (circle (centre, capRadius));
        juce::DropShadow (juce::Colours::black.withAlpha (0.6f), juce::jmax (2, juce::roundToInt (0.05f * s)),
                          { juce::roundToInt (0.015f * s), juce::roundToInt (0.03f * s) })
            .drawForPath (g, cap);
    }

    const auto top = capTopLayer (size, centre, topRadius, 0.02f, 0.45f);

    const auto over = glossLayer (size, centre, capRadius);

    // At size 132 the skirt is about 55.4, the grip 39.9 and the cap top 31.6; the skirt gets its
    // own pointer mark between 0.8 and 0.955 of its radius, drawn before the grip covers the
    // middle.
    forEachFrame (strip, size, size, frameCount, [&] (juce::Graphics& g, float angle) {
        stamp (g, under);
        pointerLine (g, centre, angle, 0.8f * radius, 0.955f * radius, juce::jmax (2.0f, 0.05f * radius));
        stamp (g, capShadow);
        flutedGrip (g, centre, capRadius, flutes, depth, angle, 0.32f, juce::jmax (1.0f, 0.012f * s));
        stamp (g, top);
        pointerLine (g, centre, angle, 0.14f * radius, 0.92f * topRadius, juce::jmax (2.0f, 0.06f * radius));
        stamp (g, over);
    });
}

void KnobRenderer::renderPointerKnob (juce::Image& strip, int width, int height, int frameCount)
{
    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);
    const juce::Point<float> centre (0.5f * w, 0.5f * h);
    // Sizes are taken from the shorter side, so the knob fits whichever way the frame is longer.
    const auto reach = 0.47f * juce::jmin (w, h);
    const auto hubRadius = 0.27f * reach;

    // A pointer body: a long tapering beak, a rounded tail and the hub between them.
    const auto outlineAt = [&] (float angle) {
        return radialOutline (centre, angle, [reach] (float phi) {
            const auto along = std::cos (phi);
            // At phi 0 (the pointing direction) this gives 0.97 reach, at a right angle 0.4 reach,
            // and opposite 0.6 reach; the power of 12 keeps the beak narrow.
            return reach * (0.4f + 0.57f * std::pow (juce::jmax (0.0f, along), 12.0f) + 0.2f * std::pow (juce::jmax (0.0f, -along), 1.5f));
        });
    };

    // The hub does not change with angle, so its shadow, dome and gloss are drawn once and stamped
    // last in each frame.
    auto hub = layer (width, height);
    {
        juce::Graphics g (hub);
        juce::Path disc;
        disc.addEllipse (circle (centre, hubRadius));
        juce::DropShadow (juce::Colours::black.withAlpha (0.5f), juce::jmax (2, juce::roundToInt (0.025f * h)), { 1, 2 })
            .drawForPath (g, disc);
        capTop (g, centre, hubRadius);
        gloss (g, centre, hubRadius);
    }

    forEachFrame (strip, width, height, frameCount, [&] (juce::Graphics& g, float angle) {
        const auto body = outlineAt (angle);

        castShadow (g, body, h);
        g.setGradientFill (bakelite (centre, reach, 0.3f));
        g.fillPath (body);

        // A raised top face inset from the edge, so the body reads as moulded rather than flat.
        auto face = body;
        // Scaled about the centre, so the face keeps the body's rotation and shape.
        face.applyTransform (juce::AffineTransform::scale (0.86f, 0.86f, centre.x, centre.y));
        juce::ColourGradient faceShade (Palette::capMid.brighter (0.18f), centre.x - 0.6f * reach, centre.y - 0.6f * reach,
                                        Palette::capDark.darker (0.3f), centre.x + 0.6f * reach, centre.y + 0.6f * reach, false);
        g.setGradientFill (faceShade);
        g.fillPath (face);

        juce::ColourGradient edge (juce::Colours::white.withAlpha (0.3f), centre.x - reach, centre.y - reach,
                                   juce::Colours::black.withAlpha (0.6f), centre.x + reach, centre.y + reach, false);
        g.setGradientFill (edge);
        g.strokePath (face, juce::PathStrokeType (juce::jmax (1.0f, 0.012f * h)));
        g.setColour (Palette::inkBlack);
        g.strokePath (body, juce::PathStrokeType (juce::jmax (1.0f, 0.012f * h)));

        // Starts at 1.35 times the hub radius, so the line begins outside the hub stamped over it.
        pointerLine (g, centre, angle, 1.35f * hubRadius, 0.9f * reach, juce::jmax (2.0f, 0.03f * h));
        stamp (g, hub);
    });
}
} // namespace rwgl7304::artwork
