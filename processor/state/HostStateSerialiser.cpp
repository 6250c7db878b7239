#include "HostStateSerialiser.h"
#include "PresetName.h"
#include "processor/files/SafeXml.h"
#include "StateFormat.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace rwgl7304
{
namespace
{
/** A tree the record does not hold is left out, which reads back as "the current values". */
void appendIfValid (juce::ValueTree& parent, const juce::ValueTree& child)
{
    if (child.isValid())
        parent.appendChild (child.createCopy(), nullptr);
}

juce::ValueTree makeSnapshotElement (const char* type, const SnapshotSlot& slot)
{
    juce::ValueTree element (type);
    element.setProperty (StateFormat::factoryPresetBank, StateFormat::factoryBankId, nullptr);
    element.setProperty (StateFormat::factoryPresetIndex, slot.factoryPresetIndex, nullptr);
    element.setProperty (StateFormat::factoryPresetDirty, slot.modified, nullptr);
    element.setProperty (StateFormat::userPresetName, slot.userPresetName, nullptr);
    appendIfValid (element, slot.state);
    return element;
}

/** Versions 1 and 2 share one layout; a text such as "2.4" is read as 2. */
bool isReadableSchemaVersion (const juce::var& stored)
{
    double version = 0.0;

    if (! varToNumber (stored, version))
        return false;

    const auto rounded = std::nearbyint (version);
    return rounded == 1.0 || rounded == 2.0;
}

int storedUiScale (const juce::var& stored)
{
    double percent = 0.0;

    if (! varToNumber (stored, percent))
        return 100;

    return static_cast<int> (std::nearbyint (juce::jlimit (75.0, 200.0, percent)));
}

bool hasPresetIdentity (const juce::ValueTree& element)
{
    return element.hasProperty (StateFormat::factoryPresetIndex) || element.hasProperty (StateFormat::factoryPresetDirty)
           || element.hasProperty (StateFormat::userPresetName);
}

/** The preset identity element stores, when it stores one, becomes slot's; a user preset's name
    wins over a factory index. element may be root itself. */
void readPresetIdentity (const juce::ValueTree& root, const juce::ValueTree& element, SnapshotSlot& slot)
{
    if (! hasPresetIdentity (element))
        return;

    slot.factoryPresetIndex = resolveFactoryPresetIndex (root, element);
    slot.userPresetName = sanitisePresetName (element.getProperty (StateFormat::userPresetName).toString());
    slot.modified = static_cast<bool> (element.getProperty (StateFormat::factoryPresetDirty, false));

    if (slot.userPresetName.isNotEmpty())
        slot.factoryPresetIndex = -1;
}

/** One saved A/B slot: its tree when the element has a child (none for a missing element or one
    without a child), no preset for a missing identity. */
SnapshotSlot readSnapshot (const juce::ValueTree& root, const juce::ValueTree& element)
{
    SnapshotSlot slot;
    slot.state = element.getNumChildren() > 0 ? element.getChild (0) : juce::ValueTree();
    slot.factoryPresetIndex = -1;
    readPresetIdentity (root, element, slot);
    return slot;
}

/** A bare parameter tree from before the state had slots: no preset identity in either. */
SavedState readLegacyState (const juce::ValueTree& tree)
{
    SavedState saved;
    saved.parameters = tree;
    saved.snapshotA.factoryPresetIndex = -1;
    saved.snapshotB.factoryPresetIndex = -1;
    return saved;
}
} // namespace

std::optional<SavedState> readSavedState (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < 1 || sizeInBytes > StateFormat::maximumStateBytes)
        return std::nullopt;

    const auto xml = readXmlFromStateBlob (data, sizeInBytes);

    if (xml == nullptr)
        return std::nullopt;

    const auto root = juce::ValueTree::fromXml (*xml);

    if (root.hasType (StateFormat::parametersType))
        return readLegacyState (root);

    if (! root.hasType (StateFormat::rootType) || ! isReadableSchemaVersion (root.getProperty (StateFormat::schemaVersion)))
        return std::nullopt;

    SavedState saved;
    saved.parameters = root.getChildWithName (StateFormat::parametersType);
    saved.snapshotA = readSnapshot (root, root.getChildWithName (StateFormat::snapshotAType));
    saved.snapshotB = readSnapshot (root, root.getChildWithName (StateFormat::snapshotBType));
    saved.snapshotAActive = static_cast<bool> (root.getProperty (StateFormat::snapshotAActive, true));

    // The root's identity, when it has one, is the active slot's.
    readPresetIdentity (root, root, saved.snapshotAActive ? saved.snapshotA : saved.snapshotB);

    saved.uiScalePercent = storedUiScale (root.getProperty (StateFormat::uiScalePercent));
    return saved;
}

void writeSavedState (const SavedState& saved, juce::MemoryBlock& destData)
{
    const auto& active = saved.snapshotAActive ? saved.snapshotA : saved.snapshotB;

    juce::ValueTree root (StateFormat::rootType);
    root.setProperty (StateFormat::schemaVersion, StateFormat::currentSchemaVersion, nullptr);
    root.setProperty (StateFormat::uiScalePercent, saved.uiScalePercent.value_or (100), nullptr);
    root.setProperty (StateFormat::factoryPresetBank, StateFormat::factoryBankId, nullptr);
    root.setProperty (StateFormat::factoryPresetIndex, active.factoryPresetIndex, nullptr);
    root.setProperty (StateFormat::factoryPresetDirty, active.modified, nullptr);
    root.setProperty (StateFormat::userPresetName, active.userPresetName, nullptr);
    root.setProperty (StateFormat::snapshotAActive, saved.snapshotAActive, nullptr);

    appendIfValid (root, saved.parameters);
    root.appendChild (makeSnapshotElement (StateFormat::snapshotAType, saved.snapshotA), nullptr);
    root.appendChild (makeSnapshotElement (StateFormat::snapshotBType, saved.snapshotB), nullptr);

    if (auto xml = root.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, destData);
}
} // namespace rwgl7304
