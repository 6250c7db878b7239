/*
 * Shows one floating bubble over the panel. It holds either the value of the knob under or held by
 * the pointer, or a hover help text. The class listens to the panel's own mouse events and to each
 * followed knob: a press or drag shows a knob with no countdown, an entry shows it with the
 * release countdown, and an exit starts the exit countdown. tick refreshes the shown knob's text
 * and advances the countdown through stepBubbleHideTicks. It runs the hover help's timer only
 * while no knob is shown, so the value and a help text never compete for the bubble.
 */
#include "ui/panel/ValueBubble.h"

#include "ui/widgets/BubbleTextAndPlacement.h"

namespace rwgl7304::ui::panel
{
namespace
{
FilmstripKnob* knobOfEvent (const juce::MouseEvent& e)
{
    // Events from the panel itself, or from a disabled knob, give null, and showKnob then does
    // nothing.
    auto* knob = dynamic_cast<FilmstripKnob*> (e.eventComponent);
    return knob != nullptr && knob->isEnabled() ? knob : nullptr;
}
} // namespace

ValueBubble::ValueBubble (juce::Component& p, const juce::Component& avoid, const UiFonts& f, MillisecondClock clock)
    : panel (p), avoided (avoid), fonts (f), bubble (&f),
      hoverHelp (
          std::move (clock), [this] (juce::Component& control, const juce::String& text) { showHelp (control, text); },
          [this] { bubble.setVisible (false); })
{
    // The bubble lets clicks through to what lies beneath and stays above its siblings.
    bubble.setInterceptsMouseClicks (false, false);
    bubble.setAlwaysOnTop (true);
    bubble.setName ("Knob value");
    // Only the panel's own events arrive here, not its children's; knobs are added one by one
    // through follow.
    panel.addMouseListener (this, false);
}

ValueBubble::~ValueBubble()
{
    // The listeners are removed during destruction so that no mouse event reaches a half-destroyed
    // bubble.
    shownKnob = nullptr;
    bubble.setVisible (false);
    panel.removeMouseListener (this);

    for (auto* knob : knobs)
        knob->removeMouseListener (this);

    hoverHelp.removeAll();
}

void ValueBubble::follow (FilmstripKnob& knob)
{
    knob.addMouseListener (this, false);
    knobs.push_back (&knob);
}

//==============================================================================
void ValueBubble::mouseEnter (const juce::MouseEvent& e)
{
    showKnob (e, false);
}

void ValueBubble::mouseExit (const juce::MouseEvent& e)
{
    // Only the shown knob starts a countdown, and only when none is running, so a running
    // countdown is not restarted.
    if (e.eventComponent == shownKnob && hideTicks == 0)
        hideTicks = BubbleTiming::hideTicksAfterExit;
}

void ValueBubble::mouseDown (const juce::MouseEvent& e)
{
    hoverHelp.hide();
    showKnob (e, true);
}

void ValueBubble::mouseDrag (const juce::MouseEvent& e)
{
    showKnob (e, true);
}

//==============================================================================
void ValueBubble::showKnob (const juce::MouseEvent& e, bool pressed)
{
    auto* knob = knobOfEvent (e);

    if (knob == nullptr)
        return;

    hoverHelp.forget();

    shownKnob = knob;
    // The countdown is 0 while pressed. stepBubbleHideTicks receives the mouse-button state on
    // each tick.
    hideTicks = pressed ? 0 : BubbleTiming::hideTicksAfterRelease;
    bubble.setBounds (knobBubbleBounds (knob->getBoundsInParent(), avoided.getBoundsInParent()));
    setText (formatBubbleText (knob->getTextFromValue (knob->getValue())));
    bubble.setVisible (true);
    bubble.toFront (false);
}

void ValueBubble::showHelp (juce::Component& control, const juce::String& text)
{
    const int width = helpBubbleWidth (makeUiFont (fonts, 13.0f, true).getStringWidthFloat (text));
    bubble.setBounds (helpBubbleBounds (panel.getLocalArea (&control, control.getLocalBounds()), width));
    setText (text);
    bubble.setVisible (true);
    bubble.toFront (false);
}

void ValueBubble::setText (const juce::String& text)
{
    // tick calls this on every tick, so an unchanged text skips the title update and the repaint.
    if (text == bubble.text)
        return;

    bubble.text = text;
    bubble.setTitle (text);
    bubble.repaint();
}

//==============================================================================
void ValueBubble::tick (juce::uint32 now)
{
    if (bubble.isVisible() && shownKnob != nullptr)
    {
        // The text is reformatted on each tick, so a value that changes while the bubble is shown
        // stays current.
        if (auto* knob = dynamic_cast<juce::Slider*> (shownKnob))
            setText (formatBubbleText (knob->getTextFromValue (knob->getValue())));

        const auto step = stepBubbleHideTicks (hideTicks, juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown());
        hideTicks = step.hideTicks;

        if (step.hide)
        {
            bubble.setVisible (false);
            shownKnob = nullptr;
        }
    }

    // The help timer runs only while no knob's value is shown.
    if (shownKnob == nullptr)
        hoverHelp.tick (now);
}

void ValueBubble::dismiss()
{
    shownKnob = nullptr;
    hoverHelp.forget();
    bubble.setVisible (false);
}
} // namespace rwgl7304::ui::panel
