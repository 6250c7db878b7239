/*
 * Checks the preset menu and the preset row as plain value builders, with no window or processor
 * involved. A menu is built from the factory presets, their display order, a list of user preset
 * files and the current user preset's name. Its IDs are then read back into user file indices and
 * chosen actions. Column breaks are checked on made-up menu shapes and on the real menu with pixel
 * heights. The row model turns the selected preset, the edited state, the A/B snapshot and the
 * undo history into label, tooltip and button states.
 */
#include "ui/presets/PresetMenuModel.h"
#include "ui/presets/PresetRowModel.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using namespace rwgl7304;
using namespace rwgl7304::ui;
using Kind = PresetMenuEntry::Kind;

// Only File objects named "Preset N" in the temp folder are made and nothing is written to disk;
// the tests compare names only.
juce::Array<juce::File> userFiles (int count)
{
    juce::Array<juce::File> files;
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);

    for (int i = 0; i < count; ++i)
        files.add (folder.getChildFile ("Preset " + juce::String (i) + ".rwgl7304preset"));

    return files;
}

std::vector<PresetMenuEntry> menuFor (const juce::Array<juce::File>& files, const juce::String& current = {})
{
    // Every menu here uses the real factory table and display order, so the expected positions and
    // indices below follow that table.
    return buildPresetMenuEntries (getFactoryPresets(), getFactoryPresetDisplayOrder(), files, current);
}

TEST (PresetMenuModel, FactoryPartStartsWithDefaultThenTheArtistsThenFactoryGroups)
{
    const auto entries = menuFor ({});
    const auto& presets = getFactoryPresets();

    ASSERT_GE (entries.size(), 4u);
    EXPECT_EQ (entries[0].kind, Kind::item);
    EXPECT_EQ (entries[0].text, "Default");
    // Factory item IDs are the preset index plus one, so Default at index 0 has ID 1.
    EXPECT_EQ (entries[0].id, 1);
    EXPECT_EQ (entries[1].kind, Kind::heading);
    EXPECT_EQ (entries[1].text, "ONDRABEATS");

    // Right after the first heading come ten items with IDs 30..39, named after presets 29..38:
    // the entry at position i + 2 is preset 29 + i.
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ (entries[(size_t) i + 2].id, 30 + i);
        EXPECT_EQ (entries[(size_t) i + 2].text, presets[(size_t) 29 + (size_t) i].name);
    }

    // Then come the FACTORY heading and the VOCAL category heading, followed by preset index 1 (ID
    // 2) as the first item under it.
    EXPECT_EQ (entries[12].text, "FACTORY");
    EXPECT_EQ (entries[13].text, "VOCAL");
    EXPECT_EQ (entries[13].kind, Kind::heading);
    EXPECT_EQ (entries[14].id, 2);

    // Every preset once, each category heading right before its first preset, in display order.
    std::vector<int> ids;
    juce::StringArray headings;

    for (const auto& e : entries)
    {
        // IDs above 39 belong to user items or actions, so only factory items are collected.
        if (e.kind == Kind::item && e.id <= 39)
            ids.push_back (e.id);
        if (e.kind == Kind::heading)
            headings.add (e.text);
    }

    std::vector<int> expectedIds;

    // The display order lists preset indices; adding one to each gives the expected item IDs in
    // menu order.
    for (const int index : getFactoryPresetDisplayOrder())
        expectedIds.push_back (index + 1);

    // Equality means the menu shows exactly the display order's presets, in that order, with none
    // added.
    EXPECT_EQ (ids, expectedIds);
    EXPECT_EQ (headings.joinIntoString ("|"),
               "ONDRABEATS|FACTORY|VOCAL|GUITAR|KEYS & STRINGS|BASS & LOW END|DRUMS & PERCUSSION|LOOPS|MIX BUS|REVERB|EXTERNAL SIDECHAIN");
}

TEST (PresetMenuModel, ActionsFollowTheCurrentUserPreset)
{
    // The actions are the last five entries: a separator, then Save As, Overwrite, Delete and Open
    // Presets Folder.
    auto tail = [] (const std::vector<PresetMenuEntry>& entries) { return std::vector<PresetMenuEntry> (entries.end() - 5, entries.end()); };

    // With no current user preset, Overwrite and Delete are still listed but disabled, and their
    // texts carry no name.
    const auto none = tail (menuFor ({}));
    EXPECT_EQ (none[0].kind, Kind::separator);
    EXPECT_EQ (none[1].text, "Save As...");
    EXPECT_EQ (none[1].id, PresetMenuIds::saveAs);
    EXPECT_TRUE (none[1].enabled);
    EXPECT_EQ (none[2].text, "Overwrite");
    EXPECT_FALSE (none[2].enabled);
    EXPECT_EQ (none[3].text, "Delete");
    EXPECT_FALSE (none[3].enabled);
    EXPECT_EQ (none[4].text, "Open Presets Folder");
    EXPECT_EQ (none[4].id, PresetMenuIds::openFolder);

    // Without user files no USER heading is emitted.
    for (const auto& e : menuFor ({}))
        EXPECT_NE (e.text, "USER") << "no heading without files";

    // With one file and "My Vox" current, the last five entries are still the actions, so user
    // items come before them; the two name-bound actions carry the name and become enabled.
    const auto mine = tail (menuFor (userFiles (1), "My Vox"));
    EXPECT_EQ (mine[2].text, "Overwrite My Vox");
    EXPECT_EQ (mine[2].id, PresetMenuIds::overwrite);
    EXPECT_TRUE (mine[2].enabled);
    EXPECT_EQ (mine[3].text, "Delete My Vox");
    EXPECT_EQ (mine[3].id, PresetMenuIds::deletePreset);
    EXPECT_TRUE (mine[3].enabled);
}

TEST (PresetMenuModel, AtMostTenThousandUserFilesGetItemsBelowTheActions)
{
    // Five files past the limit of 10000 check that the extra files get no item.
    const auto files = userFiles (10005);
    const auto entries = menuFor (files);
    std::vector<int> userIds;
    bool headingSeen = false;

    for (const auto& e : entries)
    {
        headingSeen = headingSeen || (e.kind == Kind::heading && e.text == "USER");

        // userPresetIndexOfItem returns -1 for factory and action IDs, so only user items pass; i
        // is the file index that the ID encodes.
        if (const int i = userPresetIndexOfItem (e.id); e.kind == Kind::item && i >= 0)
        {
            EXPECT_EQ (e.text, files[i].getFileNameWithoutExtension());
            // Each user item's index equals the count seen so far, so the items run 0, 1, 2 and
            // onward in the files' order, with no gaps.
            EXPECT_EQ (i, (int) userIds.size()) << "in file order";
            userIds.push_back (e.id);
        }
    }

    EXPECT_TRUE (headingSeen);
    ASSERT_EQ (userIds.size(), 10000u);
    // The first and last listed IDs are those of file 0 and file 9999.
    EXPECT_EQ (userIds.front(), userPresetItemId (0));
    EXPECT_EQ (userIds.back(), userPresetItemId (PresetMenuIds::maxUserItems - 1));

    // Each action ID appears exactly once.
    for (const int id : { PresetMenuIds::saveAs, PresetMenuIds::overwrite, PresetMenuIds::deletePreset, PresetMenuIds::openFolder })
        EXPECT_EQ (std::count_if (entries.begin(), entries.end(), [id] (const PresetMenuEntry& e) { return e.kind == Kind::item && e.id == id; }), 1) << id;
}

TEST (PresetMenuModel, UserFilesAndItemIdsMapBothWaysAroundTheActions)
{
    using Ids = PresetMenuIds;
    // The documented IDs: factory 1..39, user files from 1000, the actions 2001..2004.
    EXPECT_EQ (Ids::firstUserItem, 1000);
    EXPECT_EQ (Ids::saveAs, 2001);
    EXPECT_EQ (Ids::overwrite, 2002);
    EXPECT_EQ (Ids::deletePreset, 2003);
    EXPECT_EQ (Ids::openFolder, 2004);

    // clang-format off
    const struct { int index, id; } ends[] = {
        { 0, 1000 }, { 999, 1999 }, { 1000, 11000 }, { 9999, 19999 },
    };
    // clang-format on

    for (const auto& c : ends)
    {
        // Both directions are checked at the ends of the two ranges: indices 0..999 map to
        // 1000..1999, and indices from 1000 on map to 10000 + index, so 1000 gives 11000 and 9999
        // gives 19999, stepping over 2000..10999 and the actions with it.
        EXPECT_EQ (userPresetItemId (c.index), c.id) << c.index;
        EXPECT_EQ (userPresetIndexOfItem (c.id), c.index) << c.id;
    }

    // An index below 0, or at or past the limit, has no ID and gives 0.
    for (const int index : { -1, Ids::maxUserItems, Ids::maxUserItems + 1 })
        EXPECT_EQ (userPresetItemId (index), 0) << index;

    // Factory IDs, action IDs, the gap and anything outside both ranges give -1; 10000 and 10999
    // lie just below the second range and 20000 just above it.
    for (const int id : { -1, 0, 1, 39, 999, 2000, Ids::saveAs, Ids::overwrite, Ids::deletePreset, Ids::openFolder, 2005, 10000, 10999, 20000, 20001 })
        EXPECT_EQ (userPresetIndexOfItem (id), -1) << id;

    // Every listed file has its own ID, away from the factory presets and the actions.
    std::set<int> seen;

    // ASSERT stops at the first failure, so a broken mapping reports one index rather than
    // thousands.
    for (int i = 0; i < Ids::maxUserItems; ++i)
    {
        const int id = userPresetItemId (i);
        ASSERT_TRUE (id > 39 && (id < Ids::saveAs || id > Ids::openFolder)) << i;
        ASSERT_EQ (userPresetIndexOfItem (id), i) << id;
        // set::insert returns false for a duplicate, which would mean two files share an ID.
        ASSERT_TRUE (seen.insert (id).second) << id;
    }
}

TEST (PresetMenuModel, ChosenIdsMapToTheirActions)
{
    using Action = PresetMenuChoice::Action;
    // clang-format off
    const struct
    {
        int id;
        int userFiles;
        Action action;
        int index;
        // refreshRow is false only for IDs 0 and -1, where nothing was chosen; every other ID asks
        // for the row to be refreshed, even one that maps to no action.
        bool refresh;
    } cases[] = {
        { 0, 3, Action::none, -1, false },         { -1, 3, Action::none, -1, false },
        { 1, 3, Action::loadFactoryPreset, 0, true }, { 39, 3, Action::loadFactoryPreset, 38, true },
        { 40, 3, Action::none, -1, true },         { 1000, 3, Action::loadUserPreset, 0, true },
        { 1002, 3, Action::loadUserPreset, 2, true }, { 1003, 3, Action::none, -1, true },
        { 1999, 1005, Action::loadUserPreset, 999, true }, { 11004, 1005, Action::loadUserPreset, 1004, true },
        { 11005, 1005, Action::none, -1, true },
        { 11000, 10005, Action::loadUserPreset, 1000, true }, { 19999, 10005, Action::loadUserPreset, 9999, true },
        { 10999, 10005, Action::none, -1, true },  { 20000, 10005, Action::none, -1, true },
        { PresetMenuIds::saveAs, 10005, Action::saveAs, -1, true },
        { PresetMenuIds::overwrite, 0, Action::overwrite, -1, true },
        { PresetMenuIds::deletePreset, 0, Action::deletePreset, -1, true },
        { PresetMenuIds::openFolder, 0, Action::openFolder, -1, true }, { 2005, 0, Action::none, -1, true },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        // 39 is the factory preset count. A user ID only counts if its index is below the file
        // count, so 1003 with three files (index 3) gives none, while 11004 with 1005 files gives
        // index 1004; the four actions map even with no files.
        const auto choice = classifyPresetMenuChoice (c.id, 39, c.userFiles);
        EXPECT_EQ (choice.action, c.action) << c.id;
        EXPECT_EQ (choice.index, c.index) << c.id;
        EXPECT_EQ (choice.refreshRow, c.refresh) << c.id;
    }
}

TEST (PresetRowModel, LabelTickTooltipAndStepButtons)
{
    const auto& presets = getFactoryPresets();
    const struct
    {
        const char* what;
        int index;
        const char* user;
        bool modified;
        // selectedId is the factory index plus one for an unedited factory preset and 0 otherwise.
        int selectedId;
        // The text shown when nothing is selected is "Custom" for an unedited factory preset or no
        // preset. An edited factory preset shows its name plus " *", and a user preset shows its
        // name, with " *" when edited.
        const char* label;
        // The step buttons follow the display order, not the index: index 0 (Default, first) has
        // no previous, index 28 (last) has no next, and index 1 has both. User presets and no
        // preset disable both.
        bool previous, next;
    } cases[] = {
        { "fresh Default", 0, "", false, 1, "Custom", false, true },
        { "edited factory preset", 2, "", true, 0, "Vocal - Peak Tamer *", true, true },
        { "last in display order", 28, "", false, 29, "Custom", true, false },
        { "first base preset", 1, "", false, 2, "Custom", true, true },
        { "user preset", -1, "My Vox", false, 0, "My Vox", false, false },
        { "edited user preset", -1, "My Vox", true, 0, "My Vox *", false, false },
        { "no preset", -1, "", false, 0, "Custom", false, false },
        { "no preset, edited", -1, "", true, 0, "Custom", false, false },
        { "index outside the list", 57, "", true, 0, "Custom", false, false },
    };

    for (const auto& c : cases)
    {
        PresetRowInputs in;
        in.factoryPresetIndex = c.index;
        in.userPresetName = c.user;
        in.modified = c.modified;
        const auto row = buildPresetRowState (in, presets);

        EXPECT_EQ (row.selectedId, c.selectedId) << c.what;
        EXPECT_EQ (row.textWhenNothingSelected, c.label) << c.what;
        EXPECT_EQ (row.previousEnabled, c.previous) << c.what;
        EXPECT_EQ (row.nextEnabled, c.next) << c.what;

        // Only an index inside the preset table counts as a factory preset, so index 57 gets the
        // same tooltip as -1.
        const bool factory = c.index >= 0 && c.index < (int) presets.size();
        EXPECT_EQ (row.tooltip, factory ? presets[(size_t) c.index].description : juce::String (customSettingsTooltip)) << c.what;
        // The accessible description is the tooltip followed by a fixed sentence about the
        // asterisk.
        EXPECT_EQ (row.accessibleDescription, row.tooltip + " An asterisk means the preset was edited.") << c.what;
    }

    // Index 0 with every other input left at its default checks the Default preset's own
    // description text.
    PresetRowInputs fresh;
    fresh.factoryPresetIndex = 0;
    EXPECT_EQ (buildPresetRowState (fresh, presets).tooltip, "Neutral starting point. Input/output trims and bypass are preserved.");
}

TEST (PresetRowModel, AbSwitchAndUndoTexts)
{
    PresetRowInputs in;
    in.snapshotAActive = false;
    in.canUndo = true;
    in.undoDescription = "Load Default";
    in.canRedo = true;
    in.redoDescription = "";
    auto row = buildPresetRowState (in, getFactoryPresets());

    // abIndex is 0 when snapshot A is active and 1 otherwise.
    EXPECT_EQ (row.abIndex, 1);
    EXPECT_TRUE (row.undoEnabled);
    // The undo text is "Undo: " followed by the description.
    EXPECT_EQ (row.undoDescription, "Undo: Load Default");
    EXPECT_TRUE (row.redoEnabled);
    // An empty redo description leaves just "Redo", with no colon.
    EXPECT_EQ (row.redoDescription, "Redo");

    in.snapshotAActive = true;
    in.canUndo = false;
    row = buildPresetRowState (in, getFactoryPresets());
    EXPECT_EQ (row.abIndex, 0);
    EXPECT_FALSE (row.undoEnabled);
    // With canUndo false, the description left over from before is ignored.
    EXPECT_EQ (row.undoDescription, "Undo") << "nothing to undo shows no stale name";
}
} // namespace

namespace
{
/** The menu's shape, without texts: h heading, i item, s separator. */
std::vector<PresetMenuEntry> shapedMenu (const char* shape)
{
    std::vector<PresetMenuEntry> entries;

    // Each character becomes one entry: 'h' a heading, 's' a separator, anything else an item.
    // Every entry gets the same text, ID and enabled flag, so only the kinds differ.
    for (const auto* c = shape; *c != 0; ++c)
        entries.push_back ({ *c == 'h' ? Kind::heading : *c == 's' ? Kind::separator
                                                                   : Kind::item,
                             "x", 0, true });

    return entries;
}

TEST (PresetMenuModel, ColumnsStartAtGroupsAndFitTheScreen)
{
    const struct
    {
        const char* what;
        const char* shape;
        int columnHeight;
        // starts lists the entry indices where a new column begins; an empty list means a single
        // column.
        std::vector<size_t> starts;
    } cases[] = {
        { "everything fits: one column", "ihiishiii", 9, {} },
        { "a heading starts the second column", "iiihiii", 5, { 3 } },
        { "a heading over a heading goes with it", "iiihhii", 5, { 3 } },
        { "the actions after the separator stay together", "ihiisiii", 5, { 5 } },
        { "even columns rather than a full and a short one", "hiihiihiihii", 11, { 6 } },
        { "a group taller than a column splits, its heading kept with an item", "hiiiiiii", 4, { 4 } },
        { "no room at all", "ihi", 0, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto entries = shapedMenu (c.shape);
        // Every entry is one unit tall here, so columnHeight counts entries. In "hiihiihiihii"
        // with 11, a break at 9 would fit, yet 6 splits the four groups two and two. In "ihiisiii"
        // with 5, the entries up to and including the separator fill the first column. In
        // "hiiiiiii" with 4, the heading and three items fill the first column.
        const std::vector<int> heights (entries.size(), 1);
        const auto starts = presetMenuColumnStarts (entries, heights, c.columnHeight);
        EXPECT_EQ (starts, c.starts);
    }

    // The real menu, headings one and a half items tall: every column fits, none starts below a heading.
    const auto entries = buildPresetMenuEntries (getFactoryPresets(), getFactoryPresetDisplayOrder(), {}, {});
    // Headings are 30, separators 4 and items 20 pixels tall.
    std::vector<int> heights;

    for (const auto& entry : entries)
        heights.push_back (entry.kind == Kind::heading ? 30 : entry.kind == Kind::separator ? 4
                                                                                            : 20);

    // The column heights run from one tall column down to 300, forcing more and more breaks.
    for (const int columnHeight : { 1052 / 1, 1052 / 2, 500, 300 })
    {
        SCOPED_TRACE (columnHeight);
        auto starts = presetMenuColumnStarts (entries, heights, columnHeight);
        // Appending the entry count as a final start makes each begin..end pair one column, the
        // last column included.
        starts.push_back (entries.size());
        size_t begin = 0;

        for (const auto end : starts)
        {
            int height = 0;

            for (auto i = begin; i < end; ++i)
                height += heights[i];

            EXPECT_LE (height, columnHeight);
            // entries[end - 1] is the last entry of the column; a heading there would be separated
            // from its first item.
            EXPECT_NE (entries[end - 1].kind, Kind::heading) << "a heading at the foot of a column";
            begin = end;
        }
    }
}
} // namespace
