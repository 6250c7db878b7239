/*
 * Turns the factory list, its display order and the user files into one flat list of headings,
 * items, a separator and the action items, and maps a chosen item ID back to an action and an
 * index. User files get IDs in two bands on either side of the action IDs, and userPresetItemId
 * and userPresetIndexOfItem invert each other across both. presetMenuColumnStarts splits that same
 * list into columns through repeated greedy fills. Nothing here keeps state.
 */
#include "ui/presets/PresetMenuModel.h"

#include <algorithm>

namespace rwgl7304::ui
{
namespace
{
PresetMenuEntry heading (const juce::String& text) { return { PresetMenuEntry::Kind::heading, text, 0, true }; }
PresetMenuEntry item (const juce::String& text, int id, bool enabled = true) { return { PresetMenuEntry::Kind::item, text, id, enabled }; }
} // namespace

int listedUserPresetCount (int fileCount) noexcept
{
    return std::clamp (fileCount, 0, PresetMenuIds::maxUserItems);
}

int userPresetItemId (int fileIndex) noexcept
{
    using Ids = PresetMenuIds;

    if (fileIndex < 0 || fileIndex >= Ids::maxUserItems)
        return 0;

    // Files 0..999 become 1000..1999 and files 1000..9999 become 11000..19999, so no user ID meets
    // the actions at 2001..2004; file 1500 gives 11500.
    return fileIndex < Ids::lowUserItems ? Ids::firstUserItem + fileIndex : Ids::highUserItemBase + fileIndex;
}

int userPresetIndexOfItem (int id) noexcept
{
    using Ids = PresetMenuIds;

    if (id >= Ids::firstUserItem && id < Ids::firstUserItem + Ids::lowUserItems)
        return id - Ids::firstUserItem;

    // The lower bound skips 10000..10999, which userPresetItemId never produces.
    if (id >= Ids::highUserItemBase + Ids::lowUserItems && id < Ids::highUserItemBase + Ids::maxUserItems)
        return id - Ids::highUserItemBase;

    return -1;
}

std::vector<PresetMenuEntry> buildPresetMenuEntries (const std::vector<FactoryPreset>& presets,
                                                     const std::vector<int>& displayOrder,
                                                     const juce::Array<juce::File>& userFiles,
                                                     const juce::String& currentUserPreset)
{
    std::vector<PresetMenuEntry> entries;
    juce::String previousCategory;

    for (const int index : displayOrder)
    {
        if (index < 0 || index >= (int) presets.size())
            continue;

        const auto& preset = presets[(size_t) index];

        // FACTORY goes in before the category heading of the preset at list index 1, wherever
        // displayOrder puts it.
        if (index == 1)
            entries.push_back (heading ("FACTORY"));

        if (preset.category.isNotEmpty() && preset.category != previousCategory)
            entries.push_back (heading (preset.category));

        // Set even for an empty category, so a later preset that returns to an earlier category
        // gets its heading again.
        previousCategory = preset.category;
        entries.push_back (item (preset.name, index + 1));
    }

    const int listed = listedUserPresetCount (userFiles.size());

    if (listed > 0)
    {
        entries.push_back (heading ("USER"));

        for (int i = 0; i < listed; ++i)
            entries.push_back (item (userFiles.getReference (i).getFileNameWithoutExtension(), userPresetItemId (i)));
    }

    // startsGroup makes the entry after the separator a group start, so the actions stay in one
    // column unless they are taller than one.
    entries.push_back ({ PresetMenuEntry::Kind::separator, {}, 0, true });

    const bool hasUserPreset = currentUserPreset.isNotEmpty();
    entries.push_back (item ("Save As...", PresetMenuIds::saveAs));
    entries.push_back (item (hasUserPreset ? "Overwrite " + currentUserPreset : juce::String ("Overwrite"), PresetMenuIds::overwrite, hasUserPreset));
    entries.push_back (item (hasUserPreset ? "Delete " + currentUserPreset : juce::String ("Delete"), PresetMenuIds::deletePreset, hasUserPreset));
    entries.push_back (item ("Open Presets Folder", PresetMenuIds::openFolder));
    return entries;
}

namespace
{
/** Whether a column may start at entry i: a heading (not one right under another: "FACTORY" over
    "VOCAL"), or the first entry after a separator. */
bool startsGroup (const std::vector<PresetMenuEntry>& entries, size_t i)
{
    using Kind = PresetMenuEntry::Kind;
    // Entry 0 is compared as if an item came before it, so a heading there starts a group.
    const auto previous = i > 0 ? entries[i - 1].kind : Kind::item;
    return (entries[i].kind == Kind::heading && previous != Kind::heading) || previous == Kind::separator;
}

/** Fills columns up to `cap` from the top, starting a new one only where a group starts unless a
    group alone is taller than a column. */
std::vector<size_t> fillColumns (const std::vector<PresetMenuEntry>& entries, const std::vector<int>& heights, int cap)
{
    std::vector<size_t> starts;
    int used = 0;

    for (size_t i = 0; i < entries.size();)
    {
        auto end = i + 1;
        int groupHeight = heights[i];

        for (; end < entries.size() && ! startsGroup (entries, end); ++end)
            groupHeight += heights[end];

        // A whole group moves to a fresh column when it would overflow this one; a group that
        // starts an empty column stays, however tall.
        if (used > 0 && used + groupHeight > cap)
        {
            starts.push_back (i);
            used = 0;
        }

        for (; i < end; ++i)
        {
            // A group too tall for any column goes on in the next one, never leaving its heading alone.
            const bool afterHeading = i > 0 && entries[i - 1].kind == PresetMenuEntry::Kind::heading;

            // For example, with cap 100 and a heading over five items, all 20 high, the sixth
            // entry would reach 120, so a column starts at index 5. An entry right under a heading
            // never breaks.
            if (used > 0 && used + heights[i] > cap && ! afterHeading)
            {
                starts.push_back (i);
                used = 0;
            }

            used += heights[i];
        }
    }

    return starts;
}
} // namespace

std::vector<size_t> presetMenuColumnStarts (const std::vector<PresetMenuEntry>& entries, const std::vector<int>& heights, int columnHeight)
{
    if (entries.empty() || heights.size() != entries.size() || columnHeight <= 0)
        return {};

    const auto fewest = fillColumns (entries, heights, columnHeight);

    // No break at the full height means everything fits in one column.
    if (fewest.empty())
        return {};

    // The lowest cap that still needs no more columns evens them out.
    int low = *std::max_element (heights.begin(), heights.end()), high = columnHeight;

    while (low < high)
    {
        const int middle = low + (high - low) / 2;

        if (fillColumns (entries, heights, middle).size() <= fewest.size())
            high = middle;
        else
            low = middle + 1;
    }

    return fillColumns (entries, heights, high);
}

PresetMenuChoice classifyPresetMenuChoice (int id, int factoryPresetCount, int userFileCount) noexcept
{
    using Action = PresetMenuChoice::Action;

    if (id <= 0)
        return {};

    // Factory IDs 1..factoryPresetCount are checked first and map to list index id - 1.
    if (id <= factoryPresetCount)
        return { Action::loadFactoryPreset, id - 1, true };

    // A user ID past the listed files names no file but still refreshes the row.
    if (const int i = userPresetIndexOfItem (id); i >= 0)
        return i < listedUserPresetCount (userFileCount) ? PresetMenuChoice { Action::loadUserPreset, i, true }
                                                         : PresetMenuChoice { Action::none, -1, true };

    switch (id)
    {
        case PresetMenuIds::saveAs: return { Action::saveAs, -1, true };
        case PresetMenuIds::overwrite: return { Action::overwrite, -1, true };
        case PresetMenuIds::deletePreset: return { Action::deletePreset, -1, true };
        case PresetMenuIds::openFolder: return { Action::openFolder, -1, true };
        default: return { Action::none, -1, true };
    }
}
} // namespace rwgl7304::ui
