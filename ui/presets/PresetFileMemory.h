#pragma once

// Which file the current user preset lives in, and whether a save would replace another file.
// A preset's name is the "name" it was saved or loaded with, which need not be its file's name (a
// file renamed by hand, a name with "/" or longer than 60 characters), so the browser remembers
// the file of its own last load or save. Message thread.

#include <juce_core/juce_core.h>

namespace rwgl7304::ui
{
class PresetFileMemory
{
public:
    /** After a load or save made by the browser: the file, and the current preset name the
        processor reports just after it. */
    void remember (const juce::File& file, const juce::String& currentPresetName);

    void forget();

    /** The current user preset's file among listedFiles: the remembered file while its name is
        still the current one and the file is listed; otherwise the first listed file whose name
        without extension is exactly the current name. An invalid File when there is none. */
    juce::File fileOf (const juce::String& currentPresetName, const juce::Array<juce::File>& listedFiles) const;

private:
    juce::File file;
    juce::String name;
};

/** The file a save under name writes in folder (the sanitised name); an invalid File when the name
    sanitises to nothing. */
juce::File presetFileForSave (const juce::File& folder, const juce::String& name);

/** The name Overwrite saves under: the own file's name when it sanitises to itself (so the save
    lands in that file), otherwise the current preset name. */
juce::String overwriteSaveName (const juce::String& currentPresetName, const juce::File& ownFile);

/** True when saving under name would replace an existing file other than ownFile (pass an invalid
    File for a new preset: then any existing file counts). */
bool saveReplacesAnotherFile (const juce::File& folder, const juce::String& name, const juce::File& ownFile);

/** The message refusing a save whose file would replace a folder (the file's name given): a folder
    is never replaced, even an empty one. */
struct FolderInTheWayMessage
{
    static juce::String messageFor (const juce::String& fileName);
};

/** The question asked before such a save. */
struct ReplacePresetQuestion
{
    static constexpr const char* title = "Replace Preset";
    /** A user preset named "<name>" already exists. Replace it? */
    static juce::String messageFor (const juce::String& sanitisedName);
};
} // namespace rwgl7304::ui
