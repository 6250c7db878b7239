/*
 * Maps the host's program interface and the editor's preset and A/B controls onto one set of
 * parameter values, and tracks whether the loaded factory preset has been edited. Host program
 * changes are only recorded on the calling thread; the async update later loads them, and a user
 * choice drops any request still waiting. Loads and snapshot switches hold stateLock inside an
 * undo transaction and write parameters behind a StateRestoreGuard, so parameterChanged does not
 * count those writes as edits. They then settle the modified bit against the modification word
 * read before they started. That word keeps the modified flag in bit 0 and grows by 2 for each
 * counted edit.
 */
#include "PluginProcessor.h"
#include "FactoryPresets.h"
#include "HostState.h"
#include "ParameterIds.h"

using namespace rwgl7304;

namespace
{
/** "Default" and the 28 base presets: the first entries of the factory list. */
constexpr int hostProgramCount = 29;

// Host program numbers cover only the first hostProgramCount factory entries, so a negative index
// or one of 29 and up is no program.
bool isHostProgram (int index) { return index >= 0 && index < hostProgramCount; }

// Trims are set by a preset only when it lists them, and an edit to a trim marks the preset
// modified only when the current preset lists that trim.
bool isTrim (const juce::String& id) { return id == ParameterIds::inputTrimDb || id == ParameterIds::outputTrimDb; }

/** Any thread: reads only the constant bank. */
bool presetNamesParameter (const FactoryPreset& preset, const juce::String& id) noexcept
{
    // A linear scan of the preset's pairs, which gives false when the preset lists no value for
    // id.
    for (const auto& pair : preset.values)
        if (id == pair.parameterId)
            return true;

    return false;
}
} // namespace

//==============================================================================
int RWGL7304AudioProcessor::getNumPrograms() { return hostProgramCount; }

int RWGL7304AudioProcessor::getCurrentProgram()
{
    const auto index = factoryPresetIndex.load();
    // A stored index outside the host range, such as a later factory preset, is reported to the
    // host as program 0.
    return isHostProgram (index) ? index : 0;
}

void RWGL7304AudioProcessor::setCurrentProgram (int index)
{
    if (! isHostProgram (index))
        return;

    // The request is only stored here, and handleAsyncUpdate loads it later. A second call before
    // then overwrites the index, so only the last request is served.
    pendingProgramIndex.store (index);
    triggerAsyncUpdate();
}

const juce::String RWGL7304AudioProcessor::getProgramName (int index)
{
    // Indices outside the host range get an empty name.
    return isHostProgram (index) ? getFactoryPresets()[(size_t) index].name : juce::String();
}

// Program names are fixed, so a rename from the host is ignored.
void RWGL7304AudioProcessor::changeProgramName (int, const juce::String&) {}

void RWGL7304AudioProcessor::handleAsyncUpdate()
{
    // The exchange takes the request and clears it to -1 in one step, so a request that was served
    // or dropped is never loaded twice.
    const auto index = pendingProgramIndex.exchange (-1);

    if (isHostProgram (index))
        loadFactoryPreset (index);
}

void RWGL7304AudioProcessor::dropPendingProgramChange()
{
    // The index is cleared first, so an update that is already queued finds -1 and does nothing.
    pendingProgramIndex.store (-1);
    cancelPendingUpdate();
}

//==============================================================================
const std::vector<FactoryPreset>& RWGL7304AudioProcessor::getFactoryPresetList() const
{
    return getFactoryPresets();
}

bool RWGL7304AudioProcessor::selectFactoryPreset (int index)
{
    // The user's choice wins over a host program change that has not been served yet.
    dropPendingProgramChange();
    return loadFactoryPreset (index);
}

bool RWGL7304AudioProcessor::isFactoryPresetModified() const noexcept
{
    // This is false whenever no factory preset is current, whatever bit 0 holds.
    return namesFactoryPreset (factoryPresetIndex.load()) && (modificationWord.load() & 1) != 0;
}

bool RWGL7304AudioProcessor::isPreservedParameter (const juce::String& id) noexcept
{
    // Trims and global bypass survive preset loads because applyPresetScopeValues skips them.
    return isTrim (id) || id == ParameterIds::globalBypass;
}

bool RWGL7304AudioProcessor::namesFactoryPreset (int index) noexcept
{
    // The unsigned cast turns a negative index into a huge value, so this one comparison rejects
    // both negative and too-large indices.
    return static_cast<unsigned> (index) < getFactoryPresets().size();
}

bool RWGL7304AudioProcessor::loadFactoryPreset (int index)
{
    const auto& list = getFactoryPresets();

    if (! namesFactoryPreset (index))
        return false;

    const auto& preset = list[(size_t) index];

    // The lock is held for the whole load, and word0 is read before any parameter is written. This
    // lets makePresetCurrent tell the load's own writes apart from edits made meanwhile.
    const juce::ScopedLock lock (stateLock);
    const auto word0 = modificationWord.load();
    undoHistory.beginTransaction ("Load " + preset.name);

    applyPresetScopeValues ([&preset] (const juce::String& id, const juce::RangedAudioParameter& parameter) {
        // A parameter the preset does not list goes back to its default. A listed value is
        // converted from its real range to 0..1, and if an id is listed twice, the last pair wins.
        auto normalised = parameter.getDefaultValue();

        for (const auto& pair : preset.values)
            if (id == pair.parameterId)
                normalised = parameter.convertTo0to1 (pair.value);

        return normalised;
    });

    // Only the artist presets carry levels of their own.
    for (const auto& pair : preset.values)
    {
        if (! isTrim (pair.parameterId))
            continue;

        if (auto* parameter = parameterState.getParameter (pair.parameterId))
        {
            // The guard names only this parameter, so the notification from this write is not
            // counted as an edit.
            const StateRestoreGuard guard (this, pair.parameterId);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (pair.value));
        }
    }

    // The empty name means a factory preset replaces any current user preset.
    makePresetCurrent (word0, index, {});
    return true;
}

void RWGL7304AudioProcessor::applyPresetScopeValues (const PresetValueSource& normalisedValueFor)
{
    for (const auto& id : presetScopeParameterIds)
    {
        auto* parameter = parameterState.getParameter (id);

        // An id that has no parameter in the state is skipped.
        if (parameter == nullptr || isPreservedParameter (id))
            continue;

        const auto normalised = normalisedValueFor (id, *parameter);
        // A guard is made for each parameter before its write, so the host notification that write
        // sends is recognised as a restore.
        const StateRestoreGuard guard (this, id.toRawUTF8());
        parameter->setValueNotifyingHost (normalised);
    }
}

void RWGL7304AudioProcessor::makePresetCurrent (int64_t word0, int index, const juce::String& name)
{
    factoryPresetIndex.store (index);
    userPresetName = name;

    // The tree is copied before the bit is settled. The active slot then stores the result, so
    // switching away and back restores this preset and its flag.
    const auto tree = parameterState.copyState();
    settleModifiedBit (word0, false);
    activeSnapshot() = { tree, index, name, (modificationWord.load() & 1) != 0 };
    stateGeneration.fetch_add (1);
}

//==============================================================================
void RWGL7304AudioProcessor::toggleSnapshot()
{
    dropPendingProgramChange();

    const juce::ScopedLock lock (stateLock);
    const auto word0 = modificationWord.load();
    const StateRestoreGuard guard (this);

    // A true snapshotAActive means A is live now, so the switch goes to B.
    const bool targetIsB = snapshotAActive.load();
    undoHistory.beginTransactionIncludingPendingEdits (targetIsB ? "Switch to B" : "Switch to A");

    // The live state is saved into the slot being left before the target is read, so switching
    // back returns to it with its edits.
    activeSnapshot() = currentSnapshot();
    const auto target = targetIsB ? snapshotB : snapshotA;

    // An empty slot, or one holding a tree of another type, leaves the parameters as they are,
    // while the flags below still switch.
    if (target.state.isValid() && target.state.hasType (StateFormat::parametersType))
        applyParameterTree (parameterState, target.state);

    snapshotAActive.store (! targetIsB);
    factoryPresetIndex.store (target.factoryPresetIndex);
    userPresetName = target.userPresetName;

    settleModifiedBit (word0, target.modified);
    stateGeneration.fetch_add (1);
}

void RWGL7304AudioProcessor::copyToOtherSnapshot()
{
    const juce::ScopedLock lock (stateLock);
    // This overwrites the other slot with the live state and leaves the parameters and the active
    // slot untouched.
    inactiveSnapshot() = currentSnapshot();
}

SnapshotSlot RWGL7304AudioProcessor::currentSnapshot()
{
    return { parameterState.copyState(), factoryPresetIndex.load(), userPresetName, (modificationWord.load() & 1) != 0 };
}

SnapshotSlot& RWGL7304AudioProcessor::activeSnapshot() noexcept
{
    return snapshotAActive.load() ? snapshotA : snapshotB;
}

SnapshotSlot& RWGL7304AudioProcessor::inactiveSnapshot() noexcept
{
    return snapshotAActive.load() ? snapshotB : snapshotA;
}

//==============================================================================
void RWGL7304AudioProcessor::settleModifiedBit (int64_t word0, bool modified) noexcept
{
    // One attempt only: an edit from another thread since word0 keeps the preset marked modified.
    auto expected = word0;
    // For example, take a word0 of 7, which means modified after three edits: settling to clean
    // stores 6. If an edit has moved the word to 9 in the meantime, the exchange fails and bit 0
    // stays set.
    modificationWord.compare_exchange_strong (expected, modified ? (word0 | 1) : (word0 & ~int64_t { 1 }));
}

void RWGL7304AudioProcessor::parameterChanged (const juce::String& parameterID, float)
{
    // Runs on the audio thread under host automation: atomics and the constant bank only.
    if (parameterID == ParameterIds::globalBypass)
        return;

    // A trim edit counts only when the current factory preset sets that trim.
    if (isTrim (parameterID))
    {
        const auto index = factoryPresetIndex.load();

        if (! namesFactoryPreset (index) || ! presetNamesParameter (getFactoryPresets()[(size_t) index], parameterID))
            return;
    }

    // Writes made by loads and snapshot switches are not edits.
    if (StateRestoreGuard::covers (this, parameterID))
        return;

    auto word = modificationWord.load();

    // Each counted edit adds 2 and sets bit 0; for example, 4 becomes 7, then 7 becomes 9. A
    // failed compare_exchange_weak, spurious or not, reloads word, and the loop tries again.
    while (! modificationWord.compare_exchange_weak (word, (word + 2) | 1))
    {
    }

    // Only the change from clean to modified bumps stateGeneration, and later edits leave it
    // alone.
    if ((word & 1) == 0)
        stateGeneration.fetch_add (1);
}
