#pragma once

#include "processor/ProgramsAndSnapshots.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>

namespace rwgl7304
{
/** The state a host saves with its project: the parameters, both A/B slots, the preset identity and
    the editor scale, written as the tree HostState.h names and read back from every version,
    the legacy bare parameter tree included. Message thread or the host's state thread; save and
    restore take the state lock. */
class HostStateSerialiser
{
public:
    HostStateSerialiser (juce::AudioProcessorValueTreeState& state, ProgramsAndSnapshots& programsAndSnapshots,
                         juce::CriticalSection& stateLock);

    /** Writes the state; the active slot takes the current settings first. */
    void save (juce::MemoryBlock& destData);
    /** Restores a saved state; a blob that cannot be used is ignored and changes nothing. Drops a
        pending host program change. Clears the undo history. */
    void restore (const void* data, int sizeInBytes);

    /** Stores the editor scale, limited to 75..200 %. No lock. */
    void setUiScalePercent (int percent) noexcept;

    /** 75..200; written on the message thread, read by the host state. */
    std::atomic<int32_t> uiScalePercent { 100 };

private:
    void restoreLegacyState (const juce::ValueTree& tree, const ProgramsAndSnapshots::PresetChange& change);
    void restoreState (const juce::ValueTree& root, const ProgramsAndSnapshots::PresetChange& change);

    juce::AudioProcessorValueTreeState& parameterState;
    ProgramsAndSnapshots& programsAndSnapshots;
    juce::CriticalSection& stateLock;

    JUCE_DECLARE_NON_COPYABLE (HostStateSerialiser)
};
} // namespace rwgl7304
