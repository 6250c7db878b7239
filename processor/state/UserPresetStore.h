#pragma once

#include "processor/files/FolderOpener.h"
#include "processor/state/ProgramsAndSnapshots.h"
#include "processor/state/UndoHistory.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace rwgl7304
{
/** The user's preset files (UserPresetFiles.h names their folder and format): saving the current
    settings as one, loading one as an undoable step, deleting and showing them. Message thread.
    Failures return false with a message for the user. */
class UserPresetStore
{
public:
    UserPresetStore (juce::AudioProcessorValueTreeState& state, ProgramsAndSnapshots& programsAndSnapshots,
                     UndoHistory& undoHistory);

    /** The folder the user presets live in; it may not exist yet. */
    juce::File getFolder() const;
    /** The preset files, sorted by name ignoring case. */
    juce::Array<juce::File> getFiles() const;
    /** Writes the current settings under the sanitised name (replacing a file of that name) and makes
        it the current preset. Takes the state lock. */
    bool save (const juce::String& name, juce::String& error);
    /** Loads a preset file as one undo step "Load <name>"; the trims and bypass stay as they are.
        Takes the state lock. */
    bool load (const juce::File& file, juce::String& error);
    /** Moves a preset file to the user's trash or, when the trash cannot take it, deletes it outright
        (deletedOutright then says so); the current preset identity is not touched. False, with the
        file left as it was, when it is not an existing file or neither works. */
    bool remove (const juce::File& file, bool& deletedOutright);
    /** Creates the folder when needed and shows it in the file manager; onNotShown runs (message
        thread, now or later) when the folder could not be shown. */
    void revealFolder (std::function<void()> onNotShown);

private:
    juce::AudioProcessorValueTreeState& parameterState;
    ProgramsAndSnapshots& programsAndSnapshots;
    UndoHistory& undoHistory;
    FolderOpener folderOpener;

    JUCE_DECLARE_NON_COPYABLE (UserPresetStore)
};
} // namespace rwgl7304
