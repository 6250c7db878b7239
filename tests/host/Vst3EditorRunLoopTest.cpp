// Several instances' editors in one process, hosted as a Linux DAW hosts them: one run loop shared
// by all views, an X11 window per view. Whatever happens to one view or its instance, every other
// editor must keep running on the loop: follow its parameters and repaint when shown again.

#include "HostEditorWindow.h"
#include "ParameterLookup.h"
#include "RawVst3Host.h"
#include "tests/support/DisplaySkip.h"

#include <pluginterfaces/base/ustring.h>

#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace
{
using namespace hostcheck;
using Steinberg::Vst::ParamID;

// Three windows side by side fit the test display (1280 wide); each shows the left part of its
// editor, where the input trim knob is.
constexpr int windowWidth = 420, windowHeight = 840, windowStep = 430;
constexpr int settleMs = 300;

/** Pixels that differ by more than a few steps in a channel: a repaint of part of the panel
    may round its gradients a little differently from the first full paint. */
size_t countDifferences (const PixelArea& a, const PixelArea& b)
{
    if (a.pixels.size() != b.pixels.size())
        return std::max (a.pixels.size(), b.pixels.size());

    const auto differs = [] (uint32_t p, uint32_t q) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs ((int) ((p >> shift) & 0xffu) - (int) ((q >> shift) & 0xffu)) > 12)
                return true;

        return false;
    };

    size_t differences = 0;

    for (size_t i = 0; i < a.pixels.size(); ++i)
        differences += differs (a.pixels[i], b.pixels[i]) ? 1 : 0;

    return differences;
}

/** How one instance's editor goes away. */
enum class Departure
{
    viewRemoved,        ///< removed(), the host keeps the view object for now
    switchedAway,       ///< removed() and released, the instance stays (a generic editor instead)
    instanceTerminated, ///< removed(), released, then the instance itself is terminated
    frameClearedFirst,  ///< setFrame (nullptr) before removed(), then released
    neverAttached       ///< a view created and given up without ever being attached
};

struct Case
{
    const char* name;
    int instances;
    bool openInReverse;
    int departing; ///< the instance whose editor goes
    Departure departure;
};

// Names the case in test listings, instead of its bytes.
void PrintTo (const Case& c, std::ostream* os)
{
    *os << c.name;
}

const Case cases[] = {
    { "TwoSecondViewRemoved", 2, false, 1, Departure::viewRemoved },
    { "TwoOpenedInReverseSecondViewRemoved", 2, true, 1, Departure::viewRemoved },
    { "TwoFirstSwitchedAway", 2, false, 0, Departure::switchedAway },
    { "TwoOpenedInReverseSecondTerminated", 2, true, 1, Departure::instanceTerminated },
    { "TwoSecondFrameClearedFirst", 2, false, 1, Departure::frameClearedFirst },
    { "TwoSecondNeverAttached", 2, false, 1, Departure::neverAttached },
    { "ThreeMiddleTerminated", 3, false, 1, Departure::instanceTerminated },
    { "ThreeOpenedInReverseFirstSwitchedAway", 3, true, 0, Departure::switchedAway },
    { "ThreeLastNeverAttached", 3, false, 2, Departure::neverAttached },
};

class EditorsSharingOneRunLoop : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_DISPLAY();
        ASSERT_TRUE (display.isOpen());

        for (int i = 0; i < GetParam().instances; ++i)
        {
            plugins.push_back (std::make_unique<RawVst3Plugin> (RWGL_BUNDLE_BINARY));
            ASSERT_EQ (plugins.back()->error(), "");
            windows.push_back (std::make_unique<HostEditorWindow> (display, loop, i * windowStep, 0, windowWidth, windowHeight));
        }
    }

    void TearDown() override
    {
        for (auto& window : windows)
            if (window != nullptr && window->isAttached())
                window->removeView();

        EXPECT_EQ (loop.numRegisteredDescriptors(), 0u) << "descriptors stay registered after every view was removed";
        windows.clear();
        loop.run (settleMs);
        plugins.clear();
    }

    bool open (int index)
    {
        auto& window = *windows[(size_t) index];
        return window.createView (plugins[(size_t) index]->controller()) && window.attachView();
    }

    /** Runs the loop until the window shows something the predicate accepts; the last grab. */
    template <typename Predicate>
    PixelArea waitFor (int index, Predicate&& accepted)
    {
        PixelArea shot;
        loop.runUntil (
            [&] {
                shot = windows[(size_t) index]->grab();
                return accepted (shot);
            },
            50);
        return shot;
    }

    PixelArea waitForPanel (int index)
    {
        return waitFor (index, showsThePanel);
    }

    /** Runs the loop until the window's picture stays the same over a number of the editors'
        callbacks (a knob has finished moving), however long a busy machine takes for them; that
        picture. */
    PixelArea waitUntilStill (int index)
    {
        auto previous = windows[(size_t) index]->grab();
        auto stillSince = loop.numCallbacks();
        loop.runUntil (
            [&] {
                auto shot = windows[(size_t) index]->grab();

                if (countDifferences (shot, previous) != 0)
                    stillSince = loop.numCallbacks();

                previous = std::move (shot);
                return loop.numCallbacks() - stillSince >= stillCallbacks * windows.size();
            },
            100);
        return previous;
    }

    /** About 300 ms of an editor's 60 Hz timer. */
    static constexpr size_t stillCallbacks = 18;

    void depart (int index, Departure departure)
    {
        auto& window = *windows[(size_t) index];

        switch (departure)
        {
            case Departure::viewRemoved:
                window.removeView();
                break;
            case Departure::switchedAway:
                window.removeView();
                window.releaseView();
                break;
            case Departure::instanceTerminated:
                window.removeView();
                window.releaseView();
                plugins[(size_t) index].reset();
                break;
            case Departure::frameClearedFirst:
                window.clearFrame();
                window.removeView();
                window.releaseView();
                break;
            case Departure::neverAttached:
                ASSERT_TRUE (window.createView (plugins[(size_t) index]->controller()));
                window.removeView();
                window.releaseView();
                break;
        }
    }

    HostDisplay display;
    HostRunLoop loop;
    std::vector<std::unique_ptr<RawVst3Plugin>> plugins;
    std::vector<std::unique_ptr<HostEditorWindow>> windows;
};

TEST_P (EditorsSharingOneRunLoop, TheOtherEditorsKeepRunningAndRepaint)
{
    const auto& c = GetParam();
    std::vector<int> order;

    for (int i = 0; i < c.instances; ++i)
        if (! (c.departure == Departure::neverAttached && i == c.departing))
            order.push_back (c.openInReverse ? c.instances - 1 - i : i);

    std::vector<PixelArea> panels ((size_t) c.instances);

    for (auto index : order)
    {
        ASSERT_TRUE (open (index)) << "instance " << index;
        loop.run (settleMs);
    }

    for (auto index : order)
    {
        waitForPanel (index);
        panels[(size_t) index] = waitUntilStill (index);
        ASSERT_EQ (countHostBackground (panels[(size_t) index]), 0u) << "instance " << index << " never painted its panel";
    }

    depart (c.departing, c.departure);
    loop.run (settleMs);

    std::vector<int> remaining;

    for (auto index : order)
        if (index != c.departing)
            remaining.push_back (index);

    // A host parameter change must reach each remaining editor, which then repaints its knob.
    for (auto index : remaining)
    {
        auto& controller = plugins[(size_t) index]->controller();
        const auto trim = findParameter (controller, u"Input Trim");
        ASSERT_TRUE (trim.has_value());
        controller.setParamNormalized (*trim, 0.9);

        const auto before = panels[(size_t) index];
        waitFor (index, [&] (const PixelArea& s) { return countDifferences (s, before) > 100; });
        panels[(size_t) index] = waitUntilStill (index);
        EXPECT_GT (countDifferences (panels[(size_t) index], before), 100u)
            << "instance " << index << " did not repaint after its input trim changed";
    }

    // Hidden and shown again (as a DAW closes and reopens a plug-in window), each paints its panel.
    for (auto index : remaining)
    {
        windows[(size_t) index]->hide();
        loop.run (100);
        windows[(size_t) index]->show();

        const auto& expected = panels[(size_t) index];
        const auto shown = waitFor (index, [&] (const PixelArea& s) { return countDifferences (s, expected) == 0; });
        EXPECT_EQ (countDifferences (shown, expected), 0u) << "instance " << index << " shown again does not paint its panel";
    }

    // An instance that is still there opens its editor again.
    if (plugins[(size_t) c.departing] != nullptr)
    {
        windows[(size_t) c.departing]->releaseView();
        ASSERT_TRUE (open (c.departing));
        const auto reopened = waitForPanel (c.departing);
        EXPECT_EQ (countHostBackground (reopened), 0u) << "the reopened editor does not paint its panel";
    }
}

INSTANTIATE_TEST_SUITE_P (Host, EditorsSharingOneRunLoop, ::testing::ValuesIn (cases),
                          [] (const ::testing::TestParamInfo<Case>& info) { return std::string (info.param.name); });
} // namespace
