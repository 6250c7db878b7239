#pragma once

// The rules of the panel's bubble (the KnobBubble component), shared by the knob value and the
// hover help: its text, where it goes and when it hides. Canvas coordinates (1584 x 840).
// Message thread.

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace rwgl7304::ui
{
struct BubbleTiming
{
    /** Ticks a knob bubble stays after a hover or after the button is released. */
    static constexpr int32_t hideTicksAfterRelease = 40;
    /** Ticks a knob bubble stays after the pointer left its knob. */
    static constexpr int32_t hideTicksAfterExit = 12;
    /** The pointer rests this long over a help control before its help shows, ms. */
    static constexpr uint32_t hoverHelpDelayMs = 700;
};

/** The value text as the bubble shows it: times ("... ms", any case) unchanged; otherwise cut one
    digit after the first '.', keeping what follows the digits ("12.345 dB" gives "12.3 dB",
    "1.25 kHz" "1.2 kHz": cut, not rounded). */
juce::String formatBubbleText (const juce::String& text);

/** The knob bubble, 92 x 26 centred above the knob (within the canvas, at least 2 from the top);
    moved 94 pixels left of the EQ character switch when it would cover it. */
juce::Rectangle<int> knobBubbleBounds (juce::Rectangle<int> knobInCanvas, juce::Rectangle<int> characterSwitchInCanvas) noexcept;

/** The help bubble's width for a text laid out on one line in textWidth pixels: rounded, plus 24,
    within 60..1576. */
int helpBubbleWidth (float textWidth) noexcept;

/** The help bubble, 26 high, centred 30 pixels above the control, or 4 below it when that leaves
    the canvas at the top; kept inside the canvas. */
juce::Rectangle<int> helpBubbleBounds (juce::Rectangle<int> controlInCanvas, int width) noexcept;

/** One tick of the knob bubble's hide count. The count starts (40) once no mouse button is held
    and hides the bubble when it runs out. */
struct BubbleHideStep
{
    int32_t hideTicks = 0;
    bool hide = false;
};

constexpr BubbleHideStep stepBubbleHideTicks (int32_t hideTicks, bool mouseButtonHeld) noexcept
{
    if (hideTicks == 0 && ! mouseButtonHeld)
        hideTicks = BubbleTiming::hideTicksAfterRelease;

    if (hideTicks > 0)
    {
        --hideTicks;
        return { hideTicks, hideTicks == 0 };
    }

    return { hideTicks, false };
}

/** True once the pointer has rested 700 ms (millisecond counter, wrapping). */
constexpr bool isHoverHelpDue (uint32_t nowMs, uint32_t hoverStartMs) noexcept
{
    return (uint32_t) (nowMs - hoverStartMs) >= BubbleTiming::hoverHelpDelayMs;
}
} // namespace rwgl7304::ui
