#pragma once

#include <juce_core/juce_core.h>

namespace rwgl7304
{
/** The user's trash as desktops lay it out: $XDG_DATA_HOME/Trash when that variable holds an
    absolute path, else ~/.local/share/Trash (from HOME at each call). It may not exist yet. */
juce::File desktopTrashFolder();

/** Moves file into trash/files under a name not used there yet ("Name.ext", then "Name (2).ext",
    ...) and writes the matching trash/info/<name>.trashinfo record (original path, deletion time),
    so a file manager lists it and can put it back. Makes trash, files/ and info/ (owner only) when
    they are missing. A symbolic link is moved itself, not its target. Never replaces anything in
    the trash; false, with the file left where it was, when any step fails. Message thread (file I/O). */
bool moveToDesktopTrash (const juce::File& file, const juce::File& trash);

/** The trash record of a file at absolutePath deleted at deletionTime (local time, as the record
    wants it). */
juce::String makeTrashInfoRecord (const juce::String& absolutePath, juce::Time deletionTime);

/** absolutePath as a trash record holds it: its UTF-8 bytes percent-encoded, except letters,
    digits, "-", "_", ".", "~" and "/". */
juce::String encodeTrashInfoPath (const juce::String& absolutePath);

enum class FileRemoval
{
    failed,
    movedToTrash,
    deletedOutright
};

/** Moves file to the user's trash; deletes it outright only when the trash cannot take it.
    Message thread (file I/O). */
FileRemoval moveToTrashOrDelete (const juce::File& file);
} // namespace rwgl7304
