#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rwgl7304::ui
{
/** Puts a dialog window over the editor window that anchor lies in: centred on that window as the
    screen shows it, kept on its monitor, and tied to the host's top-level window as its transient,
    modal dialog, so a window manager keeps it above the plug-in window and leaves it out of the
    task bar. Call once the dialog has its fields and buttons and before it is shown. A dialog or
    anchor without a window is left where it is. Message thread. */
void placeDialogOver (juce::Component& dialog, juce::Component& anchor);

/** The area, in logical screen pixels, that the window system shows component's top-level
    window at. An editor embedded in a host's window is read from the window system itself: JUCE
    keeps one cached position for such windows, which goes stale when the host moves its window. */
juce::Rectangle<int> screenAreaOfWindow (juce::Component& component);

/** A size centred on target and moved, when it must be, to lie inside the monitor's area with a
    small margin. All in the same units. */
juce::Rectangle<int> centredDialogBounds (juce::Rectangle<int> target, int width, int height, juce::Rectangle<int> monitor);
} // namespace rwgl7304::ui
