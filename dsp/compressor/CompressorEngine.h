#pragma once

#include "CompressorDefaults.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace rwgl7304
{
/** The "comp.mode" choices. */
enum CompressorMode : int32_t
{
    Fet = 0,
    Tube = 1,
    Vca = 2,
};

/** Ratio (x:1), attack and release of one character. */
struct CompressorModeSettings
{
    float ratio = 4.0f;
    float attackMs = 0.2f;
    float releaseMs = 250.0f;
};

/** The compressor's settings, passed with every process call. */
struct CompressorSettings
{
    int32_t mode = 0; ///< a CompressorMode
    bool enabled = ! compressorFallbackBypassed;
    float thresholdDb = compressorFallbackThresholdDb;
    float makeupDb = 0.0f;
    float mix = 1.0f;     ///< wet amount 0..1
    float scHpfHz = 0.0f; ///< key high-pass, 0 = off
    float scGainDb = 0.0f;
    bool externalSc = false;
    bool keyListen = false;
    bool vcaAutoRelease = false;
    CompressorModeSettings fet { 4.0f, 0.2f, 250.0f };
    CompressorModeSettings tube { 3.0f, 10.0f, 350.0f };
    CompressorModeSettings vca { compressorFallbackVcaRatio, 18.0f, 180.0f };
};

/** The compressor with FET, Tube and VCA characters and an optional external key. */
class CompressorEngine
{
public:
    CompressorEngine();
    ~CompressorEngine();
    CompressorEngine (const CompressorEngine&) = delete;
    CompressorEngine& operator= (const CompressorEngine&) = delete;

    /** Setup thread: sizes the engine and fixes its latency. The colour stages keep their
        oversampled blocks in sharedOversampledBlocks when given (see HalfBandOversampler). */
    void prepare (double sampleRate, int maxBlockSize, int numChannels, std::vector<float>* sharedOversampledBlocks = nullptr);

    /** Setup thread. */
    void reset() noexcept;

    /** Audio thread: in place. sidechain is null when no key input comes with this piece of audio. */
    void process (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>* sidechain,
                  const CompressorSettings& settings) noexcept;

    /** The latency fixed by the last prepare, 0 or more. */
    int getLatencySamples() const noexcept;

    /** Any thread: gain reduction at the last sample of the last process call, dB, 0 or more. */
    float getGainReductionDb() const noexcept;

    /** Any thread: the largest gain reduction of the last process call, dB, 0 or more. */
    float getPeakGainReductionDb() const noexcept;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
} // namespace rwgl7304
