// The main panel's 60 Hz tick: the wheel gesture's time-out, the workspace's held clicks, the panel
// image's release, the meters, the value bubble's and the hover help's timing, the key-bus warning
// and the preset row's refresh.

#include "ui/panel/Canvas.h"

#include "processor/parameters/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "ui/widgets/BubbleTextAndPlacement.h"
#include "ui/panel/WheelStep.h"

namespace rwgl7304::ui::panel
{
void Canvas::timerCallback()
{
    // One time reading serves every timing step in this tick.
    const auto now = nowMs();

    // A wheel gesture ends once hasWheelGestureTimedOut finds enough time has passed since the
    // last wheel event.
    if (wheelGestureParameter != nullptr && hasWheelGestureTimedOut (now, lastWheelMs))
        endWheelGesture();

    releaseWorkspaceClicksWhenDue (now);
    releasePanelImageWhenSettled (now);
    meters.tick();
    tickKnobBubble();

    // The hover help uses the same bubble, so its timing runs only while no knob holds the bubble.
    if (bubbleKnob == nullptr)
        hoverHelp.tick (now);

    // Runs every tick but returns early unless the key state has changed.
    showKeyState();

    // The preset row is rebuilt only when it is stale.
    if (presetRow.presetRowIsStale())
        presetRow.refreshPresetRow();
}

void Canvas::tickKnobBubble()
{
    if (! bubble.isVisible() || bubbleKnob == nullptr)
        return;

    // The text is refreshed each tick so host or automation changes show up; setBubbleText skips
    // identical text.
    if (auto* knob = dynamic_cast<juce::Slider*> (bubbleKnob))
        setBubbleText (formatBubbleText (knob->getTextFromValue (knob->getValue())));

    // The countdown step takes into account whether any mouse button is down.
    const auto step = stepBubbleHideTicks (bubbleHideTicks, juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown());
    bubbleHideTicks = step.hideTicks;

    if (step.hide)
    {
        bubble.setVisible (false);
        bubbleKnob = nullptr;
    }
}

void Canvas::showKeyState()
{
    const auto* externalKey = parameterState.getRawParameterValue (ParameterIds::compExternalSc);
    // "No key" means the external sidechain parameter is on (≥ 0.5) and the processor reports no
    // sidechain input. A missing parameter gives false.
    const bool noKey = externalKey != nullptr && externalKey->load() >= 0.5f && ! processor.isSidechainInputAvailable();

    // The first call always runs, because keyStateShown starts false, which sets the initial
    // label.
    if (keyStateShown && noKey == lastNoKey)
        return;

    lastNoKey = noKey;
    keyStateShown = true;
    // The table row supplies the normal label and description used when a key is present.
    const auto& row = panelToggleTable[static_cast<size_t> (PanelToggle::externalKey)];
    auto& keyToggle = toggle (PanelToggle::externalKey);
    keyToggle.setButtonText (noKey ? "NO KEY" : row.label);
    keyToggle.setWarning (noKey);
    keyToggle.setDescription (noKey ? "External sidechain is selected, but this host instance has no key-input bus." : row.description);
}
} // namespace rwgl7304::ui::panel
