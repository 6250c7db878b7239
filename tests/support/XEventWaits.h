#pragma once

// Waiting for the X server and for JUCE's handling of what it sends, instead of for a fixed time:
// requests on two connections (the test's and JUCE's) reach the server in no set order, and JUCE
// handles events only when the message loop reads them.

#include "tests/support/EventWaits.h"

typedef struct _XDisplay Display;

namespace testwait
{
/** Whether the X server shows the window (it and every window above it mapped), asked on the
    test's own connection; false for a window that does not exist. */
bool isViewable (Display* display, unsigned long window);

/** Runs the message loop until the server shows the window; false when the bound passed first.
    Focus and grabs on a window that is not viewable fail with BadMatch. */
bool runUntilViewable (Display* display, unsigned long window, int boundMs = generousBoundMs);

/** Runs the message loop until JUCE has handled every event the X server sent it before this call
    (a focus change or a key the test's connection caused, once that connection was synced) and
    the server has handled every request JUCE made meanwhile (its own focus grab, a key it passed
    on). `anyJuceWindow` is a window of JUCE's own, which gets one event it ignores to wake the
    loop. False when the bound passed first. */
bool runUntilJuceHandledXEvents (unsigned long anyJuceWindow, int boundMs = generousBoundMs);
} // namespace testwait
