// A host that holds one lock while it loads a state into the plug-in and takes the same lock in
// restartComponent, as Ardour does around its presets. A restart the plug-in made inside the load
// would wait for a lock its own thread holds: with a real mutex the host freezes for good.

#include "RawVst3Host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
using namespace hostcheck;
using Steinberg::int32;
using Steinberg::kResultOk;
using Steinberg::tresult;
using Bytes = std::vector<char>;

// Far above anything a message loop needs; a test that reaches it fails instead of hanging.
constexpr auto generousBound = std::chrono::seconds (30);

class LockingHost final : public HostObject<Vst::IComponentHandler>
{
public:
    /** The host's load: its lock held around the component's and the controller's state calls. */
    void loadUnderLock (RawVst3Plugin& plugin, const Bytes& state)
    {
        {
            std::unique_lock<std::mutex> guard (mutex);
            changed.wait (guard, [this] { return ! held; });
            held = true;
            holder = std::this_thread::get_id();
        }

        plugin.restoreState (state);

        {
            std::lock_guard<std::mutex> guard (mutex);
            held = false;
        }

        changed.notify_all();
    }

    tresult PLUGIN_API restartComponent (int32 flags) override
    {
        std::unique_lock<std::mutex> guard (mutex);

        if (terminated)
            ++callsAfterTerminate;

        // The host's own thread asking for the lock it holds: a real mutex never returns.
        if (held && holder == std::this_thread::get_id())
        {
            ++callsInsideTheLoad;
            return Steinberg::kResultFalse;
        }

        if (! changed.wait_for (guard, generousBound, [this] { return ! held; }))
        {
            ++timedOut;
            return Steinberg::kResultFalse;
        }

        if (! terminated && controller != nullptr && (flags & Vst::kParamValuesChanged) != 0)
        {
            valuesSeen.clear();

            for (const auto id : ids)
                valuesSeen.push_back (controller->getParamNormalized (id));
        }

        restarts.push_back (flags);
        changed.notify_all();
        return kResultOk;
    }

    tresult PLUGIN_API beginEdit (Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API performEdit (Vst::ParamID, Vst::ParamValue) override { return kResultOk; }
    tresult PLUGIN_API endEdit (Vst::ParamID) override { return kResultOk; }

    /** Waits for a restart with all of flags, within the bound. */
    bool waitForRestart (int32 flags)
    {
        std::unique_lock<std::mutex> guard (mutex);
        return changed.wait_for (guard, generousBound, [&] {
            for (const auto f : restarts)
                if ((f & flags) == flags)
                    return true;

            return false;
        });
    }

    Vst::IEditController* controller = nullptr;
    std::vector<Vst::ParamID> ids;

    std::mutex mutex;
    std::condition_variable changed;
    bool held = false, terminated = false;
    std::thread::id holder;
    int callsInsideTheLoad = 0, callsAfterTerminate = 0, timedOut = 0;
    std::vector<int32> restarts;
    std::vector<double> valuesSeen;
};

std::unique_ptr<RawVst3Plugin> startPlugin()
{
    auto plugin = std::make_unique<RawVst3Plugin> (RWGL_BUNDLE_BINARY);
    EXPECT_EQ (plugin->error(), "");
    EXPECT_TRUE (plugin->arrangeBuses (false));
    EXPECT_TRUE (plugin->start (48000.0, 512));
    return plugin;
}

/** A saved state with every parameter away from its default, and the values a controller reports
    for each of ids once another instance has loaded it without any lock. */
Bytes savedState (const std::vector<Vst::ParamID>& ids, std::vector<double>& values)
{
    auto plugin = startPlugin();

    for (size_t i = 0; i < ids.size(); ++i)
        plugin->controller().setParamNormalized (ids[i], 0.1 + 0.8 * (double) ((i * 7) % 11) / 10.0);

    const auto state = plugin->saveState();
    auto reference = startPlugin();
    reference->restoreState (state);
    values.clear();

    for (const auto id : ids)
        values.push_back (reference->controller().getParamNormalized (id));

    return state;
}

TEST (Vst3LockedStateLoad, TheRestartComesAfterTheLoadWithTheValuesLoaded)
{
    // Each host before its plug-in, so it outlives the plug-in's message thread: a restart being
    // delivered as the test ends still holds its reference to the host.
    LockingHost host;
    auto plugin = startPlugin();
    const auto ids = plugin->declaredParameters().automatable;
    std::vector<double> saved;
    const auto state = savedState (ids, saved);

    host.controller = &plugin->controller();
    host.ids = ids;
    ASSERT_EQ (plugin->controller().setComponentHandler (&host), kResultOk);

    // Several loads in a row, as a user picking the preset again and again.
    for (int load = 0; load < 10; ++load)
    {
        {
            std::lock_guard<std::mutex> guard (host.mutex);
            host.restarts.clear();
        }

        host.loadUnderLock (*plugin, state);

        ASSERT_TRUE (host.waitForRestart (Vst::kParamValuesChanged)) << "load " << load;
        std::lock_guard<std::mutex> guard (host.mutex);
        EXPECT_EQ (host.callsInsideTheLoad, 0) << "load " << load;
        EXPECT_EQ (host.timedOut, 0) << "load " << load;
        ASSERT_EQ (host.valuesSeen.size(), saved.size());

        for (size_t i = 0; i < saved.size(); ++i)
            EXPECT_NEAR (host.valuesSeen[i], saved[i], 1.0e-6) << "parameter " << ids[i] << ", load " << load;
    }

    plugin->controller().setComponentHandler (nullptr);
}

TEST (Vst3LockedStateLoad, AControllerTerminatedBeforeItsRestartRanIsNotCalledBack)
{
    std::vector<double> saved;
    const auto ids = startPlugin()->declaredParameters().automatable;
    const auto state = savedState (ids, saved);

    for (const bool releaseToo : { false, true })
    {
        LockingHost host;
        auto plugin = startPlugin();
        host.controller = &plugin->controller();
        ASSERT_EQ (plugin->controller().setComponentHandler (&host), kResultOk);

        // The restart is asked for inside the load and the controller goes right after it, most
        // often before the restart has run. (Disconnecting waits for the message thread, so a
        // restart under way when it began has ended when it returns.)
        host.loadUnderLock (*plugin, state);
        plugin->terminate (RawVst3Plugin::Part::controller);

        if (releaseToo)
            plugin->release (RawVst3Plugin::Part::controller);

        {
            std::lock_guard<std::mutex> guard (host.mutex);
            host.terminated = true;
        }

        // Another instance's restart, asked for afterwards, runs after the first one's would have.
        LockingHost witnessHost;
        auto witness = startPlugin();
        ASSERT_EQ (witness->controller().setComponentHandler (&witnessHost), kResultOk);
        witnessHost.loadUnderLock (*witness, state);
        ASSERT_TRUE (witnessHost.waitForRestart (Vst::kParamValuesChanged));
        witness->controller().setComponentHandler (nullptr);

        std::lock_guard<std::mutex> guard (host.mutex);
        EXPECT_EQ (host.callsInsideTheLoad, 0) << (releaseToo ? "released" : "terminated");
        EXPECT_EQ (host.callsAfterTerminate, 0) << (releaseToo ? "released" : "terminated");
    }
}
} // namespace
