/*
 * A red lamp drawn dark or lit by drawLamp at the centre of the component. Any click clears it and
 * then calls onClick.
 */
#include "ClipLamp.h"

#include "ui/look/PanelDrawing.h"
#include "ui/look/UiPalette.h"

namespace rwgl7304::ui
{
ClipLamp::ClipLamp()
{
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

ClipLamp::~ClipLamp() = default;

void ClipLamp::setLit (bool shouldBeLit)
{
    if (lit == shouldBeLit)
        return;

    lit = shouldBeLit;
    repaint();
}

void ClipLamp::mouseDown (const juce::MouseEvent&)
{
    setLit (false);

    if (onClick != nullptr)
        onClick();
}

void ClipLamp::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    // The lamp is 0.32 of the shorter side, capped at 10.5. For example, bounds of 40 x 20 give
    // 6.4, and bounds of 60 x 60 give 10.5.
    const auto d = juce::jmin (0.32f * juce::jmin (bounds.getWidth(), bounds.getHeight()), 10.5f);
    drawLamp (g, juce::Rectangle<float> (d, d).withCentre (bounds.getCentre()), UiPalette::signalRed, lit);
}

bool ClipLamp::keyPressed (const juce::KeyPress&)
{
    // Returning false lets every key pass on to the parent.
    return false;
}
} // namespace rwgl7304::ui
