#pragma once

#include "processor/files/DesktopTrash.h"

#include <juce_core/juce_core.h>

namespace rwgl7304
{
/** Names of the user preset file format. Files written by every version are read back: never change one. */
namespace PresetFileFormat
{
inline constexpr const char* extension = ".rwgl7304preset";
inline constexpr const char* rootType = "RWGL7304Preset";
inline constexpr const char* nameAttribute = "name";
inline constexpr const char* schemaVersionAttribute = "schemaVersion";
inline constexpr const char* pluginVersionAttribute = "pluginVersion";
inline constexpr int currentSchemaVersion = 2;
inline constexpr const char* pluginVersion = "1.0.0";

/** Larger files are refused unread, bytes: a saved preset takes a few kilobytes; the host state's cap. */
inline constexpr size_t maximumFileBytes = 1048576;

/** Relative to the user's application-data folder. */
inline constexpr const char* folderPath = "Brindlow/RW-Glide/Presets";
} // namespace PresetFileFormat

/** Messages the editor shows when a preset operation fails. */
namespace PresetMessages
{
inline constexpr const char* enterName = "Enter a preset name.";
inline constexpr const char* cannotCreateFolder = "Could not create the presets folder.";
inline constexpr const char* cannotWrite = "Could not write the preset file.";
inline constexpr const char* notFound = "Preset file not found.";
inline constexpr const char* cannotRead = "Could not read the preset file.";
inline constexpr const char* notAPreset = "Not a RW-GLIDE04-compatible preset file.";
inline constexpr const char* badSchemaVersion = "Preset file has an invalid schema version.";
inline constexpr const char* missingParameters = "Preset file is missing parameter data.";
} // namespace PresetMessages

/** The user preset folder under the user's application-data folder (on Linux ~/.config, from HOME at
    each call). Not created here. An empty or relative HOME would put it at the root or under the
    working folder: then the home is the password database's, and without one the folder is
    File() (no folder; saving is refused). Message thread. */
juce::File userPresetFolder();

/** userPresetFolder for a HOME (nullptr when unset) and the password database's home of the user
    (empty when there is none). */
juce::File userPresetFolderFor (const char* home, const juce::String& databaseHome);

/** The file for a sanitised preset name: always directly inside folder, whatever the name starts with
    (a leading "~" or "." is part of the file name, not a path). Message thread. */
juce::File userPresetFileFor (const juce::File& folder, const juce::String& sanitisedName);

/** The preset files directly in folder (hidden ones included, no subfolders), sorted by name without
    extension, ignoring case. Only regular files, links followed: a FIFO, a device or a link to one is
    no preset. Empty when folder is not a directory. Message thread. */
juce::Array<juce::File> findUserPresetFiles (const juce::File& folder);

/** Moves file to the user's trash, or deletes it when the trash cannot take it (a link goes, not
    what it names). Fails when it is not a regular file or neither works. Message thread. */
FileRemoval deleteUserPresetFile (const juce::File& file);
} // namespace rwgl7304
