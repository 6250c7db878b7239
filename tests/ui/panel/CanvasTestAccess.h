#pragma once

// Reaches into the main panel for the tests: its widgets, its timer state and its private steps.

#include "ui/panel/Canvas.h"

namespace rwgl7304::ui::panel
{
struct CanvasTestAccess
{
    explicit CanvasTestAccess (Canvas& c) : canvas (c) {}

    KnobBubble& bubble() { return canvas.bubble; }
    FilmstripMeter& needle() { return canvas.grMeter; }
    LevelBars& levelBars() { return canvas.levelBars; }
    GateKeyMeter& gateMeter() { return canvas.gateMeter; }
    GrStepLamps& stepLamps() { return canvas.grStepLamps; }
    ClipLamp& inputClipLamp() { return canvas.inputClipLamp; }
    ClipLamp& outputClipLamp() { return canvas.outputClipLamp; }
    StencilToggle& externalKeyToggle() { return canvas.externalKeyToggle; }
    StencilToggle& autoReleaseToggle() { return canvas.autoReleaseToggle; }
    StencilToggle& bypassToggle() { return canvas.bypassToggle; }
    StencilToggle& undoButton() { return canvas.undoButton; }
    StencilToggle& redoButton() { return canvas.redoButton; }
    SegmentSwitch& eqCharacterSwitch() { return canvas.eqCharacterSwitch; }
    SegmentSwitch& compressorModeSwitch() { return canvas.compressorModeSwitch; }
    SegmentSwitch& abSwitch() { return canvas.abSwitch; }
    TransportSafeComboBox& presetCombo() { return canvas.presetCombo; }
    PresetStepButton& previousPresetButton() { return canvas.previousPresetButton; }
    PresetStepButton& nextPresetButton() { return canvas.nextPresetButton; }
    std::vector<juce::WeakReference<juce::Component>>& openDialogs() { return canvas.openDialogs; }

    float inputLevelDb (size_t channel) const { return canvas.inputLevelDb[channel]; }
    float outputLevelDb (size_t channel) const { return canvas.outputLevelDb[channel]; }
    float needlePosition() const { return canvas.needlePosition; }
    int idleTicks() const { return canvas.idleTicks; }
    juce::Component* bubbleKnob() const { return canvas.bubbleKnob; }
    juce::Component* hoverComponent() const { return canvas.hoverComponent; }
    bool hintShown() const { return canvas.hintShown; }
    juce::RangedAudioParameter* wheelGestureParameter() const { return canvas.wheelGestureParameter; }
    const std::vector<juce::Component*>& hiddenForWorkspace() const { return canvas.hiddenForWorkspace; }
    bool workspaceClicksHeld() const { return canvas.workspaceClicksHeld; }

    void showSaveDialog() { canvas.presetBrowser->showSaveDialog(); }
    PresetBrowser& presetBrowser() { return *canvas.presetBrowser; }
    void closeDialogs() { canvas.closeDialogs(); }

    Canvas& canvas;
};
} // namespace rwgl7304::ui::panel
