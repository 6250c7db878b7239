/*
 * Checks three functions that need no window: editorSizeForPercent gives the window size for a
 * scale percent, scalingStepFor decides whether a window size needs its height corrected, a new
 * scale or nothing, and chooseRenderer picks a rendering engine from the names a peer offers. The
 * 1584 x 840 layout is the 100% size that the other cases scale from.
 */
#include "ui/EditorScaling.h"
#include "ui/RendererChoice.h"

#include <gtest/gtest.h>

namespace
{
using namespace rwgl7304::ui;

// The widths are 1584 × percent, truncated: at 82%, 1298.88 becomes 1298. The heights all match
// round(width × 840 / 1584): at 82%, 1298 × 840 / 1584 = 688.33 gives 688, while 840 × 0.82 would
// have rounded to 689.
TEST (EditorScaling, SizeForAPercentTruncatesTheWidthAndRoundsTheHeight)
{
    // clang-format off
    const struct
    {
        int percent, width, height;
    } cases[] = {
        { 75, 1188, 630 }, { 82, 1298, 688 }, { 100, 1584, 840 }, { 125, 1980, 1050 }, { 150, 2376, 1260 }, { 200, 3168, 1680 },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.percent);
        // A fresh call for each percent, so no case depends on the one before it.
        const auto size = editorSizeForPercent (c.percent);
        EXPECT_EQ (size.width, c.width);
        EXPECT_EQ (size.height, c.height);
    }
}

// In these cases the height is corrected only when it differs by two or more pixels from
// round(width × 840 / 1584). The percent is width / 1584 rounded: 2000 gives 126.26, so 126, and
// 1300 gives 82. It is clamped to 75..200, so 1000 (63%) shows 75 and 4000 (252%) shows 200.
TEST (EditorScaling, StepCorrectsHeightsMoreThanOnePixelOffAndScalesByWidth)
{
    using Action = ScalingStep::Action;

    const struct
    {
        int width, height;
        bool correcting;
        Action action;
        int correctedHeight;
        int percent;
    } cases[] = {
        { 1584, 840, false, Action::scale, 0, 100 },
        { 1584, 841, false, Action::scale, 0, 100 },         // one pixel off stays
        { 1584, 842, false, Action::correctHeight, 840, 0 }, // two are corrected
        { 1584, 838, false, Action::correctHeight, 840, 0 },
        { 2000, 900, false, Action::correctHeight, 1061, 0 }, // 1060.61
        { 2000, 900, true, Action::scale, 0, 126 },           // the correction itself is never corrected
        { 2000, 1061, false, Action::scale, 0, 126 },
        { 1300, 689, false, Action::scale, 0, 82 },
        { 1000, 530, false, Action::scale, 0, 75 }, // shown clamped to the menu's range
        { 4000, 2121, false, Action::scale, 0, 200 },
        { 0, 840, false, Action::none, 0, 0 }, // no scale without a width
        { -5, 0, false, Action::none, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.width << " x " << c.height);
        // The third argument marks a resize that is itself a height correction. For such a resize
        // the step is always a scale, even when the height is off.
        const auto step = scalingStepFor (c.width, c.height, c.correcting);
        // An ASSERT, because the fields checked below only mean something for the expected action.
        // A wrong action stops the test here.
        ASSERT_EQ (step.action, c.action);

        if (c.action == Action::correctHeight)
        {
            EXPECT_EQ (step.correctedHeight, c.correctedHeight);
        }

        if (c.action == Action::scale)
        {
            EXPECT_EQ (step.percent, c.percent);
            // The scale is always width / 1584 without the clamp. A 1000 px window is drawn at
            // 0.631 even though 75% is shown.
            EXPECT_FLOAT_EQ (step.scale, static_cast<float> (c.width) / 1584.0f);
        }
    }
}

// With the software renderer already at entry 0 nothing is selected. When it is at another entry,
// that index is returned. When it is absent, no index is returned and a failure is reported for
// logging.
TEST (RendererChoice, SwitchesOnlyWhenNeededAndReportsAMissingEngine)
{
    const juce::StringArray offered { "Software Renderer", "OpenGL Renderer" };

    const auto current = chooseRenderer (offered, 0);
    EXPECT_EQ (current.indexToSelect, -1);
    EXPECT_FALSE (current.logFailure);

    const auto other = chooseRenderer ({ "Direct2D", "Software Renderer" }, 0);
    EXPECT_EQ (other.indexToSelect, 1);
    EXPECT_FALSE (other.logFailure);

    // Both an empty list and a name that differs only in case count as missing.
    for (const auto& engines : { juce::StringArray(), juce::StringArray { "software renderer", "Direct2D" } })
    {
        const auto missing = chooseRenderer (engines, 0);
        EXPECT_EQ (missing.indexToSelect, -1);
        EXPECT_TRUE (missing.logFailure) << "the name is matched exactly, case included";
    }
}
} // namespace
