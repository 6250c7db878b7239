/*
 * Draws a preset-step key: a light well holding a triangular arrow, darkened and nudged right
 * while pressed and faded when disabled. Clicks do not toggle the state, and both key handlers
 * return false, so key presses pass on to other components.
 */
#include "PresetStepButton.h"

#include "ui/look/PanelDrawing.h"
#include "ui/look/UiPalette.h"

namespace rwgl7304::ui
{
PresetStepButton::PresetStepButton (const juce::String& name) : juce::Button (name)
{
    setClickingTogglesState (false);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

PresetStepButton::~PresetStepButton() = default;

bool PresetStepButton::keyPressed (const juce::KeyPress&)
{
    return false;
}

bool PresetStepButton::keyStateChanged (bool)
{
    return false;
}

void PresetStepButton::paintButton (juce::Graphics& g, bool, bool isDown)
{
    const auto disabled = ! isEnabled();

    // The layer opened here is closed at the end of the method; there is no early return in
    // between, so every path closes it.
    if (disabled)
        g.beginTransparencyLayer (0.38f);

    const auto bounds = getLocalBounds().toFloat();
    const juce::Rectangle<float> well (bounds.getX() + 5.0f, bounds.getY() + 7.0f, juce::jmax (bounds.getWidth() - 10.0f, 0.0f),
                                       juce::jmax (bounds.getHeight() - 14.0f, 0.0f));
    drawLightWell (g, well);

    if (isDown)
    {
        g.setColour (juce::Colours::black.withAlpha (0.1f));
        g.fillRoundedRectangle (well, 4.5f);
    }

    // The arrow spans 22% to 78% of the well's height and 30% to 70% of its width. For a 40 px
    // wide well, the tip sits at 12 px and the base at 28 px, so the arrow points left until
    // pointsRight swaps the two.
    const auto ty = well.getY() + 0.22f * well.getHeight();
    const auto th = juce::jmax (0.56f * well.getHeight(), 0.0f);
    // The base is computed from the tip, so pressing shifts the whole arrow 0.8 px right,
    // whichever way it points.
    auto tipX = well.getX() + 0.3f * well.getWidth() + (isDown ? 0.8f : 0.0f);
    auto baseX = tipX + juce::jmax (0.4f * well.getWidth(), 0.0f);

    if (pointsRight)
        std::swap (tipX, baseX);

    juce::Path arrow;
    arrow.addTriangle (baseX, ty, baseX, ty + th, tipX, ty + 0.5f * th);
    g.setColour (UiPalette::inkBrown.withAlpha (0.88f));
    g.fillPath (arrow);

    if (disabled)
        g.endTransparencyLayer();
}
} // namespace rwgl7304::ui
