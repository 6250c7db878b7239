#pragma once

#include "dsp/compressor/CompressorEngine.h"
#include "dsp/eq/EqEngine.h"
#include "dsp/filter/InputFilter.h"
#include "dsp/gate/GateEngine.h"
#include "dsp/primitives/GuardedDelayLine.h"
#include "dsp/tone/ToneSaturationEngine.h"
#include "processor/ChunkParameterReads.h"
#include "processor/EditorHandoff.h"
#include "processor/StageOrderCrossfade.h"

#include <juce_audio_processors/juce_audio_processors.h>

struct ProcessorTestAccess;

namespace rwgl7304
{
/** The audio path in chain order: input trim and polarity, input filters, gate, EQ and compressor
    in either order, tone and saturation, output trim, and the bypass crossfade against the input
    delayed by the chain's latency. Long blocks run in chunks; each chunk reads every parameter
    once and publishes its peaks to the hand-off. */
class SignalChain
{
public:
    /** Resolves the parameters every chunk reads; the chain reads state and publishes to handoff
        for as long as it lives. Message thread. */
    SignalChain (juce::AudioProcessorValueTreeState& state, EditorHandoff& handoff);

    /** The rate the chain runs at for a host's rate: 8 kHz to 384 kHz. */
    static double limitSampleRate (double sampleRate) noexcept;
    /** Gain for a trim in dB: 10^(dB/20) above -100 dB, else 0. */
    static float trimDbToGain (float dB) noexcept;

    //==============================================================================
    /** Constructor time: prepares the stages with latency at 48 kHz and returns their latency, which the
        host asks for before the first prepare. */
    int primeLatency();
    /** Setup thread: sizes everything for a host's rate (limited as limitSampleRate does), a block size
        and 1 or 2 channels, and starts the ramps at the current parameter values. Returns the latency. */
    int prepare (double sampleRate, int samplesPerBlock, int channels);
    /** Setup thread: frees the audio-path memory; blocks are refused until prepare runs again. */
    void release();

    //==============================================================================
    /** True when process takes main: a block with channels and samples, no more channels than the
        prepared dry path holds (counting up to 2). Any other block must pass untouched. */
    bool accepts (const juce::AudioBuffer<float>& main) const noexcept;
    /** Audio thread: processes main in place, keyed by sidechain when there is one; hostBypassed
        fades to the dry path as the bypass parameter does. main must be a block accepts takes. */
    void process (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>* sidechain, bool hostBypassed) noexcept;

    //==============================================================================
    /** The gate's largest gain reduction of its last process call, dB. */
    float getGateGainReductionDb() const noexcept { return gateEngine.getGainReductionDb(); }
    /** The compressor's largest gain reduction of its last process call, dB. */
    float getCompressorPeakGainReductionDb() const noexcept { return compressorEngine.getPeakGainReductionDb(); }
    /** The compressor, for the editor's gain-reduction needle. */
    const CompressorEngine& getCompressor() const noexcept { return compressorEngine; }

private:
    friend struct ::ProcessorTestAccess;

    void prepareDryPath (int channels, int latency, int chunkSize);
    void processChunk (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>* sidechain, int start, int length) noexcept;
    /** Runs the EQ and the compressor in the order compressorFirst asks for, crossfading a change of order. */
    void processEqAndCompressor (juce::AudioBuffer<float>& chunk, const juce::AudioBuffer<float>* sidechain,
                                 const EqSettings& eq, const CompressorSettings& comp, bool compressorFirst) noexcept;
    void delayDryPath (const juce::AudioBuffer<float>& main, int start, int length, juce::AudioBuffer<float>& dry) noexcept;
    int latencyOfStages() const noexcept;

    juce::AudioProcessorValueTreeState& parameterState;
    EditorHandoff& handoff;

    /** The parameters every chunk reads, in catalogue order; null for a missing ID. */
    ChunkParameterSources chunkParameterSources {};

    InputFilter inputFilter;
    GateEngine gateEngine;
    EqEngine eqEngine;
    CompressorEngine compressorEngine;
    ToneSaturationEngine toneSaturationEngine;

    juce::SmoothedValue<float> inputTrimSmoother { 0.0f };
    juce::SmoothedValue<float> polaritySmoother { 0.0f };
    juce::SmoothedValue<float> outputTrimSmoother { 0.0f };
    juce::SmoothedValue<float> bypassSmoother { 0.0f };

    StageOrderCrossfade stageOrder;
    bool snapSmoothersOnNextChunk = true;

    FiniteDelayLine dryDelay;
    juce::AudioBuffer<float> dryBuffer;
    // The compressor's colour stages and the saturator run one after the other: one set of
    // oversampled blocks serves them all.
    std::vector<float> oversampledBlocks;
    int32_t maxChunkSize = 0;
    double currentSampleRate = 48000.0;

    JUCE_DECLARE_NON_COPYABLE (SignalChain)
};
} // namespace rwgl7304
