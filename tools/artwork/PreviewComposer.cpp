/*
 * Builds review pictures of the editor on its 1584 x 840 canvas. mainPanel and workspace each
 * create the image, scale the Graphics by the requested factor and call paintCanvas first.
 * mainPanel then calls paintStripControls; workspace moves 52 px down past the header and calls
 * paintWorkspace. Every film strip is looked up by resource name in the shared images map through
 * drawFrame, which draws nothing for a missing or invalid name. Each knob's frame comes from its
 * default value: the knob's scale turns it into a travel proportion, and knobFrameFor turns that
 * into one of 73 frames. Widgets the editor paints itself are drawn as plain shapes.
 */
#include "PreviewComposer.h"

#include "KnobScale.h"
#include "PanelLayout.h"
#include "ui/look/UiPalette.h"

#include <cmath>

namespace rwgl7304::artwork
{
namespace
{
using Palette = rwgl7304::ui::UiPalette;

// Both zooms enlarge by 5.5% about a fixed point, and that point stays where it is. For the panel,
// (792, 446) maps to itself while (0, 0) moves to about (-43.6, -24.5).
const juce::AffineTransform panelZoom = juce::AffineTransform::scale (1.055f, 1.055f, 792.0f, 446.0f);
// The workspace is already shifted 52 px down when this zoom is applied, so its pivot at y 394
// lands on canvas y 446, the same pivot the panel zoom uses.
const juce::AffineTransform workspaceZoom = juce::AffineTransform::scale (1.055f, 1.055f, 792.0f, 394.0f);

/** Each knob's default value, in the units of its printed scale: its parameter's default, but for
    the knobs whose scale is not one parameter's travel. */
float defaultValueOf (const juce::String& key)
{
    // The preview shows the default compressor character, VCA; attack and release sit mid-sweep;
    // the drive's scale counts tenths of its travel, and no drive is the bottom of it.
    if (key == "comp.shared.ratio")
        return parameterDefaultOf (ParameterIds::compVcaRatio);

    if (key == "comp.shared.attackMs" || key == "comp.shared.releaseMs")
        return 0.5f;

    if (key == ParameterIds::satDriveDb)
        return 0.0f;

    // A key that is not in the parameter catalogue gives a negative row and falls back to 0.
    const auto row = parameterRowOf (key.toRawUTF8());
    return row >= 0 ? parameterCatalogue[row].defaultValue : 0.0f;
}

/** The frame the editor shows for a travel proportion: 120 value steps spread over 73 frames. */
int knobFrameFor (float proportion)
{
    // Clamps the proportion to 0..1, rounds it to one of 120 steps (0..119), then rounds that step
    // onto frames 0..72. For example, 0.25 gives step 30 and frame 18, and 1.0 gives step 119 and
    // frame 72.
    const auto step = juce::roundToInt (119.0f * juce::jlimit (0.0f, 1.0f, proportion));
    return juce::roundToInt (72.0f * static_cast<float> (step) / 119.0f);
}

juce::Rectangle<float> canvasBox (const PanelBox& box)
{
    // Maps a panel-image box onto the canvas by shifting it (-4, +12), which undoes the editor's
    // (4, -12) offset. A box at (100, 50) is drawn at (96, 62).
    return { static_cast<float> (box.x - 4), static_cast<float> (box.y + 12), static_cast<float> (box.width), static_cast<float> (box.height) };
}

juce::Rectangle<float> boxOf (const PanelBox& box)
{
    // Workspace boxes are already in workspace pixels, so they are only converted to float with no
    // offset.
    return { static_cast<float> (box.x), static_cast<float> (box.y), static_cast<float> (box.width), static_cast<float> (box.height) };
}
} // namespace

juce::Image PreviewComposer::mainPanel (float scale) const
{
    // The image is cleared on creation and sized to the canvas times scale, so a scale of 0.5
    // gives 792 x 420. The transform below lets all later painting use the 1584 x 840 design
    // units.
    juce::Image image (juce::Image::RGB, juce::roundToInt (1584.0f * scale), juce::roundToInt (840.0f * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    paintCanvas (g);
    paintStripControls (g);
    return image;
}

juce::Image PreviewComposer::workspace (float scale) const
{
    juce::Image image (juce::Image::RGB, juce::roundToInt (1584.0f * scale), juce::roundToInt (840.0f * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    paintCanvas (g);
    // Workspace y 0 now sits on canvas y 52, just under the header band that paintCanvas painted.
    g.addTransform (juce::AffineTransform::translation (0.0f, 52.0f));
    paintWorkspace (g);
    return image;
}

void PreviewComposer::paintCanvas (juce::Graphics& g) const
{
    // Paints a 52 px header gradient, then a 1 px line on its last row, y 51.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1b1c1a), 0.0f, 0.0f, juce::Colour (0xff30261e), 0.0f, 52.0f, false));
    g.fillRect (0, 0, 1584, 52);
    g.setColour (juce::Colour (0xff826140).withAlpha (0.7f));
    g.fillRect (0, 51, 1584, 1);

    {
        juce::Graphics::ScopedSaveState state (g);
        // Without this clip, the zoomed panel image would spill up into the header band.
        g.reduceClipRegion (0, 52, 1584, 788);
        g.addTransform (panelZoom);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        // If there is no panel image, this area keeps the image's cleared pixels.
        const auto found = images.find ("panel_3d_png");

        if (found != images.end())
        {
            g.setOpacity (1.0f);
            // Copies the panel image at 1:1 from source (4, 40) to canvas (0, 52). Panel pixel (x,
            // y) therefore lands at (x - 4, y + 12), the same shift canvasBox applies to the
            // controls.
            g.drawImage (found->second, 0, 52, 1584, 788, 4, 40, 1584, 788);
        }
    }

    // The header legend as the editor paints it.
    g.setFont (fonts.font (13.0f, true));
    // The three 62 px tabs start at x 56. Each of the first two is followed by an 18 px step for
    // its arrow, so the tabs sit at 56, 136 and 216.
    float x = 56.0f;
    const char* labels[] = { "GATE", "COMP", "EQ" };

    for (int i = 0; i < 3; ++i)
    {
        g.setColour (juce::Colour (0xff26221c));
        g.fillRoundedRectangle (x, 14.0f, 62.0f, 24.0f, 4.0f);
        g.setColour (Palette::cream.withAlpha (0.9f));
        // The text box (y 10..42) is taller than the rounded tab (y 14..38), but both are centred
        // on y 26.
        g.drawText (labels[i], juce::Rectangle<float> (x, 10.0f, 62.0f, 32.0f), juce::Justification::centred, true);
        x += 62.0f;

        if (i < 2)
        {
            juce::Path arrow;
            arrow.addTriangle (x + 6.0f, 21.0f, x + 6.0f, 31.0f, x + 12.0f, 26.0f);
            g.setColour (Palette::amber);
            g.fillPath (arrow);
            x += 18.0f;
        }
    }
}

void PreviewComposer::paintStripControls (juce::Graphics& g) const
{
    // No saved state wraps this zoom. It stays in force for everything painted after it, and this
    // is the last painter mainPanel calls.
    g.addTransform (panelZoom);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    for (const auto& knob : panelKnobs)
    {
        const auto proportion = knobScaleFor (knob.key).proportionOf (defaultValueOf (knob.key));
        drawFrame (g, knob.image, knobFrameFor (proportion), 73,
                   canvasBox ({ knob.x, knob.y, knob.w, knob.h }));
    }

    // The needle strip has 120 frames, and frame 0 is the needle at rest.
    drawFrame (g, "meter_gr_needle_png", 0, 120, canvasBox (PanelPlaces::grMeter));

    // Each switch or toggle is a single-frame image whose name fixes the state it shows, so it is
    // drawn as frame 0 of 1.
    const std::pair<const char*, const PanelBox*> switches[] = {
        { "button_gate_mode_0_png", &PanelPlaces::gateModeSwitch },
        { "button_comp_mode_2_png", &PanelPlaces::compressorModeSwitch },
        { "button_slope_0_png", &PanelPlaces::slopeSwitch },
        { "button_eq_mode_0_png", &PanelPlaces::eqCharacterSwitch },
        { "button_gate_in_off_png", &PanelPlaces::gateInToggle },
        { "button_eq_in_on_png", &PanelPlaces::eqInToggle },
        { "button_comp_in_on_png", &PanelPlaces::compressorInToggle },
        { "button_ext_sc_off_png", &PanelPlaces::externalKeyToggle },
        { "button_pre_eq_on_png", &PanelPlaces::preEqToggle },
        { "button_key_listen_off_png", &PanelPlaces::keyListenToggle },
        { "button_polarity_off_png", &PanelPlaces::polarityToggle },
        { "button_auto_release_off_png", &PanelPlaces::autoReleaseToggle },
    };

    for (const auto& [name, box] : switches)
        drawFrame (g, name, 0, 1, canvasBox (*box));

    // The widgets that draw themselves, as simple stand-ins: clip lamps, level bars' dark segments, gate lamps.
    for (const auto* lamp : { &PanelPlaces::inputClipLamp, &PanelPlaces::outputClipLamp })
    {
        const auto area = canvasBox (*lamp);
        // The lamp diameter is 32% of the box's shorter side, capped at 10.5. A 20 x 30 box gives
        // d = 6.4, and the grey dot is inset by 16% of d all round, inside a black disc.
        const auto d = juce::jmin (0.32f * juce::jmin (area.getWidth(), area.getHeight()), 10.5f);
        g.setColour (Palette::inkBlack);
        g.fillEllipse (juce::Rectangle<float> (d, d).withCentre (area.getCentre()));
        g.setColour (Palette::lampOff.darker (0.2f));
        g.fillEllipse (juce::Rectangle<float> (d, d).withCentre (area.getCentre()).reduced (0.16f * d));
    }

    {
        const auto bars = canvasBox (PanelPlaces::levelBars);
        // Four bar columns at these x offsets, 24 segments each, counted from the bottom: n = 0
        // sits at 4.12 + 23 x 10.0703 below the top. Segments 0-17 are green, 18-21 amber and
        // 22-23 red. The first two bars light segments below 15, the other two below 14, and unlit
        // segments are darkened and made translucent.
        const float xs[] = { 4.276f, 15.277f, 57.589f, 68.590f };

        for (int bar = 0; bar < 4; ++bar)
            for (int n = 0; n < 24; ++n)
            {
                const auto c = n <= 17 ? juce::Colour (0xff54c05e) : (n <= 21 ? juce::Colour (0xffd89b3a) : juce::Colour (0xffd8453a));
                const auto lit = bar < 2 ? n < 15 : n < 14;
                g.setColour (lit ? c : c.darker (0.9f).withAlpha (0.75f));
                g.fillRoundedRectangle (bars.getX() + xs[bar], bars.getY() + 4.12f + static_cast<float> (23 - n) * 10.0703f, 6.601f, 7.447f, 1.5f);
            }
    }

    {
        const auto meter = canvasBox (PanelPlaces::gateMeter);
        // The lamp area is the meter less 14 x 18 px of margin, split into ten rows of pitch p.
        // The diameter is the smallest of 38% of the width, p - 3 and 11.
        const auto aw = meter.getWidth() - 14.0f, ah = meter.getHeight() - 18.0f, p = ah / 10.0f;
        const auto d = juce::jmin (0.38f * aw, p - 3.0f, 11.0f);

        for (const auto cx : { meter.getX() + 7.0f + 0.27f * aw, meter.getX() + 7.0f + 0.73f * aw })
            for (int k = 0; k < 10; ++k)
            {
                // Top edge of lamp k: rows count up from the bottom of the lamp area, and each
                // centre sits half a pitch into its row.
                const auto ly = meter.getY() + 9.0f + ah - (static_cast<float> (k) + 0.5f) * p - 0.5f * d;
                g.setColour (Palette::inkBlack);
                // A black disc 1.2 px wider than the lamp on every side, then a coloured dot inset
                // 0.6 px, both on one centre. Only the lowest three rows are lit.
                g.fillEllipse (cx - 0.5f * d - 1.2f, ly - 1.2f, d + 2.4f, d + 2.4f);
                g.setColour (k < 3 ? juce::Colour (0xff5fd867) : juce::Colour (0xff1d3a22));
                g.fillEllipse (cx - 0.5f * d + 0.6f, ly + 0.6f, d - 1.2f, d - 1.2f);
            }
    }

    paintAnalyserStandIn (g, canvasBox (PanelPlaces::analyser));
}

void PreviewComposer::paintWorkspace (juce::Graphics& g) const
{
    // Scoped so the zoom and clip set here end when the workspace is done.
    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (workspaceZoom);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    {
        juce::Graphics::ScopedSaveState clip (g);
        juce::Path plate;
        plate.addRectangle (juce::Rectangle<float>::leftTopRightBottom (WorkspacePlaces::clipLeft, WorkspacePlaces::clipTop,
                                                                        WorkspacePlaces::clipRight, WorkspacePlaces::clipBottom));
        g.reduceClipRegion (plate);
        const auto found = images.find ("eq_workspace_panel_png");

        if (found != images.end())
        {
            g.setOpacity (1.0f);
            // Draws the 3168 x 1576 region at (8, 80) into 1584 x 788 workspace pixels. This
            // halves it and undoes WorkspacePanelRenderer::workspaceToImage, which doubles and
            // then offsets by (8, 80).
            g.drawImage (found->second, 0, 0, 1584, 788, 8, 80, 3168, 1576);
        }

        g.setColour (juce::Colour (0xff302b25));
        g.setFont (fonts.font (16.0f, true));
        // These ten strings follow the order of workspaceKnobs. Each 72 px box starts 40 px left
        // of centreX, so its centre is centreX - 4, the same as the knob's centre.
        const char* values[] = { "0.0 dB", "70 Hz", "0.0 dB", "470 Hz", "0.71", "0.0 dB", "2.70 kHz", "0.71", "0.0 dB", "10.0 kHz" };

        for (size_t i = 0; i < workspaceKnobs.size(); ++i)
            g.drawText (values[i], juce::Rectangle<float> (static_cast<float> (workspaceKnobs[i].centreX) - 40.0f, 664.0f, 72.0f, 25.0f),
                        juce::Justification::centred, true);

        g.setFont (fonts.font (14.5f, false));
        // Fits the text into at most three lines, with a minimum horizontal scale of 1.0, so the
        // text is never squeezed.
        g.drawFittedText ("Broad curves\nwith gentle interaction", boxOf (WorkspacePlaces::descriptionBox).toNearestInt(),
                          juce::Justification::centred, 3, 1.0f);
    }

    for (const auto& knob : workspaceKnobs)
    {
        const auto proportion = knobScaleFor (knob.key).proportionOf (defaultValueOf (knob.key));
        const auto half = knob.size / 2;
        // The square's top-left is offset by half the size from (centreX - 4, knobCentreY). For
        // centreX 200 and size 66 the knob spans x 163..229, centred on 196.
        drawFrame (g, knob.image, knobFrameFor (proportion), 73,
                   { static_cast<float> (knob.centreX - half - 4), WorkspacePlaces::knobCentreY - static_cast<float> (half),
                     static_cast<float> (knob.size), static_cast<float> (knob.size) });
    }

    // Workspace buttons use their layout boxes directly; unlike the panel controls, they take no
    // canvas shift.
    drawFrame (g, "eq_workspace_mode_0_png", 0, 1, boxOf (WorkspacePlaces::characterSwitch));
    drawFrame (g, "eq_workspace_in_on_png", 0, 1, boxOf (WorkspacePlaces::eqInButton));
    drawFrame (g, "eq_workspace_compare_off_png", 0, 1, boxOf (WorkspacePlaces::compareButton));
    drawFrame (g, "eq_workspace_back_off_png", 0, 1, boxOf (WorkspacePlaces::backButton));
    paintAnalyserStandIn (g, boxOf (WorkspacePlaces::analyser));
}

void PreviewComposer::paintAnalyserStandIn (juce::Graphics& g, juce::Rectangle<float> area) const
{
    // A dark fill, then nine faint lines each way at tenths of the area, then one amber line along
    // the vertical centre, inset 4 px at each end.
    g.setColour (juce::Colour (0xff121512));
    g.fillRect (area);
    g.setColour (juce::Colour (0xff92aaa0).withAlpha (0.12f));

    for (int i = 1; i < 10; ++i)
    {
        const auto x = area.getX() + area.getWidth() * static_cast<float> (i) / 10.0f;
        const auto y = area.getY() + area.getHeight() * static_cast<float> (i) / 10.0f;
        g.drawVerticalLine (juce::roundToInt (x), area.getY(), area.getBottom());
        g.drawHorizontalLine (juce::roundToInt (y), area.getX(), area.getRight());
    }

    g.setColour (Palette::curveAmber);
    g.drawHorizontalLine (juce::roundToInt (area.getCentreY()), area.getX() + 4.0f, area.getRight() - 4.0f);
}

void PreviewComposer::drawFrame (juce::Graphics& g, const juce::String& name, int frame, int frameCount, juce::Rectangle<float> area) const
{
    // A name that is missing or maps to an invalid image draws nothing.
    const auto found = images.find (name);

    if (found == images.end() || ! found->second.isValid())
        return;

    const auto& strip = found->second;
    // Frames are equal slices of the strip, found by integer division: a 7300 px strip of 73
    // frames gives 100 px per frame. The chosen slice is stretched into the area, rounded to whole
    // pixels.
    const auto frameHeight = strip.getHeight() / frameCount;
    g.setOpacity (1.0f);
    g.drawImage (strip, juce::roundToInt (area.getX()), juce::roundToInt (area.getY()), juce::roundToInt (area.getWidth()),
                 juce::roundToInt (area.getHeight()), 0, frame * frameHeight, strip.getWidth(), frameHeight);
}
} // namespace rwgl7304::artwork
