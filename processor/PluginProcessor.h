#pragma once

#include "dsp/CompressorEngine.h"
#include "dsp/EqEngine.h"
#include "dsp/GateEngine.h"
#include "dsp/InputFilter.h"
#include "dsp/ToneSaturationEngine.h"
#include "processor/AnalyserFrame.h"
#include "processor/ParameterChange.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <vector>

/** One A/B settings slot; assigned as a whole, changed only under stateLock. */
struct SnapshotSlot
{
    juce::ValueTree state;          ///< the slot's parameter tree ("PARAMETERS")
    int factoryPresetIndex = 0;     ///< -1 = none
    juce::String userPresetName;    ///< empty = none
    bool modified = false;
};

/** The plug-in's audio processor: one per inserted instance. */
class RWGL7304AudioProcessor final : public juce::AudioProcessor,
                                     private juce::AsyncUpdater,
                                     private juce::AudioProcessorValueTreeState::Listener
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

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    /** Gain for a trim in dB: 10^(dB/20) above -100 dB, else 0. */
    static float trimDbToGain (float dB) noexcept;

    /** Samples the internal chunk holds; 0 while not prepared. */
    int getMaxChunkSize() const noexcept { return maxChunkSize; }
    /** Length of each half of the EQ/compressor order crossfade, samples. */
    int getOrderFadeLength() const noexcept { return orderFadeLength; }
    /** The sample rate the engines were last prepared with. */
    double getCurrentSampleRate() const noexcept { return currentSampleRate; }

    //==============================================================================
    // Meters and analyser for the editor (message thread unless noted).

    /** Largest absolute input sample of a channel (clamped to 0..1) since the last call; reads and zeroes. */
    float getInputPeakAndReset (int channel) noexcept;
    /** Largest absolute output sample of a channel since the last call; reads and zeroes. */
    float getOutputPeakAndReset (int channel) noexcept;
    /** The gate's largest gain reduction of its last process call, dB. */
    float getGateGainReductionDb() const noexcept { return gateEngine.getGainReductionDb(); }
    /** The compressor's largest gain reduction of its last process call, dB. */
    float getCompressorPeakGainReductionDb() const noexcept { return compressorEngine.getPeakGainReductionDb(); }
    /** True when the host has enabled the key input bus with at least one channel. */
    bool isSidechainInputAvailable() const noexcept;
    /** Switches the analyser producer; each switch changes the whole enable word. */
    void setAnalyserEnabled (bool enabled) noexcept;
    /** Copies the oldest waiting frame into out and frees its slot; false when none waits. */
    bool popAnalyserFrame (AnalyserFrame& out) noexcept;

    //==============================================================================
    // Undo (message thread; each takes stateLock).

    bool canUndo() const;
    bool canRedo() const;
    juce::String getUndoDescription() const;
    juce::String getRedoDescription() const;
    /** Starts a named transaction; edits made before it stay in the previous one. */
    void beginUndoTransaction (const juce::String& name);
    /** Sets several parameters as one named, undoable change; unchanged values record nothing. */
    void applyParameterChanges (const juce::String& transactionName, std::initializer_list<NormalisedParameterChange> changes);
    void undo();
    void redo();
    /** Stores the editor scale, limited to 75..200 %. No lock. */
    void setUiScalePercent (int percent) noexcept;

private:
    static BusesProperties makeBusesProperties();
    void pushAnalyserSamples (const juce::AudioBuffer<float>& block) noexcept;
    void flushParameterValuesForUndo();
    void registerParameterListeners();
    void prepareDryPath (int channels, int latency, int chunkSize);
    void processRoad (juce::AudioBuffer<float>& buffer, bool bypassed) noexcept;
    void processChunk (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>* sidechain, int start, int length) noexcept;
    void processEqAndCompressor (juce::AudioBuffer<float>& chunk, const juce::AudioBuffer<float>* sidechain,
                                 const rwgl7304::EqSettings& eq, const rwgl7304::CompressorSettings& comp) noexcept;
    void delayDryPath (const juce::AudioBuffer<float>& main, int start, int length, juce::AudioBuffer<float>& dry) noexcept;
    void publishPeaks (const float* inputChunkPeaks, const float* outputChunkPeaks) noexcept;

    void handleAsyncUpdate() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    //==============================================================================
    mutable juce::UndoManager undoManager { 256, 30 };

public:
    /** Public for the editor's attachments. */
    juce::AudioProcessorValueTreeState parameterState;

private:
    rwgl7304::InputFilter inputFilter;
    rwgl7304::GateEngine gateEngine;
    rwgl7304::EqEngine eqEngine;

public:
    /** Public: the editor's timer reads its gain reduction. */
    rwgl7304::CompressorEngine compressorEngine;

private:
    rwgl7304::ToneSaturationEngine toneSaturationEngine;

    juce::SmoothedValue<float> inputTrimSmoother { 0.0f };
    juce::SmoothedValue<float> polaritySmoother { 0.0f };
    juce::SmoothedValue<float> outputTrimSmoother { 0.0f };
    juce::SmoothedValue<float> bypassSmoother { 0.0f };

    bool compressorBeforeEq = true;
    bool orderInitialised = false;
    bool snapSmoothersOnNextChunk = true;
    int32_t orderFadeState = 0; // 0 idle, 1 fading out, 2 fading in
    float orderFadeGain = 1.0f;
    int32_t orderFadeRemaining = 0;
    int32_t orderFadeLength = 240;

    std::array<std::vector<float>, 2> dryDelayLines;
    int32_t dryDelayWritePosition = 0;
    int32_t dryDelaySamples = 0;
    juce::AudioBuffer<float> dryBuffer;
    int32_t maxChunkSize = 0;
    double currentSampleRate = 48000.0;

    std::array<std::atomic<float>, 2> inputPeaks {};
    std::array<std::atomic<float>, 2> outputPeaks {};

    juce::AbstractFifo analyserFifo { 5 };
    std::array<AnalyserFrame, 5> analyserFrames {};
    AnalyserFrame analyserWindow {};
    int32_t analyserWindowFill = 0;
    int32_t analyserSeenEnableWord = 0;

public:
    /** Bit 0: the analyser producer is on; the other bits count switch changes. Relaxed atomic. */
    std::atomic<int32_t> analyserEnableWord { 0 };
    /** Counts processed blocks; read by the editor's meter timer. */
    std::atomic<int64_t> processedBlockCount { 0 };
    /** Bumped by every prepare and release; stamps analyser frames. */
    std::atomic<int64_t> prepareGeneration { 0 };
    double analyserSampleRate = 48000.0;

private:
    mutable juce::CriticalSection stateLock;
    SnapshotSlot snapshotA, snapshotB;

public:
    /** Message thread writes; other threads read. */
    std::atomic<bool> snapshotAActive { true };
    /** Index into the factory preset list, -1 = none. */
    std::atomic<int32_t> factoryPresetIndex { 0 };
    /** 75..200; written on the message thread, read by the host state. */
    std::atomic<int32_t> uiScalePercent { 100 };

private:
    juce::String userPresetName;
    std::vector<juce::String> presetScopeParameterIds;

public:
    /** Bit 0: the current preset was edited; every counted edit adds 2. */
    std::atomic<int64_t> modificationWord { 0 };
    /** Bumped when the preset or undo display must refresh. */
    std::atomic<int64_t> stateGeneration { 0 };

private:
    std::atomic<int32_t> pendingProgramIndex { -1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RWGL7304AudioProcessor)
};
