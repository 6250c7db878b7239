/*
 * Turns the processor's parameters, both A/B snapshot slots, the active slot's preset identity and
 * the editor scale into a binary XML blob, and reads such blobs back. save holds the state lock,
 * copies the current parameters into the active slot, then builds one root tree: identity
 * properties on the root, the parameter tree as a child, and one element per slot. restore checks
 * the size, the tree type and the schema version before it touches anything. It accepts a root
 * tree of version 1 or 2, or a bare legacy parameter tree. Only then does it drop the pending
 * program change and open a PresetChange and a StateRestoreGuard around the rest of the work.
 */
#include "HostStateSerialiser.h"
#include "HostState.h"
#include "ParameterTree.h"
#include "SafeXml.h"
#include "StateRestoreGuard.h"
#include "UserPresetFiles.h"

#include <cmath>

namespace rwgl7304
{
namespace
{
// Each slot element repeats the bank id and the identity properties the root carries. It holds the
// slot's parameter tree as its only child, which parseSnapshot reads back as child 0.
juce::ValueTree makeSnapshotElement (const char* type, const SnapshotSlot& slot)
{
    juce::ValueTree element (type);
    element.setProperty (StateFormat::factoryPresetBank, StateFormat::factoryBankId, nullptr);
    element.setProperty (StateFormat::factoryPresetIndex, slot.factoryPresetIndex, nullptr);
    element.setProperty (StateFormat::factoryPresetDirty, slot.modified, nullptr);
    element.setProperty (StateFormat::userPresetName, slot.userPresetName, nullptr);
    // createCopy keeps the slot's own tree out of the saved root, since a ValueTree can have only
    // one parent.
    element.appendChild (slot.state.createCopy(), nullptr);
    return element;
}

/** Versions 1 and 2 share one layout; a text such as "2.4" is read as 2. */
bool isReadableSchemaVersion (const juce::var& stored)
{
    double version = 0.0;

    // Text or numbers that varToNumber cannot read make the blob unreadable.
    if (! varToNumber (stored, version))
        return false;

    // nearbyint uses the default rounding mode, so 2.4 gives 2 (accepted), 0.6 gives 1 (accepted)
    // and 2.6 gives 3 (rejected).
    const auto rounded = std::nearbyint (version);
    return rounded == 1.0 || rounded == 2.0;
}

int storedUiScale (const juce::var& stored)
{
    double percent = 0.0;

    // An unreadable value falls back to the default of 100 rather than keeping the previous scale.
    if (! varToNumber (stored, percent))
        return 100;

    // Clamped before rounding, so 250 gives 200 and 87.6 gives 88.
    return static_cast<int> (std::nearbyint (juce::jlimit (75.0, 200.0, percent)));
}

bool hasPresetIdentity (const juce::ValueTree& element)
{
    // Any one of the three properties counts as an identity. An element carrying only the bank id
    // leaves the slot untouched.
    return element.hasProperty (StateFormat::factoryPresetIndex) || element.hasProperty (StateFormat::factoryPresetDirty)
           || element.hasProperty (StateFormat::userPresetName);
}

/** The preset identity element stores, when it stores one, becomes slot's; a user preset's name
    wins over a factory index. element may be root itself. */
void readPresetIdentity (const juce::ValueTree& root, const juce::ValueTree& element, SnapshotSlot& slot)
{
    // With no identity, the slot keeps what it already has: no preset for a fresh slot, or the
    // snapshot element's own identity when this is the root.
    if (! hasPresetIdentity (element))
        return;

    slot.factoryPresetIndex = resolveFactoryPresetIndex (root, element);
    slot.userPresetName = sanitisePresetName (element.getProperty (StateFormat::userPresetName).toString());
    // A missing dirty flag reads as false.
    slot.modified = static_cast<bool> (element.getProperty (StateFormat::factoryPresetDirty, false));

    // A name and an index stored together keep only the name, e.g. index 3 with a user name
    // becomes index -1.
    if (slot.userPresetName.isNotEmpty())
        slot.factoryPresetIndex = -1;
}

/** Reads one saved A/B slot. A missing element, or one without a child, gives the current values of
    state; a missing identity gives no preset. */
SnapshotSlot parseSnapshot (juce::AudioProcessorValueTreeState& state, const juce::ValueTree& root,
                            const juce::ValueTree& element)
{
    SnapshotSlot slot;
    // Runs after restoreState has applied the main parameter tree, so copyState here returns the
    // just-restored values.
    slot.state = element.getNumChildren() > 0 ? sanitiseParameterTree (state, element.getChild (0)) : state.copyState();
    // -1 is the "no factory preset" value that readPresetIdentity also uses.
    slot.factoryPresetIndex = -1;
    readPresetIdentity (root, element, slot);
    return slot;
}
} // namespace

// Holds references only; the three objects must outlive the serialiser.
HostStateSerialiser::HostStateSerialiser (juce::AudioProcessorValueTreeState& state, ProgramsAndSnapshots& programs,
                                          juce::CriticalSection& lock)
    : parameterState (state), programsAndSnapshots (programs), stateLock (lock)
{
}

void HostStateSerialiser::setUiScalePercent (int percent) noexcept
{
    // Values outside 75..200 are clamped, e.g. 300 becomes 200. Relaxed order suffices because no
    // other data is published with it.
    uiScalePercent.store (juce::jlimit (75, 200, percent), std::memory_order_relaxed);
}

//==============================================================================
void HostStateSerialiser::save (juce::MemoryBlock& destData)
{
    // The lock covers the whole save, so the parameters and both slots are read as one consistent
    // state.
    const juce::ScopedLock lock (stateLock);

    auto current = parameterState.copyState();
    // The active slot's identity is returned and written on the root, where restoreState reads it
    // back onto the active slot.
    const auto active = programsAndSnapshots.storeCurrentInActiveSlot (current);

    juce::ValueTree root (StateFormat::rootType);
    root.setProperty (StateFormat::schemaVersion, StateFormat::currentSchemaVersion, nullptr);
    root.setProperty (StateFormat::uiScalePercent, static_cast<int> (uiScalePercent.load (std::memory_order_relaxed)), nullptr);
    root.setProperty (StateFormat::factoryPresetBank, StateFormat::factoryBankId, nullptr);
    root.setProperty (StateFormat::factoryPresetIndex, active.factoryPresetIndex, nullptr);
    root.setProperty (StateFormat::factoryPresetDirty, active.modified, nullptr);
    root.setProperty (StateFormat::userPresetName, active.userPresetName, nullptr);
    root.setProperty (StateFormat::snapshotAActive, programsAndSnapshots.snapshotAActive.load(), nullptr);

    root.appendChild (current, nullptr);
    root.appendChild (makeSnapshotElement (StateFormat::snapshotAType, programsAndSnapshots.getSnapshotA()), nullptr);
    root.appendChild (makeSnapshotElement (StateFormat::snapshotBType, programsAndSnapshots.getSnapshotB()), nullptr);
    // Runs after all three children are appended, so it reaches the slot copies as well as the
    // main parameters.
    replaceNonFiniteParameterValues (parameterState, root);

    // If createXml yields nothing, destData is left unchanged.
    if (auto xml = root.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, destData);
}

void HostStateSerialiser::restore (const void* data, int sizeInBytes)
{
    // Null, empty or oversized blobs are rejected before any parsing.
    if (data == nullptr || sizeInBytes < 1 || sizeInBytes > StateFormat::maximumStateBytes)
        return;

    const auto xml = readXmlFromStateBlob (data, sizeInBytes);

    if (xml == nullptr)
        return;

    const auto tree = juce::ValueTree::fromXml (*xml);
    // A bare parameters tree is the legacy layout, which has no root, slots or identity.
    const bool legacy = tree.hasType (StateFormat::parametersType);

    // Any other tree, or a root with an unreadable schema version, returns here before any state
    // has changed.
    if (! legacy
        && ! (tree.hasType (StateFormat::rootType) && isReadableSchemaVersion (tree.getProperty (StateFormat::schemaVersion))))
        return;

    // A host program change still waiting would otherwise undo the restore.
    programsAndSnapshots.dropPendingProgramChange();

    // Both objects live until restore returns, so they span either restore path.
    const ProgramsAndSnapshots::PresetChange change (programsAndSnapshots);
    const StateRestoreGuard guard (&parameterState.processor);

    if (legacy)
        restoreLegacyState (tree, change);
    else
        restoreState (tree, change);
}

void HostStateSerialiser::restoreLegacyState (const juce::ValueTree& tree, const ProgramsAndSnapshots::PresetChange& change)
{
    applyParameterTree (parameterState, tree);

    // No preset identity in either slot.
    const auto restored = parameterState.copyState();
    // Both slots take the restored values with A active. createCopy keeps B from sharing A's tree.
    programsAndSnapshots.restoreSnapshots ({ restored, -1, {}, false }, { restored.createCopy(), -1, {}, false }, true, change);
}

void HostStateSerialiser::restoreState (const juce::ValueTree& root, const ProgramsAndSnapshots::PresetChange& change)
{
    const auto parameters = root.getChildWithName (StateFormat::parametersType);

    // Without a parameters child the current parameters stay, and slots that have no child of
    // their own take them.
    if (parameters.isValid())
        applyParameterTree (parameterState, parameters);

    auto snapshotA = parseSnapshot (parameterState, root, root.getChildWithName (StateFormat::snapshotAType));
    auto snapshotB = parseSnapshot (parameterState, root, root.getChildWithName (StateFormat::snapshotBType));
    // A missing flag makes A the active slot.
    const bool aActive = static_cast<bool> (root.getProperty (StateFormat::snapshotAActive, true));

    // The root's identity, when it has one, is the active slot's.
    readPresetIdentity (root, root, aActive ? snapshotA : snapshotB);

    // Set before restoreSnapshots, so the scale is already stored when the slots are handed over.
    uiScalePercent.store (storedUiScale (root.getProperty (StateFormat::uiScalePercent)), std::memory_order_relaxed);
    programsAndSnapshots.restoreSnapshots (std::move (snapshotA), std::move (snapshotB), aActive, change);
}
} // namespace rwgl7304
