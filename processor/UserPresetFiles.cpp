#include "UserPresetFiles.h"
#include "DesktopTrash.h"
#include "RegularFile.h"

#include <algorithm>

namespace rwgl7304
{
juce::File userPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile (PresetFileFormat::folderPath);
}

juce::File userPresetFileFor (const juce::File& folder, const juce::String& sanitisedName)
{
    // getChildFile would read a leading "~" as the home folder and a leading "../" as the parent.
    // The sanitised name holds no separator, so appending it keeps the file inside the folder.
    return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + sanitisedName
                       + PresetFileFormat::extension);
}

juce::Array<juce::File> findUserPresetFiles (const juce::File& folder)
{
    juce::Array<juce::File> files;

    if (! folder.isDirectory())
        return files;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, juce::String ("*") + PresetFileFormat::extension,
                                                            juce::File::findFiles,
                                                            juce::File::FollowSymlinks::yes))
        if (isRegularFile (entry.getFile()))
            files.add (entry.getFile());

    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) { return a.getFileNameWithoutExtension().compareIgnoreCase (b.getFileNameWithoutExtension()) < 0; });
    return files;
}

FileRemoval deleteUserPresetFile (const juce::File& file)
{
    if (! isRegularFile (file))
        return FileRemoval::failed;

    return moveToTrashOrDelete (file);
}
} // namespace rwgl7304
