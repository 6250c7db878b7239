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

        if (index == 1)
            entries.push_back (heading ("FACTORY"));

        if (preset.category.isNotEmpty() && preset.category != previousCategory)
            entries.push_back (heading (preset.category));

        previousCategory = preset.category;
        entries.push_back (item (preset.name, index + 1));
    }

    const int listed = listedUserPresetCount (userFiles.size());

    if (listed > 0)
    {
        entries.push_back (heading ("USER"));

        for (int i = 0; i < listed; ++i)
            entries.push_back (item (userFiles.getReference (i).getFileNameWithoutExtension(), PresetMenuIds::firstUserItem + i));
    }

    entries.push_back ({ PresetMenuEntry::Kind::separator, {}, 0, true });

    const bool hasUserPreset = currentUserPreset.isNotEmpty();
    entries.push_back (item ("Save As...", PresetMenuIds::saveAs));
    entries.push_back (item (hasUserPreset ? "Overwrite " + currentUserPreset : juce::String ("Overwrite"), PresetMenuIds::overwrite, hasUserPreset));
    entries.push_back (item (hasUserPreset ? "Delete " + currentUserPreset : juce::String ("Delete"), PresetMenuIds::deletePreset, hasUserPreset));
    entries.push_back (item ("Open Presets Folder", PresetMenuIds::openFolder));
    return entries;
}

PresetMenuChoice classifyPresetMenuChoice (int id, int factoryPresetCount, int userFileCount) noexcept
{
    using Action = PresetMenuChoice::Action;

    if (id <= 0)
        return {};

    if (id <= factoryPresetCount)
        return { Action::loadFactoryPreset, id - 1, true };

    if (id >= PresetMenuIds::firstUserItem && id < PresetMenuIds::firstUserItem + PresetMenuIds::maxUserItems)
    {
        const int i = id - PresetMenuIds::firstUserItem;
        return i < listedUserPresetCount (userFileCount) ? PresetMenuChoice { Action::loadUserPreset, i, true }
                                                         : PresetMenuChoice { Action::none, -1, true };
    }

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
