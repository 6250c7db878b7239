#include "ui/editor/EditorScaling.h"
#include "ui/editor/RendererChoice.h"
#include "ui/editor/ScaleKeeping.h"

#include <gtest/gtest.h>

namespace
{
using namespace rwgl7304::ui;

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
        const auto size = editorSizeForPercent (c.percent);
        EXPECT_EQ (size.width, c.width);
        EXPECT_EQ (size.height, c.height);
    }
}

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
        const auto step = scalingStepFor (c.width, c.height, c.correcting);
        ASSERT_EQ (step.action, c.action);

        if (c.action == Action::correctHeight)
        {
            EXPECT_EQ (step.correctedHeight, c.correctedHeight);
        }

        if (c.action == Action::scale)
        {
            EXPECT_EQ (step.percent, c.percent);
            EXPECT_FLOAT_EQ (step.scale, static_cast<float> (c.width) / 1584.0f);
        }
    }
}

TEST (EditorScaling, APanelPlacedInsideAHostsWindowStaysWholeAndCentred)
{
    const struct
    {
        int width, height;
        float largestScale;
        float scale;
        int x, y, percent;
    } cases[] = {
        { 2400, 1700, 10.0f, 2400.0f / 1584.0f, 0, 213, 152 }, // too tall: bands above and below
        { 2400, 1000, 10.0f, 1000.0f / 840.0f, 257, 0, 119 },  // too short: bands left and right
        { 1584, 840, 10.0f, 1.0f, 0, 0, 100 },
        { 1000, 900, 10.0f, 1000.0f / 1584.0f, 0, 184, 75 }, // below the menu's range: still whole
        { 2376, 1260, 1.0f, 1.0f, 396, 210, 100 },           // a scale kept smaller than the window
        { 1584, 840, 0.75f, 0.75f, 198, 105, 75 },
        { 1188, 630, 1.0f, 0.75f, 0, 0, 75 }, // a kept scale never spills over the window
        { 0, 840, 10.0f, 0.0f, 0, 420, 75 },  // nothing to place in
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.width << " x " << c.height << " up to " << c.largestScale);
        const auto placement = placePanelInside (c.width, c.height, c.largestScale);
        EXPECT_FLOAT_EQ (placement.scale, c.scale);
        EXPECT_EQ (placement.x, c.x);
        EXPECT_EQ (placement.y, c.y);
        EXPECT_EQ (placement.percent, c.percent);
        EXPECT_LE (placement.scale * 1584.0f, static_cast<float> (c.width) + 0.01f);
        EXPECT_LE (placement.scale * 840.0f, static_cast<float> (c.height) + 0.01f);
    }
}

TEST (EditorScaling, AHostsSizeKeepsTheChosenScaleWhenOpeningOrAFewPixelsOff)
{
    const struct
    {
        int width, height, chosen;
        HostSizing sizing;
        bool keeps;
    } cases[] = {
        { 2400, 1700, 75, HostSizing::opening, true }, // the host's own window, whatever its size
        { 800, 400, 150, HostSizing::opening, true },
        { 1576, 866, 100, HostSizing::settled, true },  // 99 %: a few pixels
        { 1600, 849, 100, HostSizing::settled, true },  // 101 %
        { 1552, 823, 100, HostSizing::settled, false }, // 98 %: a choice
        { 1616, 857, 100, HostSizing::settled, false }, // 102 %
        { 800, 400, 150, HostSizing::answering, true }, // the host's answer to a menu choice
        { 3168, 1680, 75, HostSizing::answering, true },
        { 1576, 866, 100, HostSizing::dragging, false }, // a drag goes on pixel by pixel
        { 0, 840, 100, HostSizing::settled, false },     // nothing to keep it in
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.width << " x " << c.height << " chosen " << c.chosen);
        EXPECT_EQ (hostSizeKeepsChosenScale (c.width, c.height, c.chosen, c.sizing), c.keeps);
    }

    // Kept, the chosen scale is shown whole, no larger than chosen, and the menu says it.
    const auto kept = placeChosenScaleInside (1576, 866, 100);
    EXPECT_FLOAT_EQ (kept.scale, 1576.0f / 1584.0f);
    EXPECT_EQ (kept.percent, 100);
    EXPECT_FLOAT_EQ (placeChosenScaleInside (2400, 1700, 82).scale, 1298.0f / 1584.0f);
}

TEST (EditorScaling, TheKeeperCountsTheOpeningFromTheFirstWholePaintAndTheAnswerFromTheChoice)
{
    uint32_t now = 0xffffff00u; // the counter wraps on the way
    ScaleKeeper keeper ([&now] { return now; });
    keeper.editorSizedItself (75);

    now += 60000;
    EXPECT_EQ (keeper.sizing(), HostSizing::opening) << "not painted yet, however long that takes";
    EXPECT_TRUE (keeper.hostSizeKeepsChosen (1584, 840));
    EXPECT_EQ (keeper.chosen(), 75);

    keeper.firstWholePaintFinished();
    now += ScaleKeeping::openingMs - 1;
    keeper.firstWholePaintFinished();
    EXPECT_EQ (keeper.sizing(), HostSizing::opening) << "a later paint does not lengthen the opening";
    now += 1;
    EXPECT_EQ (keeper.sizing(), HostSizing::settled);

    // A drag changes the scale, and what follows soon is the same drag.
    EXPECT_FALSE (keeper.hostSizeKeepsChosen (1620, 860));
    keeper.followHost (102);
    EXPECT_EQ (keeper.chosen(), 102);
    now += ScaleKeeping::dragMs - 1;
    EXPECT_EQ (keeper.sizing(), HostSizing::dragging);
    now += 1;
    EXPECT_EQ (keeper.sizing(), HostSizing::settled);

    // A menu choice: the host's old size, however often, and its first other size are its answer.
    keeper.menuChoice (75, 1620, 860);
    EXPECT_EQ (keeper.chosen(), 75);
    EXPECT_TRUE (keeper.hostSizeKeepsChosen (1620, 860));
    EXPECT_TRUE (keeper.hostSizeKeepsChosen (1620, 860));
    EXPECT_EQ (keeper.sizing(), HostSizing::answering);
    EXPECT_TRUE (keeper.hostSizeKeepsChosen (1584, 840));
    EXPECT_EQ (keeper.sizing(), HostSizing::settled) << "answered";
    EXPECT_FALSE (keeper.hostSizeKeepsChosen (2000, 1061));

    // A host that does not answer has its time, then sizes are the user's again.
    keeper.menuChoice (150, 2000, 1061);
    now += ScaleKeeping::hostAnswerMs - 1;
    EXPECT_EQ (keeper.sizing(), HostSizing::answering);
    now += 1;
    EXPECT_EQ (keeper.sizing(), HostSizing::settled);
    EXPECT_FALSE (keeper.hostSizeKeepsChosen (2000, 1061));
}

TEST (RendererChoice, SwitchesOnlyWhenNeededAndReportsAMissingEngine)
{
    const juce::StringArray offered { "Software Renderer", "OpenGL Renderer" };

    const auto current = chooseRenderer (offered, 0);
    EXPECT_EQ (current.indexToSelect, -1);
    EXPECT_FALSE (current.logFailure);

    const auto other = chooseRenderer ({ "Direct2D", "Software Renderer" }, 0);
    EXPECT_EQ (other.indexToSelect, 1);
    EXPECT_FALSE (other.logFailure);

    for (const auto& engines : { juce::StringArray(), juce::StringArray { "software renderer", "Direct2D" } })
    {
        const auto missing = chooseRenderer (engines, 0);
        EXPECT_EQ (missing.indexToSelect, -1);
        EXPECT_TRUE (missing.logFailure) << "the name is matched exactly, case included";
    }
}
} // namespace
