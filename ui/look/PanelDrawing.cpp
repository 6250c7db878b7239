/*
 * Paints the panel's dark caps, light wells and lamps, each by layering fills in a fixed order
 * with colours from UiPalette: shadow, rim or glow first, then the body gradient, then highlights
 * or shades clipped to the shape, then an outline or lens. Clipped layers run inside a
 * ScopedSaveState, so the clip ends with their block and later strokes are drawn whole. Sizes
 * derived by subtracting or adding offsets are clamped at zero where they could go negative.
 */
#include "PanelDrawing.h"

#include "UiPalette.h"

namespace rwgl7304::ui
{
namespace
{
// Fills made after this stay inside the rounded shape, so highlights and shades do not spill past
// its corners.
void reduceClipToRoundedRectangle (juce::Graphics& g, juce::Rectangle<float> area, float corner)
{
    juce::Path clip;
    clip.addRoundedRectangle (area, corner);
    g.reduceClipRegion (clip);
}
} // namespace

void drawDarkCap (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    // Two dark layers shifted down and widened, the outer one fainter with a larger corner, give a
    // soft drop shadow.
    g.setColour (juce::Colours::black.withAlpha (0.22f));
    g.fillRoundedRectangle (x - 0.6f, y + 1.2f, juce::jmax (w + 1.2f, 0.0f), juce::jmax (h + 1.2f, 0.0f), 5.5f);
    g.setColour (juce::Colours::black.withAlpha (0.12f));
    g.fillRoundedRectangle (x - 1.4f, y + 1.6f, juce::jmax (w + 2.8f, 0.0f), juce::jmax (h + 2.8f, 0.0f), 6.5f);

    // The stop at 0.28 holds the mid colour, so most of the darkening falls in the lower part of
    // the cap.
    juce::ColourGradient body (UiPalette::capMid.brighter (0.18f), x + 0.5f * w, y,
                               UiPalette::capDark.darker (0.1f), x + 0.5f * w, y + h, false);
    body.addColour (0.28, UiPalette::capMid);
    g.setGradientFill (body);
    g.fillRoundedRectangle (area, 4.5f);

    {
        // Saving the state ends the clip with this block, so the outline below is not cut at the
        // corners.
        juce::Graphics::ScopedSaveState state (g);
        reduceClipToRoundedRectangle (g, area, 4.5f);
        g.setColour (juce::Colours::white.withAlpha (0.14f));
        g.fillRect (x + 2.5f, y + 1.0f, juce::jmax (w - 5.0f, 0.0f), 1.4f);
    }

    g.setColour (UiPalette::inkBlack);
    g.drawRoundedRectangle (area, 4.5f, 1.0f);
}

void drawLightWell (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    g.setColour (UiPalette::creamRim.withAlpha (0.9f));
    // Drawn 1.2 pixels lower before the body covers it, so only the rim's lower edge shows.
    g.drawRoundedRectangle (x, y + 1.2f, w, h, 4.5f, 1.4f);

    juce::ColourGradient body (UiPalette::wellTop, x + 0.5f * w, y, UiPalette::wellBottom, x + 0.5f * w, y + h, false);
    g.setGradientFill (body);
    g.fillRoundedRectangle (area, 4.5f);

    // m is at most 2 pixels and never wider than the well, so the left shade and the outline's
    // inset stay inside it.
    const auto m = juce::jmin (w, 2.0f);
    {
        juce::Graphics::ScopedSaveState state (g);
        reduceClipToRoundedRectangle (g, area, 4.5f);
        // The shade fades from the top edge to transparent at 55% of the height.
        juce::ColourGradient shade (juce::Colours::black.withAlpha (0.28f), x + 0.5f * w, y,
                                    juce::Colours::transparentBlack, x + 0.5f * w, y + 0.55f * h, false);
        g.setGradientFill (shade);
        g.fillRect (x, y, w, juce::jmax (0.55f * h, 0.0f));
        g.setColour (juce::Colours::black.withAlpha (0.1f));
        g.fillRect (x, y, m, h);
    }

    g.setColour (UiPalette::inkBrown.withAlpha (0.85f));
    g.drawRoundedRectangle (x + m, y, w - m, h, 4.5f, 1.1f);
}

void drawLamp (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, bool lit)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    if (lit)
    {
        // The radial gradient reaches from the centre to x - d, i.e. w / 2 + d, the glow ellipse's
        // half-width: w = 20 gives d = 21 and a radius of 31.
        const auto d = 1.05f * w;
        juce::ColourGradient glow (colour.withAlpha (0.5f), x + 0.5f * w, y + 0.5f * h,
                                   colour.withAlpha (0.0f), x - d, y + 0.5f * h, true);
        glow.addColour (0.3, colour.withAlpha (0.26f));
        glow.addColour (0.62, colour.withAlpha (0.09f));
        g.setGradientFill (glow);
        g.fillEllipse (x - d, y - d, juce::jmax (w + 2.0f * d, 0.0f), juce::jmax (h + 2.0f * d, 0.0f));
    }

    g.setColour (UiPalette::creamRim.withAlpha (0.8f));
    g.drawEllipse (x, y + 1.0f, w, h, 1.2f);
    g.setColour (UiPalette::inkBlack);
    g.fillEllipse (area);

    // The lens is inset 16% of the width on every side: w = 20 gives k = 3.2 and a 13.6-pixel
    // lens.
    const auto k = 0.16f * w;
    const auto lensW = juce::jmax (w - 2.0f * k, 0.0f), lensH = juce::jmax (h - 2.0f * k, 0.0f);
    const juce::Rectangle<float> lens (x + k, y + k, lensW, lensH);
    const auto cx = lens.getCentreX(), cy = lens.getCentreY();

    if (lit)
    {
        // Radial from just up-left of the lens centre to its lower-left corner, so the lit lens
        // brightens towards the top left.
        juce::ColourGradient lensFill (juce::Colours::white.interpolatedWith (colour, 0.35f), cx - 0.08f * lensW, cy - 0.1f * lensW,
                                       colour.darker (0.55f), x + k, y + k + lensH, true);
        lensFill.addColour (0.28, colour.brighter (0.35f));
        lensFill.addColour (0.7, colour);
        g.setGradientFill (lensFill);
        g.fillEllipse (lens);

        // A specular dot 26% of the lens width, set up and left of centre.
        const auto s = 0.26f * lensW;
        g.setColour (juce::Colours::white.withAlpha (0.85f));
        g.fillEllipse (cx - 0.1f * lensW - 0.5f * s, cy - 0.12f * lensW - 0.5f * s, s, s);
    }
    else
    {
        // The unlit lens uses a plain vertical gradient instead of a radial one.
        juce::ColourGradient lensFill (UiPalette::lampOff.brighter (0.1f), cx, y + k,
                                       UiPalette::lampOff.darker (0.55f), cx, y + k + lensH, false);
        g.setGradientFill (lensFill);
        g.fillEllipse (lens);

        g.setColour (juce::Colours::white.withAlpha (0.18f));
        g.fillEllipse (juce::Rectangle<float> (0.3f * lensW, 0.22f * lensW).withCentre ({ cx - 0.12f * lensW, cy - 0.16f * lensW }));
    }
}
} // namespace rwgl7304::ui
