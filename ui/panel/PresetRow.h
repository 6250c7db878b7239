#pragma once

#include "processor/PluginProcessorFwd.h"
#include "ui/panel/PanelControls.h"
#include "ui/presets/PresetBrowser.h"
#include "ui/widgets/PresetStepButton.h"
#include "ui/widgets/TransportSafeComboBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace rwgl7304::ui::panel
{
/** The header's preset row: the preset selector with its browser (menu, dialogs, the user files its
    menu lists), the previous and next preset buttons and the scale menu; it gives the undo, redo,
    copy keys and the A/B switch of the panel's controls their actions, and keeps all of them in line
    with the processor's preset identity, A/B slot, undo state and scale (refreshPresetRow). Not a
    component of its own: its controls are the panel's children, in the panel's stacking order, and
    the panel places them. Message thread. */
class PresetRow
{
public:
    using ScaleRequest = std::function<void (int percent)>;

    struct Hooks
    {
        /** Called before an undo, a redo, an A/B switch or a preset load: ends a pending wheel
            gesture, so that its next step does not join what this one starts. */
        std::function<void()> beforeStateChange;
        /** Asks the editor for a new scale; called after a choice in the scale menu. */
        ScaleRequest scaleRequest;
    };

    /** `controls` and `lookAndFeel` (the combo boxes' and the dialogs') must outlive the row. */
    PresetRow (RWGL7304AudioProcessor& processor, PanelControls& controls, juce::LookAndFeel& lookAndFeel, Hooks hooks);
    ~PresetRow();

    /** Sets the row up and adds its controls to `panel`, in this stacking order: undo, redo, A/B,
        copy, the selector, the step buttons, the scale menu; then refreshes the row. */
    void addTo (juce::Component& panel);
    /** Puts the selector, the step buttons and the scale menu into their header boxes. */
    void layOut();
    /** Closes the popups and clears every callback that reaches the panel; for the panel's
        destructor, before its other parts go. */
    void detach();

    /** Shows a percent in the scale menu: its item when it has one, else the number with "%" and
        nothing ticked. Never notifies. */
    void syncScaleCombo (int percent);
    /** Brings the A/B switch, the undo and redo keys, the selector, the scale menu and the step
        buttons up to date and remembers what it showed. */
    void refreshPresetRow();
    /** True when the processor's state differs from what the row last showed. */
    bool presetRowIsStale() const;
    /** Dismisses every dialog still open (nothing is saved or deleted). */
    void closeDialogs();
    /** The warning shown when the presets folder could not be shown; it names the folder. */
    void showFolderNotShown();

    TransportSafeComboBox& getPresetCombo() noexcept { return presetCombo; }
    TransportSafeComboBox& getScaleCombo() noexcept { return scaleCombo; }
    PresetStepButton& getPreviousPresetButton() noexcept { return previousPresetButton; }
    PresetStepButton& getNextPresetButton() noexcept { return nextPresetButton; }
    PresetBrowser& getPresetBrowser() noexcept { return *presetBrowser; }

private:
    void rebuildPresetMenu();
    void handlePresetMenuChoice();
    void stepFactoryPreset (int direction);
    void handleSnapshotSwitch (int index);
    void handleScaleMenuChoice();

    RWGL7304AudioProcessor& processor;
    PanelControls& controls;
    juce::LookAndFeel& lookAndFeel;
    Hooks hooks;
    std::vector<juce::WeakReference<juce::Component>> openDialogs;
    TransportSafeComboBox presetCombo, scaleCombo;
    PresetStepButton previousPresetButton, nextPresetButton;
    juce::Array<juce::File> userPresetFiles;
    std::unique_ptr<PresetBrowser> presetBrowser;
    int64_t lastStateGeneration = -1;
    bool lastSnapshotAActive = false, lastCanUndo = false, lastCanRedo = false;
    juce::String lastUndoDescription, lastRedoDescription;
    int32_t lastUiScalePercent = -1;

    friend struct CanvasTestAccess;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetRow)
};
} // namespace rwgl7304::ui::panel
