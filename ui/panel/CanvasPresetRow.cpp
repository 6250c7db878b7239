// The header's preset row: the browser does the menu and the dialogs; the row shows the
// processor's preset identity, A/B slot, undo state and scale.

#include "ui/panel/Canvas.h"

#include "processor/PluginProcessor.h"
#include "ui/presets/PresetRowModel.h"

namespace rwgl7304::ui::panel
{
void Canvas::createPresetBrowser()
{
    // The browser gets two hooks: one that refreshes this row after its own changes, and one that
    // ends the wheel gesture.
    presetBrowser = std::make_unique<PresetBrowser> (processor, presetCombo, lookAndFeel, userPresetFiles, openDialogs,
                                                     PresetBrowser::Hooks { [this] { refreshPresetRow(); }, [this] { endWheelGesture(); } });
}

void Canvas::rebuildPresetMenu()
{
    presetBrowser->rebuildMenu();
}

void Canvas::handlePresetMenuChoice()
{
    presetBrowser->handleMenuChoice();
}

void Canvas::stepFactoryPreset (int direction)
{
    presetBrowser->stepFactoryPreset (direction);
}

void Canvas::closeDialogs()
{
    // The browser may not exist yet, so the call is skipped until createPresetBrowser has run.
    if (presetBrowser != nullptr)
        presetBrowser->closeDialogs();
}

void Canvas::refreshPresetRow()
{
    // The generation and scale are read before the row is built. A change made after these reads
    // leaves the stored values behind the processor's, so the row does not miss it.
    const auto generation = processor.stateGeneration.load();
    const auto scalePercent = processor.uiScalePercent.load();
    const auto inputs = presetBrowser->readRowInputs();
    const auto row = buildPresetRowState (inputs, processor.getFactoryPresetList());

    auto& undoButton = toggle (PanelToggle::undo);
    auto& redoButton = toggle (PanelToggle::redo);
    // The A/B index is set without notifying, so showing the slot does not switch it again.
    segmentSwitch (PanelSwitch::ab).setSelectedIndex (row.abIndex, false);
    undoButton.setEnabled (row.undoEnabled);
    redoButton.setEnabled (row.redoEnabled);
    undoButton.setDescription (row.undoDescription);
    redoButton.setDescription (row.redoDescription);
    presetBrowser->showRow (row);
    syncScaleCombo (scalePercent);
    previousPresetButton.setEnabled (row.previousEnabled);
    nextPresetButton.setEnabled (row.nextEnabled);

    // These record the inputs the row now reflects, for comparison on later ticks.
    lastStateGeneration = generation;
    lastSnapshotAActive = inputs.snapshotAActive;
    lastCanUndo = inputs.canUndo;
    lastCanRedo = inputs.canRedo;
    lastUiScalePercent = scalePercent;
    lastUndoDescription = inputs.undoDescription;
    lastRedoDescription = inputs.redoDescription;
}
} // namespace rwgl7304::ui::panel
