/*
 * Drives the preset selector's popup menu and the preset dialogs for the row that owns it, acting
 * on the processor. rebuildMenu relists the user files when needed, turns the factory list and
 * files into entries, lays them out in columns for the screen the menu will open on, and fills the
 * combo. handleMenuChoice maps the chosen ID back to a load, save, overwrite, delete or folder
 * reveal. Dialogs are made by makeDialog and opened asynchronously by openModal; their callbacks
 * hold a weak reference, so a destroyed browser is skipped. Each dialog is entered in the shared
 * openDialogs list, which closeDialogs empties.
 */
#include "ui/presets/PresetBrowser.h"

#include "processor/PluginProcessor.h"
#include "processor/state/PresetName.h"
#include "ui/widgets/DialogPlacement.h"
#include "ui/presets/PresetMenuModel.h"
#include "ui/presets/PresetMenuLayout.h"
#include "ui/look/VintageLookAndFeel.h"

#include <algorithm>

namespace rwgl7304::ui
{
namespace
{
// Shared by the dialogs: Return presses the confirming button and Escape the cancelling one.
const juce::KeyPress returnKey (juce::KeyPress::returnKey);
const juce::KeyPress escapeKey (juce::KeyPress::escapeKey);

constexpr const char* couldNotSaveTitle = "Could Not Save Preset";
} // namespace

PresetBrowser::PresetBrowser (RWGL7304AudioProcessor& processorToUse, TransportSafeComboBox& combo, juce::LookAndFeel& lookAndFeel,
                              juce::Array<juce::File>& listedFiles, std::vector<juce::WeakReference<juce::Component>>& dialogs, Hooks hooksToUse)
    : processor (processorToUse),
      presetCombo (combo),
      dialogLookAndFeel (lookAndFeel),
      userPresetFiles (listedFiles),
      openDialogs (dialogs),
      hooks (std::move (hooksToUse))
{
}

PresetBrowser::~PresetBrowser()
{
    closeDialogs();
}

//==============================================================================
void PresetBrowser::rebuildMenu()
{
    // The selection is remembered so it can be restored after the clear. 0 means nothing was
    // selected, and the fallback text stays.
    const int selectedId = presetCombo.getSelectedId();
    // No notification, so clearing never triggers handleMenuChoice.
    presetCombo.clear (juce::dontSendNotification);

    listUserPresets();
    const auto entries = buildPresetMenuEntries (processor.getFactoryPresetList(), getFactoryPresetDisplayOrder(), userPresetFiles,
                                                 processor.getUserPresetName());

    if (auto* menu = presetCombo.getRootMenu())
        addMenuLines (*menu, layOutMenu (entries));

    if (selectedId > 0)
        presetCombo.setSelectedId (selectedId, juce::dontSendNotification);
}

void PresetBrowser::listUserPresets()
{
    // Listing thousands of files takes a noticeable while, and the menu is rebuilt at every
    // opening: the last listing stands while the folder is unchanged since. A change shows in the
    // folder's time unless it came within the time's resolution of the listing, so a listing
    // only stands when the folder was last changed well before it.
    const auto folder = processor.getUserPresetFolder();
    // For example, a folder changed at t and listed at t+5 s keeps its listing, because 5 s is
    // more than 2 s. A zero modification time always relists.
    const auto changed = folder.getLastModificationTime();

    if (folder == listing.folder && changed == listing.folderChanged && changed.toMilliseconds() != 0
        && listing.started - changed > juce::RelativeTime::seconds (2.0))
        return;

    // The start time is taken before the listing, so a change made while the folder is listed
    // falls after it and is caught next time.
    listing = { folder, changed, juce::Time::getCurrentTime() };
    userPresetFiles = processor.getUserPresetFiles();
}

void PresetBrowser::addMenuLines (juce::PopupMenu& menu, const std::vector<PresetMenuLine>& lines)
{
    for (const auto& line : lines)
    {
        // A break is added only after something is in the menu, so a break on the first line never
        // opens an empty column.
        if (line.columnBreakBefore && menu.getNumItems() > 0)
            menu.addColumnBreak();

        const auto& entry = line.entry;

        switch (entry.kind)
        {
            case PresetMenuEntry::Kind::heading: menu.addSectionHeader (entry.text); break;
            case PresetMenuEntry::Kind::separator: menu.addSeparator(); break;
            case PresetMenuEntry::Kind::item:
                if (line.subMenu.empty())
                {
                    menu.addItem (entry.id, entry.text, entry.enabled);
                }
                else
                {
                    // Submenus are filled recursively with the same rules.
                    juce::PopupMenu subMenu;
                    addMenuLines (subMenu, line.subMenu);
                    menu.addSubMenu (entry.text, std::move (subMenu));
                }

                break;
        }
    }
}

std::vector<PresetMenuLine> PresetBrowser::layOutMenu (const std::vector<PresetMenuEntry>& entries)
{
    auto& lookAndFeel = presetCombo.getLookAndFeel();

    // The usual row height, not the one the last opening (at another scale, say) asked for.
    presetCombo.getProperties().remove (VintageLookAndFeel::menuItemHeightProperty);
    // The combo's first child is taken as its label. Without one, default options are used.
    auto* label = dynamic_cast<juce::Label*> (presetCombo.getChildComponent (0));
    const auto options = label != nullptr ? lookAndFeel.getOptionsForComboBoxPopupMenu (presetCombo, *label) : juce::PopupMenu::Options();

    // Where JUCE opens the menu: the display under the selector's centre, in the selector's scale.
    const auto bounds = presetCombo.getScreenBounds();
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (bounds.getCentre());
    const auto font = lookAndFeel.getPopupMenuFont();

    PresetMenuMetrics metrics;
    // When the options give no height, it is 1.3 times the font height. For example, a 15 px font
    // gives 19.5, which rounds to 20.
    metrics.standardItemHeight = options.getStandardItemHeight() > 0 ? options.getStandardItemHeight() : juce::roundToInt (font.getHeight() * 1.3f);
    // Never taller than the standard height.
    metrics.shortestItemHeight = juce::jmin (metrics.standardItemHeight, juce::roundToInt (font.getHeight() * 1.3f));
    metrics.border = lookAndFeel.getPopupMenuBorderSizeWithOptions (options);
    metrics.textWidth = [font] (const juce::String& text) { return font.getStringWidth (text); };

    PresetMenuSpace space;
    space.scale = juce::Component::getApproximateScaleFactorForComponent (&presetCombo);
    // Screen coordinates, the same space as the screen area below.
    space.selector = { bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight() };

    if (display != nullptr)
    {
        // JUCE's area for the menu, kept off the desktop's panels.
        const auto whole = display->safeAreaInsets.subtractedFrom (display->totalArea);
        // The user area is preferred where it overlaps the safe area. If the overlap is empty, the
        // whole safe area is used.
        const auto area = whole.getIntersection (display->userArea).isEmpty() ? whole : whole.getIntersection (display->userArea);
        space.screen = { area.getX(), area.getY(), area.getWidth(), area.getHeight() };
    }
    else
    {
        // No display known (none connected): one column as tall as the whole menu.
        space.screen = { 0, 0, 1 << 20, 1 << 20 };
    }

    auto layout = layOutPresetMenu (entries, space, metrics);

    // The property cleared above is set again only when the layout chose a different row height.
    if (layout.itemHeight != metrics.standardItemHeight)
        presetCombo.getProperties().set (VintageLookAndFeel::menuItemHeightProperty, layout.itemHeight);

    return std::move (layout.lines);
}

void PresetBrowser::handleMenuChoice()
{
    using Action = PresetMenuChoice::Action;
    // The IDs are decoded against the same file list the menu was built from, which is refreshed
    // only in rebuildMenu.
    const auto choice = classifyPresetMenuChoice (presetCombo.getSelectedId(), (int) processor.getFactoryPresetList().size(),
                                                  userPresetFiles.size());

    switch (choice.action)
    {
        case Action::loadFactoryPreset: switchToFactoryPreset (choice.index); break;
        case Action::loadUserPreset: loadUserPresetFile (userPresetFiles[choice.index]); break;
        case Action::saveAs: showSaveDialog(); break;
        case Action::overwrite: overwriteCurrentPreset(); break;
        case Action::deletePreset: showDeleteDialog(); break;
        case Action::openFolder: processor.revealUserPresetFolder(); break;
        case Action::none: break;
    }

    // The chosen item's text (an action's, too) gives way to the proper label.
    if (choice.refreshRow && hooks.refreshRow)
        hooks.refreshRow();
}

void PresetBrowser::stepFactoryPreset (int direction)
{
    // A negative index means there is no preset to step to; nothing then loads or refreshes.
    const int index = getAdjacentFactoryPreset (processor.factoryPresetIndex.load(), direction);

    if (index < 0)
        return;

    switchToFactoryPreset (index);

    if (hooks.refreshRow)
        hooks.refreshRow();
}

juce::File PresetBrowser::currentPresetFile() const
{
    // fileMemory maps the processor's user preset name back to one of the listed files.
    return fileMemory.fileOf (processor.getUserPresetName(), userPresetFiles);
}

PresetRowInputs PresetBrowser::readRowInputs() const
{
    PresetRowInputs in;
    in.snapshotAActive = processor.snapshotAActive.load();
    in.canUndo = processor.canUndo();
    in.canRedo = processor.canRedo();
    in.undoDescription = processor.getUndoDescription();
    in.redoDescription = processor.getRedoDescription();
    in.factoryPresetIndex = processor.factoryPresetIndex.load();
    in.userPresetName = processor.getUserPresetName();
    // The preset counts as modified when either the factory or the user preset is.
    in.modified = processor.isFactoryPresetModified() || processor.isUserPresetModified();
    return in;
}

void PresetBrowser::showRow (const PresetRowState& row)
{
    presetCombo.setTooltip (row.tooltip);
    presetCombo.setDescription (row.accessibleDescription);
    presetCombo.setTextWhenNothingSelected (row.textWhenNothingSelected);

    // Set silently, and only when it differs.
    if (presetCombo.getSelectedId() != row.selectedId)
        presetCombo.setSelectedId (row.selectedId, juce::dontSendNotification);
}

//==============================================================================
void PresetBrowser::showSaveDialog()
{
    auto window = makeDialog ("Save Preset", "Save the current settings as a new user preset.", juce::MessageBoxIconType::NoIcon);
    window->addTextEditor ("name", processor.getUserPresetName(), "Name:", false);
    window->addButton ("Save", 1, returnKey);
    window->addButton ("Cancel", 0, escapeKey);

    if (auto* editor = window->getTextEditor ("name"))
    {
        // The buttons come first in the focus order, so a window that gets the keyboard focus late
        // (a host's window manager maps it after it entered the modal state) would give it to "Save".
        editor->setExplicitFocusOrder (1);
        editor->selectAll();
    }

    // The window is released to openModal, and from then on the modal state or closeDialogs
    // deletes it. The weak reference means nothing is saved once the browser is gone.
    openModal (*window.release(), [browser = juce::WeakReference<PresetBrowser> (this)] (int result, juce::AlertWindow* closed) {
        // The name is read only for Save and only while the window still exists. A window the
        // panel closed reports 0 and null.
        const auto name = result == 1 && closed != nullptr ? closed->getTextEditorContents ("name") : juce::String();

        if (browser != nullptr && result == 1)
            browser->savePresetAs (name);
    });
}

void PresetBrowser::savePresetAs (const juce::String& name)
{
    saveWithQuestion (name, {});
}

void PresetBrowser::overwriteCurrentPreset()
{
    const auto name = processor.getUserPresetName();

    // With no current user preset, an overwrite does nothing.
    if (name.isEmpty())
        return;

    const auto ownFile = currentPresetFile();
    // The preset's own file is passed along so that saveReplacesAnotherFile does not count it as
    // another file.
    saveWithQuestion (overwriteSaveName (name, ownFile), ownFile);
}

void PresetBrowser::saveWithQuestion (const juce::String& name, const juce::File& ownFile)
{
    const auto target = presetFileForSave (processor.getUserPresetFolder(), name);

    // A folder already standing at the target path blocks the save, and the user is told why.
    if (target != juce::File() && target.isDirectory())
    {
        showMessageBox (couldNotSaveTitle, FolderInTheWayMessage::messageFor (target.getFileName()));
        return;
    }

    if (saveReplacesAnotherFile (processor.getUserPresetFolder(), name, ownFile))
        askToReplace (name);
    else
        commitSave (name);
}

void PresetBrowser::askToReplace (const juce::String& name)
{
    // The question shows the sanitised name, but the captured raw name is what gets saved.
    askToConfirm (ReplacePresetQuestion::title, ReplacePresetQuestion::messageFor (sanitisePresetName (name)), "Replace",
                  [name] (PresetBrowser& browser) { browser.commitSave (name); });
}

void PresetBrowser::commitSave (const juce::String& name)
{
    juce::String error;

    // On failure, the processor puts its reason into error.
    if (! processor.saveUserPreset (name, error))
    {
        showMessageBox (couldNotSaveTitle, error);
        return;
    }

    // The file is remembered under the name the processor now reports, so that currentPresetFile
    // finds it later.
    fileMemory.remember (presetFileForSave (processor.getUserPresetFolder(), name), processor.getUserPresetName());
    rebuildMenu();

    if (hooks.refreshRow)
        hooks.refreshRow();
}

void PresetBrowser::switchToFactoryPreset (int index)
{
    // Lets the row end a pending wheel gesture before the state changes.
    if (hooks.beforeLoad)
        hooks.beforeLoad();

    processor.selectFactoryPreset (index);
}

void PresetBrowser::loadUserPresetFile (const juce::File& file)
{
    if (hooks.beforeLoad)
        hooks.beforeLoad();

    juce::String error;

    // The file is remembered only on success; a failure shows the processor's error.
    if (processor.loadUserPreset (file, error))
        fileMemory.remember (file, processor.getUserPresetName());
    else
        showMessageBox ("Could Not Load Preset", error);
}

//==============================================================================
void PresetBrowser::showDeleteDialog()
{
    const auto name = processor.getUserPresetName();

    if (name.isEmpty())
        return;

    const auto file = currentPresetFile();

    // When no file is found for the current name, no question is asked.
    if (file == juce::File())
        return;

    // The file is captured at asking time, so the confirmation deletes that file even if the
    // current preset changes in the meantime.
    askToConfirm ("Delete Preset", "Delete the user preset \"" + name + "\"? This moves the file to the trash.", "Delete",
                  [file] (PresetBrowser& browser) { browser.deletePresetFile (file); });
}

void PresetBrowser::deletePresetFile (const juce::File& file)
{
    bool deletedOutright = false;

    // Returns true when the file is gone. deletedOutright tells whether it bypassed the trash.
    if (processor.deleteUserPreset (file, deletedOutright))
    {
        // The remembered mapping now points to a file that no longer exists.
        fileMemory.forget();
        // The deleted preset was the current one: start again from "Default".
        switchToFactoryPreset (0);
    }

    // The rebuild and refresh run whether or not the delete succeeded.
    rebuildMenu();

    if (hooks.refreshRow)
        hooks.refreshRow();

    // The question promised the trash: say so when the file could not go there.
    if (deletedOutright)
        showMessageBox (DeletedOutrightNotice::title, DeletedOutrightNotice::message);
}

void PresetBrowser::askToConfirm (const juce::String& title, const juce::String& message, const juce::String& confirmButton,
                                  std::function<void (PresetBrowser&)> onConfirm)
{
    auto window = makeDialog (title, message, juce::MessageBoxIconType::WarningIcon);
    window->addButton (confirmButton, 1, returnKey);
    window->addButton ("Cancel", 0, escapeKey);

    // The action runs only for the confirming button (result 1) and only while the browser lives.
    openModal (*window.release(), [browser = juce::WeakReference<PresetBrowser> (this), onConfirm = std::move (onConfirm)] (int result, juce::AlertWindow*) {
        if (browser != nullptr && result == 1)
            onConfirm (*browser);
    });
}

void PresetBrowser::showMessageBox (const juce::String& title, const juce::String& message)
{
    auto window = makeDialog (title, message, juce::MessageBoxIconType::WarningIcon);
    window->addButton ("OK", 0, returnKey, escapeKey);
    // Nothing to do on close; openModal still releases the look and feel.
    openModal (*window.release(), [] (int, juce::AlertWindow*) {});
}

//==============================================================================
void PresetBrowser::registerDialog (juce::Component& window)
{
    // Dialogs already deleted are pruned first, so the list does not grow with every dialog
    // opened.
    openDialogs.erase (std::remove_if (openDialogs.begin(), openDialogs.end(),
                                       [] (const juce::WeakReference<juce::Component>& entry) { return entry.get() == nullptr; }),
                       openDialogs.end());
    openDialogs.emplace_back (&window);
}

std::unique_ptr<juce::AlertWindow> PresetBrowser::makeDialog (const juce::String& title, const juce::String& message,
                                                              juce::MessageBoxIconType icon)
{
    // Made for the selector, the dialog takes the editor's scale.
    auto window = std::make_unique<juce::AlertWindow> (title, message, icon, &presetCombo);
    // Released again in openModal's callback or in closeDialogs before the window is deleted.
    window->setLookAndFeel (&dialogLookAndFeel);
    return window;
}

void PresetBrowser::openModal (juce::AlertWindow& window, std::function<void (int, juce::AlertWindow*)> onClosed)
{
    // Registered before it goes modal, so closeDialogs can reach it from the start.
    registerDialog (window);
    placeDialogOver (window, presetCombo);
    juce::Component::SafePointer<juce::AlertWindow> safeWindow (&window);

    // JUCE calls this after the window was dismissed and before it deletes it; a window that the
    // panel closed itself is already gone and reports 0.
    window.enterModalState (true,
                            juce::ModalCallbackFunction::create ([safeWindow, onClosed = std::move (onClosed)] (int result) {
                                auto* closed = safeWindow.getComponent();

                                if (closed != nullptr)
                                    closed->setLookAndFeel (nullptr);

                                onClosed (result, closed);
                            }),
                            true);
}

void PresetBrowser::closeDialogs()
{
    // The shared list is emptied before any window is touched, so nothing added to it during the
    // loop disturbs the iteration. clear() is still needed because a moved-from vector is only
    // guaranteed valid, not empty.
    auto dialogs = std::move (openDialogs);
    openDialogs.clear();

    for (auto& entry : dialogs)
    {
        if (auto* window = entry.get())
        {
            window->setLookAndFeel (nullptr);
            // Result 0 is the Cancel or OK button of every dialog here, so no action runs. After
            // the delete, the callback's safe pointer reads null.
            window->exitModalState (0);
            delete window;
        }
    }
}
} // namespace rwgl7304::ui
