#pragma once

// The run loop a Linux DAW hands to plug-in views: the file descriptors and timers that plug-ins
// register, served by poll on the host's GUI thread. One loop serves every view of the process,
// as in Ardour, so a plug-in that drops another view's registration shows it here.

#include "RawVst3Host.h"
#include "tests/support/WaitBound.h"

#include <pluginterfaces/gui/iplugview.h>

#include <chrono>
#include <functional>
#include <vector>

namespace hostcheck
{
class HostRunLoop final : public HostObject<Steinberg::Linux::IRunLoop>
{
public:
    /** What one unregisterEventHandler call removes. */
    enum class Unregistering
    {
        everyDescriptor, ///< all registrations of the handler, as most DAWs do
        firstDescriptor  ///< only the first one, as Steinberg's editorhost does
    };

    explicit HostRunLoop (Unregistering u = Unregistering::everyDescriptor) : unregistering (u) {}

    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                        Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                                 Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

    /** Serves ready descriptors, due timers and posted tasks for about `milliseconds`, on the
        calling thread, which must be the one that attaches the views. */
    void run (int milliseconds);

    /** Serves the loop until `condition` holds, checked after every pass of about `passMs`; false
        when the bound (only a stuck test reaches it) passed first. */
    bool runUntil (const std::function<bool()>& condition, int passMs = 10, int boundMs = testwait::generousBoundMs);

    /** How many calls the loop has made into the plug-ins so far (ready descriptors and due
        timers): their work, which a busy machine spreads over more time. */
    size_t numCallbacks() const noexcept { return callbacks; }

    /** Runs `task` from the loop's next pass, as a toolkit's idle callback would. */
    void post (std::function<void()> task);

    /** How many descriptors are registered, over all handlers. */
    size_t numRegisteredDescriptors() const noexcept { return descriptors.size(); }

private:
    using Clock = std::chrono::steady_clock;

    struct Descriptor
    {
        Steinberg::Linux::IEventHandler* handler = nullptr;
        Steinberg::Linux::FileDescriptor fd = -1;
    };

    struct Timer
    {
        Steinberg::Linux::ITimerHandler* handler = nullptr;
        Clock::duration interval {};
        Clock::time_point due {};
    };

    void serveDescriptors (int timeoutMs);
    void serveTimers();
    void servePosted();
    bool isRegistered (const Descriptor&) const;

    Unregistering unregistering;
    std::vector<Descriptor> descriptors;
    std::vector<Timer> timers;
    std::vector<std::function<void()>> posted;
    size_t callbacks = 0;
};
} // namespace hostcheck
