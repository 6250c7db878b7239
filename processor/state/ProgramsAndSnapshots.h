#pragma once

#include "processor/state/PresetEditTracker.h"
#include "processor/state/SavedState.h"
#include "processor/state/SnapshotSlot.h"
#include "processor/state/UndoHistory.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <functional>

namespace rwgl7304
{
/** Which preset is current and whether it was edited, the A/B slots, factory preset loads and the
    host's programs (the first 29 factory presets). Preset changes run on the message thread under
    the state lock; the words the editor reads are atomics. */
class ProgramsAndSnapshots final : private juce::AsyncUpdater
{
public:
    /** Both slots start with the current parameters. Message thread. */
    ProgramsAndSnapshots (juce::AudioProcessorValueTreeState& state, UndoHistory& undoHistory, juce::CriticalSection& stateLock);
    ~ProgramsAndSnapshots() override;

    //==============================================================================
    // Host programs.

    /** 29. Any thread. */
    static int getNumPrograms() noexcept;
    /** The current factory preset when it is a host program, else 0. Any thread. */
    int getCurrentProgram() const noexcept;
    /** Records a program change for 0..28 (others are ignored); the message thread loads it later.
        Any thread: touches only an atomic and the async updater. */
    void setCurrentProgram (int index);
    /** The factory preset's name for 0..28, else empty. Any thread. */
    static juce::String getProgramName (int index);
    /** Forgets a program change that is still waiting, so that it cannot undo a later choice. */
    void dropPendingProgramChange();

    //==============================================================================
    // Factory presets and A/B snapshots (message thread; each takes the state lock).

    /** Loads a factory preset as one undo step "Load <name>", dropping a pending host program change.
        False for an index outside the list. */
    bool selectFactoryPreset (int index);
    /** True when a factory preset is current and was edited since it was loaded. Any thread. */
    bool isFactoryPresetModified() const noexcept;
    /** Stores the current settings and preset identity in the active slot and switches to the other
        slot's. Replaces the parameter tree, so the undo history is cleared. */
    void toggleSnapshot();
    /** Copies the current settings and preset identity into the inactive slot; no parameter changes. */
    void copyToOtherSnapshot();

    /** The current user preset's name, empty when none. Takes the state lock. */
    juce::String getUserPresetName() const;
    /** True when a user preset is current and was edited since it was loaded or saved. Takes the state lock. */
    bool isUserPresetModified() const;

    //==============================================================================
    // For preset files and the host state.

    /** One change of the current preset (a load, a save, an A/B switch, a restore): holds the state
        lock for its lifetime and the edit word read under it, which the change's end settles the
        modified mark against, so that an edit from another thread meanwhile keeps the preset marked
        modified. Message or host state thread. */
    class PresetChange
    {
    public:
        explicit PresetChange (ProgramsAndSnapshots& owner);

    private:
        friend class ProgramsAndSnapshots;

        // In this order: the word is read once the lock is held.
        const juce::ScopedLock lock;
        const int64_t editWordAtStart;

        JUCE_DECLARE_NON_COPYABLE (PresetChange)
    };

    /** The normalised value a preset gives one parameter. */
    using PresetValueSource = std::function<float (const juce::String& id, const juce::RangedAudioParameter& parameter)>;
    /** Sets every preset-scope parameter except the trims and the global bypass, each under its own
        restore guard, in layout order. */
    void applyPresetScopeValues (const PresetValueSource& normalisedValueFor);
    /** After a load or save: the preset becomes current, unedited, and the active slot takes it.
        Bumps stateGeneration. */
    void makePresetCurrent (const PresetChange& change, int index, const juce::String& name);

    /** The parameters, both slots and the preset identity for the host to keep; the active slot
        takes the current settings first, marked modified only when a preset is current. A value
        that is not finite is written as its parameter's default. Takes the state lock. */
    SavedState save();
    /** Takes a saved state as one preset change under its own restore guard: the parameters made
        whole and applied (when there are any), both slots made usable, the active one's preset
        identity and modified mark current. Drops a pending host program change, clears the undo
        history and bumps stateGeneration. Host state or message thread. */
    void restore (const SavedState& saved);

    const SnapshotSlot& getSnapshotA() const noexcept { return snapshotA; }
    const SnapshotSlot& getSnapshotB() const noexcept { return snapshotB; }

private:
    juce::AudioProcessorValueTreeState& parameterState;
    UndoHistory& undoHistory;
    juce::CriticalSection& stateLock;

public:
    //==============================================================================
    /** Message thread writes; other threads read. */
    std::atomic<bool> snapshotAActive { true };
    /** Index into the factory preset list, -1 = none. */
    std::atomic<int32_t> factoryPresetIndex { 0 };
    /** The edit count and the display generation. */
    PresetEditTracker editTracker { parameterState, factoryPresetIndex };

private:
    /** Message thread: loads the host program that setCurrentProgram recorded. */
    void handleAsyncUpdate() override;

    bool loadFactoryPreset (int index);
    /** A saved slot made whole: its tree sanitised, or the current values for none. */
    SnapshotSlot usableSlot (const SnapshotSlot& saved);
    /** The current parameters and preset identity as a slot. */
    SnapshotSlot currentSnapshot();
    SnapshotSlot& activeSnapshot() noexcept;
    SnapshotSlot& inactiveSnapshot() noexcept;
    /** The slot's preset identity and modified mark become current. Bumps stateGeneration. */
    void takeIdentityOf (const SnapshotSlot& slot, const PresetChange& change);

    SnapshotSlot snapshotA, snapshotB;
    juce::String userPresetName;
    std::atomic<int32_t> pendingProgramIndex { -1 };

    JUCE_DECLARE_NON_COPYABLE (ProgramsAndSnapshots)
};
} // namespace rwgl7304
