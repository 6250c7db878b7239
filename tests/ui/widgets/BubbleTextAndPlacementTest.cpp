/*
 * Checks the bubble helpers: how a value text is shortened, where a knob's value bubble and a
 * control's help bubble go on the zoomed canvas, when a shown bubble hides and when hover help is
 * due. Placement is tried on every knob in the panel table and on hand-made boxes near the canvas
 * edges.
 */
#include "ui/widgets/BubbleTextAndPlacement.h"

#include "ui/look/PanelLayout.h"

#include <gtest/gtest.h>

namespace
{
using namespace rwgl7304::ui;

TEST (BubbleTextAndPlacement, TextsAreCutOneDigitAfterThePointButTimesKeepTheirDecimals)
{
    // clang-format off
    const struct
    {
        // Digits after the first one past the point are dropped, not rounded: 1.25 gives 1.2 and
        // -0.99 gives -0.9. Millisecond texts, "7." and "x.y 2.55" stay as they are.
        const char* text;
        const char* expected;
    } cases[] = {
        { "12.345 dB", "12.3 dB" }, { "1.25 kHz", "1.2 kHz" }, { "-0.99 dB", "-0.9 dB" }, { "4.0000000:1", "4.0:1" },
        { "100.0%", "100.0%" },     { "3.5", "3.5" },           { "470 Hz", "470 Hz" },     { "OFF", "OFF" },
        { "0.25 ms", "0.25 ms" },   { "250.00 MS  ", "250.00 MS  " }, { "1.5 msec", "1.5 msec" }, { "7.", "7." },
        { "x.y 2.55", "x.y 2.55" }, { "", "" },                 { "12.345", "12.3" },
    };
    // clang-format on

    for (const auto& c : cases)
        EXPECT_EQ (formatBubbleText (c.text), juce::String (c.expected)) << c.text;
}

juce::Rectangle<int> zoomedCanvasBox (LayoutBox box)
{
    // Scales the layout box by PanelGeometry::zoom around (panelZoomX, panelZoomY), so it is in
    // the same zoomed coordinates as the character switch.
    const auto zoom = juce::AffineTransform::scale (PanelGeometry::zoom, PanelGeometry::zoom, PanelGeometry::panelZoomX, PanelGeometry::panelZoomY);
    return juce::Rectangle<int> (box.x, box.y, box.width, box.height).transformedBy (zoom);
}

TEST (BubbleTextAndPlacement, OnlyTheAirFrequencyBubbleMovesLeftOfTheCharacterSwitch)
{
    const auto characterSwitch = zoomedCanvasBox (PanelControlLayout::eqCharacterSwitch);

    for (const auto& spec : knobSpecTable)
    {
        const auto* layout = findKnobLayout (spec.name);
        ASSERT_NE (layout, nullptr) << spec.name;
        const auto knob = zoomedCanvasBox (canvasBoxOfPanelImageBox ({ layout->x, layout->y, layout->width, layout->height }));
        const auto bubble = knobBubbleBounds (knob, characterSwitch);

        EXPECT_EQ (bubble.getWidth(), 92);
        EXPECT_EQ (bubble.getHeight(), 26);
        // Bubbles are 92 x 26 and sit 28 above the knob's top, but never higher than y 2.
        EXPECT_EQ (bubble.getY(), std::max (knob.getY() - 28, 2)) << spec.name;

        // Each bubble is centred over its knob (half width 46), except eq.air.frequency's, whose
        // right edge ends 2 pixels left of the character switch: x = switch.x - 94.
        const int expectedX = juce::String (spec.name) == "eq.air.frequency" ? characterSwitch.getX() - 94
                                                                             : knob.getX() + knob.getWidth() / 2 - 46;
        EXPECT_EQ (bubble.getX(), expectedX) << spec.name;
    }
}

TEST (BubbleTextAndPlacement, KnobBubbleStaysOnTheCanvas)
{
    const juce::Rectangle<int> farAway (-500, -500, 1, 1);
    // A knob at the left edge gives x 10 - 46 = -36, clamped to 0, and y 10 - 28 = -18, raised to
    // 2; at the right edge, 1580 - 46 = 1534 is pulled back to 1492.
    EXPECT_EQ (knobBubbleBounds ({ 0, 10, 20, 20 }, farAway), juce::Rectangle<int> (0, 2, 92, 26));
    EXPECT_EQ (knobBubbleBounds ({ 1570, 400, 20, 20 }, farAway), juce::Rectangle<int> (1492, 372, 92, 26));
    // Pushed left of a switch near the left edge, it stops at 0.
    EXPECT_EQ (knobBubbleBounds ({ 40, 400, 50, 50 }, { 60, 360, 40, 40 }).getX(), 0);
}

TEST (BubbleTextAndPlacement, HelpGoesAboveControlsAndBelowTheHeaderRow)
{
    const auto bypass = PanelControlLayout::bypassToggle;
    const juce::Rectangle<int> bypassBox (bypass.x, bypass.y, bypass.width, bypass.height);
    const auto help = helpBubbleBounds (bypassBox, 160);
    // For the bypass toggle in the header row, the help bubble is centred on it and placed below,
    // at y 48 + 4, instead of above.
    EXPECT_EQ (help, juce::Rectangle<int> (330 + 48 - 80, 48 + 4, 160, 26));

    // Elsewhere a help bubble is centred 30 above the box: 600 + 20 - 50 = 570 and 300 - 30 = 270.
    // Near the edges, x is clamped to 0 or 1484, and a y of 870 is held at 814.
    EXPECT_EQ (helpBubbleBounds ({ 600, 300, 40, 40 }, 100), juce::Rectangle<int> (570, 270, 100, 26));
    EXPECT_EQ (helpBubbleBounds ({ 1560, 300, 20, 20 }, 100).getX(), 1484);
    EXPECT_EQ (helpBubbleBounds ({ -40, 300, 20, 20 }, 100).getX(), 0);
    EXPECT_EQ (helpBubbleBounds ({ 600, 900, 20, 20 }, 100).getY(), 814);

    // A width of 10 is raised to 60, and one of 5000 is cut to 1576.
    EXPECT_EQ (helpBubbleWidth (10.0f), 60);
    EXPECT_EQ (helpBubbleWidth (100.4f), 124);
    EXPECT_EQ (helpBubbleWidth (5000.0f), 1576);
}

TEST (BubbleTextAndPlacement, HideCountStartsAtReleaseAndHoverHelpAfter700Ms)
{
    // Held: the count waits.
    auto step = stepBubbleHideTicks (0, true);
    EXPECT_EQ (step.hideTicks, 0);
    EXPECT_FALSE (step.hide);

    int ticks = 0;
    int ticksUntilHidden = 0;

    do
    {
        step = stepBubbleHideTicks (ticks, false);
        ticks = step.hideTicks;
        ++ticksUntilHidden;
    } while (! step.hide && ticksUntilHidden < 100);

    // Counting down from release at 0, forty steps pass before the bubble hides.
    EXPECT_EQ (ticksUntilHidden, 40);

    step = stepBubbleHideTicks (12, true);
    // A count that is already running keeps going down even while a button is held: 12 becomes 11.
    EXPECT_EQ (step.hideTicks, 11) << "an exit count runs even with a button held";

    EXPECT_FALSE (isHoverHelpDue (1699, 1000));
    EXPECT_TRUE (isHoverHelpDue (1700, 1000));
    // The subtraction is unsigned and wraps: 200 - 0xfffffe00 is 712, which is past 700.
    EXPECT_TRUE (isHoverHelpDue (200, 0xfffffe00u)) << "the millisecond counter wraps";
}
} // namespace
