#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <memory>

namespace rwgl7304
{
/** Tilt tone and saturation settings. */
struct ToneSettings
{
    float tiltDb = 0.0f;
    float driveDb = 0.0f;
    float character = 0.35f; ///< 0..1
};

/** The tilt tone control with oversampled saturation. */
class ToneSaturationEngine
{
public:
    ToneSaturationEngine();
    ~ToneSaturationEngine();
    ToneSaturationEngine (const ToneSaturationEngine&) = delete;
    ToneSaturationEngine& operator= (const ToneSaturationEngine&) = delete;

    /** Message thread: sizes the engine and fixes its latency. */
    void prepare (double sampleRate, int maxBlockSize, int numChannels);

    /** Message thread. */
    void reset() noexcept;

    /** Audio thread. */
    void setParameters (const ToneSettings& settings) noexcept;

    /** Audio thread: in place. */
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    /** The latency fixed by the last prepare, 0 or more. */
    int getLatencySamples() const noexcept;

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};
} // namespace rwgl7304
