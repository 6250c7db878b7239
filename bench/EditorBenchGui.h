#pragma once

// What the editor benchmarks need before they put an editor on the screen.

#include "tests/support/ScopedWindowManagerAtoms.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace rwgl7304::bench
{
/** Starts the display connection and JUCE once for every editor benchmark and run; false (with the
    benchmark skipped) when there is no display. */
inline bool startEditorGui (benchmark::State& state)
{
    const char* display = std::getenv ("DISPLAY");

    if (display == nullptr || *display == 0)
    {
        state.SkipWithError ("needs a display: run under xvfb-run");
        return false;
    }

    // One for all: Xvfb forgets the window manager's atoms whenever its last client goes.
    struct Gui
    {
        testdisplay::ScopedWindowManagerAtoms windowManagerAtoms;
        juce::ScopedJuceInitialiser_GUI juce;
    };

    [[maybe_unused]] static const auto* gui = new Gui();
    return true;
}
} // namespace rwgl7304::bench
