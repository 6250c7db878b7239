#pragma once

// The preset selector's menu as data: the combo box copies the entries, and a chosen item ID maps
// back to what it asks for. Message thread (may allocate).

#include "processor/state/FactoryPresets.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace rwgl7304::ui
{
/** The menu's item IDs. Factory presets are 1 + their list index. */
struct PresetMenuIds
{
    /** User preset file i < lowUserItems is item firstUserItem + i. */
    static constexpr int firstUserItem = 1000;
    static constexpr int lowUserItems = 1000;
    /** Files from lowUserItems on are item highUserItemBase + i, above the actions. */
    static constexpr int highUserItemBase = 10000;
    /** Files beyond this many get no item. */
    static constexpr int maxUserItems = 10000;
    static constexpr int saveAs = 2001;
    static constexpr int overwrite = 2002;
    static constexpr int deletePreset = 2003;
    static constexpr int openFolder = 2004;
};

/** User preset file i's item ID (1000..1999, then 11000..19999), or 0 when it gets none. */
int userPresetItemId (int fileIndex) noexcept;

/** The user file index an item ID names, or -1 when it names none. */
int userPresetIndexOfItem (int id) noexcept;

/** One line of the menu. */
struct PresetMenuEntry
{
    enum class Kind
    {
        heading,
        item,
        separator
    };

    Kind kind = Kind::item;
    juce::String text;
    int id = 0;          ///< items only
    bool enabled = true; ///< items only
};

/** The user files that get a menu item: the first 10 000. */
int listedUserPresetCount (int fileCount) noexcept;

/** The whole menu: "Default", the artist presets under their category, the heading "FACTORY" and the
    base presets under theirs (in displayOrder); "USER" and one item per listed file (its name without
    extension) when there are files; a separator; "Save As...", "Overwrite", "Delete" (followed by the
    current user preset's name and enabled only when there is one) and "Open Presets Folder". */
std::vector<PresetMenuEntry> buildPresetMenuEntries (const std::vector<FactoryPreset>& presets,
                                                     const std::vector<int>& displayOrder,
                                                     const juce::Array<juce::File>& userFiles,
                                                     const juce::String& currentUserPreset);

/** What a chosen item ID asks for. */
struct PresetMenuChoice
{
    enum class Action
    {
        none,
        loadFactoryPreset, ///< index: list index
        loadUserPreset,    ///< index: into the listed user files
        saveAs,
        overwrite,
        deletePreset,
        openFolder
    };

    Action action = Action::none;
    int index = -1;
    /** False only for "nothing chosen" (ID 0 or below); every other choice ends with a row refresh,
        so an action's text never stays in the selector. */
    bool refreshRow = false;
};

/** Where the menu's columns start, as entry indices (the first column's 0 left out), so that no
    column is taller than `columnHeight` (in the units of `heights`, one per entry): a column starts at
    a heading or at the first item after the separator, so a heading stays with its items and the
    actions stay together; only a group taller than a column is split between two of its items. The
    fewest columns, then as even as the groups allow. No columns when everything fits in one. */
std::vector<size_t> presetMenuColumnStarts (const std::vector<PresetMenuEntry>& entries, const std::vector<int>& heights,
                                            int columnHeight);

/** Maps an item ID to its choice; a user ID beyond the listed files (a stale menu) asks for nothing. */
PresetMenuChoice classifyPresetMenuChoice (int id, int factoryPresetCount, int userFileCount) noexcept;
} // namespace rwgl7304::ui
