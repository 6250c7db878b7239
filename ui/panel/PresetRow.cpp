/*
 * Wires the panel's undo, redo, copy and A/B controls, plus this row's preset selector, step
 * buttons and scale menu, to the processor, and keeps them showing its state. The constructor
 * makes the PresetBrowser over the row's combo box, user file list and dialog list, and routes the
 * browser's refresh and before-load hooks back here. addTo must then run once to configure the
 * controls, add them and install their callbacks, and layOut places them. refreshPresetRow reads
 * the processor, builds the row state and pushes it to every control, recording what it read so
 * presetRowIsStale can tell a poller when to refresh again; detach undoes all the wiring.
 */
#include "ui/panel/PresetRow.h"

#include "processor/PluginProcessor.h"
#include "ui/look/LayoutRectangles.h"
#include "ui/look/PanelLayout.h"
#include "ui/look/UiPalette.h"
#include "ui/presets/PresetRowModel.h"
#include "ui/widgets/DialogPlacement.h"

#include <algorithm>

namespace rwgl7304::ui::panel
{
namespace
{
// Each item's ID is its percent, so getSelectedId returns the percent directly and 0 still means
// no item is chosen.
constexpr int scaleMenuPercents[] = { 75, 100, 125, 150, 200 };
} // namespace

// The step buttons take their accessible names here. The two buttons differ only in the flag set
// below and in their click actions.
PresetRow::PresetRow (RWGL7304AudioProcessor& p, PanelControls& panelControls, juce::LookAndFeel& rowLookAndFeel, Hooks hooksToUse)
    : processor (p), controls (panelControls), lookAndFeel (rowLookAndFeel), hooks (std::move (hooksToUse)),
      previousPresetButton ("Previous preset"), nextPresetButton ("Next preset")
{
    previousPresetButton.pointsRight = false;
    nextPresetButton.pointsRight = true;

    // Both act as plain push buttons that never take the keyboard focus, so clicking one leaves
    // the focus where it was.
    for (auto* step : { &previousPresetButton, &nextPresetButton })
    {
        step->setClickingTogglesState (false);
        step->setWantsKeyboardFocus (false);
        step->setMouseClickGrabsKeyboardFocus (false);
    }

    // The browser shares presetCombo, userPresetFiles and openDialogs by reference. Because
    // presetBrowser is declared after them, it is destroyed before them. Its before-load hook
    // reads hooks at call time, so once detach clears hooks the browser's loads stop reaching the
    // panel as well.
    presetBrowser = std::make_unique<PresetBrowser> (processor, presetCombo, lookAndFeel, userPresetFiles, openDialogs,
                                                     PresetBrowser::Hooks { [this] { refreshPresetRow(); },
                                                                            [this] {
                                                                                if (hooks.beforeStateChange)
                                                                                    hooks.beforeStateChange();
                                                                            } });
    // Cleared again in detach, so the processor cannot call into a row that is gone.
    processor.onPresetFolderNotShown = [this] { showFolderNotShown(); };
}

PresetRow::~PresetRow()
{
    // Callbacks and popups go first. The look and feel is only borrowed, so the combo boxes drop
    // it before they are destroyed.
    detach();
    presetCombo.setLookAndFeel (nullptr);
    scaleCombo.setLookAndFeel (nullptr);
}

void PresetRow::addTo (juce::Component& panel)
{
    // The panel's controls belong to PanelControls; the row only adds them to the panel and gives
    // them actions.
    auto& undoButton = controls.toggle (PanelToggle::undo);
    auto& redoButton = controls.toggle (PanelToggle::redo);
    auto& copyButton = controls.toggle (PanelToggle::copy);
    auto& abSwitch = controls.segmentSwitch (PanelSwitch::ab);

    panel.addAndMakeVisible (undoButton);
    panel.addAndMakeVisible (redoButton);
    panel.addAndMakeVisible (abSwitch);
    // The switch reports the slot the user picked; handleSnapshotSwitch compares it with the
    // processor before toggling anything.
    abSwitch.onChange = [this] (int index) { handleSnapshotSwitch (index); };

    // A wheel step right after an undo or redo must not join the transaction JUCE opens after it.
    undoButton.onClick = [this] {
        if (hooks.beforeStateChange)
            hooks.beforeStateChange();

        processor.undo();
    };
    redoButton.onClick = [this] {
        if (hooks.beforeStateChange)
            hooks.beforeStateChange();

        processor.redo();
    };

    panel.addAndMakeVisible (copyButton);
    copyButton.onClick = [this] { processor.copyToOtherSnapshot(); };

    presetCombo.setLookAndFeel (&lookAndFeel);
    presetCombo.setColour (juce::ComboBox::textColourId, UiPalette::cream);
    presetCombo.setName ("Factory preset");
    presetCombo.setDescription ("Factory preset; an asterisk means the preset was edited.");
    presetCombo.setTextWhenNothingSelected ("Presets");
    // Built once now so the selector has items before its first popup. It is rebuilt at every
    // opening so the user file list and the menu stay current.
    rebuildPresetMenu();
    presetCombo.onBeforePopup = [this] { rebuildPresetMenu(); };
    presetCombo.onChange = [this] { handlePresetMenuChoice(); };

    panel.addAndMakeVisible (presetCombo);
    panel.addAndMakeVisible (previousPresetButton);
    panel.addAndMakeVisible (nextPresetButton);
    previousPresetButton.onClick = [this] { stepFactoryPreset (-1); };
    nextPresetButton.onClick = [this] { stepFactoryPreset (1); };

    scaleCombo.setLookAndFeel (&lookAndFeel);
    scaleCombo.setColour (juce::ComboBox::textColourId, UiPalette::cream);
    scaleCombo.setName ("UI scale");

    // For example, 125 becomes the item "125%" with ID 125.
    for (const int percent : scaleMenuPercents)
        scaleCombo.addItem (juce::String (percent) + "%", percent);

    // Synced before onChange is installed. A stored scale outside the menu, such as 110, shows as
    // plain text.
    syncScaleCombo (processor.uiScalePercent.load());
    scaleCombo.onChange = [this] { handleScaleMenuChoice(); };
    panel.addAndMakeVisible (scaleCombo);

    // Runs last, once every control exists and is wired, so the first refresh can set them all.
    refreshPresetRow();
}

void PresetRow::layOut()
{
    using L = PanelControlLayout;
    // Only these four are placed here; the undo, redo, copy and A/B controls are placed by the
    // panel.
    const std::pair<juce::Component*, LayoutBox> boxes[] = {
        { &previousPresetButton, L::previousPresetButton },
        { &presetCombo, L::presetCombo },
        { &nextPresetButton, L::nextPresetButton },
        { &scaleCombo, L::scaleCombo },
    };

    for (const auto& [component, box] : boxes)
        component->setBounds (rectangleOf (box));
}

void PresetRow::detach()
{
    // Any open popup is closed while the row is still fully wired, before its callbacks go.
    presetCombo.hidePopup();
    scaleCombo.hidePopup();

    presetCombo.onChange = nullptr;
    presetCombo.onBeforePopup = nullptr;
    scaleCombo.onChange = nullptr;
    // Emptying hooks also silences the browser's before-load hook, which forwards through them.
    hooks = {};

    previousPresetButton.onClick = nullptr;
    nextPresetButton.onClick = nullptr;
    processor.onPresetFolderNotShown = nullptr;
}

//==============================================================================
void PresetRow::syncScaleCombo (int percent)
{
    // A percent not in the menu, such as 110, is shown as the text "110%" with no item ticked.
    // dontSendNotification keeps onChange quiet.
    if (std::find (std::begin (scaleMenuPercents), std::end (scaleMenuPercents), percent) == std::end (scaleMenuPercents))
    {
        scaleCombo.setText (juce::String (percent) + "%", juce::dontSendNotification);
        return;
    }

    // Touches the selection only when it differs, so a refresh with an unchanged scale does
    // nothing here.
    if (scaleCombo.getSelectedId() != percent)
        scaleCombo.setSelectedId (percent, juce::dontSendNotification);
}

void PresetRow::refreshPresetRow()
{
    // The generation and scale are read before anything else. If the state changes during the
    // refresh, the recorded values are then older than what is shown, and the next stale check
    // triggers another refresh instead of missing the change.
    const auto generation = processor.stateGeneration.load();
    const auto scalePercent = processor.uiScalePercent.load();
    const auto inputs = presetBrowser->readRowInputs();
    // Every value pushed to the controls below comes from this state, built from the inputs just
    // read and the factory list.
    const auto row = buildPresetRowState (inputs, processor.getFactoryPresetList());

    auto& undoButton = controls.toggle (PanelToggle::undo);
    auto& redoButton = controls.toggle (PanelToggle::redo);
    controls.segmentSwitch (PanelSwitch::ab).setSelectedIndex (row.abIndex, false);
    undoButton.setEnabled (row.undoEnabled);
    redoButton.setEnabled (row.redoEnabled);
    undoButton.setDescription (row.undoDescription);
    redoButton.setDescription (row.redoDescription);
    presetBrowser->showRow (row);
    syncScaleCombo (scalePercent);
    previousPresetButton.setEnabled (row.previousEnabled);
    nextPresetButton.setEnabled (row.nextEnabled);

    // The values read, not the ones shown, are recorded, because presetRowIsStale compares them
    // against the same processor sources.
    lastStateGeneration = generation;
    lastSnapshotAActive = inputs.snapshotAActive;
    lastCanUndo = inputs.canUndo;
    lastCanRedo = inputs.canRedo;
    lastUiScalePercent = scalePercent;
    lastUndoDescription = inputs.undoDescription;
    lastRedoDescription = inputs.redoDescription;
}

bool PresetRow::presetRowIsStale() const
{
    // The descriptions take the state lock: they are read only when nothing cheaper differs.
    return processor.stateGeneration.load() != lastStateGeneration || processor.snapshotAActive.load() != lastSnapshotAActive
           || processor.canUndo() != lastCanUndo || processor.canRedo() != lastCanRedo
           || processor.uiScalePercent.load() != lastUiScalePercent || processor.getUndoDescription() != lastUndoDescription
           || processor.getRedoDescription() != lastRedoDescription;
}

void PresetRow::closeDialogs()
{
    // The browser deletes every window registered in openDialogs, including the folder warning
    // made by showFolderNotShown.
    if (presetBrowser != nullptr)
        presetBrowser->closeDialogs();
}

void PresetRow::showFolderNotShown()
{
    // The message ends with the folder's full path on a line of its own.
    const auto message = "No file manager could be started to show it (xdg-open is missing or failed). The presets are in\n"
                         + processor.getUserPresetFolder().getFullPathName();
    // Ownership of the raw pointer passes to the modal state, whose last argument deletes the
    // window when it is dismissed. closeDialogs deletes it instead if the editor closes first.
    auto* window = new juce::AlertWindow ("Could Not Open Presets Folder", message, juce::MessageBoxIconType::WarningIcon, &presetCombo);
    window->setLookAndFeel (&lookAndFeel);
    window->addButton ("OK", 0, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
    // Registered with the browser's dialogs, so it goes with them when the editor closes.
    openDialogs.emplace_back (window);
    placeDialogOver (*window, presetCombo);
    // The window may already be deleted by closeDialogs when the callback runs. In that case
    // getComponent returns null and the callback skips the window.
    juce::Component::SafePointer<juce::AlertWindow> safeWindow (window);
    window->enterModalState (true, juce::ModalCallbackFunction::create ([safeWindow] (int) {
                                 if (auto* closed = safeWindow.getComponent())
                                     closed->setLookAndFeel (nullptr);
                             }),
                             true);
}

//==============================================================================
void PresetRow::rebuildPresetMenu()
{
    presetBrowser->rebuildMenu();
}

void PresetRow::handlePresetMenuChoice()
{
    presetBrowser->handleMenuChoice();
}

void PresetRow::stepFactoryPreset (int direction)
{
    presetBrowser->stepFactoryPreset (direction);
}

void PresetRow::handleSnapshotSwitch (int index)
{
    // Called even when the chosen slot is already active; it still ends any pending wheel gesture.
    if (hooks.beforeStateChange)
        hooks.beforeStateChange();

    // Index 0 is A and 1 is B. For example, choosing 1 while A is active toggles once, while
    // choosing the active slot changes nothing. The refresh follows either way.
    if (index != (processor.snapshotAActive.load() ? 0 : 1))
        processor.toggleSnapshot();

    refreshPresetRow();
}

void PresetRow::handleScaleMenuChoice()
{
    const int id = scaleCombo.getSelectedId();

    // ID 0 means the menu shows a free-text percent or nothing. Without a scaleRequest hook, for
    // example after detach, the processor is left unchanged as well.
    if (id <= 0 || ! hooks.scaleRequest)
        return;

    processor.setUiScalePercent (id);
    // The editor receives the value the processor kept, read back, rather than the menu's ID.
    hooks.scaleRequest (processor.uiScalePercent.load());
}
} // namespace rwgl7304::ui::panel
