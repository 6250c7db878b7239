/*
 * Holds the current preset identity (a factory index or a user preset name, plus the modified bit)
 * and the two A/B snapshot slots, and serves the host's program interface over the first 29
 * factory entries. A host program change is only stored in pendingProgramIndex and is loaded
 * later, in the async update. User selections, snapshot switches and restores each drop such a
 * pending change first. Every preset change creates a PresetChange from stateLock, which records
 * the edit tracker's word at the start. It sets parameters under a StateRestoreGuard, then stores
 * the new identity, settles the modified bit against the recorded word and bumps stateGeneration.
 */
#include "ProgramsAndSnapshots.h"
#include "FactoryPresets.h"
#include "StateFormat.h"
#include "processor/parameters/ParameterIds.h"
#include "ParameterTree.h"
#include "StateRestoreGuard.h"

namespace rwgl7304
{
namespace
{
/** "Default" and the 28 base presets: the first entries of the factory list. */
constexpr int hostProgramCount = 29;

// Host program numbers are the list indices themselves, 0 to 28.
bool isHostProgram (int index) { return index >= 0 && index < hostProgramCount; }

/** Loading a preset leaves the levels and the bypass where they are. */
bool isPreservedParameter (const juce::String& id) noexcept
{
    // applyPresetScopeValues skips these; loadFactoryPreset then sets any trims the preset lists.
    return isTrimParameter (id) || id == ParameterIds::globalBypass;
}
} // namespace

ProgramsAndSnapshots::ProgramsAndSnapshots (juce::AudioProcessorValueTreeState& state, UndoHistory& history,
                                            juce::CriticalSection& lock)
    : parameterState (state), undoHistory (history), stateLock (lock)
{
    // Both slots start as the current parameters, so a toggle before any restore has a valid tree
    // to apply.
    snapshotA.state = parameterState.copyState();
    snapshotB.state = parameterState.copyState();
}

ProgramsAndSnapshots::~ProgramsAndSnapshots()
{
    cancelPendingUpdate();
    pendingProgramIndex.store (-1);
}

ProgramsAndSnapshots::PresetChange::PresetChange (ProgramsAndSnapshots& owner)
    : lock (owner.stateLock), editWordAtStart (owner.editTracker.modificationWord.load())
{
}

//==============================================================================
int ProgramsAndSnapshots::getNumPrograms() noexcept { return hostProgramCount; }

int ProgramsAndSnapshots::getCurrentProgram() const noexcept
{
    const auto index = factoryPresetIndex.load();
    // An artist preset, or -1 for a user preset or none, is reported as program 0.
    return isHostProgram (index) ? index : 0;
}

void ProgramsAndSnapshots::setCurrentProgram (int index)
{
    if (! isHostProgram (index))
        return;

    // Only the index is stored here, and a second call before the update runs replaces the first.
    pendingProgramIndex.store (index);
    triggerAsyncUpdate();
}

juce::String ProgramsAndSnapshots::getProgramName (int index)
{
    return isHostProgram (index) ? getFactoryPresets()[(size_t) index].name : juce::String();
}

void ProgramsAndSnapshots::handleAsyncUpdate()
{
    // exchange reads and clears the index in one step, so each request is served at most once and
    // a cleared index loads nothing.
    const auto index = pendingProgramIndex.exchange (-1);

    if (isHostProgram (index))
    {
        // The host chose it: the wrapper reports the values as loaded, not as the user's edits.
        const juce::AudioProcessor::ScopedHostProgramLoad hostLoad (parameterState.processor, index);
        loadFactoryPreset (index);
    }
}

void ProgramsAndSnapshots::dropPendingProgramChange()
{
    // Clearing the index as well as cancelling means an update that still runs finds -1 and loads
    // nothing.
    pendingProgramIndex.store (-1);
    cancelPendingUpdate();
}

//==============================================================================
bool ProgramsAndSnapshots::selectFactoryPreset (int index)
{
    // The user's choice wins over a host program change that has not been served yet.
    dropPendingProgramChange();
    return loadFactoryPreset (index);
}

bool ProgramsAndSnapshots::isFactoryPresetModified() const noexcept
{
    // With index -1 (a user preset or none), this is false even when edits were counted.
    return isFactoryPresetIndex (factoryPresetIndex.load()) && editTracker.isModified();
}

bool ProgramsAndSnapshots::loadFactoryPreset (int index)
{
    const auto& list = getFactoryPresets();

    if (! isFactoryPresetIndex (index))
        return false;

    const auto& preset = list[(size_t) index];

    // Records the edit word before any value is set, so that makePresetCurrent clears the modified
    // bit only if no other edit arrived in the meantime.
    const PresetChange change (*this);
    undoHistory.beginTransaction ("Load " + preset.name);

    // Each scope parameter the preset does not list goes to its default; if an id is listed twice,
    // the last pair wins.
    applyPresetScopeValues ([&preset] (const juce::String& id, const juce::RangedAudioParameter& parameter) {
        auto normalised = parameter.getDefaultValue();

        for (const auto& pair : preset.values)
            if (id == pair.parameterId)
                normalised = parameter.convertTo0to1 (pair.value);

        return normalised;
    });

    // Only the artist presets carry levels of their own.
    for (const auto& pair : preset.values)
    {
        if (! isTrimParameter (pair.parameterId))
            continue;

        if (auto* parameter = parameterState.getParameter (pair.parameterId))
        {
            // The guard covers this trim only, so the tracker does not count it as an edit.
            const StateRestoreGuard guard (&parameterState.processor, pair.parameterId);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (pair.value));
        }
    }

    // An empty name marks the current preset as a factory one.
    makePresetCurrent (change, index, {});
    return true;
}

void ProgramsAndSnapshots::applyPresetScopeValues (const PresetValueSource& normalisedValueFor)
{
    for (const auto& id : editTracker.getPresetScopeParameterIds())
    {
        auto* parameter = parameterState.getParameter (id);

        if (parameter == nullptr || isPreservedParameter (id))
            continue;

        const auto normalised = normalisedValueFor (id, *parameter);
        // The guard names only the parameter being set, so an edit to any other parameter, from
        // any thread, is still counted.
        const StateRestoreGuard guard (&parameterState.processor, id.toRawUTF8());
        parameter->setValueNotifyingHost (normalised);
    }
}

void ProgramsAndSnapshots::makePresetCurrent (const PresetChange& change, int index, const juce::String& name)
{
    factoryPresetIndex.store (index);
    userPresetName = name;

    // The tree is copied after every value is set, and the bit is settled before isModified is
    // read, so the slot stores the cleared mark unless an edit raced the load.
    const auto tree = parameterState.copyState();
    editTracker.settleModifiedBit (change.editWordAtStart, false);
    activeSnapshot() = { tree, index, name, editTracker.isModified() };
    editTracker.stateGeneration.fetch_add (1);
}

juce::String ProgramsAndSnapshots::getUserPresetName() const
{
    const juce::ScopedLock lock (stateLock);
    return userPresetName;
}

bool ProgramsAndSnapshots::isUserPresetModified() const
{
    // The atomic is checked first, so an unedited preset returns without taking the lock.
    if (! editTracker.isModified())
        return false;

    const juce::ScopedLock lock (stateLock);
    return userPresetName.isNotEmpty();
}

//==============================================================================
void ProgramsAndSnapshots::toggleSnapshot()
{
    dropPendingProgramChange();

    const PresetChange change (*this);
    const StateRestoreGuard guard (&parameterState.processor);

    // While A is active, the target is B.
    const bool targetIsB = snapshotAActive.load();
    undoHistory.beginTransactionIncludingPendingEdits (targetIsB ? "Switch to B" : "Switch to A");

    // Saves the live state into the slot being left before the switch.
    activeSnapshot() = currentSnapshot();
    const auto target = targetIsB ? snapshotB : snapshotA;

    // A slot without a parameters tree leaves the values as they are, but its identity is still
    // taken.
    if (target.state.isValid() && target.state.hasType (StateFormat::parametersType))
        applyParameterTree (parameterState, target.state);

    snapshotAActive.store (! targetIsB);
    takeIdentityOf (target, change);
}

void ProgramsAndSnapshots::copyToOtherSnapshot()
{
    const juce::ScopedLock lock (stateLock);
    // The active slot is not touched; only the inactive one takes the live state.
    inactiveSnapshot() = currentSnapshot();
}

SavedState ProgramsAndSnapshots::save()
{
    const juce::ScopedLock lock (stateLock);

    SavedState saved;
    saved.parameters = parameterState.copyState();

    const auto presetIndex = factoryPresetIndex.load();
    // The modified flag is stored only when there is a factory or user preset to be modified.
    const bool dirty = editTracker.isModified() && (isFactoryPresetIndex (presetIndex) || userPresetName.isNotEmpty());
    activeSnapshot() = { saved.parameters.createCopy(), presetIndex, userPresetName, dirty };

    // The record owns its trees: the values written from it are not the live slots'.
    const auto copyOf = [] (const SnapshotSlot& slot) { return SnapshotSlot { slot.state.createCopy(), slot.factoryPresetIndex, slot.userPresetName, slot.modified }; };
    saved.snapshotA = copyOf (snapshotA);
    saved.snapshotB = copyOf (snapshotB);
    saved.snapshotAActive = snapshotAActive.load();

    // Non-finite values are replaced in the record's copies; the live tree and the slots keep
    // theirs.
    for (auto* tree : { &saved.parameters, &saved.snapshotA.state, &saved.snapshotB.state })
        replaceNonFiniteParameterValues (parameterState, *tree);

    return saved;
}

void ProgramsAndSnapshots::restore (const SavedState& saved)
{
    // A host program change still waiting would otherwise undo the restore.
    dropPendingProgramChange();

    const PresetChange change (*this);
    const StateRestoreGuard guard (&parameterState.processor);

    // Without a parameters tree, the current values stay.
    if (saved.parameters.isValid())
        applyParameterTree (parameterState, saved.parameters);

    // Each slot is sanitised so that a later toggle applies a complete, in-range tree.
    snapshotA = usableSlot (saved.snapshotA);
    snapshotB = usableSlot (saved.snapshotB);
    snapshotAActive.store (saved.snapshotAActive);
    takeIdentityOf (activeSnapshot(), change);
}

SnapshotSlot ProgramsAndSnapshots::usableSlot (const SnapshotSlot& saved)
{
    auto slot = saved;
    // A slot saved without a tree gets the current parameters.
    slot.state = saved.state.isValid() ? sanitiseParameterTree (parameterState, saved.state) : parameterState.copyState();
    return slot;
}

void ProgramsAndSnapshots::takeIdentityOf (const SnapshotSlot& slot, const PresetChange& change)
{
    factoryPresetIndex.store (slot.factoryPresetIndex);
    userPresetName = slot.userPresetName;

    editTracker.settleModifiedBit (change.editWordAtStart, slot.modified);
    editTracker.stateGeneration.fetch_add (1);
}

SnapshotSlot ProgramsAndSnapshots::currentSnapshot()
{
    // The live values and identity as a slot, with the modified bit as it stands now.
    return { parameterState.copyState(), factoryPresetIndex.load(), userPresetName, editTracker.isModified() };
}

SnapshotSlot& ProgramsAndSnapshots::activeSnapshot() noexcept
{
    return snapshotAActive.load() ? snapshotA : snapshotB;
}

SnapshotSlot& ProgramsAndSnapshots::inactiveSnapshot() noexcept
{
    return snapshotAActive.load() ? snapshotB : snapshotA;
}
} // namespace rwgl7304
