/*
 * setState takes the previous shown value through gateKeyShownDb to get the new one, and then
 * takes that through gateKeyLampMask to get the bits of the lit lamps. paint only reads litMask
 * and draws two matching columns of ten lamps from it. The shown value and the active flag are
 * stored on every call that changes either one, but a repaint happens only when the mask differs.
 */
#include "GateKeyMeter.h"

#include "MeterStepping.h"
#include "ui/look/UiPalette.h"

namespace rwgl7304::ui
{
GateKeyMeter::GateKeyMeter()
{
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
}

GateKeyMeter::~GateKeyMeter() = default;

void GateKeyMeter::setState (bool isActive, float gainReductionDb)
{
    const auto shown = gateKeyShownDb (shownDb, isActive, gainReductionDb);

    // If neither the active flag nor the shown value has changed, nothing is stored and there is
    // no repaint.
    if (isActive == active && rwgl7304::approximatelyEqual (shown, shownDb))
        return;

    const auto mask = gateKeyLampMask (isActive, shown);
    shownDb = shown;
    active = isActive;

    // shownDb has already been updated, so the fall continues even while the lamps stay the same.
    if (mask != litMask)
    {
        litMask = mask;
        repaint();
    }
}

void GateKeyMeter::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto ax = bounds.getX() + 7.0f, ay = bounds.getY() + 9.0f;
    const auto aw = juce::jmax (bounds.getWidth() - 14.0f, 0.0f), ah = juce::jmax (bounds.getHeight() - 18.0f, 0.0f);
    const auto pitch = ah / 10.0f;
    // Example: a 40 × 120 component gives aw 26, ah 102, pitch 10.2, and d = min(9.88, 7.2, 11) =
    // 7.2.
    const auto d = juce::jmin (0.38f * aw, pitch - 3.0f, 11.0f);

    for (const auto columnX : { ax + 0.27f * aw, ax + aw - 0.27f * aw })
    {
        for (int k = 0; k < 10; ++k)
        {
            const auto lx = columnX - 0.5f * d;
            // Lamp k sits k pitches up from the bottom, centred in its slot.
            const auto ly = ay + ah - (static_cast<float> (k) + 0.5f) * pitch - 0.5f * d;

            // Each lamp draws a soft shadow offset downward, then a black rim 1.2 wider on each
            // side, then the lens.
            g.setColour (juce::Colours::black.withAlpha (0.3f));
            g.fillEllipse (lx - 0.5f, ly + 1.1f, juce::jmax (d + 1.0f, 0.0f), juce::jmax (d + 1.0f, 0.0f));
            g.setColour (UiPalette::inkBlack);
            g.fillEllipse (lx - 1.2f, ly - 1.2f, juce::jmax (d + 2.4f, 0.0f), juce::jmax (d + 2.4f, 0.0f));

            const auto e = juce::jmax (d - 1.2f, 0.0f);
            const juce::Rectangle<float> lens (lx + 0.6f, ly + 0.6f, e, e);
            const auto cx = lens.getCentreX(), cy = lens.getCentreY();

            // Bit k of litMask decides whether lamp k draws lit or unlit.
            if ((litMask >> k) & 1u)
            {
                const auto& lit = UiPalette::gateLampLit;
                juce::ColourGradient fill (lit.brighter (0.8f), cx - 0.12f * e, cy - 0.14f * e, lit.darker (0.5f), lens.getX(), lens.getBottom(), true);
                fill.addColour (0.6, lit);
                g.setGradientFill (fill);
                g.fillEllipse (lens);
                g.setColour (juce::Colours::white.withAlpha (0.55f));
                g.fillEllipse (juce::Rectangle<float> (0.28f * e, 0.24f * e).withCentre ({ cx - 0.12f * e, cy - 0.16f * e }));
            }
            else
            {
                g.setGradientFill (juce::ColourGradient (UiPalette::gateLampUnlitTop, cx, lens.getY(), UiPalette::gateLampUnlitBottom, cx, lens.getBottom(), false));
                g.fillEllipse (lens);
                g.setColour (juce::Colours::white.withAlpha (0.1f));
                g.fillEllipse (juce::Rectangle<float> (0.3f * e, 0.2f * e).withCentre ({ cx - 0.1f * e, cy - 0.18f * e }));
            }
        }
    }
}
} // namespace rwgl7304::ui
