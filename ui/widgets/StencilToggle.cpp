/*
 * Implements a latching toggle key that is drawn in one of two ways. When isImageMode reports
 * true, it uses the off, on and pressed bitmaps. Otherwise it draws a key cap laid out by
 * keyCapGeometry, with an optional lamp before the label. A warning outlines the key in red and,
 * on a drawn key, lights the lamp red. Clicks toggle the state, and keyPressed returns false so
 * keys pass on.
 */
#include "StencilToggle.h"

#include "KeyCapGeometry.h"
#include "ui/look/PanelDrawing.h"
#include "ui/look/UiPalette.h"

namespace rwgl7304::ui
{
namespace
{
// Measures the label laid out on one line, whitespace included, so keyCapGeometry can fit the cap
// and content to the text.
float lineWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    return glyphs.getBoundingBox (0, -1, true).getWidth();
}
} // namespace

StencilToggle::StencilToggle (const juce::String& buttonText, bool drawsLamp, const UiFonts* fontsToUse)
    : juce::Button (buttonText), showsLamp (drawsLamp), fonts (fontsToUse)
{
    setClickingTogglesState (true);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

StencilToggle::~StencilToggle() = default;

void StencilToggle::setImages (juce::Image off, juce::Image on, juce::Image pressed)
{
    // The by-value arguments are swapped in, and the previous images leave with the parameters
    // when the method returns.
    std::swap (offImage, off);
    std::swap (onImage, on);
    std::swap (pressedImage, pressed);
    repaint();
}

void StencilToggle::setWarning (bool shouldWarn)
{
    // Setting the same warning again does not repaint.
    if (warning == shouldWarn)
        return;

    warning = shouldWarn;
    repaint();
}

bool StencilToggle::keyPressed (const juce::KeyPress&)
{
    return false;
}

void StencilToggle::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    if (isImageMode())
        paintImageFace (g, isDown);
    else
        paintKey (g, isHighlighted, isDown);
}

void StencilToggle::paintImageFace (juce::Graphics& g, bool isDown)
{
    // A press shows the pressed image only when one is set. Otherwise the toggle state picks the
    // on or off face.
    const auto& face = (isDown && pressedImage.isValid()) ? pressedImage : (getToggleState() ? onImage : offImage);
    const auto disabled = ! isEnabled();

    if (disabled)
        g.beginTransparencyLayer (0.5f);

    g.drawImage (face, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);

    if (disabled)
        g.endTransparencyLayer();

    // The outline is drawn after the transparency layer closes, so a disabled key's warning is not
    // faded. It has a fixed 26 px height starting 3 px down.
    if (warning)
    {
        g.setColour (UiPalette::signalRed.withAlpha (0.75f));
        g.drawRoundedRectangle (2.0f, 3.0f, static_cast<float> (getWidth()) - 4.0f, 26.0f, 4.0f, 1.5f);
    }
}

void StencilToggle::paintKey (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto font = [this, &bounds] {
        // The font height follows the cap height that keyCapHeight derives from the component's
        // height.
        const auto height = keyCapFontHeight (keyCapHeight (bounds.getHeight()));
        return fonts != nullptr ? makeUiFont (*fonts, height, true) : makeEmbeddedUiFont (height, true);
    }();
    const auto label = getButtonText().toUpperCase();
    const auto geometry = keyCapGeometry (bounds, lineWidth (font, label), showsLamp);
    const auto cap = geometry.cap;
    const auto on = getToggleState();
    const auto disabled = ! isEnabled();

    if (disabled)
        g.beginTransparencyLayer (0.38f);

    // When on, the dark cap drops 0.8 px while pressed. When off, the well stays in place and a
    // dark wash further down marks the press.
    if (on)
        drawDarkCap (g, cap.translated (0.0f, isDown ? 0.8f : 0.0f));
    else
        drawLightWell (g, cap);

    if (warning)
    {
        g.setColour (UiPalette::signalRed.withAlpha (0.88f));
        g.drawRoundedRectangle (cap.getX() + 0.8f, cap.getY() + 0.8f, juce::jmax (cap.getWidth() - 1.6f, 0.0f),
                                juce::jmax (cap.getHeight() - 1.6f, 0.0f), 4.5f, 1.6f);
    }

    if (isDown && ! on)
    {
        g.setColour (juce::Colours::black.withAlpha (0.1f));
        g.fillRoundedRectangle (cap, 4.5f);
    }

    // Only a pressed key that is on moves its lamp and text down, matching the cap's 0.8 px drop.
    const auto dy = (isDown && on) ? 0.8f : 0.0f;
    auto x0 = geometry.contentLeft;

    if (showsLamp)
    {
        const auto ls = geometry.lampSize;
        // The lamp is red while warning and amber otherwise. It lights when the key is on or
        // warning, and never while the key is disabled.
        drawLamp (g, { x0, cap.getCentreY() + dy - 0.5f * ls, ls, ls }, warning ? UiPalette::signalRed : UiPalette::amber,
                  ! disabled && (on || warning));
        // The text starts after the lamp and its gap; without a lamp it starts at contentLeft.
        x0 += geometry.drawingGap + ls;
    }

    if (on)
        g.setColour (UiPalette::cream);
    else
        g.setColour (isHighlighted ? UiPalette::inkBrown : UiPalette::inkBrown.withAlpha (0.88f));

    g.setFont (font);
    // jmax keeps the text width at zero when the lamp already reaches textRight. The text is
    // clipped with an ellipsis if too long.
    g.drawText (label, juce::Rectangle<float> (x0, cap.getY() + dy, juce::jmax (geometry.textRight - x0, 0.0f), cap.getHeight()),
                juce::Justification::centredLeft, true);

    // This closes the layer opened for a disabled key, after the lamp and label have been drawn
    // inside it.
    if (disabled)
        g.endTransparencyLayer();
}
} // namespace rwgl7304::ui
