#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace rwgl7304
{
/** The input and output trims: presets that list them set them, others leave them as they are. */
bool isTrimParameter (const juce::String& id) noexcept;

/** Counts the edits of the current preset and marks it modified. Listens to every parameter but the
    global bypass; changes the processor makes itself under a StateRestoreGuard are not counted. */
class PresetEditTracker final : private juce::AudioProcessorValueTreeState::Listener
{
public:
    /** Reads which factory preset is current from factoryPresetIndex, which must outlive the tracker.
        Message thread. */
    PresetEditTracker (juce::AudioProcessorValueTreeState& state, const std::atomic<int32_t>& factoryPresetIndex);
    ~PresetEditTracker() override;

    /** The parameters a preset decides or edits, in layout order: all but the global bypass. */
    const std::vector<juce::String>& getPresetScopeParameterIds() const noexcept { return presetScopeParameterIds; }

    /** True when an edit was counted since the mark was last cleared. Any thread. */
    bool isModified() const noexcept { return (modificationWord.load() & 1) != 0; }
    /** Sets bit 0 of modificationWord with one compare-and-swap from word0; an edit counted since
        word0 makes it fail, leaving the preset marked modified. */
    void settleModifiedBit (int64_t word0, bool modified) noexcept;

    /** Bit 0: the current preset was edited; every counted edit adds 2. */
    std::atomic<int64_t> modificationWord { 0 };
    /** Bumped when the preset or undo display must refresh: by the first counted edit, and by
        whoever changes which preset is current. */
    std::atomic<int64_t> stateGeneration { 0 };

private:
    /** Runs on whichever thread changed the parameter, the audio thread included: atomics and the
        constant bank only. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    juce::AudioProcessorValueTreeState& parameterState;
    const std::atomic<int32_t>& factoryPresetIndex;
    std::vector<juce::String> presetScopeParameterIds;

    JUCE_DECLARE_NON_COPYABLE (PresetEditTracker)
};
} // namespace rwgl7304
