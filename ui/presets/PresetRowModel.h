#pragma once

// What the header's preset row shows for the processor's preset identity and undo state: the
// selector's label, tick and tooltip, the A/B switch, the undo/redo descriptions and the step
// buttons. The panel copies it onto its controls. Message thread (may allocate).

#include "processor/state/FactoryPresets.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace rwgl7304::ui
{
/** The processor state the row is made from. */
struct PresetRowInputs
{
    bool snapshotAActive = true;
    bool canUndo = false;
    bool canRedo = false;
    juce::String undoDescription;
    juce::String redoDescription;
    int factoryPresetIndex = -1;
    juce::String userPresetName;
    /** The factory or the user preset was edited since it was loaded, saved or switched to. */
    bool modified = false;
};

struct PresetRowState
{
    int abIndex = 0; ///< 0 = A, 1 = B
    bool undoEnabled = false;
    bool redoEnabled = false;
    juce::String undoDescription; ///< "Undo: <what>" or "Undo"
    juce::String redoDescription; ///< "Redo: <what>" or "Redo"
    juce::String tooltip;         ///< the factory preset's description, or the custom-settings hint
    juce::String accessibleDescription;
    /** The item to select (and tick in the menu); 0 = none, the label then shows textWhenNothingSelected. */
    int selectedId = 0;
    juce::String textWhenNothingSelected;
    bool previousEnabled = false;
    bool nextEnabled = false;
};

/** The tooltip shown when no factory preset is current. */
inline constexpr const char* customSettingsTooltip = "Saved custom settings. Choose a preset or use Save As to keep these settings.";

/** The row for a state: a user preset shows its name, a factory preset its menu item or, when
    edited, its name with " *"; anything else "Custom". The step buttons follow the factory
    display order (getAdjacentFactoryPreset). */
PresetRowState buildPresetRowState (const PresetRowInputs& inputs, const std::vector<FactoryPreset>& presets);
} // namespace rwgl7304::ui
