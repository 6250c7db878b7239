/*
 * Tests call the widget geometry functions directly with fixed sizes and check the numbers that
 * come back, without painting anything. The functions covered are the combo-box cap and arrow, the
 * key-cap layout with and without a lamp, the hit-testing for segmented switches, the mapping from
 * knob proportion to filmstrip frame, the check for a usable strip and the drag law.
 */
#include "ui/look/ComboBoxGeometry.h"
#include "ui/widgets/FilmstripFrames.h"
#include "ui/widgets/KeyCapGeometry.h"
#include "ui/widgets/SegmentHit.h"

#include <gtest/gtest.h>
#include <limits>

namespace
{
using namespace rwgl7304::ui;

// Each coordinate is compared within 1e-4.
void expectPoint (juce::Point<float> actual, float x, float y)
{
    EXPECT_NEAR (actual.x, x, 1.0e-4f);
    EXPECT_NEAR (actual.y, y, 1.0e-4f);
}

TEST (ComboBoxGeometry, CapAndArrowOfA120By30Box)
{
    // The cap is inset 1.5 on each side (120 − 3 = 117) and starts 3 from the top. The arrow is
    // 9.12 wide at y 13, centred at x 107.7, with its tip 6 pixels lower.
    const auto up = comboBoxGeometry (120, 30, false);
    EXPECT_EQ (up.cap, juce::Rectangle<float> (1.5f, 3.0f, 117.0f, 24.0f));
    expectPoint (up.arrow[0], 103.14f, 13.0f);
    expectPoint (up.arrow[1], 112.26f, 13.0f);
    expectPoint (up.arrow[2], 107.7f, 19.0f);

    // Pressed, the face sinks and the arrow stays.
    const auto down = comboBoxGeometry (120, 30, true);
    // Pressing lowers the cap by 0.8 pixels.
    EXPECT_EQ (down.cap, juce::Rectangle<float> (1.5f, 3.8f, 117.0f, 24.0f));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ (down.arrow[i], up.arrow[i]);
}

TEST (ComboBoxGeometry, NarrowerThanThreePixelsClampsEverySizeAtZero)
{
    // Each width here leaves nothing once 3 pixels of inset are taken (2 − 3 = −1), so the cap
    // width clamps to 0 and the arrow collapses to a point in x.
    for (const auto& [width, height] : { std::pair { 2, 30 }, std::pair { 0, 0 }, std::pair { -5, 4 } })
    {
        const auto g = comboBoxGeometry (width, height, false);
        EXPECT_EQ (g.cap.getWidth(), 0.0f);
        EXPECT_GE (g.cap.getHeight(), 0.0f);
        EXPECT_EQ (g.arrow[0].x, g.arrow[1].x) << "an arrow of no width";
    }
}

TEST (KeyCapGeometry, BypassKeyIn90By30)
{
    const juce::Rectangle<float> bounds (0.0f, 0.0f, 90.0f, 30.0f);
    // A 30-pixel key gets a 26-pixel cap, and the font is 0.52 of the cap height (26 × 0.52 =
    // 13.52).
    EXPECT_EQ (keyCapHeight (30.0f), 26.0f);
    EXPECT_NEAR (keyCapFontHeight (26.0f), 13.52f, 1.0e-5f);

    const auto fits = keyCapGeometry (bounds, 40.0f, true);
    EXPECT_EQ (fits.cap.getHeight(), 26.0f);
    EXPECT_EQ (fits.cap.getY(), 2.0f) << "centred vertically";
    EXPECT_EQ (fits.lampSize, 9.5f);
    // The width expected for a fitting cap is the text width plus the lamp plus two fixed amounts
    // (40 + 9.5 + 7.8 + 24 = 81.3), centred on 45.
    EXPECT_NEAR (fits.cap.getWidth(), 40.0f + 9.5f + 7.8f + 24.0f, 1.0e-4f);
    EXPECT_NEAR (fits.cap.getCentreX(), 45.0f, 1.0e-4f);
    EXPECT_NEAR (fits.drawingGap, 8.84f, 1.0e-4f);
    EXPECT_NEAR (fits.contentLeft, 45.0f - 0.5f * (8.84f + 9.5f + 40.0f), 1.0e-4f);

    // Text too long for the cap: the cap stops at width - 3, centred.
    const auto tooLong = keyCapGeometry (bounds, 200.0f, true);
    // Clamped to 90 − 3 = 87 at x 1.5. Content then starts 6 inside the left edge (7.5) and the
    // text ends 6 inside the right edge (82.5).
    EXPECT_EQ (tooLong.cap, juce::Rectangle<float> (1.5f, 2.0f, 87.0f, 26.0f));
    EXPECT_EQ (tooLong.contentLeft, 7.5f) << "the lamp starts inside the cap, not left of the key";
    EXPECT_EQ (tooLong.textRight, 82.5f) << "and the shortened label ends inside it";
    EXPECT_EQ (fits.textRight, fits.cap.getRight());

    // Only slightly too long: the centred start is still inside the margin and stays.
    const auto slightly = keyCapGeometry (bounds, 47.0f, true);
    EXPECT_EQ (slightly.cap.getWidth(), 87.0f);
    EXPECT_NEAR (slightly.contentLeft, 45.0f - 0.5f * (8.84f + 9.5f + 47.0f), 1.0e-4f);

    // Without a lamp, both lamp and gap drop out: 40 + 24 = 64.
    const auto noLamp = keyCapGeometry (bounds, 40.0f, false);
    EXPECT_EQ (noLamp.lampSize, 0.0f);
    EXPECT_EQ (noLamp.drawingGap, 0.0f);
    EXPECT_EQ (noLamp.cap.getWidth(), 64.0f);
}

TEST (KeyCapGeometry, FontHeightClamps)
{
    // The font height is clamped to between 10 and 15, and the cap height never exceeds 26.
    EXPECT_EQ (keyCapFontHeight (10.0f), 10.0f);
    EXPECT_EQ (keyCapFontHeight (40.0f), 15.0f);
    EXPECT_EQ (keyCapHeight (100.0f), 26.0f);
}

TEST (SegmentHit, PositionsAlongAThreeSegmentSwitch)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float position, length;
        int count;
        std::optional<int> expected;
    };

    // With 150 pixels in three segments, each segment is 50 wide. Positions before the start or
    // past the end clamp to the first or last segment, and a count of 0 still returns 0.
    for (const auto& c : { Case { 49.9f, 150.0f, 3, 0 }, Case { 50.0f, 150.0f, 3, 1 }, Case { 149.9f, 150.0f, 3, 2 },
                           Case { -3.0f, 150.0f, 3, 0 }, Case { 150.0f, 150.0f, 3, 2 }, Case { 1.0e30f, 150.0f, 3, 2 },
                           Case { 1.0e30f, 1.0e-30f, 2, 1 }, Case { 5.0f, 150.0f, 0, 0 },
                           // No length, or nothing finite to divide: no segment at all.
                           Case { 10.0f, 0.0f, 3, std::nullopt }, Case { 10.0f, -4.0f, 3, std::nullopt },
                           Case { 10.0f, nan, 3, std::nullopt }, Case { 10.0f, inf, 3, std::nullopt },
                           Case { nan, 150.0f, 3, std::nullopt } })
        EXPECT_EQ (segmentAt (c.position, c.length, c.count), c.expected) << c.position << " along " << c.length;
}

TEST (SegmentHit, AccessibilityValuesRoundToEvenAndClamp)
{
    struct Case
    {
        double value;
        int count;
        std::optional<int> expected;
    };

    // Values round half to even (0.5 to 0, 1.5 and 2.5 to 2) and are then clamped to 0..count − 1.
    // Non-finite values give no segment.
    for (const auto& c : { Case { 1.5, 3, 2 }, Case { 2.5, 3, 2 }, Case { 0.5, 3, 0 }, Case { 1.49, 3, 1 }, Case { -7.0, 3, 0 },
                           Case { 1.0e300, 3, 2 }, Case { -1.0e300, 2, 0 }, Case { 3.0, 1, 0 },
                           Case { std::numeric_limits<double>::quiet_NaN(), 3, std::nullopt },
                           Case { std::numeric_limits<double>::infinity(), 3, std::nullopt } })
        EXPECT_EQ (segmentForValue (c.value, c.count), c.expected) << c.value;
}

TEST (KnobFrames, MapSpreads120StepsOver73Frames)
{
    const auto map = knobFrameMap();
    // 120 steps are spread over frames 0..72, so some frames repeat, as the head shows; the loop
    // checks that each step moves by at most one frame.
    ASSERT_EQ (map.size(), 120u);
    const std::vector<int> head { 0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 7 };
    EXPECT_EQ (std::vector<int> (map.begin(), map.begin() + 12), head);
    const std::vector<int> tail { 70, 70, 71, 71, 72 };
    EXPECT_EQ (std::vector<int> (map.end() - 5, map.end()), tail);

    for (size_t i = 1; i < map.size(); ++i)
        EXPECT_LE (map[i] - map[i - 1], 1) << "no frame skipped at step " << i;
}

TEST (KnobFrames, FrameForProportion)
{
    const auto map = knobFrameMap();
    struct Case
    {
        double proportion;
        int frame;
    };

    // 0.5 x 119 = 59.5 rounds to the even 60, which maps to round(72 x 60 / 119) = 36.
    for (const auto& c : { Case { 0.0, 0 }, Case { 0.5, 36 }, Case { 1.0, 72 }, Case { -2.0, 0 }, Case { 7.0, 72 },
                           Case { std::numeric_limits<double>::quiet_NaN(), 0 } })
        EXPECT_EQ (knobFrameForProportion (c.proportion, map, 73), c.frame) << c.proportion;

    // Without a map the step is the frame.
    EXPECT_EQ (knobFrameForProportion (0.5, {}, 73), 36);
    EXPECT_EQ (knobFrameForProportion (1.0, {}, 73), 72);
    EXPECT_EQ (knobFrameForProportion (1.0, {}, 0), 0);
}

TEST (KnobFrames, UsableStrips)
{
    // A height of 146 is 73 frames of 2 rows. A strip fails if it has no image, an uneven height
    // or zero frames, or if its map points outside 0..72; an empty map is accepted.
    const juce::Image strip (juce::Image::ARGB, 4, 73 * 2, true);
    const juce::Image ragged (juce::Image::ARGB, 4, 7301, true);
    const auto map = knobFrameMap();

    EXPECT_TRUE (isKnobStripUsable (strip, 73, map));
    EXPECT_TRUE (isKnobStripUsable (strip, 73, {}));
    EXPECT_FALSE (isKnobStripUsable ({}, 73, map));
    EXPECT_FALSE (isKnobStripUsable (ragged, 73, map));
    EXPECT_FALSE (isKnobStripUsable (strip, 0, map));
    EXPECT_FALSE (isKnobStripUsable (strip, 73, { 0, 73 }));
    EXPECT_FALSE (isKnobStripUsable (strip, 73, { -1 }));
}

TEST (KnobFrames, DragLaw)
{
    struct Case
    {
        double anchor;
        float anchorY, y;
        bool fine;
        double step, expected;
    };

    // The first three rows fix the scale: 125 pixels is half the travel, and Shift divides the
    // movement by eight. The step rows snap to the nearest multiple of the step, and the last row
    // shows that snapping comes before the final clamp to 1.
    for (const auto& c : { Case { 0.5, 200.0f, 75.0f, false, 0.0, 1.0 },           // 125 px up from the middle: the top
                           Case { 0.5, 200.0f, 325.0f, false, 0.0, 0.0 },          // and down: the bottom
                           Case { 0.5, 200.0f, 75.0f, true, 0.0, 0.5 + 1.0 / 16 }, // Shift: 1/16 of the travel
                           Case { 0.9, 0.0f, -500.0f, false, 0.0, 1.0 },           // clamped
                           Case { 0.5, 0.0f, -1.3f, false, 0.01, 0.51 },           // 0.5052 snaps to 0.51
                           Case { 0.999, 0.0f, -10.0f, false, 0.3, 0.9 },          // the top snaps to the nearest multiple
                           Case { 0.999, 0.0f, -10.0f, false, 0.4, 1.0 } })        // 2.5 steps round up to 1.2: clamped
        EXPECT_NEAR (knobDragProportion (c.anchor, c.anchorY, c.y, c.fine, c.step), c.expected, 1.0e-9);
}
} // namespace
