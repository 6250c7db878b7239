#pragma once

#include "InputFilterCoefficients.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <cstdint>

namespace rwgl7304
{
/** The input high-pass and low-pass filters with their shared slope.
    Held by value in the processor; plain class, no virtual functions, no heap memory. */
class InputFilter
{
public:
    InputFilter() = default;

    /** Setup thread: sizes the filter for a sample rate and 1..2 channels. */
    void prepare (double sampleRate, int numChannels);

    /** Audio thread: cutoffs in Hz (HPF 20..400, LPF 3000..20000); 0, a negative or a non-finite
        frequency switches that filter off. Glides except on the first chunk after prepare or reset. */
    void setParameters (float hpfHz, float lpfHz, bool slope18dB) noexcept;

    /** Audio thread: filters the first 1..2 channels in place; leaves them bit-exact while both
        filters are off and faded out. */
    void process (float* const* channels, int numChannels, int numSamples) noexcept;

    /** Setup thread: clears the filter state; prepare again before processing. */
    void reset() noexcept;

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    using Section = BasicBiquad<float, biquad::ClearMemoriesOnFault>;

    /** One channel: each filter's section and one-pole memory. */
    struct ChannelState
    {
        Section hpf, lpf;
        float hpfPole = 0.0f, lpfPole = 0.0f;
    };

    static constexpr int subBlockSize = 32;

    void clearMemories() noexcept;
    void updateDesign (float hpfHz, float lpfHz, float q) noexcept;

    bool processedSincePrepare = false;
    double sampleRate = 48000.0;
    int32_t numChannels = 2;
    bool hpfOn = false;
    bool lpfOn = false;
    bool clearStateOnNextProcess = true;
    Ramp hpfEnableRamp, lpfEnableRamp, slopeRamp;
    Ramp hpfLogFrequencyRamp, lpfLogFrequencyRamp;
    float hpfOnePoleCoefficient = 0.0f;
    float lpfOnePoleCoefficient = 0.0f;
    float lastHpfHz = -1.0f, lastLpfHz = -1.0f, lastQ = -1.0f;
    ChannelState channelState[2];
};
} // namespace rwgl7304
