/*
 * Pairs the file of the browser's last load or save with the preset name reported then, and trusts
 * that pair only while the name stays current and the file stays listed; otherwise a file named
 * like the preset stands in. The free functions work out which file a save writes and whether it
 * replaces another.
 */
#include "ui/presets/PresetFileMemory.h"

#include "processor/state/PresetName.h"
#include "processor/state/UserPresetFiles.h"

namespace rwgl7304::ui
{
void PresetFileMemory::remember (const juce::File& presetFile, const juce::String& currentPresetName)
{
    file = presetFile;
    name = currentPresetName;
}

void PresetFileMemory::forget()
{
    file = juce::File();
    name.clear();
}

juce::File PresetFileMemory::fileOf (const juce::String& currentPresetName, const juce::Array<juce::File>& listedFiles) const
{
    if (currentPresetName.isEmpty())
        return {};

    // A file renamed by hand, whose name no longer matches the preset name, is found only through
    // this remembered pair.
    if (file != juce::File() && name == currentPresetName && listedFiles.contains (file))
        return file;

    // With several matches, the first in listing order wins.
    for (const auto& listed : listedFiles)
        if (listed.getFileNameWithoutExtension() == currentPresetName)
            return listed;

    return {};
}

juce::File presetFileForSave (const juce::File& folder, const juce::String& name)
{
    const auto clean = sanitisePresetName (name);
    // A name that sanitises to nothing gives an invalid File, so saveReplacesAnotherFile reports
    // false for it.
    return clean.isEmpty() ? juce::File() : userPresetFileFor (folder, clean);
}

juce::String overwriteSaveName (const juce::String& currentPresetName, const juce::File& ownFile)
{
    if (ownFile != juce::File())
    {
        const auto fileName = ownFile.getFileNameWithoutExtension();

        // The file's name is used only when sanitising leaves it unchanged, so the save writes
        // back into that same file.
        if (fileName.isNotEmpty() && sanitisePresetName (fileName) == fileName)
            return fileName;
    }

    return currentPresetName;
}

bool saveReplacesAnotherFile (const juce::File& folder, const juce::String& name, const juce::File& ownFile)
{
    const auto target = presetFileForSave (folder, name);
    // Saving into the preset's own file is not counted as a replacement.
    return target != juce::File() && target.existsAsFile() && target != ownFile;
}

juce::String FolderInTheWayMessage::messageFor (const juce::String& fileName)
{
    return "The presets folder holds a folder named \"" + fileName + "\". Choose another name.";
}

juce::String ReplacePresetQuestion::messageFor (const juce::String& sanitisedName)
{
    return "A user preset named \"" + sanitisedName + "\" already exists. Replace it?";
}
} // namespace rwgl7304::ui
