/*
 * Renders the EQ workspace backdrop. It first fills the whole image with painted steel in image
 * pixels, then draws in workspace pixels through workspaceToImage, which doubles and then offsets
 * by (8, 80). On top it draws the plate bevel, four screws, the titles, the analyser window, the
 * four band sections, each knob's scale, legend and value well, and the character column.
 * Positions come from WorkspacePlaces and workspaceKnobs, the same tables PreviewComposer uses to
 * overlay knob strips and text on these marks.
 */
#include "WorkspacePanelRenderer.h"

#include "KnobScale.h"
#include "PanelLayout.h"
#include "ui/look/UiPalette.h"

#include <cmath>

namespace rwgl7304::artwork
{
namespace
{
using Palette = rwgl7304::ui::UiPalette;

juce::Rectangle<float> boxOf (const PanelBox& box)
{
    return { static_cast<float> (box.x), static_cast<float> (box.y), static_cast<float> (box.width), static_cast<float> (box.height) };
}

const char* legendOf (const juce::String& key)
{
    // Keys ending in amountDb get GAIN, keys ending in ".q" get Q, and every other key gets FREQ.
    // So "eq.body.q" gives Q and "eq.air.frequency" gives FREQ.
    if (key.endsWith ("amountDb"))
        return "GAIN";

    return key.endsWith (".q") ? "Q" : "FREQ";
}
} // namespace

juce::AffineTransform WorkspacePanelRenderer::workspaceToImage()
{
    // The scale is applied before the translation, so workspace point (x, y) maps to (2x + 8, 2y +
    // 80). For example, (100, 50) becomes (208, 180).
    return juce::AffineTransform::scale (2.0f).translated (8.0f, 80.0f);
}

juce::Image WorkspacePanelRenderer::render (const ArtworkFonts& fonts, int width, int height)
{
    juce::Image image (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
    // Runs before the transform is set, so the steel covers every image pixel, including the area
    // outside the plate.
    Engraving::paintedSteel (image, image.getBounds(), 2.0f, 41u);

    juce::Graphics g (image);
    g.addTransform (workspaceToImage());
    const Engraving engraving (fonts);

    // The same rectangle the preview clips the workspace to, here in workspace pixels.
    const juce::Rectangle<float> plate (WorkspacePlaces::clipLeft, WorkspacePlaces::clipTop,
                                        WorkspacePlaces::clipRight - WorkspacePlaces::clipLeft,
                                        WorkspacePlaces::clipBottom - WorkspacePlaces::clipTop);

    // The plate's bevel: lit along the top and left, shaded along the bottom and right.
    {
        const auto inner = plate.reduced (3.0f);
        juce::Path bevel;
        bevel.addRectangle (plate);
        bevel.addRectangle (inner);
        // With even-odd filling, only the 3 px ring between the outer and inner rectangles is
        // painted. The gradient runs from white at top-left to black at bottom-right, so the top
        // and left are lit.
        bevel.setUsingNonZeroWinding (false);
        juce::ColourGradient light (juce::Colours::white.withAlpha (0.5f), plate.getX(), plate.getY(),
                                    juce::Colours::black.withAlpha (0.35f), plate.getRight(), plate.getBottom(), false);
        g.setGradientFill (light);
        g.fillPath (bevel);
        g.setColour (Palette::inkBrown.withAlpha (0.6f));
        g.drawRect (plate, 1.0f);
    }

    // The screws sit 14 px in from each plate corner. Those left of x 700 turn 35 degrees, the
    // others -52 degrees, and those below y 400 turn a further 1.1 radians.
    for (const auto& [x, y] : { std::pair { plate.getX() + 14.0f, plate.getY() + 14.0f }, std::pair { plate.getRight() - 14.0f, plate.getY() + 14.0f },
                                std::pair { plate.getX() + 14.0f, plate.getBottom() - 14.0f }, std::pair { plate.getRight() - 14.0f, plate.getBottom() - 14.0f } })
        engraving.screw (g, { x, y }, 6.0f, juce::degreesToRadians (x < 700.0f ? 35.0f : -52.0f) + (y > 400.0f ? 1.1f : 0.0f));

    engraving.text (g, "EQUALISER WORKSPACE", { 164.0f, 84.0f, 500.0f, 24.0f }, 17.0f, true, 0.22f, juce::Justification::centredLeft);
    engraving.text (g, juce::String::fromUTF8 ("FOUR BANDS  \xc2\xb7  INPUT HIGH-PASS AND LOW-PASS"), { 164.0f, 106.0f, 500.0f, 14.0f }, 8.5f, true, 0.3f,
                    juce::Justification::centredLeft);
    engraving.text (g, "BRINDLOW", { 900.0f, 84.0f, 296.0f, 24.0f }, 16.0f, true, 0.32f, juce::Justification::centredRight);
    engraving.text (g, "RW-GLIDE04", { 900.0f, 106.0f, 296.0f, 14.0f }, 9.0f, true, 0.3f, juce::Justification::centredRight);

    // The analyser window is drawn 1 px larger than the analyser box on every side.
    engraving.window (g, boxOf (WorkspacePlaces::analyser).expanded (1.0f), 5.0f, 4.0f);

    // The four band groups under the analyser.
    const std::pair<const char*, juce::Rectangle<float>> groups[] = {
        { "LF", { 186.0f, 532.0f, 226.0f, 178.0f } },
        { "LMF", { 424.0f, 532.0f, 266.0f, 178.0f } },
        { "HMF", { 698.0f, 532.0f, 262.0f, 178.0f } },
        { "HF", { 970.0f, 532.0f, 226.0f, 178.0f } },
    };

    for (const auto& [title, area] : groups)
        engraving.section (g, area, title, 10.0f);

    for (const auto& knob : workspaceKnobs)
    {
        const juce::Point<float> centre (static_cast<float> (knob.centreX) - 4.0f, WorkspacePlaces::knobCentreY);
        const auto size = static_cast<float> (knob.size);
        // The radius is 42% of the size for knobs of 66 px or more, 41% otherwise; size 66 gives
        // 27.72. The numbers sit at radius + 5 + 0.95 x 8, that is radius + 12.6.
        const auto radius = (knob.size >= 66 ? 0.42f : 0.41f) * size;
        const auto textHeight = 8.0f;
        engraving.knobScale (g, knobScaleFor (knob.key), centre, radius, textHeight, radius + 5.0f + 0.95f * textHeight);

        const juce::String legend (legendOf (knob.key));
        // The legend is centred 25 px beyond the scale radius, straight above the knob centre.
        engraving.text (g, legend, juce::Rectangle<float> (60.0f, 11.0f).withCentre (centre.translated (0.0f, -(radius + 25.0f))),
                        8.0f, true, 0.16f);

        // Each value well starts at centreX - 40, the same left edge the preview uses for its
        // value text.
        const juce::Rectangle<float> valueBox (static_cast<float> (knob.centreX) - 40.0f, WorkspacePlaces::valueBoxY,
                                               WorkspacePlaces::valueBoxWidth, WorkspacePlaces::valueBoxHeight);
        engraving.labelWell (g, valueBox, 4.0f);
    }

    // The character column: the selector, its description, and the three buttons.
    engraving.section (g, { 1236.0f, 196.0f, 192.0f, 514.0f }, "CHARACTER", 10.0f);
    engraving.labelWell (g, boxOf (WorkspacePlaces::descriptionBox), 5.0f);
    engraving.line (g, { 1252.0f, 454.0f, 1412.0f, 454.0f });
    engraving.line (g, { 1252.0f, 610.0f, 1412.0f, 610.0f });
    engraving.text (g, "CURVES", { 1252.0f, 508.0f, 160.0f, 12.0f }, 7.5f, true, 0.25f);
    engraving.text (g, "RETURN", { 1252.0f, 615.0f, 160.0f, 12.0f }, 7.5f, true, 0.25f);
    return image;
}
} // namespace rwgl7304::artwork
