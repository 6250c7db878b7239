// Sizes a host imposes on the editor view through onSize, as a DAW does when the user drags its
// window's border without asking the view to correct the size first.

#include "HostEditorWindow.h"
#include "RawVst3Host.h"
#include "tests/support/DisplaySkip.h"

#include <gtest/gtest.h>

namespace
{
using namespace hostcheck;

constexpr uint32_t editorBackground = 0xff0b0e0eu;

TEST (HostImposedSize, OffTheAspectTheWholePanelShowsOnTheBackground)
{
    SKIP_WITHOUT_DISPLAY();

    const struct
    {
        const char* name;
        Steinberg::int32 width, height;
        bool bandAtTopLeft; ///< the window's top left corner shows background rather than panel
    } cases[] = {
        { "too tall", 2400, 1700, true }, // bands above and below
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
        // Past the opening, in which the host's sizes are its memory of its window, not a drag.
        loop.run (1200);

        Steinberg::ViewRect imposed { 0, 0, c.width, c.height };
        ASSERT_EQ (window.view()->onSize (&imposed), Steinberg::kResultTrue);
        loop.run (500);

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
