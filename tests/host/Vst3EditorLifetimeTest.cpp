// The orders in which a host can end an instance while its editor view is attached: terminating
// and releasing the component and the controller before, between or after removing and releasing
// the view. The editor runs on the loop throughout and must never touch a freed processor.

#include "HostEditorWindow.h"
#include "RawVst3Host.h"
#include "tests/support/DisplaySkip.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
using namespace hostcheck;
using Part = RawVst3Plugin::Part;

constexpr int tickMs = 400;

enum class Step
{
    terminateComponent,
    terminateController,
    releaseComponent,
    releaseController,
    removeView,
    attachView, ///< attaches the removed view again
    releaseView,
    runLoop ///< the editor's timers and repaints for a while
};

struct Case
{
    const char* name;
    std::vector<Step> steps;
};

void PrintTo (const Case& c, std::ostream* os)
{
    *os << c.name;
}

using S = Step;

const Case cases[] = {
    { "ControllerTerminatedFirstViewLast",
      { S::terminateController, S::terminateComponent, S::releaseController, S::releaseComponent, S::runLoop, S::removeView,
        S::releaseView } },
    { "ComponentTerminatedFirstViewLast",
      { S::terminateComponent, S::terminateController, S::releaseComponent, S::releaseController, S::runLoop, S::removeView,
        S::releaseView } },
    { "ComponentReleasedBeforeControllerTerminated",
      { S::terminateComponent, S::releaseComponent, S::runLoop, S::terminateController, S::runLoop, S::releaseController,
        S::runLoop, S::removeView, S::releaseView } },
    { "ReleasedWithoutTerminate",
      { S::releaseComponent, S::releaseController, S::runLoop, S::removeView, S::releaseView } },
    { "ViewReleasedWithoutRemoved",
      { S::terminateController, S::terminateComponent, S::releaseController, S::releaseComponent, S::runLoop,
        S::releaseView } },
    { "TerminatedThenViewRemovedAndReattached",
      { S::terminateController, S::terminateComponent, S::runLoop, S::removeView, S::attachView, S::runLoop, S::removeView,
        S::releaseView, S::releaseController, S::releaseComponent } },
    { "ReleasedThenViewRemovedAndReattached",
      { S::terminateController, S::terminateComponent, S::releaseController, S::releaseComponent, S::runLoop, S::removeView,
        S::attachView, S::runLoop, S::releaseView } },
    { "TerminatedViewGoneThenReleased",
      { S::terminateController, S::terminateComponent, S::runLoop, S::removeView, S::releaseView, S::runLoop,
        S::releaseComponent, S::releaseController } },
};

class InstanceEndedUnderItsEditor : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_DISPLAY();
        // Freed memory is overwritten, so that an editor reading a freed processor fails here even
        // without a sanitizer, instead of reading what happened to be left there.
        mallopt (M_PERTURB, 0xa5);
        ASSERT_TRUE (display.isOpen());
        plugin = std::make_unique<RawVst3Plugin> (RWGL_BUNDLE_BINARY);
        ASSERT_EQ (plugin->error(), "");
        window = std::make_unique<HostEditorWindow> (display, loop, 0, 0, 420, 840);
    }

    void TearDown() override
    {
        window.reset();
        loop.run (tickMs);
        plugin.reset();
        mallopt (M_PERTURB, 0);
    }

    void perform (Step step)
    {
        switch (step)
        {
            case Step::terminateComponent: plugin->terminate (Part::component); break;
            case Step::terminateController: plugin->terminate (Part::controller); break;
            case Step::releaseComponent: plugin->release (Part::component); break;
            case Step::releaseController: plugin->release (Part::controller); break;
            case Step::removeView: window->removeView(); break;
            case Step::attachView: ASSERT_TRUE (window->attachView()) << "the view does not attach again"; break;
            case Step::releaseView: window->releaseView(); break;
            case Step::runLoop: loop.run (tickMs); break;
        }
    }

    HostDisplay display;
    HostRunLoop loop;
    std::unique_ptr<RawVst3Plugin> plugin;
    std::unique_ptr<HostEditorWindow> window;
};

TEST_P (InstanceEndedUnderItsEditor, TheEditorNeverOutlivesItsProcessor)
{
    ASSERT_TRUE (window->createView (plugin->controller()));
    ASSERT_TRUE (window->attachView());
    loop.run (tickMs);

    for (const auto step : GetParam().steps)
    {
        perform (step);

        if (HasFatalFailure())
            return;
    }

    loop.run (tickMs);
    EXPECT_EQ (loop.numRegisteredDescriptors(), 0u) << "the view left descriptors registered";
}

INSTANTIATE_TEST_SUITE_P (Host, InstanceEndedUnderItsEditor, ::testing::ValuesIn (cases),
                          [] (const ::testing::TestParamInfo<Case>& info) { return std::string (info.param.name); });
} // namespace
