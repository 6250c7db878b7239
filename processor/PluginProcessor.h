#pragma once

#include "processor/AnalyserFrame.h"
#include "processor/EditorHandoff.h"
#include "processor/state/FactoryPresets.h"
#include "processor/parameters/ParameterChange.h"
#include "processor/PluginProcessorFwd.h"
#include "processor/state/ProgramsAndSnapshots.h"
#include "processor/SignalChain.h"
#include "processor/state/UndoHistory.h"
#include "processor/state/UserPresetStore.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <initializer_list>
#include <vector>

struct ProcessorTestAccess;

namespace rwgl7304
{
/** The plug-in's audio processor: one per inserted instance. It owns the parameter state, the undo
    manager and the state lock, and hands each concern to a part that gets only what it needs: the
    signal chain, the editor hand-off, the undo history, the programs and A/B snapshots (which save
    and restore the host state; HostStateSerialiser.h reads and writes its bytes) and the user
    presets. What the editor and the hosts call forwards to those parts. */
class RWGL7304AudioProcessor final : public juce::AudioProcessor
{
public:
    RWGL7304AudioProcessor();
    ~RWGL7304AudioProcessor() override;

    //==============================================================================
    /** Host's setup thread: sizes everything for a sample rate and block size. */
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    /** Host's setup thread: frees the audio-path memory; processing needs prepareToPlay again. */
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** Audio thread. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    /** Audio thread, while the host's own bypass is on: crossfades to the delayed dry input. */
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    //==============================================================================
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    const juce::String getName() const override { return "RW-GLIDE04"; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    bool supportsMPE() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    //==============================================================================
    // Host programs: the first 29 factory presets.

    /** 29. Any thread. */
    int getNumPrograms() override { return ProgramsAndSnapshots::getNumPrograms(); }
    /** The current factory preset when it is a host program, else 0. Any thread. */
    int getCurrentProgram() override { return programsAndSnapshots.getCurrentProgram(); }
    /** Records a program change for 0..28 (others are ignored); the message thread loads it later.
        Any thread: touches only an atomic and the async updater. */
    void setCurrentProgram (int index) override { programsAndSnapshots.setCurrentProgram (index); }
    /** The factory preset's name for 0..28, else empty. Any thread. */
    const juce::String getProgramName (int index) override { return ProgramsAndSnapshots::getProgramName (index); }
    /** Factory programs keep their names: does nothing. */
    void changeProgramName (int, const juce::String&) override {}

    //==============================================================================
    // Host state (message thread or the host's state thread; each takes stateLock).

    /** Saves the parameters, both A/B slots, the preset identity and the UI scale. */
    void getStateInformation (juce::MemoryBlock& destData) override;
    /** Restores a saved state; a blob that cannot be used is ignored and changes nothing. Drops a
        pending host program change. Clears the undo history. */
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    // Factory presets and A/B snapshots (message thread; each takes stateLock).

    /** The 39 factory presets in list order. Any thread. */
    const std::vector<rwgl7304::FactoryPreset>& getFactoryPresetList() const { return getFactoryPresets(); }
    /** Loads a factory preset as one undo step "Load <name>", dropping a pending host program change.
        False for an index outside the list. */
    bool selectFactoryPreset (int index) { return programsAndSnapshots.selectFactoryPreset (index); }
    /** True when a factory preset is current and was edited since it was loaded. Any thread. */
    bool isFactoryPresetModified() const noexcept { return programsAndSnapshots.isFactoryPresetModified(); }
    /** Stores the current settings and preset identity in the active slot and switches to the other
        slot's. Replaces the parameter tree, so the undo history is cleared. */
    void toggleSnapshot() { programsAndSnapshots.toggleSnapshot(); }
    /** Copies the current settings and preset identity into the inactive slot; no parameter changes. */
    void copyToOtherSnapshot() { programsAndSnapshots.copyToOtherSnapshot(); }

    //==============================================================================
    // User preset files (message thread). Failures return false with a message for the user.

    /** The folder the user presets live in; it may not exist yet. */
    juce::File getUserPresetFolder() const { return userPresets.getFolder(); }
    /** The preset files, sorted by name ignoring case. */
    juce::Array<juce::File> getUserPresetFiles() const { return userPresets.getFiles(); }
    /** Writes the current settings under the sanitised name (replacing a file of that name) and makes
        it the current preset. Takes stateLock. */
    bool saveUserPreset (const juce::String& name, juce::String& error) { return userPresets.save (name, error); }
    /** Loads a preset file as one undo step "Load <name>"; the trims and bypass stay as they are.
        Takes stateLock. */
    bool loadUserPreset (const juce::File& file, juce::String& error) { return userPresets.load (file, error); }
    /** Moves a preset file to the user's trash or, when the trash cannot take it, deletes it outright
        (deletedOutright then says so); the current preset identity is not touched. False, with the
        file left as it was, when it is not an existing file or neither works. */
    bool deleteUserPreset (const juce::File& file, bool& deletedOutright) { return userPresets.remove (file, deletedOutright); }
    bool deleteUserPreset (const juce::File& file)
    {
        bool deletedOutright = false;
        return userPresets.remove (file, deletedOutright);
    }
    /** Creates the folder when needed and shows it in the file manager. */
    void revealUserPresetFolder()
    {
        // The editor that asked may be gone when a late failure is told: whoever listens then hears it.
        userPresets.revealFolder ([this] {
            if (onPresetFolderNotShown)
                onPresetFolderNotShown();
        });
    }
    /** Message thread: told when the presets folder could not be shown (set by the editor). */
    std::function<void()> onPresetFolderNotShown;
    /** The current user preset's name, empty when none. Takes stateLock. */
    juce::String getUserPresetName() const { return programsAndSnapshots.getUserPresetName(); }
    /** True when a user preset is current and was edited since it was loaded or saved. Takes stateLock. */
    bool isUserPresetModified() const { return programsAndSnapshots.isUserPresetModified(); }

    //==============================================================================
    // Meters and analyser for the editor (message thread unless noted).

    /** Largest absolute input sample of a channel (clamped to 0..1) since the last call; reads and zeroes. */
    float getInputPeakAndReset (int channel) noexcept { return editorHandoff.getInputPeakAndReset (channel); }
    /** Largest absolute output sample of a channel since the last call; reads and zeroes. */
    float getOutputPeakAndReset (int channel) noexcept { return editorHandoff.getOutputPeakAndReset (channel); }
    /** The gate's largest gain reduction of its last process call, dB. */
    float getGateGainReductionDb() const noexcept { return signalChain.getGateGainReductionDb(); }
    /** The compressor's largest gain reduction of its last process call, dB. */
    float getCompressorPeakGainReductionDb() const noexcept { return signalChain.getCompressorPeakGainReductionDb(); }
    /** True when the host has enabled the key input bus with at least one channel; the chain reads the key
        only then. Any thread. */
    bool isSidechainInputAvailable() const noexcept;
    /** Switches the analyser producer; each switch changes the whole enable word. */
    void setAnalyserEnabled (bool enabled) noexcept { editorHandoff.setAnalyserEnabled (enabled); }
    /** Copies the oldest waiting frame into out and frees its slot; false when none waits. */
    bool popAnalyserFrame (AnalyserFrame& out) noexcept { return editorHandoff.popAnalyserFrame (out); }

    //==============================================================================
    // Undo (message thread; each takes stateLock).

    bool canUndo() const { return undoHistory.canUndo(); }
    bool canRedo() const { return undoHistory.canRedo(); }
    juce::String getUndoDescription() const { return undoHistory.getUndoDescription(); }
    juce::String getRedoDescription() const { return undoHistory.getRedoDescription(); }
    /** Starts a named transaction; edits made before it stay in the previous one. */
    void beginUndoTransaction (const juce::String& name) { undoHistory.beginTransaction (name); }
    /** Sets several parameters as one named, undoable change; unchanged values record nothing. */
    void applyParameterChanges (const juce::String& transactionName, std::initializer_list<NormalisedParameterChange> changes)
    {
        undoHistory.applyParameterChanges (transactionName, changes);
    }
    void undo() { undoHistory.undo(); }
    void redo() { undoHistory.redo(); }
    /** Stores the editor scale, limited to 75..200 %. No lock. */
    void setUiScalePercent (int percent) noexcept;

private:
    friend struct ::ProcessorTestAccess;

    static BusesProperties makeBusesProperties();
    /** The road processBlock and processBlockBypassed share: splits the host's buffer into the main
        and key buses and runs the chain over them. */
    void processBuses (juce::AudioBuffer<float>& buffer, bool hostBypassed) noexcept;

    //==============================================================================
    // The parts, in construction order.

    juce::UndoManager undoManager { 256, 30 };
    /** Held by every preset, A/B, undo and host state operation. */
    juce::CriticalSection stateLock;
    EditorHandoff editorHandoff;

public:
    /** Public for the editor's attachments. */
    juce::AudioProcessorValueTreeState parameterState;

private:
    SignalChain signalChain { parameterState, editorHandoff };
    UndoHistory undoHistory { undoManager, parameterState, stateLock };
    ProgramsAndSnapshots programsAndSnapshots { parameterState, undoHistory, stateLock };
    UserPresetStore userPresets { parameterState, programsAndSnapshots, undoHistory };

public:
    /** The chain's compressor: the editor's timer reads its gain reduction. */
    const rwgl7304::CompressorEngine& compressorEngine { signalChain.getCompressor() };

    // The hand-off's words the editor reads without a lock (see EditorHandoff).
    std::atomic<int32_t>& analyserEnableWord { editorHandoff.analyserEnableWord };
    std::atomic<int64_t>& processedBlockCount { editorHandoff.processedBlockCount };
    std::atomic<int64_t>& prepareGeneration { editorHandoff.prepareGeneration };
    std::atomic<double>& analyserSampleRate { editorHandoff.analyserSampleRate };

    // The preset words the editor reads without a lock (see ProgramsAndSnapshots and PresetEditTracker).
    std::atomic<bool>& snapshotAActive { programsAndSnapshots.snapshotAActive };
    std::atomic<int32_t>& factoryPresetIndex { programsAndSnapshots.factoryPresetIndex };
    std::atomic<int64_t>& modificationWord { programsAndSnapshots.editTracker.modificationWord };
    std::atomic<int64_t>& stateGeneration { programsAndSnapshots.editTracker.stateGeneration };

    /** The editor scale, 75..200; written on the message thread, kept in the host state. */
    std::atomic<int32_t> uiScalePercent { 100 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RWGL7304AudioProcessor)
};
} // namespace rwgl7304
