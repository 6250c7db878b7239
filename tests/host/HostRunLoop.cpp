/*
 * Serves the Linux run loop a host hands to plug-in views: plug-ins register file descriptors and
 * timers, and run or runUntil drive passes on the calling thread. Each pass runs posted tasks,
 * then due timers, then polls the registered descriptors until the next timer is due. Handlers may
 * register or unregister while they are being called, so timers and descriptors are re-checked
 * against the live lists before each call. Every call into a plug-in is counted in callbacks.
 */
#include "HostRunLoop.h"

#include <algorithm>
#include <poll.h>

namespace hostcheck
{
using namespace Steinberg;

tresult PLUGIN_API HostRunLoop::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    // A null handler or a negative descriptor can never be polled, so it is refused before it
    // reaches the list.
    if (handler == nullptr || fd < 0)
        return kInvalidArgument;

    descriptors.push_back ({ handler, fd });
    return kResultTrue;
}

tresult PLUGIN_API HostRunLoop::unregisterEventHandler (Linux::IEventHandler* handler)
{
    if (handler == nullptr)
        return kInvalidArgument;

    const auto isHandlers = [handler] (const Descriptor& d) { return d.handler == handler; };

    // Only the earliest registration of this handler goes here; any other descriptors it
    // registered stay polled.
    if (unregistering == Unregistering::firstDescriptor)
    {
        const auto first = std::find_if (descriptors.begin(), descriptors.end(), isHandlers);

        if (first == descriptors.end())
            return kResultFalse;

        descriptors.erase (first);
        return kResultTrue;
    }

    descriptors.erase (std::remove_if (descriptors.begin(), descriptors.end(), isHandlers), descriptors.end());
    return kResultTrue;
}

tresult PLUGIN_API HostRunLoop::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    if (handler == nullptr || milliseconds == 0)
        return kInvalidArgument;

    const auto interval = std::chrono::milliseconds (milliseconds);
    // The first call comes one interval after registration, not at once.
    timers.push_back ({ handler, interval, Clock::now() + interval });
    return kResultTrue;
}

tresult PLUGIN_API HostRunLoop::unregisterTimer (Linux::ITimerHandler* handler)
{
    const auto before = timers.size();
    timers.erase (std::remove_if (timers.begin(), timers.end(), [handler] (const Timer& t) { return t.handler == handler; }),
                  timers.end());
    // Removing nothing answers kInvalidArgument.
    return timers.size() < before ? kResultTrue : kInvalidArgument;
}

void HostRunLoop::post (std::function<void()> task)
{
    posted.push_back (std::move (task));
}

void HostRunLoop::run (int milliseconds)
{
    const auto end = Clock::now() + std::chrono::milliseconds (milliseconds);

    for (;;)
    {
        servePosted();
        serveTimers();

        const auto now = Clock::now();

        if (now >= end)
            return;

        // The poll waits until the earliest timer or the end, whichever is first, and never more
        // than 10 ms, so tasks posted meanwhile wait at most one short pass. Example: a timer due
        // in 3 ms with 50 ms left polls for 3 ms; an overdue timer gives a negative gap, clamped
        // to 0.
        auto wakeUp = end;

        for (const auto& timer : timers)
            wakeUp = std::min (wakeUp, timer.due);

        const auto timeout = std::chrono::duration_cast<std::chrono::milliseconds> (wakeUp - now).count();
        serveDescriptors ((int) std::clamp<long long> (timeout, 0, 10));
    }
}

bool HostRunLoop::runUntil (const std::function<bool()>& condition, int passMs, int boundMs)
{
    const auto end = Clock::now() + std::chrono::milliseconds (boundMs);

    while (! condition())
    {
        // The condition is checked once more at the bound, so one met during the last pass still
        // counts.
        if (Clock::now() >= end)
            return condition();

        run (passMs);
    }

    return true;
}

bool HostRunLoop::isRegistered (const Descriptor& wanted) const
{
    return std::any_of (descriptors.begin(), descriptors.end(),
                        [&] (const Descriptor& d) { return d.handler == wanted.handler && d.fd == wanted.fd; });
}

void HostRunLoop::serveDescriptors (int timeoutMs)
{
    // A handler may register or unregister while it is being called, so the loop works on a copy
    // and skips what has gone meanwhile.
    const auto current = descriptors;
    std::vector<pollfd> polled;

    for (const auto& d : current)
        polled.push_back ({ d.fd, POLLIN, 0 });

    // With no descriptors poll just sleeps for the timeout; on timeout or error no handler is
    // called.
    if (::poll (polled.data(), (nfds_t) polled.size(), timeoutMs) <= 0)
        return;

    for (size_t i = 0; i < current.size(); ++i)
        if ((polled[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && isRegistered (current[i]))
        {
            ++callbacks;
            current[i].handler->onFDIsSet (current[i].fd);
        }
}

void HostRunLoop::serveTimers()
{
    const auto now = Clock::now();
    std::vector<Linux::ITimerHandler*> due;

    for (auto& timer : timers)
    {
        if (timer.due <= now)
        {
            due.push_back (timer.handler);
            // The next due time counts from now, not from the old due time, so a timer served late
            // fires once rather than in a burst.
            timer.due = now + timer.interval;
        }
    }

    for (auto* handler : due)
        if (std::any_of (timers.begin(), timers.end(), [handler] (const Timer& t) { return t.handler == handler; }))
        {
            ++callbacks;
            handler->onTimer();
        }
}

void HostRunLoop::servePosted()
{
    auto tasks = std::move (posted);
    // A moved-from vector is only valid, not surely empty; clearing it lets tasks posted by the
    // tasks below run on the next pass, not this one.
    posted.clear();

    for (auto& task : tasks)
        task();
}
} // namespace hostcheck
