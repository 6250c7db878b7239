/*
 * Test-only access to a Canvas's private parts: the value bubble and hover help, the meter
 * widgets, panel and header toggles and switches, the preset controls and open dialogs, meter
 * levels and idle ticks, the image cache and the workspace overlay. It works by calling into the
 * Canvas members directly, plus PanelControlsTestAccess for knob bindings. It holds only a
 * reference, so it must not outlive the Canvas it wraps.
 */
#pragma once

// Reaches into the main panel for the tests: its widgets, its timer state and its private steps.

#include "PanelControlsTestAccess.h"
#include "ui/panel/Canvas.h"

namespace rwgl7304::ui::panel
{
// Each accessor goes straight to a Canvas member, with nothing cached. Results follow the Canvas's
// current state at the moment of the call.
struct CanvasTestAccess
{
    explicit CanvasTestAccess (Canvas& c) : canvas (c) {}

    KnobBubble& bubble() { return canvas.valueBubble.getBubble(); }
    FilmstripMeter& needle() { return canvas.controls.meterDisplays().needle; }
    LevelBars& levelBars() { return canvas.controls.meterDisplays().levelBars; }
    GateKeyMeter& gateMeter() { return canvas.controls.meterDisplays().gateMeter; }
    GrStepLamps& stepLamps() { return canvas.controls.meterDisplays().stepLamps; }
    ClipLamp& inputClipLamp() { return canvas.controls.meterDisplays().inputClipLamp; }
    ClipLamp& outputClipLamp() { return canvas.controls.meterDisplays().outputClipLamp; }
    // Panel toggles come through canvas.toggle, while bypass, undo, redo and copy come through the
    // header's own toggle table.
    StencilToggle& externalKeyToggle() { return canvas.toggle (PanelToggle::externalKey); }
    StencilToggle& autoReleaseToggle() { return canvas.toggle (PanelToggle::autoRelease); }
    StencilToggle& bypassToggle() { return canvas.header.toggle (HeaderToggle::bypass); }
    StencilToggle& undoButton() { return canvas.header.toggle (HeaderToggle::undo); }
    StencilToggle& redoButton() { return canvas.header.toggle (HeaderToggle::redo); }
    StencilToggle& copyButton() { return canvas.header.toggle (HeaderToggle::copy); }
    SegmentSwitch& eqCharacterSwitch() { return canvas.segmentSwitch (PanelSwitch::eqCharacter); }
    SegmentSwitch& compressorModeSwitch() { return canvas.segmentSwitch (PanelSwitch::compressorMode); }
    SegmentSwitch& abSwitch() { return canvas.header.segmentSwitch (HeaderSwitch::ab); }
    TransportSafeComboBox& presetCombo() { return canvas.header.getPresetCombo(); }
    PresetStepButton& previousPresetButton() { return canvas.header.getPreviousPresetButton(); }
    PresetStepButton& nextPresetButton() { return canvas.header.getNextPresetButton(); }
    std::vector<juce::WeakReference<juce::Component>>& openDialogs() { return canvas.header.openDialogs; }

    float inputLevelDb (size_t channel) const { return canvas.meters.inputLevelDb (channel); }
    float outputLevelDb (size_t channel) const { return canvas.meters.outputLevelDb (channel); }
    float needlePosition() const { return canvas.meters.needlePosition(); }
    int idleTicks() const { return canvas.meters.idleTicks(); }
    // True while the Canvas still holds a valid panel image.
    bool holdsPanelImage() const { return canvas.panelImage.isValid(); }
    // Returns a copy of the shared pointer, so the caller becomes a holder of the image cache for
    // as long as it keeps it.
    std::shared_ptr<UiImageResources> imageResources() const { return canvas.imageResources; }
    juce::Component* bubbleKnob() const { return canvas.valueBubble.getKnob(); }
    juce::Component* hoverComponent() const { return canvas.valueBubble.getHoverHelp().getHoveredControl(); }
    bool hintShown() const { return canvas.valueBubble.getHoverHelp().isShown(); }
    // The parameter of the wheel gesture in progress, as canvas.edits reports it.
    const juce::RangedAudioParameter* wheelGestureParameter() const { return canvas.edits.runParameter(); }
    juce::RangedAudioParameter* knobParameter (const juce::Component& knob) const
    {
        // Defers to PanelControlsTestAccess, which knows how the panel's controls map each knob to
        // its parameter.
        return PanelControlsTestAccess::boundParameter (canvas.controls, knob);
    }
    // The panel children hidden while the workspace overlay is shown.
    const std::vector<juce::Component*>& hiddenForWorkspace() const { return canvas.overlay.getHiddenChildren(); }
    bool workspaceClicksHeld() const { return canvas.overlay.areClicksHeld(); }

    void showSaveDialog() { canvas.header.getPresetBrowser().showSaveDialog(); }
    PresetBrowser& presetBrowser() { return canvas.header.getPresetBrowser(); }
    void closeDialogs() { canvas.header.closeDialogs(); }

    // Not owned, so the Canvas must stay alive as long as this struct is in use.
    Canvas& canvas;
};
} // namespace rwgl7304::ui::panel
