// Sizes a host imposes on the editor view through onSize, as a DAW does when the user drags its
// window's border without asking the view to correct the size first; sizes, scales and size
// questions no editor can use; and the answers a host gives to the view's own resize requests.

#include "HostEditorWindow.h"
#include "RawVst3Host.h"
#include "tests/support/DisplaySkip.h"

#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>

#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

namespace
{
using namespace hostcheck;
using Steinberg::int32;
using Steinberg::ViewRect;

constexpr uint32_t editorBackground = 0xff0b0e0eu;
constexpr int designWidth = 1584, designHeight = 840;
constexpr int largestWidth = 3168, largestHeight = 1680;
constexpr int32 intMax = std::numeric_limits<int32>::max(), intMin = std::numeric_limits<int32>::min();

int64_t width (const ViewRect& r)
{
    return (int64_t) r.right - r.left;
}

int64_t height (const ViewRect& r)
{
    return (int64_t) r.bottom - r.top;
}

/** A field of /proc/self/status in kB ("VmRSS", "VmHWM"), or -1. */
long statusKilobytes (const std::string& field)
{
    std::ifstream status ("/proc/self/status");
    std::string line;

    while (std::getline (status, line))
        if (line.rfind (field + ":", 0) == 0)
            return std::stol (line.substr (field.size() + 1));

    return -1;
}

/** Sets the process's peak resident size back to what it holds now. */
void resetPeakResidentSize()
{
    std::ofstream ("/proc/self/clear_refs") << "5";
}

/** Runs the loop until the window shows the painted panel, within a generous bound. */
bool showsThePanel (const HostEditorWindow& window, HostRunLoop& loop)
{
    for (int turn = 0; turn < 600; ++turn)
    {
        loop.run (50);
        const auto shot = window.grab();

        if (! shot.pixels.empty() && shot.at (300, 400) != HostEditorWindow::backgroundColour && shot.at (300, 400) != editorBackground)
            return true;
    }

    return false;
}

/** One editor view in its host window on one run loop, opened and painted at 100 %. */
struct OpenEditor
{
    OpenEditor()
    {
        if (! display.isOpen() || plugin.error() != "" || ! window.createView (plugin.controller()) || ! window.attachView())
            return;

        loop.run (500);
        opened = true;
    }

    ViewRect size() const
    {
        ViewRect r {};
        sizeAnswer = window.view()->getSize (&r);
        return r;
    }

    Steinberg::IPlugViewContentScaleSupport* scaleSupport() const
    {
        Steinberg::IPlugViewContentScaleSupport* support = nullptr;
        window.view()->queryInterface (Steinberg::IPlugViewContentScaleSupport::iid, (void**) &support);
        return support;
    }

    HostDisplay display;
    HostRunLoop loop;
    RawVst3Plugin plugin { RWGL_BUNDLE_BINARY };
    HostEditorWindow window { display, loop, 0, 0, 420, 840 };
    bool opened = false;
    mutable Steinberg::tresult sizeAnswer = Steinberg::kResultFalse;
};

TEST (HostImposedSize, OffTheAspectTheWholePanelShowsOnTheBackground)
{
    SKIP_WITHOUT_DISPLAY();

    const struct
    {
        const char* name;
        Steinberg::int32 width, height;
        bool bandAtTopLeft; ///< the window's top left corner shows background rather than panel
    } cases[] = {
        { "too tall", 2400, 1600, true }, // bands above and below
        { "on the aspect", 2376, 1260, false },
        { "too short", 1800, 700, true }, // bands left and right
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HostDisplay display;
        ASSERT_TRUE (display.isOpen());
        HostRunLoop loop;
        RawVst3Plugin plugin (RWGL_BUNDLE_BINARY);
        ASSERT_EQ (plugin.error(), "");
        HostEditorWindow window (display, loop, 0, 0, 420, 840);
        ASSERT_TRUE (window.createView (plugin.controller()));
        ASSERT_TRUE (window.attachView());
        // Past the opening, in which the host's sizes are its memory of its window, not a drag: it
        // ends a second after the editor's first whole paint, which the window shows once done.
        ASSERT_TRUE (showsThePanel (window, loop));
        loop.run (1200);

        Steinberg::ViewRect imposed { 0, 0, c.width, c.height };
        ASSERT_EQ (window.view()->onSize (&imposed), Steinberg::kResultTrue);
        // Until the window shows the new layout, however long a busy machine takes to paint it.
        loop.runUntil (
            [&] {
                const auto shot = window.grab();
                return ! shot.pixels.empty() && (shot.at (10, 10) == editorBackground) == c.bandAtTopLeft
                       && shot.at (300, 400) != HostEditorWindow::backgroundColour && shot.at (300, 400) != editorBackground;
            },
            50);

        Steinberg::ViewRect size {};
        ASSERT_EQ (window.view()->getSize (&size), Steinberg::kResultTrue);
        EXPECT_EQ (size.getWidth(), c.width) << "the view keeps the host's size";
        EXPECT_EQ (size.getHeight(), c.height);

        const auto shot = window.grab();
        ASSERT_FALSE (shot.pixels.empty());
        EXPECT_EQ (shot.at (10, 10) == editorBackground, c.bandAtTopLeft);
        EXPECT_NE (shot.at (300, 400), HostEditorWindow::backgroundColour) << "the window is painted";
        EXPECT_NE (shot.at (300, 400), editorBackground) << "the panel is there";
    }
}
} // namespace

namespace
{
/** What a host hands the view: a size through onSize, or a content scale. */
struct HostInput
{
    const char* name;
    int32 width, height;        ///< for onSize, when there is no scale
    std::optional<float> scale; ///< for setContentScaleFactor
    bool scaleTaken;            ///< the view takes the scale (else it keeps its size)
    int32 shownWidth, shownHeight;
};

void PrintTo (const HostInput& c, std::ostream* os)
{
    *os << c.name;
}

constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
constexpr auto infinity = std::numeric_limits<float>::infinity();

const HostInput hostInputs[] = {
    { "Square23170", 23170, 23170, std::nullopt, false, largestWidth, largestHeight },
    { "Square65535", 65535, 65535, std::nullopt, false, largestWidth, largestHeight },
    { "Square16384", 16384, 16384, std::nullopt, false, largestWidth, largestHeight },
    { "Strip1x100000", 1, 100000, std::nullopt, false, 1, largestHeight },
    { "Strip100000x1", 100000, 1, std::nullopt, false, largestWidth, 1 },
    { "IntMaxSquare", intMax, intMax, std::nullopt, false, largestWidth, largestHeight },
    { "Scale1000", 0, 0, 1000.0f, false, designWidth, designHeight },
    { "ScaleNaN", 0, 0, nan, false, designWidth, designHeight },
    { "ScaleInfinite", 0, 0, infinity, false, designWidth, designHeight },
    { "ScaleNegativeInfinite", 0, 0, -infinity, false, designWidth, designHeight },
    { "ScaleZero", 0, 0, 0.0f, false, designWidth, designHeight },
    { "ScaleNegative", 0, 0, -2.0f, false, designWidth, designHeight },
    { "ScaleTiny", 0, 0, 1.0e-6f, false, designWidth, designHeight },
    { "ScaleTwo", 0, 0, 2.0f, true, 2 * designWidth, 2 * designHeight },
};

class HostSizeOrScale : public ::testing::TestWithParam<HostInput>
{
};

TEST_P (HostSizeOrScale, TheViewShowsWhatItCanWithinBoundedMemory)
{
    SKIP_WITHOUT_DISPLAY();
    const auto& c = GetParam();
    OpenEditor editor;
    ASSERT_TRUE (editor.opened);

    const auto residentBefore = statusKilobytes ("VmRSS");
    ASSERT_GT (residentBefore, 0);
    resetPeakResidentSize();

    if (c.scale.has_value())
    {
        auto* support = editor.scaleSupport();
        ASSERT_NE (support, nullptr);
        support->setContentScaleFactor (*c.scale);
        support->release();
    }
    else
    {
        ViewRect imposed { 0, 0, c.width, c.height };
        EXPECT_EQ (editor.window.view()->onSize (&imposed), Steinberg::kResultTrue);
    }

    // Time for the paints of the new size.
    editor.loop.run (1500);

    const auto size = editor.size();
    EXPECT_EQ (editor.sizeAnswer, Steinberg::kResultTrue);
    EXPECT_EQ (width (size), c.shownWidth) << "the view reports a size it can show";
    EXPECT_EQ (height (size), c.shownHeight);

    const auto request = editor.window.lastRequestedSize();
    EXPECT_GE (width (request), 0) << "the view asked the host for a size that is none";
    EXPECT_GE (height (request), 0);

    if (c.scaleTaken)
    {
        EXPECT_EQ (width (request), c.shownWidth) << "the view asks for its size at the new scale";
        EXPECT_EQ (height (request), c.shownHeight);
    }

    // The largest editor this host can get (200 % at the largest scale here) needs a few tens of
    // megabytes for its window's image and the panel's.
    const auto peakGrowthMb = (statusKilobytes ("VmHWM") - residentBefore) / 1024;
    EXPECT_LT (peakGrowthMb, 200) << "megabytes taken for the host's size or scale";
}

INSTANTIATE_TEST_SUITE_P (Host, HostSizeOrScale, ::testing::ValuesIn (hostInputs),
                          [] (const ::testing::TestParamInfo<HostInput>& info) { return std::string (info.param.name); });

TEST (HostSizeQuestion, EveryRectangleGetsOneTheEditorCanShow)
{
    SKIP_WITHOUT_DISPLAY();
    OpenEditor editor;
    ASSERT_TRUE (editor.opened);

    const ViewRect asked[] = {
        { intMin, intMin, intMax, intMax },
        { intMax - 10, intMax - 10, intMax, intMax },
        { 0, 0, 0, 0 },
        { 0, 0, -100, -100 },
        { 100, 100, -100000, 5 },
        { 0, 0, 1, 100000 },
        { 0, 0, 100000, 1 },
        { 0, 0, 65535, 65535 },
        { intMax, 0, intMin, 0 },
        { 300, 200, 300 + 2400, 200 + 1600 },
    };

    for (const auto& rect : asked)
    {
        SCOPED_TRACE (std::to_string (rect.left) + ", " + std::to_string (rect.top) + ", " + std::to_string (rect.right) + ", "
                      + std::to_string (rect.bottom));
        auto answer = rect;
        EXPECT_EQ (editor.window.view()->checkSizeConstraint (&answer), Steinberg::kResultTrue);
        EXPECT_GE (width (answer), designWidth * 3 / 4);
        EXPECT_LE (width (answer), largestWidth);
        EXPECT_GE (height (answer), designHeight * 3 / 4);
        EXPECT_LE (height (answer), largestHeight);
        EXPECT_NEAR ((double) width (answer) / (double) height (answer), (double) designWidth / designHeight, 0.01)
            << "off the panel's aspect";
    }
}

/** The view's own resize request (here for a new content scale) in hosts that answer it differently. */
TEST (HostResizeAnswer, GetSizeReportsWhatTheHostConfirmed)
{
    SKIP_WITHOUT_DISPLAY();

    using Answer = HostEditorWindow::ResizeAnswer;
    const struct
    {
        const char* name;
        Answer answer;
        bool confirmedWithOnSize;
        bool resized;
    } cases[] = {
        { "grants every request", Answer::grantEvery, true, true },
        { "compares with getSize first", Answer::unlessSizeIsSame, true, true },
        { "grants without onSize", Answer::grantWithoutOnSize, false, true },
        { "refuses", Answer::refuse, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        OpenEditor editor;
        ASSERT_TRUE (editor.opened);
        editor.window.setResizeAnswer (c.answer);

        auto* support = editor.scaleSupport();
        ASSERT_NE (support, nullptr);
        EXPECT_EQ (support->setContentScaleFactor (2.0f), Steinberg::kResultTrue);
        support->release();
        editor.loop.runUntil ([&editor] { return width (editor.window.lastRequestedSize()) == 2 * designWidth; });

        const auto requested = editor.window.lastRequestedSize();
        EXPECT_EQ (width (requested), 2 * designWidth) << "the view asks for its size at twice the scale";
        EXPECT_EQ (height (requested), 2 * designHeight);

        const auto confirmed = editor.window.lastConfirmedSize();
        EXPECT_EQ (width (confirmed), c.confirmedWithOnSize ? 2 * designWidth : designWidth) << "the host resized its window";

        const auto size = editor.size();
        EXPECT_EQ (width (size), c.resized ? 2 * designWidth : designWidth) << "getSize reports the size the host gave";
        EXPECT_EQ (height (size), c.resized ? 2 * designHeight : designHeight);
    }
}
} // namespace
