#pragma once

#include "ui/presets/PresetFileMemory.h"
#include "ui/presets/PresetMenuLayout.h"
#include "ui/presets/PresetMenuModel.h"
#include "ui/presets/PresetRowModel.h"
#include "ui/widgets/TransportSafeComboBox.h"
#include "processor/PluginProcessorFwd.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace rwgl7304::ui
{
/** The preset selector's menu and actions: loading factory and user presets, Save As, Overwrite and
    Delete with their dialogs, the message boxes, and the step buttons. The preset row owns it and
    hands it the selector, the look-and-feel of the dialogs and its lists of listed files and open
    dialogs; showing the row is the row's (refreshRow). Message thread. */
class PresetBrowser
{
public:
    /** The message shown after a delete that could not use the trash. */
    struct DeletedOutrightNotice
    {
        static constexpr const char* title = "Preset Deleted";
        static constexpr const char* message = "The trash could not take the preset file, so it was deleted permanently.";
    };

    struct Hooks
    {
        /** Brings the preset row up to date; called after every action. */
        std::function<void()> refreshRow;
        /** Called before the browser loads a preset: ends a pending wheel gesture, so its next step
            does not land in the load's undo transaction. */
        std::function<void()> beforeLoad;
    };

    PresetBrowser (RWGL7304AudioProcessor& processor, TransportSafeComboBox& presetCombo, juce::LookAndFeel& dialogLookAndFeel,
                   juce::Array<juce::File>& userPresetFiles, std::vector<juce::WeakReference<juce::Component>>& openDialogs, Hooks hooks);
    ~PresetBrowser();

    /** Fills the selector's menu afresh (lists the preset folder); keeps the selected item. */
    void rebuildMenu();
    /** The selector's onChange: does what the chosen item asks for. */
    void handleMenuChoice();
    /** Loads the previous (-1) or next (+1) factory preset in the menu's order, when there is one. */
    void stepFactoryPreset (int direction);

    void showSaveDialog();
    /** Saves under name, asking first when that replaces an existing preset file. */
    void savePresetAs (const juce::String& name);
    /** Saves the current user preset into its own file, asking first when the save would replace
        another preset's file. */
    void overwriteCurrentPreset();
    void showDeleteDialog();
    void showMessageBox (const juce::String& title, const juce::String& message);

    /** Dismisses every dialog still open with result 0 (nothing is saved or deleted) and deletes it. */
    void closeDialogs();

    /** The file the current user preset lives in, among the listed files; invalid when unknown. */
    juce::File currentPresetFile() const;

    /** The processor's preset identity and undo state, read once (takes the processor's stateLock). */
    PresetRowInputs readRowInputs() const;
    /** Gives the selector the row's label, selected item, tooltip and description, changing the
        selection without notification and only when it differs. */
    void showRow (const PresetRowState& row);

private:
    /** The menu's lines as they fit the screen the selector is on, with the selector's
        menuItemHeightProperty set when its rows must be shorter than usual for that. */
    std::vector<PresetMenuLine> layOutMenu (const std::vector<PresetMenuEntry>& entries);
    /** Lists the user preset folder into userPresetFiles, unless it is unchanged since the last listing. */
    void listUserPresets();
    static void addMenuLines (juce::PopupMenu& menu, const std::vector<PresetMenuLine>& lines);
    std::unique_ptr<juce::AlertWindow> makeDialog (const juce::String& title, const juce::String& message, juce::MessageBoxIconType icon);
    void registerDialog (juce::Component& window);
    void openModal (juce::AlertWindow& window, std::function<void (int result, juce::AlertWindow* window)> onClosed);
    void switchToFactoryPreset (int index);
    void loadUserPresetFile (const juce::File& file);
    void saveWithQuestion (const juce::String& name, const juce::File& ownFile);
    void askToReplace (const juce::String& name);
    /** A warning with the confirming button (Return) and "Cancel" (Escape); onConfirm runs after the
        confirming button, while the browser still exists. */
    void askToConfirm (const juce::String& title, const juce::String& message, const juce::String& confirmButton,
                       std::function<void (PresetBrowser&)> onConfirm);
    void commitSave (const juce::String& name);
    void deletePresetFile (const juce::File& file);

    RWGL7304AudioProcessor& processor;
    TransportSafeComboBox& presetCombo;
    juce::LookAndFeel& dialogLookAndFeel;
    juce::Array<juce::File>& userPresetFiles;
    std::vector<juce::WeakReference<juce::Component>>& openDialogs;
    Hooks hooks;
    PresetFileMemory fileMemory;

    struct Listing
    {
        juce::File folder;
        juce::Time folderChanged, started;
    };
    Listing listing;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetBrowser)
    JUCE_DECLARE_NON_COPYABLE (PresetBrowser)
};
} // namespace rwgl7304::ui
