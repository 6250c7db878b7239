/*
 * Paints the value bubble as a shadow, a rounded body with a top-to-bottom gradient and a dark
 * outline, and `text` centred in bold 13 px on top. `text` is read only here, so whoever sets it
 * must call repaint for the change to show.
 */
#include "KnobBubble.h"

#include "ui/look/UiPalette.h"

namespace rwgl7304::ui
{
KnobBubble::KnobBubble (const UiFonts* fontsToUse) : fonts (fontsToUse)
{
    setWantsKeyboardFocus (false);
}

KnobBubble::~KnobBubble() = default;

void KnobBubble::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    // The box is inset 1 px at the sides and 2 px at the top and bottom, so the shadow drawn 1.6
    // px lower still ends 0.4 px inside the bounds. jmax keeps the size at zero when the component
    // is narrower than 2 px or shorter than 4 px.
    const juce::Rectangle<float> box (bounds.getX() + 1.0f, bounds.getY() + 2.0f, juce::jmax (bounds.getWidth() - 2.0f, 0.0f),
                                      juce::jmax (bounds.getHeight() - 4.0f, 0.0f));

    g.setColour (juce::Colours::black.withAlpha (0.28f));
    g.fillRoundedRectangle (box.translated (0.0f, 1.6f), 5.0f);
    g.setGradientFill (juce::ColourGradient (UiPalette::capMid.brighter (0.15f), box.getX(), box.getY(), UiPalette::capDark, box.getX(),
                                             box.getBottom(), false));
    g.fillRoundedRectangle (box, 5.0f);
    g.setColour (UiPalette::inkBlack);
    g.drawRoundedRectangle (box, 5.0f, 1.0f);

    g.setColour (UiPalette::cream);
    // With no shared fonts, the embedded face is used at the same size and weight.
    g.setFont (fonts != nullptr ? makeUiFont (*fonts, 13.0f, true) : makeEmbeddedUiFont (13.0f, true));
    g.drawText (text, box, juce::Justification::centred, true);
}
} // namespace rwgl7304::ui
