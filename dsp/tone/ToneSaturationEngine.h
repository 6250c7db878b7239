#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <memory>
#include <vector>

namespace rwgl7304
{
/** Tilt tone and saturation settings; the engine clamps a copy of them. */
struct ToneSettings
{
    float tiltDb = 0.0f;     ///< dB, -6..6: cut below and boost above 700 Hz
    float driveDb = 0.0f;    ///< dB, 0..24
    float character = 0.35f; ///< 0..1
};

/** The tilt tone control followed by 2x oversampled saturation.
    With tilt and drive at zero it fades out and passes its input delayed by
    its latency, so the latency reported to the host never changes. */
class ToneSaturationEngine
{
public:
    ToneSaturationEngine();
    ~ToneSaturationEngine();
    ToneSaturationEngine (const ToneSaturationEngine&) = delete;
    ToneSaturationEngine& operator= (const ToneSaturationEngine&) = delete;

    /** Setup thread, allocates: sizes the engine for a rate in Hz, a largest
        block in samples and a channel count, and fixes its latency. */
    void prepare (double sampleRate, int maxBlockSize, int numChannels, std::vector<float>* sharedOversampledBlocks = nullptr);

    /** Setup thread: clears all memories; the next process call applies its settings at once. */
    void reset() noexcept;

    /** Audio thread: stores the settings for the next process call. */
    void setParameters (const ToneSettings& settings) noexcept;

    /** Audio thread: processes the first two channels in place. A block longer
        than the prepared maximum, or any block before prepare, is left untouched. */
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    /** Any thread: the latency in samples fixed by the last prepare, 0 or more. */
    int getLatencySamples() const noexcept;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
} // namespace rwgl7304
