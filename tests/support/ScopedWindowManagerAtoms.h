#pragma once

// Editor tests run on a bare Xvfb display with no window manager. JUCE only looks up the window
// manager's atoms (when it first opens the display) and then sets and reads window properties
// with atom 0, which X refuses; and Xvfb forgets interned atoms whenever its last client
// disconnects. Holding one connection open with the atoms interned, from before JUCE starts,
// gives JUCE what a desktop session would. It also moves the pointer out of the way of test windows.

namespace testdisplay
{
class ScopedWindowManagerAtoms
{
public:
    ScopedWindowManagerAtoms();
    ~ScopedWindowManagerAtoms();
    ScopedWindowManagerAtoms (const ScopedWindowManagerAtoms&) = delete;
    ScopedWindowManagerAtoms& operator= (const ScopedWindowManagerAtoms&) = delete;

    /** False without a display (the tests are meant to run under xvfb-run). */
    bool hasDisplay() const noexcept { return display != nullptr; }

private:
    void* display = nullptr;
};
} // namespace testdisplay
