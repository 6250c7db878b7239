#include "UserPresetFiles.h"
#include "DesktopTrash.h"
#include "SafeXml.h"
#include "HostState.h"
#include "PluginProcessor.h"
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

using namespace rwgl7304;

//==============================================================================
juce::File RWGL7304AudioProcessor::getUserPresetFolder() const
{
    return userPresetFolder();
}

juce::Array<juce::File> RWGL7304AudioProcessor::getUserPresetFiles() const
{
    return findUserPresetFiles (getUserPresetFolder());
}

bool RWGL7304AudioProcessor::saveUserPreset (const juce::String& name, juce::String& error)
{
    const auto clean = sanitisePresetName (name);

    if (clean.isEmpty())
    {
        error = PresetMessages::enterName;
        return false;
    }

    const auto folder = getUserPresetFolder();

    if (! folder.isDirectory() && folder.createDirectory().failed())
    {
        error = PresetMessages::cannotCreateFolder;
        return false;
    }

    const auto file = userPresetFileFor (folder, clean);

    // A folder, FIFO or device in the way is not a preset to replace.
    if (file.exists() && ! isRegularFile (file))
    {
        error = PresetMessages::cannotWrite;
        return false;
    }

    const juce::ScopedLock lock (stateLock);
    const auto word0 = programsAndSnapshots.editWord();

    juce::ValueTree preset (PresetFileFormat::rootType);
    preset.setProperty (PresetFileFormat::nameAttribute, clean, nullptr);
    preset.setProperty (PresetFileFormat::schemaVersionAttribute, PresetFileFormat::currentSchemaVersion, nullptr);
    preset.setProperty (PresetFileFormat::pluginVersionAttribute, PresetFileFormat::pluginVersion, nullptr);
    preset.appendChild (sanitiseParameterTree (parameterState, parameterState.copyState()), nullptr);

    const auto xml = preset.createXml();

    if (xml == nullptr || ! xml->writeTo (file))
    {
        error = PresetMessages::cannotWrite;
        return false;
    }

    programsAndSnapshots.makePresetCurrent (word0, -1, clean);
    return true;
}

bool RWGL7304AudioProcessor::loadUserPreset (const juce::File& file, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = PresetMessages::notFound;
        return false;
    }

    const auto xml = rwgl7304::readXmlFile (file, PresetFileFormat::maximumFileBytes);

    if (xml == nullptr)
    {
        error = PresetMessages::cannotRead;
        return false;
    }

    const auto preset = juce::ValueTree::fromXml (*xml);

    if (! preset.hasType (PresetFileFormat::rootType))
    {
        error = PresetMessages::notAPreset;
        return false;
    }

    double schemaVersion = 0.0;

    if (! varToNumber (preset.getProperty (PresetFileFormat::schemaVersionAttribute), schemaVersion) || schemaVersion < 1.0)
    {
        error = PresetMessages::badSchemaVersion;
        return false;
    }

    const auto parameters = preset.getChildWithName (StateFormat::parametersType);

    if (! parameters.isValid())
    {
        error = PresetMessages::missingParameters;
        return false;
    }

    programsAndSnapshots.dropPendingProgramChange();

    const juce::ScopedLock lock (stateLock);
    const auto word0 = programsAndSnapshots.editWord();

    // The name is shown, stored in the state and offered for the next save: it follows the rules of
    // a name given to save. The file keeps its own name.
    auto presetName = sanitisePresetName (preset.getProperty (PresetFileFormat::nameAttribute).toString());

    if (presetName.isEmpty())
        presetName = sanitisePresetName (file.getFileNameWithoutExtension());

    undoHistory.beginTransactionIncludingPendingEdits ("Load " + presetName);
    const auto sanitised = sanitiseParameterTree (parameterState, parameters);

    programsAndSnapshots.applyPresetScopeValues ([&sanitised] (const juce::String& id, const juce::RangedAudioParameter& parameter) {
        const auto child = sanitised.getChildWithProperty (StateFormat::idProperty, id);
        double value = 0.0;

        if (varToNumber (child.getProperty (StateFormat::valueProperty), value))
            return parameter.convertTo0to1 (static_cast<float> (value));

        return parameter.getDefaultValue();
    });

    programsAndSnapshots.makePresetCurrent (word0, -1, presetName);
    return true;
}

bool RWGL7304AudioProcessor::deleteUserPreset (const juce::File& file, bool& deletedOutright)
{
    const auto removal = deleteUserPresetFile (file);
    deletedOutright = removal == FileRemoval::deletedOutright;
    return removal != FileRemoval::failed;
}

bool RWGL7304AudioProcessor::deleteUserPreset (const juce::File& file)
{
    bool deletedOutright = false;
    return deleteUserPreset (file, deletedOutright);
}

void RWGL7304AudioProcessor::revealUserPresetFolder()
{
    const auto folder = getUserPresetFolder();

    if (! folder.isDirectory())
        folder.createDirectory();

    folder.revealToUser();
}
