// The main panel towards the user: the value bubble (for knob values and the hover help),
// compressor-mode and EQ-character changes, A/B, the scale menu and the workspace.

#include "ui/panel/Canvas.h"

#include "processor/PluginProcessor.h"
#include "ui/widgets/KnobValueText.h"
#include "ui/panel/ModeChanges.h"
#include "ui/look/LayoutRectangles.h"
#include "ui/look/PanelLayout.h"
#include "ui/widgets/BubbleTextAndPlacement.h"

namespace rwgl7304::ui::panel
{
//==============================================================================
FilmstripKnob* Canvas::knobOfEvent (const juce::MouseEvent& e) const
{
    // Only an enabled FilmstripKnob counts. Events from any other component, or from a disabled
    // knob, give null, so such a knob shows no value bubble.
    auto* knob = dynamic_cast<FilmstripKnob*> (e.eventComponent);
    return knob != nullptr && knob->isEnabled() ? knob : nullptr;
}

void Canvas::mouseEnter (const juce::MouseEvent& e)
{
    // Hovering shows the bubble unpressed, so it starts with the release countdown rather than
    // staying up indefinitely.
    showKnobBubble (e, false);
}

void Canvas::mouseExit (const juce::MouseEvent& e)
{
    // Starts the exit countdown only when the pointer leaves the knob whose value is shown and no
    // countdown is running (0, as a press sets it). A countdown already started on enter is left
    // as it is.
    if (e.eventComponent == bubbleKnob && bubbleHideTicks == 0)
        bubbleHideTicks = BubbleTiming::hideTicksAfterExit;
}

void Canvas::mouseDown (const juce::MouseEvent& e)
{
    // The hover help and the knob value use the same bubble, so the help is hidden before the
    // pressed knob takes it over.
    hoverHelp.hide();
    showKnobBubble (e, true);
}

void Canvas::mouseDrag (const juce::MouseEvent& e)
{
    // Each drag step re-places and re-texts the bubble and keeps the countdown at 0 while the
    // button is held.
    showKnobBubble (e, true);
}

// Left empty so a wheel over the panel's background is consumed here instead of being passed up to
// the parent, which juce::Component does by default.
void Canvas::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) {}

//==============================================================================
void Canvas::showKnobBubble (const juce::MouseEvent& e, bool pressed)
{
    auto* knob = knobOfEvent (e);

    if (knob == nullptr)
        return;

    // The bubble now belongs to the knob, so the hover help drops whatever it was tracking.
    hoverHelp.forget();

    bubbleKnob = knob;
    // A press holds the bubble (0 ticks); a hover gets the release countdown that tickKnobBubble
    // steps down.
    bubbleHideTicks = pressed ? 0 : BubbleTiming::hideTicksAfterRelease;
    // Placement comes from the knob's bounds together with the EQ character switch's bounds, both
    // in canvas coordinates.
    bubble.setBounds (knobBubbleBounds (knob->getBoundsInParent(), segmentSwitch (PanelSwitch::eqCharacter).getBoundsInParent()));
    // The text comes from the knob's own getTextFromValue, so subclasses such as the workspace's
    // BandKnob format their own values.
    setBubbleText (formatBubbleText (knob->getTextFromValue (knob->getValue())));
    bubble.setVisible (true);
    bubble.toFront (false);
}

void Canvas::showHelpBubble (juce::Component& control, const juce::String& text)
{
    // The width is measured with the same 13-point bold font the bubble text uses.
    const int width = helpBubbleWidth (makeUiFont (fonts, 13.0f, true).getStringWidthFloat (text));
    // The control's bounds are converted into canvas coordinates, so a control nested inside
    // another component is placed correctly.
    bubble.setBounds (helpBubbleBounds (getLocalArea (&control, control.getLocalBounds()), width));
    setBubbleText (text);
    bubble.setVisible (true);
    bubble.toFront (false);
}

void Canvas::setBubbleText (const juce::String& text)
{
    // tickKnobBubble calls this every tick, so unchanged text returns early and causes no repaint
    // at 60 Hz.
    if (text == bubble.text)
        return;

    bubble.text = text;
    // The accessible title is kept equal to the shown text.
    bubble.setTitle (text);
    bubble.repaint();
}

//==============================================================================
void Canvas::changeCompressorMode (int index)
{
    const auto changes = compressorModeChanges (parameterState, index);

    // compressorModeChanges gives nothing when there is nothing to change; no edit is made then.
    if (! changes)
        return;

    // Any open wheel run is closed first, so these changes are not applied inside it.
    edits.endRun();
    const auto& c = *changes;
    // All four changes go in one call under one name.
    processor.applyParameterChanges ("Change compressor mode", { c[0], c[1], c[2], c[3] });
}

void Canvas::changeEqCharacter (int index)
{
    const auto change = eqCharacterChange (parameterState, index);

    if (! change)
        return;

    edits.endRun();
    processor.applyParameterChanges ("Change EQ character", { *change });
}

void Canvas::onCompressorModeChanged (float value)
{
    // The mode parameter arrives as a float and is rounded to its index, for example 1.0 to 1.
    const int mode = juce::roundToInt (value);
    bindSharedCompressorKnobs (mode);

    auto& autoRelease = toggle (PanelToggle::autoRelease);
    // Auto release is enabled only for modes where hasAutoRelease is true, and its help text
    // follows the mode.
    autoRelease.setEnabled (hasAutoRelease (mode));
    autoRelease.setDescription (autoReleaseDescription (mode));
    autoRelease.repaint();
    // The header strip's area is repainted as well.
    repaint (rectangleOf (PanelGeometry::headerStrip));
}

void Canvas::bindSharedCompressorKnobs (int mode)
{
    const auto& row = compressorModeParameters (sharedKnobMode (parameterState, mode));
    controls.bindSharedCompressorKnobs (parameterState, { row.ratio, row.attack, row.release }, edits);
}

//==============================================================================
void Canvas::handleCompareChanged (bool on)
{
    analyser.setCompareCurves (on);
}

void Canvas::setWorkspaceOpen (bool open)
{
    // Runs even when the state does not change, so every call ends pending wheel gestures and knob
    // drags.
    cancelPendingInteractions();

    if (open == workspaceOpen)
        return;

    workspaceOpen = open;
    // The bubble is dropped because its knob may be about to be hidden.
    bubbleKnob = nullptr;
    hoverHelp.forget();
    bubble.setVisible (false);

    if (open)
    {
        hiddenForWorkspace.clear();

        // Everything below the header row goes; the header stays.
        for (auto* child : getChildren())
        {
            // Skips the analyser and the workspace, children already hidden (so closing will not
            // reveal them), and anything starting above headerHeight, which is the header row.
            if (child == &analyser || child == &workspace || ! child->isVisible() || child->getY() < PanelGeometry::headerHeight)
                continue;

            hiddenForWorkspace.push_back (child);
            child->setVisible (false);
        }

        workspace.setVisible (true);
        workspace.toFront (false);
        // addAndMakeVisible moves the analyser into the workspace; closing moves it back to the
        // canvas.
        workspace.addAndMakeVisible (analyser);

        // The click that opened the workspace may be the first of a double-click: its second click
        // would land on whatever lies under the pointer in the workspace. JUCE still hit-tests the
        // children of a component that takes clicks itself, so the workspace takes none for now;
        // such a click reaches the panel's background, which does nothing with it.
        workspace.setInterceptsMouseClicks (false, false);
        // Clicks stay held until releaseWorkspaceClicksWhenDue sees the double-click timeout pass
        // on a later tick.
        workspaceClicksHeld = true;
        workspaceOpenedMs = nowMs();
    }
    else
    {
        addAndMakeVisible (analyser);
        workspace.setVisible (false);

        // Only the children this method hid are shown again.
        for (auto* child : hiddenForWorkspace)
            child->setVisible (true);

        hiddenForWorkspace.clear();
        // Closing releases the held clicks at once, so the next opening starts from a clean state.
        releaseWorkspaceClicks();
    }

    analyser.setExpanded (open);
    // Lays the children out again now that the analyser has a different parent and expanded state.
    resized();
    repaint();
}

void Canvas::releaseWorkspaceClicksWhenDue (juce::uint32 now)
{
    // Unsigned subtraction survives the counter wrapping. For example, opened at 4294967000 and
    // now 200, the difference is 496.
    if (workspaceClicksHeld && now - workspaceOpenedMs >= (juce::uint32) juce::MouseEvent::getDoubleClickTimeout())
        releaseWorkspaceClicks();
}

void Canvas::releaseWorkspaceClicks()
{
    workspaceClicksHeld = false;
    // The workspace and its children take clicks again.
    workspace.setInterceptsMouseClicks (true, true);
}
} // namespace rwgl7304::ui::panel
