/*
 * Draws the key faces for toggles, segment switches and EQ workspace buttons into fresh
 * transparent images. Each public method makes a canvas and sets up a Graphics, adding a 2x scale
 * for workspace art so coordinates stay in design units. It then passes a cap or well rectangle to
 * one of two layout helpers. key lays out a lamp, an optional back arrow and shrinking bold text
 * on a single key; segments divides a well into equal cells and caps the selected one. Both
 * helpers call the static darkCap and lamp painters and take all lettering from the shared fonts.
 */
#include "ButtonRenderer.h"

#include "ui/look/PanelDrawing.h"
#include "ui/look/UiPalette.h"

namespace rwgl7304::artwork
{
namespace
{
using Palette = rwgl7304::ui::UiPalette;

// A software ARGB image cleared to transparent, so its pixels live in memory and everything
// outside the drawn key stays see-through.
juce::Image canvas (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}
} // namespace

juce::Image ButtonRenderer::toggle (int width, int height, const juce::String& text, bool hasLamp, State state) const
{
    auto image = canvas (width, height);
    juce::Graphics g (image);
    // The key fills a 26 pixel band starting 3 pixels down, leaving the rest of the 44 pixel
    // toggle image transparent.
    key (g, { 2.0f, 3.0f, static_cast<float> (width) - 4.0f, 26.0f }, text, hasLamp, false, state, 10.5f);
    return image;
}

juce::Image ButtonRenderer::switchSegment (int width, int height, const juce::StringArray& labels, int selected, bool vertical) const
{
    auto image = canvas (width, height);
    juce::Graphics g (image);
    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);
    // A vertical switch fills the whole image less a 2 pixel margin; a horizontal one uses the
    // same 26 pixel band as the toggles.
    const auto well = vertical ? juce::Rectangle<float> (2.0f, 2.0f, w - 4.0f, h - 4.0f) : juce::Rectangle<float> (2.0f, 3.0f, w - 4.0f, 26.0f);
    segments (g, well, labels, selected, vertical, vertical ? 9.0f : 10.5f, false);
    return image;
}

juce::Image ButtonRenderer::workspaceButton (int width, int height, const juce::String& text, bool hasLamp, bool backArrow,
                                             State state) const
{
    auto image = canvas (2 * width, 2 * height);
    juce::Graphics g (image);
    // Scaling by 2 lets the key be laid out in design units while filling the doubled canvas; the
    // cap leaves 4 units of width and 8 of height, so a 134 x 42 back button gets a 130 x 34 cap.
    g.addTransform (juce::AffineTransform::scale (2.0f));
    key (g, { 2.0f, 3.0f, static_cast<float> (width) - 4.0f, static_cast<float> (height) - 8.0f }, text, hasLamp, backArrow,
         state, 13.0f);
    return image;
}

juce::Image ButtonRenderer::workspaceCharacter (int width, int height, int selected) const
{
    auto image = canvas (2 * width, 2 * height);
    juce::Graphics g (image);
    // Same doubling as workspaceButton; with three fixed labels, selected must be 0, 1 or 2 to
    // light a segment, and any other value leaves all three unlit.
    g.addTransform (juce::AffineTransform::scale (2.0f));
    segments (g, { 2.0f, 2.0f, static_cast<float> (width) - 4.0f, static_cast<float> (height) - 4.0f },
              { "NOBLE", "CONSOLE", "PURE" }, selected, true, 13.0f, true);
    return image;
}

void ButtonRenderer::key (juce::Graphics& g, juce::Rectangle<float> cap, const juce::String& text, bool hasLamp, bool backArrow,
                          State state, float textHeight) const
{
    // On and pressed both draw the dark cap; pressed also drops it one pixel so it looks pushed
    // in.
    const auto raised = state != State::off;
    const auto pushedIn = state == State::pressed;
    const auto face = pushedIn ? cap.translated (0.0f, 1.0f) : cap;

    if (raised)
        darkCap (g, face, pushedIn);
    else
        ui::drawLightWell (g, face);

    // The lettering shrinks, never below 8 pixels, until lamp, arrow and text fit on the key.
    juce::Font font;
    float textWidth = 0.0f, lampSize = 0.0f, arrowSize = 0.0f, gap = 0.0f;

    // Each pass rebuilds the font 0.5 smaller and re-measures; lamp size is capped at 30% of the
    // cap height, and the gap exists only beside a lamp or arrow. From 10.5 or 13 the loop stops
    // at 8.0 at the latest, after 6 or 11 passes.
    for (;; textHeight -= 0.5f)
    {
        font = fonts.font (textHeight, true, 0.06f);
        textWidth = font.getStringWidthFloat (text);
        lampSize = hasLamp ? juce::jmin (0.3f * cap.getHeight(), 0.72f * textHeight) : 0.0f;
        arrowSize = backArrow ? 0.55f * textHeight : 0.0f;
        gap = (hasLamp || backArrow) ? 0.5f * textHeight : 0.0f;

        // A row fits when it leaves 0.9 * textHeight spare across the cap. For a 10.5 pixel toggle
        // with a lamp on a 40 pixel cap, the test is 7.56 + 5.25 + textWidth <= 30.55, so the text
        // may be up to 17.74 pixels wide.
        if (textHeight <= 8.0f || lampSize + arrowSize + gap + textWidth <= cap.getWidth() - 0.9f * textHeight)
            break;
    }
    // The whole row is centred on the face, which for a pressed key is the cap moved down a pixel.
    auto x = face.getCentreX() - 0.5f * (lampSize + arrowSize + gap + textWidth);
    const auto midY = face.getCentreY();

    if (hasLamp)
    {
        // Lamp brightness: full when on, 0.45 while pressed, dark when off.
        const auto lit = state == State::on ? 1.0f : (pushedIn ? 0.45f : 0.0f);
        lamp (g, { x, midY - 0.5f * lampSize, lampSize, lampSize }, Palette::amber, lit);
        x += lampSize + gap;
    }

    // Light ink on the dark cap, tinted 45% towards amber while pressed; brown ink on the light
    // well.
    const auto ink = raised ? (pushedIn ? Palette::cream.interpolatedWith (Palette::amber, 0.45f) : Palette::cream) : Palette::inkBrown.withAlpha (0.9f);

    if (backArrow)
    {
        juce::Path arrow;
        // A left-pointing triangle with its tip at x and its base arrowSize to the right, 1.2 *
        // arrowSize tall.
        arrow.addTriangle (x, midY, x + arrowSize, midY - 0.6f * arrowSize, x + arrowSize, midY + 0.6f * arrowSize);
        g.setColour (raised ? ink : Palette::inkBrown.withAlpha (0.85f));
        g.fillPath (arrow);
        x += arrowSize + gap;
    }

    g.setFont (font);

    // Off keys look engraved: a pale copy 0.7 pixels lower shows beneath the brown text.
    if (! raised)
    {
        g.setColour (Palette::creamRim.withAlpha (0.6f));
        g.drawText (text, juce::Rectangle<float> (x, face.getY() + 0.7f, textWidth + 2.0f, face.getHeight()), juce::Justification::centredLeft, false);
    }

    g.setColour (ink);
    // The box is 2 pixels wider than the measured text, giving drawText slack beyond the measured
    // width.
    g.drawText (text, juce::Rectangle<float> (x, face.getY(), textWidth + 2.0f, face.getHeight()), juce::Justification::centredLeft, false);
}

void ButtonRenderer::segments (juce::Graphics& g, juce::Rectangle<float> well, const juce::StringArray& labels, int selected,
                               bool vertical, float textHeight, bool lamps) const
{
    ui::drawLightWell (g, well);

    // At least one cell, so an empty label list still divides the well without dividing by zero.
    const auto count = juce::jmax (1, labels.size());
    const auto step = (vertical ? well.getHeight() : well.getWidth()) / static_cast<float> (count);
    const auto segmentAt = [&] (int i) {
        return vertical ? juce::Rectangle<float> (well.getX(), well.getY() + static_cast<float> (i) * step, well.getWidth(), step)
                        : juce::Rectangle<float> (well.getX() + static_cast<float> (i) * step, well.getY(), step, well.getHeight());
    };
    const auto font = fonts.font (textHeight, true, 0.05f);

    // Dividers sit only between cells, count - 1 of them. Each is a dark line with a pale line one
    // pixel after it, kept 4 pixels clear of the well's ends.
    for (int i = 1; i < count; ++i)
    {
        const auto at = vertical ? well.getY() + static_cast<float> (i) * step : well.getX() + static_cast<float> (i) * step;
        g.setColour (juce::Colours::black.withAlpha (0.22f));

        if (vertical)
            g.drawLine (well.getX() + 4.0f, at, well.getRight() - 4.0f, at, 1.0f);
        else
            g.drawLine (at, well.getY() + 4.0f, at, well.getBottom() - 4.0f, 1.0f);

        g.setColour (Palette::creamRim.withAlpha (0.5f));

        if (vertical)
            g.drawLine (well.getX() + 4.0f, at + 1.0f, well.getRight() - 4.0f, at + 1.0f, 1.0f);
        else
            g.drawLine (at + 1.0f, well.getY() + 4.0f, at + 1.0f, well.getBottom() - 4.0f, 1.0f);
    }

    for (int i = 0; i < count; ++i)
    {
        auto area = segmentAt (i);
        // A selected index outside 0 .. count - 1 matches no cell, so every segment draws unlit.
        const auto isSelected = i == selected;

        if (isSelected)
        {
            // The selected cell's cap is inset 1.6 pixels at the sides and 1.2 at top and bottom,
            // so it sits inside its cell.
            area = area.withTrimmedLeft (1.6f).withTrimmedRight (1.6f).withTrimmedTop (1.2f).withTrimmedBottom (1.2f);
            darkCap (g, area, false);
        }

        auto textArea = area;

        if (lamps)
        {
            // Each lamp is centred 0.9 * textHeight from the cell's left edge, and the label is
            // centred in what remains after 1.6 * textHeight. At 13 pixels, that gives an 8.06
            // lamp centred 11.7 in and text from 20.8.
            const auto lampSize = 0.62f * textHeight;
            const auto lampArea = juce::Rectangle<float> (lampSize, lampSize)
                                      .withCentre ({ area.getX() + 0.9f * textHeight, area.getCentreY() });
            lamp (g, lampArea, Palette::amber, isSelected ? 1.0f : 0.0f);
            textArea = area.withTrimmedLeft (1.6f * textHeight);
        }

        g.setFont (font);

        // Unselected labels get the same engraved lip as off keys.
        if (! isSelected)
        {
            g.setColour (Palette::creamRim.withAlpha (0.55f));
            g.drawText (labels[i], textArea.translated (0.0f, 0.7f), juce::Justification::centred, false);
        }

        g.setColour (isSelected ? Palette::cream : Palette::inkBrown.withAlpha (0.78f));
        g.drawText (labels[i], textArea, juce::Justification::centred, false);
    }
}

void ButtonRenderer::darkCap (juce::Graphics& g, juce::Rectangle<float> area, bool pushedIn)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    // A raised cap casts two soft shadows below it; a pushed-in cap instead shows a pale rim
    // hugging it, as if sunk into the panel.
    if (! pushedIn)
    {
        g.setColour (juce::Colours::black.withAlpha (0.22f));
        g.fillRoundedRectangle (x - 0.6f, y + 1.2f, w + 1.2f, h + 1.2f, 5.5f);
        g.setColour (juce::Colours::black.withAlpha (0.12f));
        g.fillRoundedRectangle (x - 1.4f, y + 1.6f, w + 2.8f, h + 2.8f, 6.5f);
    }
    else
    {
        g.setColour (Palette::creamRim.withAlpha (0.7f));
        g.fillRoundedRectangle (x - 0.5f, y + 0.2f, w + 1.0f, h + 0.8f, 5.0f);
    }

    const auto top = pushedIn ? Palette::capMid.brighter (0.02f) : Palette::capMid.brighter (0.18f);
    // Vertical gradient from a brightened top to a darkened bottom; its stop at 28% is darker when
    // pushed in, which gives a flatter face.
    juce::ColourGradient body (top, x + 0.5f * w, y, Palette::capDark.darker (pushedIn ? 0.25f : 0.1f), x + 0.5f * w, y + h, false);
    body.addColour (0.28, pushedIn ? Palette::capDark : Palette::capMid);
    g.setGradientFill (body);
    g.fillRoundedRectangle (area, 4.5f);

    {
        // Saving and restoring the state keeps the inner shading inside the rounded cap without
        // clipping the outline drawn afterwards.
        juce::Graphics::ScopedSaveState state (g);
        juce::Path clip;
        clip.addRoundedRectangle (area, 4.5f);
        g.reduceClipRegion (clip);

        if (pushedIn)
        {
            juce::ColourGradient shade (juce::Colours::black.withAlpha (0.45f), x, y, juce::Colours::transparentBlack, x, y + 0.4f * h, false);
            g.setGradientFill (shade);
            g.fillRect (area);
        }
        else
        {
            g.setColour (juce::Colours::white.withAlpha (0.14f));
            // A 1.4 pixel highlight along the top edge; jmax keeps its width non-negative on caps
            // narrower than 5 pixels.
            g.fillRect (x + 2.5f, y + 1.0f, juce::jmax (w - 5.0f, 0.0f), 1.4f);
        }
    }

    g.setColour (Palette::inkBlack);
    g.drawRoundedRectangle (area, 4.5f, 1.0f);
}

void ButtonRenderer::lamp (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float lit)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    // The glow fades from the lamp's centre to transparent at 0.5 * w + d = 1.55 * w, the radius
    // of the ellipse it fills; its strength scales with lit.
    if (lit > 0.0f)
    {
        const auto d = 1.05f * w;
        juce::ColourGradient glow (colour.withAlpha (0.5f * lit), x + 0.5f * w, y + 0.5f * h,
                                   colour.withAlpha (0.0f), x - d, y + 0.5f * h, true);
        glow.addColour (0.3, colour.withAlpha (0.26f * lit));
        glow.addColour (0.62, colour.withAlpha (0.09f * lit));
        g.setGradientFill (glow);
        g.fillEllipse (x - d, y - d, w + 2.0f * d, h + 2.0f * d);
    }

    g.setColour (Palette::creamRim.withAlpha (0.8f));
    // A pale ring one pixel lower, then the black body over it, so mainly the ring's lower edge
    // shows.
    g.drawEllipse (x, y + 1.0f, w, h, 1.2f);
    g.setColour (Palette::inkBlack);
    g.fillEllipse (area);

    const auto k = 0.16f * w;
    // The glass is inset by 16% of the width on each side, leaving a black bezel.
    const auto lens = area.reduced (k);
    const auto cx = lens.getCentreX(), cy = lens.getCentreY(), lw = lens.getWidth();

    // Unlit glass first; a lit lamp glows over it, a half-lit one lets it show through.
    juce::ColourGradient dark (Palette::lampOff.brighter (0.1f), cx, lens.getY(), Palette::lampOff.darker (0.55f), cx, lens.getBottom(), false);
    g.setGradientFill (dark);
    g.fillEllipse (lens);

    if (lit > 0.0f)
    {
        // Radial gradient from a whitish hot spot just up and left of centre out to a dark edge at
        // the lens's lower left corner; every stop's alpha is scaled by lit.
        juce::ColourGradient bright (juce::Colours::white.interpolatedWith (colour, 0.35f).withMultipliedAlpha (lit),
                                     cx - 0.08f * lw, cy - 0.1f * lw,
                                     colour.darker (0.55f).withMultipliedAlpha (lit), lens.getX(), lens.getBottom(), true);
        bright.addColour (0.28, colour.brighter (0.35f).withMultipliedAlpha (lit));
        bright.addColour (0.7, colour.withMultipliedAlpha (lit));
        g.setGradientFill (bright);
        g.fillEllipse (lens);
        const auto s = 0.26f * lw;
        g.setColour (juce::Colours::white.withAlpha (0.85f * lit));
        g.fillEllipse (cx - 0.1f * lw - 0.5f * s, cy - 0.12f * lw - 0.5f * s, s, s);
    }
    else
    {
        // The unlit lamp keeps only a faint fixed reflection in place of the hot spot.
        g.setColour (juce::Colours::white.withAlpha (0.18f));
        g.fillEllipse (juce::Rectangle<float> (0.3f * lw, 0.22f * lw).withCentre ({ cx - 0.12f * lw, cy - 0.16f * lw }));
    }
}
} // namespace rwgl7304::artwork
