#include "UserPresetStore.h"
#include "processor/files/DurableFileWriter.h"
#include "StateFormat.h"
#include "ParameterTree.h"
#include "PresetName.h"
#include "processor/files/RegularFile.h"
#include "processor/files/SafeXml.h"
#include "UserPresetFiles.h"

namespace rwgl7304
{
namespace
{
/** The preset as JUCE's default text format gives it, in place of file only once all of it is on the disk. */
bool writePresetFile (const juce::XmlElement& xml, const juce::File& file)
{
    juce::MemoryOutputStream text;
    xml.writeTo (text);
    return writeFileDurably (file, text.getData(), text.getDataSize(), FilePlacement::replaceExisting)
           == FileWriteResult::written;
}
} // namespace

UserPresetStore::UserPresetStore (juce::AudioProcessorValueTreeState& state, ProgramsAndSnapshots& programs,
                                  UndoHistory& history)
    : parameterState (state), programsAndSnapshots (programs), undoHistory (history)
{
}

juce::File UserPresetStore::getFolder() const
{
    return userPresetFolder();
}

juce::Array<juce::File> UserPresetStore::getFiles() const
{
    return findUserPresetFiles (getFolder());
}

bool UserPresetStore::save (const juce::String& name, juce::String& error)
{
    const auto clean = sanitisePresetName (name);

    if (clean.isEmpty())
    {
        error = PresetMessages::enterName;
        return false;
    }

    const auto folder = getFolder();

    if (folder == juce::File() || (! folder.isDirectory() && folder.createDirectory().failed()))
    {
        error = PresetMessages::cannotCreateFolder;
        return false;
    }

    // A link is saved through, so that the file it names (in a synced folder, say) gets the settings.
    const auto file = whereLinksLead (userPresetFileFor (folder, clean));

    // A folder, FIFO or device in the way is not a preset to replace, nor a preset the user made
    // read-only.
    if ((file.exists() && ! isRegularFile (file)) || isReadOnlyFile (file))
    {
        error = PresetMessages::cannotWrite;
        return false;
    }

    const ProgramsAndSnapshots::PresetChange change (programsAndSnapshots);

    juce::ValueTree preset (PresetFileFormat::rootType);
    preset.setProperty (PresetFileFormat::nameAttribute, clean, nullptr);
    preset.setProperty (PresetFileFormat::schemaVersionAttribute, PresetFileFormat::currentSchemaVersion, nullptr);
    preset.setProperty (PresetFileFormat::pluginVersionAttribute, PresetFileFormat::pluginVersion, nullptr);
    preset.appendChild (sanitiseParameterTree (parameterState, parameterState.copyState()), nullptr);

    const auto xml = preset.createXml();

    if (xml == nullptr || ! writePresetFile (*xml, file))
    {
        error = PresetMessages::cannotWrite;
        return false;
    }

    programsAndSnapshots.makePresetCurrent (change, -1, clean);
    return true;
}

bool UserPresetStore::load (const juce::File& file, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = PresetMessages::notFound;
        return false;
    }

    const auto xml = readXmlFile (file, PresetFileFormat::maximumFileBytes);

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

    const ProgramsAndSnapshots::PresetChange change (programsAndSnapshots);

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

    programsAndSnapshots.makePresetCurrent (change, -1, presetName);
    return true;
}

bool UserPresetStore::remove (const juce::File& file, bool& deletedOutright)
{
    const auto removal = deleteUserPresetFile (file);
    deletedOutright = removal == FileRemoval::deletedOutright;
    return removal != FileRemoval::failed;
}

void UserPresetStore::revealFolder (std::function<void()> onNotShown)
{
    const auto folder = getFolder();

    // No home gives no folder: nothing to create or show.
    if (folder == juce::File() || ! (folder.isDirectory() || folder.createDirectory().wasOk()))
    {
        if (onNotShown != nullptr)
            onNotShown();

        return;
    }

    folderOpener.open (folder, std::move (onNotShown));
}
} // namespace rwgl7304
