#pragma once

#include "EqDefaults.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <cstdint>
#include <memory>

namespace rwgl7304
{
/** The "eq.mode" choices. */
enum EqCharacter : int64_t
{
    Noble = 0,
    Console = 1,
    Pure = 2,
};

/** One band: gain, frequency and the engine's Q. */
struct EqBandSettings
{
    float amountDb = 0.0f;
    float frequencyHz = 0.0f;
    float q = 1.0f;
};

/** The equaliser's settings: bands foundation, body, focus, air. */
struct EqSettings
{
    EqBandSettings bands[4] { { 0.0f, eqBandDefaultFrequenciesHz[0], 1.0f },
                              { 0.0f, eqBandDefaultFrequenciesHz[1], 1.0f },
                              { 0.0f, eqBandDefaultFrequenciesHz[2], 1.0f },
                              { 0.0f, eqBandDefaultFrequenciesHz[3], 1.0f } };
    int64_t mode = 0; ///< an EqCharacter
    bool bypass = false;
};

/** The four-band equaliser with three characters. */
class EqEngine
{
public:
    EqEngine();
    ~EqEngine();
    EqEngine (const EqEngine&) = delete;
    EqEngine& operator= (const EqEngine&) = delete;

    /** Setup thread: sizes the engine. */
    void prepare (double sampleRate, int maxBlockSize, int numChannels);

    /** Setup thread. */
    void reset() noexcept;

    /** Audio thread. */
    void setParameters (const EqSettings& settings) noexcept;

    /** Audio thread: in place. */
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    /** The default frequency of a band (0..3; out-of-range bands are clamped): eqBandDefaultFrequenciesHz. */
    static float getBandDefaultFrequency (int band) noexcept;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
} // namespace rwgl7304
