/*
 * Builds the header's controls from the two row tables, wires them to the processor and to a
 * PresetBrowser, and keeps them in line with the processor's state. The constructor makes each
 * toggle and switch from its row, binds bypass to its parameter, and gives the preset combo to the
 * browser, whose hooks lead back to refresh() and announceStateChange(). refresh() reads the
 * processor, builds one preset row state, pushes it into the controls and records its inputs, so
 * that isStale() can tell when another refresh is due. The destructor clears every callback the
 * controls and the processor hold before the members go.
 */
#include "ui/panel/HeaderStrip.h"

#include "processor/PluginProcessor.h"
#include "ui/look/UiPalette.h"
#include "ui/presets/PresetRowModel.h"
#include "ui/widgets/DialogPlacement.h"

#include <algorithm>

namespace rwgl7304::ui::panel
{
namespace
{
// The scale menu's items. Each percent is also its item id, so a selected id is the percent
// itself, and no id is 0, which a ComboBox keeps for "nothing selected".
constexpr int scaleMenuPercents[] = { 75, 100, 125, 150, 200 };

static_assert (rowsFollowTheirIds (headerToggleTable) && rowsFollowTheirIds (headerSwitchTable), "a row's place in its table is its id");
} // namespace

HeaderStrip::HeaderStrip (RWGL7304AudioProcessor& p, const UiFonts& fonts, UiImageResources& images, juce::LookAndFeel& stripLookAndFeel,
                          Hooks hooksToUse)
    : processor (p), lookAndFeel (stripLookAndFeel), hooks (std::move (hooksToUse)), previousPresetButton ("Previous preset"),
      nextPresetButton ("Next preset")
{
    // The static_assert above makes a row's id its index, so each control lands in the slot that
    // toggle() and segmentSwitch() read back.
    for (const auto& row : headerToggleTable)
        toggles[static_cast<size_t> (row.id)] = makeToggle (row, fonts, images);

    for (const auto& row : headerSwitchTable)
        switches[static_cast<size_t> (row.id)] = makeSwitch (row, fonts, images);

    // Only its controls take clicks: a click on the header's background reaches the panel.
    setInterceptsMouseClicks (false, true);

    previousPresetButton.pointsRight = false;
    nextPresetButton.pointsRight = true;

    // The step buttons act on each click and never take focus, so stepping presets leaves keyboard
    // focus where it was.
    for (auto* step : { &previousPresetButton, &nextPresetButton })
    {
        step->setClickingTogglesState (false);
        step->setWantsKeyboardFocus (false);
        step->setMouseClickGrabsKeyboardFocus (false);
    }

    // The browser works on the combo, the user file list and the dialog list owned here. It must
    // exist before the combo's callbacks and the closing refresh() use it.
    presetBrowser = std::make_unique<PresetBrowser> (processor, presetCombo, lookAndFeel, userPresetFiles, openDialogs,
                                                     PresetBrowser::Hooks { [this] { refresh(); }, [this] { announceStateChange(); } });
    // The processor stores this lambda, which captures this; the destructor clears it again.
    processor.onPresetFolderNotShown = [this] { showFolderNotShown(); };

    const auto& bypassRow = headerToggleTable[static_cast<size_t> (HeaderToggle::bypass)];
    auto& bypassToggle = toggle (HeaderToggle::bypass);
    // Only bypass is bound to a parameter, together with its row's inverted flag and the
    // beforeUserChange hook. Undo, redo and copy are plain keys wired below.
    bypassBinding = bindToggle (bypassToggle, processor.parameterState.getParameter (bypassRow.parameterId), bypassRow.inverted,
                                hooks.beforeUserChange);
    addAndMakeVisible (bypassToggle);

    auto& undoButton = toggle (HeaderToggle::undo);
    auto& redoButton = toggle (HeaderToggle::redo);
    auto& copyButton = toggle (HeaderToggle::copy);
    auto& abSwitch = segmentSwitch (HeaderSwitch::ab);

    addAndMakeVisible (undoButton);
    addAndMakeVisible (redoButton);
    addAndMakeVisible (abSwitch);
    // Index 0 is A and 1 is B, the order of the labels in headerSwitchTable.
    abSwitch.onChange = [this] (int index) { handleSnapshotSwitch (index); };

    // A wheel step right after an undo or redo must not join the transaction JUCE opens after it.
    undoButton.onClick = [this] {
        announceStateChange();
        processor.undo();
    };
    redoButton.onClick = [this] {
        announceStateChange();
        processor.redo();
    };

    addAndMakeVisible (copyButton);
    copyButton.onClick = [this] { processor.copyToOtherSnapshot(); };

    presetCombo.setLookAndFeel (&lookAndFeel);
    presetCombo.setColour (juce::ComboBox::textColourId, UiPalette::cream);
    presetCombo.setName ("Factory preset");
    presetCombo.setDescription ("Factory preset; an asterisk means the preset was edited.");
    presetCombo.setTextWhenNothingSelected ("Presets");
    // The menu is built now and again before each popup, so it shows the presets as they are when
    // it opens.
    presetBrowser->rebuildMenu();
    presetCombo.onBeforePopup = [this] { presetBrowser->rebuildMenu(); };
    presetCombo.onChange = [this] { presetBrowser->handleMenuChoice(); };

    addAndMakeVisible (presetCombo);
    addAndMakeVisible (previousPresetButton);
    addAndMakeVisible (nextPresetButton);
    previousPresetButton.onClick = [this] { presetBrowser->stepFactoryPreset (-1); };
    nextPresetButton.onClick = [this] { presetBrowser->stepFactoryPreset (1); };

    scaleCombo.setLookAndFeel (&lookAndFeel);
    scaleCombo.setColour (juce::ComboBox::textColourId, UiPalette::cream);
    scaleCombo.setName ("UI scale");

    for (const int percent : scaleMenuPercents)
        scaleCombo.addItem (juce::String (percent) + "%", percent);

    syncScaleCombo (processor.uiScalePercent.load());
    scaleCombo.onChange = [this] { handleScaleMenuChoice(); };
    addAndMakeVisible (scaleCombo);

    refresh();
}

HeaderStrip::~HeaderStrip()
{
    // Popups are closed and every callback is cleared first, so nothing the combos, buttons or
    // processor still hold can call into the strip while its members are destroyed.
    presetCombo.hidePopup();
    scaleCombo.hidePopup();

    presetCombo.onChange = nullptr;
    presetCombo.onBeforePopup = nullptr;
    scaleCombo.onChange = nullptr;
    hooks = {};

    previousPresetButton.onClick = nullptr;
    nextPresetButton.onClick = nullptr;
    processor.onPresetFolderNotShown = nullptr;

    for (auto& key : toggles)
        key->onClick = nullptr;

    for (auto& choice : switches)
        choice->onChange = nullptr;

    bypassBinding.reset();
    presetCombo.setLookAndFeel (nullptr);
    scaleCombo.setLookAndFeel (nullptr);
}

void HeaderStrip::addHoverHelp (HoverHelp& help)
{
    // Only rows with a help text are registered here. Undo and redo take their help from their
    // descriptions and the preset combo from its tooltip, below.
    for (const auto& row : headerSwitchTable)
        if (row.help != nullptr)
            help.add (segmentSwitch (row.id), row.help);

    for (const auto& row : headerToggleTable)
        if (row.help != nullptr)
            help.add (toggle (row.id), row.help);

    help.add (previousPresetButton, "Previous preset");
    help.add (nextPresetButton, "Next preset");
    // Most of the combo box is its text, a child of its own.
    help.add (scaleCombo, "Window size", true);
    help.addDescribed (toggle (HeaderToggle::undo));
    help.addDescribed (toggle (HeaderToggle::redo));
    help.addTooltipped (presetCombo);
}

void HeaderStrip::resized()
{
    using L = PanelControlLayout;
    const std::pair<juce::Component*, LayoutBox> boxes[] = {
        { &previousPresetButton, L::previousPresetButton },
        { &presetCombo, L::presetCombo },
        { &nextPresetButton, L::nextPresetButton },
        { &scaleCombo, L::scaleCombo },
    };

    // The boxes are the panel's pixels; the strip is never zoomed.
    const auto origin = getPosition();

    // Example: a box at x 412 in panel pixels, with the strip at x 400, lands at x 12 inside the
    // strip.
    for (const auto& [component, box] : boxes)
        component->setBounds (rectangleOf (box) - origin);

    for (const auto& row : headerToggleTable)
        toggle (row.id).setBounds (rectangleOf (row.box) - origin);

    for (const auto& row : headerSwitchTable)
        segmentSwitch (row.id).setBounds (rectangleOf (row.box) - origin);
}

std::unique_ptr<juce::AccessibilityHandler> HeaderStrip::createAccessibilityHandler()
{
    // A screen reader meets its controls among the panel's, not a group around them.
    return createIgnoredAccessibilityHandler (*this);
}

//==============================================================================
void HeaderStrip::syncScaleCombo (int percent)
{
    // Example: 110 is not an item, so the combo shows the text "110%" with nothing ticked. 125
    // selects the item whose id is 125. The id check skips setting what is already shown.
    if (std::find (std::begin (scaleMenuPercents), std::end (scaleMenuPercents), percent) == std::end (scaleMenuPercents))
    {
        scaleCombo.setText (juce::String (percent) + "%", juce::dontSendNotification);
        return;
    }

    if (scaleCombo.getSelectedId() != percent)
        scaleCombo.setSelectedId (percent, juce::dontSendNotification);
}

void HeaderStrip::refresh()
{
    // The generation is read before the inputs. A change that lands while refresh runs leaves
    // lastStateGeneration behind, so isStale() reports it on the next check.
    const auto generation = processor.stateGeneration.load();
    const auto scalePercent = processor.uiScalePercent.load();
    const auto inputs = presetBrowser->readRowInputs();
    // Every enabled state and text below comes from this one row state, built from the browser's
    // inputs and the factory list.
    const auto row = buildPresetRowState (inputs, processor.getFactoryPresetList());

    auto& undoButton = toggle (HeaderToggle::undo);
    auto& redoButton = toggle (HeaderToggle::redo);
    segmentSwitch (HeaderSwitch::ab).setSelectedIndex (row.abIndex, false);
    undoButton.setEnabled (row.undoEnabled);
    redoButton.setEnabled (row.redoEnabled);
    undoButton.setDescription (row.undoDescription);
    redoButton.setDescription (row.redoDescription);
    presetBrowser->showRow (row);
    syncScaleCombo (scalePercent);
    previousPresetButton.setEnabled (row.previousEnabled);
    nextPresetButton.setEnabled (row.nextEnabled);

    // These are the values isStale() compares against. The raw inputs are kept, not the row
    // derived from them.
    lastStateGeneration = generation;
    lastSnapshotAActive = inputs.snapshotAActive;
    lastCanUndo = inputs.canUndo;
    lastCanRedo = inputs.canRedo;
    lastUiScalePercent = scalePercent;
    lastUndoDescription = inputs.undoDescription;
    lastRedoDescription = inputs.redoDescription;
}

bool HeaderStrip::isStale() const
{
    // The descriptions take the state lock: they are read only when nothing cheaper differs.
    return processor.stateGeneration.load() != lastStateGeneration || processor.snapshotAActive.load() != lastSnapshotAActive
           || processor.canUndo() != lastCanUndo || processor.canRedo() != lastCanRedo
           || processor.uiScalePercent.load() != lastUiScalePercent || processor.getUndoDescription() != lastUndoDescription
           || processor.getRedoDescription() != lastRedoDescription;
}

void HeaderStrip::closeDialogs()
{
    if (presetBrowser != nullptr)
        presetBrowser->closeDialogs();
}

void HeaderStrip::showFolderNotShown()
{
    const auto message = "No file manager could be started to show it (xdg-open is missing or failed). The presets are in\n"
                         + processor.getUserPresetFolder().getFullPathName();
    auto* window = new juce::AlertWindow ("Could Not Open Presets Folder", message, juce::MessageBoxIconType::WarningIcon, &presetCombo);
    window->setLookAndFeel (&lookAndFeel);
    window->addButton ("OK", 0, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
    // Registered with the browser's dialogs, so it goes with them when the editor closes.
    openDialogs.emplace_back (window);
    placeDialogOver (*window, presetCombo);
    // The callback reaches the window only through a SafePointer, so it does nothing if the window
    // is already gone.
    juce::Component::SafePointer<juce::AlertWindow> safeWindow (window);
    window->enterModalState (true, juce::ModalCallbackFunction::create ([safeWindow] (int) {
                                 if (auto* closed = safeWindow.getComponent())
                                     closed->setLookAndFeel (nullptr);
                             }),
                             true);
}

//==============================================================================
void HeaderStrip::announceStateChange() const
{
    if (hooks.beforeStateChange)
        hooks.beforeStateChange();
}

void HeaderStrip::handleSnapshotSwitch (int index)
{
    announceStateChange();

    // Index 0 means A. Example: A is active and B is chosen, so 1 != 0 and the slot toggles.
    // Choosing the slot that is already active changes nothing, but the strip is still refreshed.
    if (index != (processor.snapshotAActive.load() ? 0 : 1))
        processor.toggleSnapshot();

    refresh();
}

void HeaderStrip::handleScaleMenuChoice()
{
    const int id = scaleCombo.getSelectedId();

    // Id 0 is the custom text syncScaleCombo shows for a percent outside the list. Without a scale
    // hook the choice is ignored and the processor is left untouched.
    if (id <= 0 || ! hooks.scaleRequest)
        return;

    processor.setUiScalePercent (id);
    // The editor gets the value the processor holds after the set, not the raw menu id.
    hooks.scaleRequest (processor.uiScalePercent.load());
}
} // namespace rwgl7304::ui::panel
