// A host's run loop that removes only the first registration of a handler per unregister call, as
// Steinberg's editorhost does: when the editors have gone, nothing of the plug-in may stay
// registered, or the loop calls into a plug-in that the host unloads next.

#include "HostEditorWindow.h"
#include "RawVst3Host.h"
#include "tests/support/DisplaySkip.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
using namespace hostcheck;

TEST (RunLoopRemovingOneRegistrationPerCall, EveryRegistrationGoesWithTheEditors)
{
    SKIP_WITHOUT_DISPLAY();

    for (const int instances : { 1, 2 })
    {
        SCOPED_TRACE (instances);
        HostDisplay display;
        ASSERT_TRUE (display.isOpen());
        HostRunLoop loop (HostRunLoop::Unregistering::firstDescriptor);
        std::vector<std::unique_ptr<RawVst3Plugin>> plugins;
        std::vector<std::unique_ptr<HostEditorWindow>> windows;

        for (int i = 0; i < instances; ++i)
        {
            plugins.push_back (std::make_unique<RawVst3Plugin> (RWGL_BUNDLE_BINARY));
            ASSERT_EQ (plugins.back()->error(), "");
            windows.push_back (std::make_unique<HostEditorWindow> (display, loop, i * 430, 0, 420, 840));
            ASSERT_TRUE (windows.back()->createView (plugins.back()->controller()));
            ASSERT_TRUE (windows.back()->attachView());
            loop.run (300);
        }

        EXPECT_GT (loop.numRegisteredDescriptors(), 1u) << "the plug-in serves more than one descriptor from the loop";

        for (auto& window : windows)
        {
            window->removeView();
            window->releaseView();
            loop.run (100);
        }

        EXPECT_EQ (loop.numRegisteredDescriptors(), 0u) << "registrations stay after the editors have gone";
        windows.clear();
        plugins.clear();
    }
}
} // namespace
