#pragma once

#include "ui/analyser/EqAnalyzer.h"
#include "ui/panel/EqWorkspace.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace rwgl7304::ui::panel
{
/** Lays the EQ workspace over the main panel and takes it away again. While it is open the panel's
    children below the header row are hidden (and come back as they were) and the analyser lives in
    the workspace; for a double-click's time after it opened the workspace takes no clicks, so that
    the second click of the double-click that opened it presses nothing. Message thread. */
class WorkspaceOverlay
{
public:
    using MillisecondClock = std::function<juce::uint32()>;

    /** `panel` holds the workspace and the analyser as its children; all three must outlive the
        overlay. `clock` gives the millisecond counter the held clicks are timed on. */
    WorkspaceOverlay (juce::Component& panel, EqWorkspace& workspace, EqAnalyzer& analyser, MillisecondClock clock);

    bool isOpen() const noexcept { return open; }
    /** Opens or closes the workspace and tells the analyser; the panel lays itself out after. */
    void setOpen (bool shouldBeOpen);

    /** Puts the workspace in its place and the analyser in the panel's (with the panel's zoom) or in
        the workspace's. */
    void layOut (const juce::AffineTransform& panelZoom);

    /** The panel's tick: the workspace takes clicks again once the double-click time has passed. */
    void releaseClicksWhenDue (juce::uint32 now);

    const std::vector<juce::Component*>& getHiddenChildren() const noexcept { return hiddenChildren; }
    bool areClicksHeld() const noexcept { return clicksHeld; }

private:
    void releaseClicks();

    juce::Component& panel;
    EqWorkspace& workspace;
    EqAnalyzer& analyser;
    MillisecondClock clock;
    bool open = false;
    std::vector<juce::Component*> hiddenChildren;
    bool clicksHeld = false;
    juce::uint32 openedMs = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WorkspaceOverlay)
};
} // namespace rwgl7304::ui::panel
