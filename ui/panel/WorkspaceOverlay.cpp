#include "ui/panel/WorkspaceOverlay.h"

#include "ui/look/LayoutRectangles.h"
#include "ui/look/PanelLayout.h"

namespace rwgl7304::ui::panel
{
WorkspaceOverlay::WorkspaceOverlay (juce::Component& p, EqWorkspace& w, EqAnalyzer& a, MillisecondClock millisecondClock)
    : panel (p), workspace (w), analyser (a), clock (std::move (millisecondClock))
{
}

void WorkspaceOverlay::setOpen (bool shouldBeOpen)
{
    if (shouldBeOpen == open)
        return;

    open = shouldBeOpen;

    if (open)
    {
        hiddenChildren.clear();

        // Everything below the header row goes; the header stays.
        for (auto* child : panel.getChildren())
        {
            if (child == &analyser || child == &workspace || ! child->isVisible() || child->getY() < PanelGeometry::headerHeight)
                continue;

            hiddenChildren.push_back (child);
            child->setVisible (false);
        }

        workspace.setVisible (true);
        workspace.toFront (false);
        workspace.addAndMakeVisible (analyser);

        // The click that opened the workspace may be the first of a double-click: its second click
        // would land on whatever lies under the pointer in the workspace. JUCE still hit-tests the
        // children of a component that takes clicks itself, so the workspace takes none for now;
        // such a click reaches the panel's background, which does nothing with it.
        workspace.setInterceptsMouseClicks (false, false);
        clicksHeld = true;
        openedMs = clock();
    }
    else
    {
        panel.addAndMakeVisible (analyser);
        workspace.setVisible (false);

        for (auto* child : hiddenChildren)
            child->setVisible (true);

        hiddenChildren.clear();
        releaseClicks();
    }

    analyser.setExpanded (open);
}

void WorkspaceOverlay::layOut (const juce::AffineTransform& panelZoom)
{
    using L = PanelControlLayout;
    workspace.setBounds (rectangleOf (L::workspace));

    if (open)
    {
        analyser.setBounds (rectangleOf (L::analyserInWorkspace));
        analyser.setTransform (EqWorkspace::zoom());
    }
    else
    {
        analyser.setBounds (rectangleOf (L::analyser));
        analyser.setTransform (panelZoom);
    }
}

void WorkspaceOverlay::releaseClicksWhenDue (juce::uint32 now)
{
    if (clicksHeld && now - openedMs >= (juce::uint32) juce::MouseEvent::getDoubleClickTimeout())
        releaseClicks();
}

void WorkspaceOverlay::releaseClicks()
{
    clicksHeld = false;
    workspace.setInterceptsMouseClicks (true, true);
}
} // namespace rwgl7304::ui::panel
