/*
 * Text and placement helpers for the panel's bubble, in canvas pixels; the constants fix the
 * canvas, the bubble's height and the knob bubble's width.
 */
#include "ui/widgets/BubbleTextAndPlacement.h"

#include <algorithm>
#include <cmath>

namespace rwgl7304::ui
{
namespace
{
constexpr int canvasWidth = 1584;
constexpr int canvasHeight = 840;
constexpr int bubbleHeight = 26;
constexpr int knobBubbleWidth = 92;
} // namespace

juce::String formatBubbleText (const juce::String& text)
{
    // Times keep their decimals: 0.2 ms and 0.25 ms must not read alike.
    if (text.trimEnd().endsWithIgnoreCase (" ms"))
        return text;

    const int point = text.indexOfChar ('.');

    if (point < 0)
        return text;

    int digitsEnd = point + 1;

    while (digitsEnd < text.length() && juce::CharacterFunctions::isDigit (text[digitsEnd]))
        ++digitsEnd;

    // With no digits or one digit after the point there is nothing to cut, so "5." and "1.5" come
    // back unchanged.
    if (digitsEnd - (point + 1) <= 1)
        return text;

    // For "12.345 dB", point is 2 and digitsEnd is 6, which gives "12.3" + " dB".
    return text.substring (0, point + 2) + text.substring (digitsEnd);
}

juce::Rectangle<int> knobBubbleBounds (juce::Rectangle<int> knob, juce::Rectangle<int> characterSwitch) noexcept
{
    // A knob at x 100 that is 60 wide gives 130 - 46 = 84.
    const int x = std::clamp (knob.getX() + knob.getWidth() / 2 - knobBubbleWidth / 2, 0, canvasWidth - knobBubbleWidth);
    const int y = std::max (knob.getY() - 28, 2);
    juce::Rectangle<int> bounds (x, y, knobBubbleWidth, bubbleHeight);

    if (bounds.intersects (characterSwitch))
        bounds.setX (std::max (characterSwitch.getX() - 94, 0));

    return bounds;
}

int helpBubbleWidth (float textWidth) noexcept
{
    // A NaN or infinite width counts as 0, which gives the minimum of 60.
    const int rounded = std::isfinite (textWidth) ? juce::roundToInt (textWidth) : 0;
    return std::clamp (rounded + 24, 60, canvasWidth - 8);
}

juce::Rectangle<int> helpBubbleBounds (juce::Rectangle<int> control, int width) noexcept
{
    int y = control.getY() - 30;

    if (y < 0)
        y = control.getBottom() + 4;

    const int x = control.getX() + control.getWidth() / 2 - width / 2;
    // The max with 0 keeps the clamp's range valid when width exceeds the canvas; y stays within
    // 0..814.
    return { std::clamp (x, 0, std::max (canvasWidth - width, 0)), std::clamp (y, 0, canvasHeight - bubbleHeight), width, bubbleHeight };
}
} // namespace rwgl7304::ui
