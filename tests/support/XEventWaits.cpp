// JUCE's X11 connection is declared only with this set.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "tests/support/XEventWaits.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>

#include <memory>

#include <poll.h>

namespace testwait
{
namespace
{
bool windowWasMissing = false;

int noteMissingWindow (Display*, XErrorEvent* error)
{
    windowWasMissing = windowWasMissing || error->error_code == BadWindow;
    return 0;
}

::Display* juceDisplay()
{
    return juce::XWindowSystem::getInstance()->getDisplay();
}

/** Whether JUCE has events it has not taken yet: in Xlib's queue or still in its socket. */
bool juceHasUnreadEvents (::Display* display)
{
    juce::XWindowSystemUtilities::ScopedXLock lock;

    if (XEventsQueued (display, QueuedAlready) > 0)
        return true;

    pollfd socket { ConnectionNumber (display), POLLIN, 0 };
    return poll (&socket, 1, 0) > 0 && (socket.revents & POLLIN) != 0;
}

/** Whether, after a round trip on JUCE's connection, nothing waits in its queue. */
bool juceQueueEmptyAfterSync (::Display* display)
{
    juce::XWindowSystemUtilities::ScopedXLock lock;
    XSync (display, False);
    return XEventsQueued (display, QueuedAlready) == 0;
}

int elapsedSince (juce::uint32 start)
{
    return static_cast<int> (juce::Time::getMillisecondCounter() - start);
}

/** Delivers every message posted so far: messages arrive in order. */
bool runPostedMessages (int boundMs)
{
    auto reached = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([reached] { *reached = true; });
    return runUntil ([reached] { return *reached; }, juce::jmax (0, boundMs));
}
} // namespace

bool isViewable (Display* display, unsigned long window)
{
    XSync (display, False);
    windowWasMissing = false;
    const auto previous = XSetErrorHandler (noteMissingWindow);
    XWindowAttributes attributes {};
    const auto found = XGetWindowAttributes (display, window, &attributes) != 0;
    XSync (display, False);
    XSetErrorHandler (previous);
    return found && ! windowWasMissing && attributes.map_state == IsViewable;
}

bool runUntilViewable (Display* display, unsigned long window, int boundMs)
{
    return runUntil (
        [&] {
            // JUCE queues its map request without sending it.
            {
                juce::XWindowSystemUtilities::ScopedXLock lock;
                XFlush (juceDisplay());
            }

            return isViewable (display, window);
        },
        boundMs);
}

bool runUntilJuceHandledXEvents (unsigned long anyJuceWindow, int boundMs)
{
    auto* const display = juceDisplay();
    const auto start = juce::Time::getMillisecondCounter();

    for (;;)
    {
        // The round trip sends JUCE's queued requests and reads every event the server made before
        // it into Xlib's queue; an empty queue then means JUCE has handled them all. What handling
        // them posted (a text editor acts on Return from a message) is delivered, and checked
        // again for requests and events it caused.
        if (juceQueueEmptyAfterSync (display))
        {
            if (! runPostedMessages (boundMs - elapsedSince (start)))
                return false;

            if (juceQueueEmptyAfterSync (display))
                return true;
        }

        if (elapsedSince (start) > boundMs)
            return false;

        // JUCE reads its queue only when its socket has more to read: one event it ignores.
        {
            juce::XWindowSystemUtilities::ScopedXLock lock;
            XEvent poke {};
            poke.xclient.type = ClientMessage;
            poke.xclient.window = anyJuceWindow;
            poke.xclient.message_type = XInternAtom (display, "RWGL_TEST_WAKE", False);
            poke.xclient.format = 32;
            XSendEvent (display, anyJuceWindow, False, NoEventMask, &poke);
            XFlush (display);
        }

        // Until JUCE has read them; a round trip of its own may take the wake-up event into the
        // queue unseen, so another one follows now and then.
        runUntil ([display] { return ! juceHasUnreadEvents (display); }, 50);
    }
}
} // namespace testwait
