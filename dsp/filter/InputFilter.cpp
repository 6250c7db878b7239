/*
 * Filters the input through a high-pass then a low-pass, each a biquad that can be blended towards
 * third order by an extra one-pole, with each filter faded in and out by its own enable ramp.
 * prepare sizes the ramps and channel count; setParameters sets ramp targets; process advances the
 * ramps per sub-block and redesigns the coefficients shared by all channels only when they move.
 * Until the first process after prepare or reset, new settings apply at once instead of gliding.
 */
#include "InputFilter.h"
#include "dsp/primitives/SmoothedValueHelpers.h"
#include "dsp/primitives/SampleGuards.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rwgl7304
{
namespace
{
int rampSamples (double sampleRate, double seconds) noexcept
{
    // Example: 0.01 s at 48000 Hz is 480 steps; the cap keeps the cast in range.
    return static_cast<int> (std::min (std::floor (seconds * sampleRate),
                                       static_cast<double> (std::numeric_limits<int>::max())));
}

inline float runOnePole (float coefficient, float x, float& memory) noexcept
{
    // A one-pole smoother of x; a non-finite memory restarts from 0 so it cannot persist.
    memory += (x - memory) * coefficient;

    if (! std::isfinite (memory))
        memory = 0.0f;

    return memory;
}
} // namespace

void InputFilter::prepare (double newSampleRate, int newNumChannels)
{
    // An infinite rate is as unusable as a NaN one: it would overflow the ramp lengths.
    sampleRate = cleanSampleRate (newSampleRate, sample_rate_rules::from8kElse48k);
    numChannels = std::clamp (newNumChannels, 1, 2);

    // Switches and the slope fade over 10 ms, frequencies over 20 ms; ramping the log of the
    // frequency makes glides even per octave.
    const auto switchSteps = rampSamples (sampleRate, 0.01);
    const auto frequencySteps = rampSamples (sampleRate, 0.02);
    hpfEnableRamp.reset (switchSteps);
    lpfEnableRamp.reset (switchSteps);
    slopeRamp.reset (switchSteps);
    hpfLogFrequencyRamp.reset (frequencySteps);
    lpfLogFrequencyRamp.reset (frequencySteps);

    hpfEnableRamp.setCurrentAndTargetValue (0.0f);
    lpfEnableRamp.setCurrentAndTargetValue (0.0f);
    slopeRamp.setCurrentAndTargetValue (0.0f);
    hpfLogFrequencyRamp.setCurrentAndTargetValue (std::log (80.0f));
    lpfLogFrequencyRamp.setCurrentAndTargetValue (std::log (8000.0f));

    reset();
}

void InputFilter::setParameters (float hpfHz, float lpfHz, bool slope18dB) noexcept
{
    hpfOn = std::isfinite (hpfHz) && hpfHz > 0.0f;
    lpfOn = std::isfinite (lpfHz) && lpfHz > 0.0f;

    hpfEnableRamp.setTargetValue (hpfOn ? 1.0f : 0.0f);
    lpfEnableRamp.setTargetValue (lpfOn ? 1.0f : 0.0f);
    slopeRamp.setTargetValue (slope18dB ? 1.0f : 0.0f);

    // A filter that is off keeps its last frequency, so switching it on fades in there.
    if (hpfOn)
        hpfLogFrequencyRamp.setTargetValue (std::log (std::clamp (hpfHz, 20.0f, 400.0f)));

    if (lpfOn)
        lpfLogFrequencyRamp.setTargetValue (std::log (std::clamp (lpfHz, 3000.0f, 20000.0f)));

    // Nothing has run yet, so there is nothing to glide from and the targets apply at once.
    if (! processedSincePrepare)
    {
        jumpToTarget (hpfEnableRamp);
        jumpToTarget (lpfEnableRamp);
        jumpToTarget (slopeRamp);
        jumpToTarget (hpfLogFrequencyRamp);
        jumpToTarget (lpfLogFrequencyRamp);
    }
}

void InputFilter::process (float* const* channels, int numChannelsGiven, int numSamples) noexcept
{
    if (channels == nullptr || numSamples <= 0 || numChannelsGiven <= 0)
        return;

    processedSincePrepare = true;

    // Idle only once both filters are off and both enable fades have settled at 0.
    const auto idle = ! hpfOn && ! lpfOn
                      && ! hpfEnableRamp.isSmoothing() && ! lpfEnableRamp.isSmoothing()
                      && hpfEnableRamp.getCurrentValue() <= 0.0f && lpfEnableRamp.getCurrentValue() <= 0.0f;

    if (idle)
    {
        // Leaves the audio untouched; the next run starts from clean memories.
        clearStateOnNextProcess = true;
        return;
    }

    if (clearStateOnNextProcess)
    {
        clearMemories();
        clearStateOnNextProcess = false;
    }

    const auto channelCount = std::min<int> (numChannelsGiven, numChannels);

    for (int start = 0; start < numSamples; start += subBlockSize)
    {
        const auto n = std::min (subBlockSize, numSamples - start);

        // Each ramp advances by the sub-block length and its reached value holds for that whole
        // sub-block, so coefficients change at most once per sub-block.
        const auto hpfEnable = hpfEnableRamp.skip (n);
        const auto lpfEnable = lpfEnableRamp.skip (n);
        const auto slope = slopeRamp.skip (n);
        const auto hpfHz = std::exp (hpfLogFrequencyRamp.skip (n));
        const auto lpfHz = std::exp (lpfLogFrequencyRamp.skip (n));
        // q runs from 1/sqrt 2 at slope 0 to 1 at slope 1.
        const auto q = 0.70710677f + 0.29289323f * slope;

        updateDesign (hpfHz, lpfHz, q);

        const auto hpfPoleK = hpfOnePoleCoefficient;
        const auto lpfPoleK = lpfOnePoleCoefficient;

        for (int ch = 0; ch < channelCount; ++ch)
        {
            auto* samples = channels[ch];

            if (samples == nullptr)
                continue;

            auto st = channelState[ch];

            for (int i = start; i < start + n; ++i)
            {
                auto x = samples[i];

                if (! std::isfinite (x))
                    x = 0.0f;

                const auto y = st.hpf.tick (x);
                const auto p = runOnePole (hpfPoleK, y, st.hpfPole);
                // h = y - slope x p: at slope 1 the biquad output loses its one-pole smoothing,
                // leaving a one-pole high-pass of it.
                const auto h = y + slope * ((y - p) - y);
                // The enable ramp crossfades dry and filtered, and the low-pass takes that mix, so
                // the filters run in series.
                const auto u = x + hpfEnable * (h - x);

                const auto y2 = st.lpf.tick (u);
                const auto lp = runOnePole (lpfPoleK, y2, st.lpfPole);
                const auto l = y2 + slope * (lp - y2);
                const auto out = u + lpfEnable * (l - u);

                samples[i] = std::isfinite (out) ? out : 0.0f;
            }

            channelState[ch] = st;
        }
    }
}

void InputFilter::reset() noexcept
{
    // The next setParameters jumps to its targets; memories are cleared now and again on the first
    // process.
    processedSincePrepare = false;
    clearMemories();
    clearStateOnNextProcess = true;
}

void InputFilter::clearMemories() noexcept
{
    for (auto& st : channelState)
    {
        st.hpf.clear();
        st.lpf.clear();
        st.hpfPole = st.lpfPole = 0.0f;
    }

    // Negative last values count as moved, forcing the next updateDesign to redesign.
    lastHpfHz = lastLpfHz = lastQ = -1.0f;
}

void InputFilter::updateDesign (float hpfHz, float lpfHz, float q) noexcept
{
    // Redesigns when a frequency moves by more than 0.2 % or q by 0.002 or more; from 1000 Hz,
    // 1001.5 Hz alone keeps the old design.
    const auto moved = [] (float value, float last) { return last <= 0.0f || std::abs (value - last) > 0.002f * last; };

    if (! moved (hpfHz, lastHpfHz) && ! moved (lpfHz, lastLpfHz) && std::abs (q - lastQ) < 0.002f)
        return;

    const auto hpf = makeInputFilterCoefficients (hpfHz, true, q, sampleRate);
    const auto lpf = makeInputFilterCoefficients (lpfHz, false, q, sampleRate);

    for (auto& st : channelState)
    {
        st.hpf.setCoefficients (hpf);
        st.lpf.setCoefficients (lpf);
    }

    hpfOnePoleCoefficient = makeInputFilterOnePoleCoefficient (hpfHz, sampleRate);
    lpfOnePoleCoefficient = makeInputFilterOnePoleCoefficient (lpfHz, sampleRate);
    lastHpfHz = hpfHz;
    lastLpfHz = lpfHz;
    lastQ = q;
}
} // namespace rwgl7304
