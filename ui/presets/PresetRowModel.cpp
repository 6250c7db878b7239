/*
 * Builds the preset row in one pass. The A/B and undo fields are copied as they are. The label and
 * the selection go first to a user preset, then to an edited factory preset, then to the factory
 * item or "Custom".
 */
#include "ui/presets/PresetRowModel.h"

namespace rwgl7304::ui
{
PresetRowState buildPresetRowState (const PresetRowInputs& in, const std::vector<FactoryPreset>& presets)
{
    PresetRowState row;
    row.abIndex = in.snapshotAActive ? 0 : 1;
    row.undoEnabled = in.canUndo;
    row.redoEnabled = in.canRedo;
    row.undoDescription = in.canUndo && in.undoDescription.isNotEmpty() ? "Undo: " + in.undoDescription : juce::String ("Undo");
    row.redoDescription = in.canRedo && in.redoDescription.isNotEmpty() ? "Redo: " + in.redoDescription : juce::String ("Redo");

    const int index = in.factoryPresetIndex;
    const bool factory = index >= 0 && index < (int) presets.size();

    row.tooltip = factory ? presets[(size_t) index].description : juce::String (customSettingsTooltip);
    row.accessibleDescription = row.tooltip + " An asterisk means the preset was edited.";

    // A user preset's name wins even when the factory index is valid; the tooltip still comes from
    // that factory preset.
    if (in.userPresetName.isNotEmpty())
    {
        row.selectedId = 0;
        row.textWhenNothingSelected = in.userPresetName + (in.modified ? " *" : "");
    }
    else if (in.modified && factory)
    {
        row.selectedId = 0;
        row.textWhenNothingSelected = presets[(size_t) index].name + " *";
    }
    else
    {
        row.textWhenNothingSelected = "Custom";
        // "Custom" is seen only when selectedId is 0. An unedited factory preset shows its item,
        // index + 1.
        row.selectedId = factory ? index + 1 : 0;
    }

    // A negative result from getAdjacentFactoryPreset disables that step button.
    row.previousEnabled = factory && getAdjacentFactoryPreset (index, -1) >= 0;
    row.nextEnabled = factory && getAdjacentFactoryPreset (index, +1) >= 0;
    return row;
}
} // namespace rwgl7304::ui
