#pragma once

#include "dsp/primitives/Biquad.h"
#include "dsp/primitives/LinearRamp.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <atomic>
#include <cstdint>

namespace rwgl7304
{
/** The gate/expander's settings, filled by the processor for every chunk. */
struct GateSettings
{
    int32_t expanderMode = 1; ///< 1 = expander, 0 = gate
    float thresholdDb = -40.0f;
    float rangeDb = 24.0f; ///< greatest attenuation, dB
    float attackMs = 1.0f;
    float holdMs = 50.0f;
    float releaseMs = 150.0f;
    float scHpfHz = 0.0f; ///< detector high-pass, 0 = off
    float scLpfHz = 0.0f; ///< detector low-pass, 0 = off
    bool bypass = true;
};

/** Smoothing coefficient 1 - exp (-1 / (timeMs x 0.001 x rate)) of a one-pole smoother
    y += (x - y) x k, in single precision; times below 0.001 ms count as 0.001 ms and an
    invalid rate as 44100 Hz. Pure; any thread. */
float onePoleCoefficient (double sampleRate, float timeMs) noexcept;

/** The detector's Butterworth (Q 1/sqrt 2) high-pass or low-pass at cutoffHz, limited to
    10 Hz..0.49 x rate (an invalid or low rate counts as 44.1 kHz). Pure; any thread. */
BiquadCoefficients designDetectorFilter (float cutoffHz, bool highPass, double sampleRate) noexcept;

/** One second-order section of the detector filters, run in float. */
using DetectorSection = BasicBiquad<float, biquad::SilenceOnFault>;

/** Opening states shared by the gate and the expander. */
enum GateState : int32_t
{
    gateIdle = 0,
    gateAttack = 1,
    gateOpen = 2,
    gateHold = 3,
    gateRelease = 4
};

/** The gate/expander with its own sidechain filters. Held by value in the processor. */
class GateEngine
{
public:
    GateEngine() = default;

    /** Setup thread: sizes the engine for a sample rate (invalid or below 8 kHz: 44.1 kHz) and
        1..2 channels; the block size is not needed. Starts from the stored settings, unramped. */
    void prepare (double sampleRate, int maxBlockSize, int numChannels);

    /** Setup thread: clears the state; prepare again before processing. */
    void reset() noexcept;

    /** Audio thread: sanitises and applies the settings; threshold and range ramp over 20 ms,
        bypass over 10 ms, except on the first chunk after prepare or reset. */
    void setParameters (const GateSettings& settings) noexcept;

    /** Audio thread: in place, all channels and samples of the buffer. */
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    /** Audio thread: the same on raw channel pointers; null pointers are skipped. */
    void process (float* const* channels, int numChannels, int numSamples) noexcept;

    /** Any thread: the largest gain reduction of the last processed block, dB, 0 or more. */
    float getGainReductionDb() const noexcept { return gainReductionDb.load (std::memory_order_relaxed); }

private:
    void updateTimeConstants() noexcept;
    void updateSidechainFilters() noexcept;
    void clearFilterStates() noexcept;
    void clearDynamics() noexcept;
    void runGateStateMachine (float levelDb, float thresholdDb) noexcept;
    float runExpanderStep (float levelDb, float thresholdDb, float rangeDb) noexcept;
    float floorGainFor (float rangeDb) noexcept;

    GateSettings settings;
    double sampleRate = 44100.0;
    int32_t numChannels = 2;
    DetectorSection hpf[2];
    bool hpfOn = false;
    bool processedSincePrepare = false;
    float hpfDesignedHz = 0.0f;
    DetectorSection lpf[2];
    bool lpfOn = false;
    float lpfDesignedHz = 0.0f;
    LinearRamp thresholdRamp, rangeRamp, enableRamp;
    int32_t state = gateIdle;
    float gain = 0.0f;
    float envelope = 0.0f;
    float detectorAttackCoefficient = 1.0f;
    float detectorReleaseCoefficient = 1.0f;
    float attackCoefficient = 1.0f;
    float releaseCoefficient = 1.0f;
    int32_t holdSamples = 0;
    int32_t holdCounter = 0;
    float cachedAttackMs = -1.0f;
    float cachedHoldMs = -1.0f;
    float cachedReleaseMs = -1.0f;
    float floorRangeDb = 0.0f; ///< range that floorGain belongs to
    float floorGain = 1.0f;
    std::atomic<float> gainReductionDb { 0.0f };
};
} // namespace rwgl7304
