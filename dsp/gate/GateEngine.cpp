/*
 * The gate/expander works one sample at a time. Each sample's channels are made finite, passed
 * through the optional sidechain high-pass and low-pass sections, and their largest absolute value
 * drives a peak envelope read in dB. In gate mode a five-state machine moves an opening between 0
 * and 1. In expander mode a knee curve sets a target opening that is chased with attack, hold and
 * release. The opening is mapped onto the range floor, blended toward unity by the bypass ramp and
 * applied to the dry samples; setParameters rebuilds time constants and filter designs only when
 * their inputs change.
 */
#include "GateEngine.h"
#include "dsp/primitives/Decibels.h"
#include "dsp/primitives/PassFilterDesign.h"
#include "dsp/primitives/SampleGuards.h"

#include <algorithm>
#include <cmath>

namespace rwgl7304
{
namespace
{
// The gate opens above the threshold but starts closing only 4 dB below it, e.g. threshold -40 dB
// opens above -40 and closes below -44; the expander uses the same margin to refresh its hold.
constexpr float hysteresisDb = 4.0f;

float frequencyOrOff (float hz, float lowest, float highest) noexcept
{
    // NaN, infinity, zero or a negative value turns the filter off as 0; any other value is
    // clamped into the band, so a 5 Hz high-pass becomes 20 Hz.
    return std::isfinite (hz) && hz > 0.0f ? std::clamp (hz, lowest, highest) : 0.0f;
}

GateSettings sanitise (const GateSettings& in) noexcept
{
    GateSettings s;
    s.expanderMode = in.expanderMode != 0 ? 1 : 0;
    // Each non-finite field takes its default before clamping, so a NaN threshold becomes -40 dB.
    s.thresholdDb = std::clamp (finiteOr (in.thresholdDb, -40.0f), -80.0f, 0.0f);
    s.rangeDb = std::clamp (finiteOr (in.rangeDb, 24.0f), 0.0f, 80.0f);
    s.attackMs = std::clamp (finiteOr (in.attackMs, 1.0f), 0.01f, 100.0f);
    s.holdMs = std::clamp (finiteOr (in.holdMs, 50.0f), 0.0f, 500.0f);
    s.releaseMs = std::clamp (finiteOr (in.releaseMs, 150.0f), 5.0f, 1000.0f);
    s.scHpfHz = frequencyOrOff (in.scHpfHz, 20.0f, 1000.0f);
    s.scLpfHz = frequencyOrOff (in.scLpfHz, 1000.0f, 20000.0f);
    s.bypass = in.bypass;
    return s;
}

// Switching a filter on or off starts it from a clean state; small cutoff moves keep the design.
void updateFilterPair (DetectorSection (&sections)[2], bool& storedOn, float& designedHz,
                       bool on, float cutoffHz, bool highPass, double sampleRate) noexcept
{
    if (on != storedOn)
    {
        for (auto& s : sections)
            s.clear();

        storedOn = on;
    }

    if (! on)
    {
        designedHz = 0.0f;
        return;
    }

    // A new design is made when none exists (0 after switching off, -1 after prepare) or when the
    // cutoff moved by more than 0.1 % of the designed value or 0.1 Hz, whichever is larger; with
    // 1000 Hz designed, moves up to 1 Hz keep the old coefficients.
    if (designedHz <= 0.0f || std::abs (cutoffHz - designedHz) > std::max (0.001f * designedHz, 0.1f))
    {
        const auto design = designDetectorFilter (cutoffHz, highPass, sampleRate);

        for (auto& s : sections)
            s.setCoefficients (design);

        designedHz = cutoffHz;
    }
}
} // namespace

float onePoleCoefficient (double sampleRate, float timeMs) noexcept
{
    sampleRate = cleanSampleRate (sampleRate, sample_rate_rules::positiveElse44k1);

    // Written so that a NaN time counts as the shortest one.
    const auto ms = timeMs > 0.001f ? timeMs : 0.001f;
    // Example: 10 ms at 48 kHz gives 1 - exp (-1/480), about 0.00208, so the smoother covers about
    // 63 % of a step in 480 samples.
    return 1.0f - std::exp (-1.0f / (ms * 0.001f * static_cast<float> (sampleRate)));
}

BiquadCoefficients designDetectorFilter (float cutoffHz, bool highPass, double sampleRate) noexcept
{
    sampleRate = cleanSampleRate (sampleRate, sample_rate_rules::from8kElse44k1);

    // The upper limit keeps the cutoff just below Nyquist.
    const auto f = std::clamp (static_cast<double> (cutoffHz), 10.0, 0.49 * sampleRate);
    return designPassFilter (f, sampleRate, 0.70710678118654752440, highPass);
}

void GateEngine::prepare (double newSampleRate, int, int newNumChannels)
{
    // Channels are held to 1..2 to match the two-element filter arrays and the dry buffer in
    // process.
    sampleRate = cleanSampleRate (newSampleRate, sample_rate_rules::from8kElse44k1);
    numChannels = std::clamp (newNumChannels, 1, 2);

    thresholdRamp.setLength (sampleRate, 0.02);
    rangeRamp.setLength (sampleRate, 0.02);
    enableRamp.setLength (sampleRate, 0.01);

    settings = sanitise (settings);
    thresholdRamp.snapTo (finiteOr (settings.thresholdDb, 0.0f));
    rangeRamp.snapTo (finiteOr (settings.rangeDb, 0.0f));
    enableRamp.snapTo (settings.bypass ? 0.0f : 1.0f);

    // The detector envelope uses its own fixed 0.05 ms rise and 15 ms fall, independent of the
    // user's attack and release.
    detectorAttackCoefficient = onePoleCoefficient (sampleRate, 0.05f);
    detectorReleaseCoefficient = onePoleCoefficient (sampleRate, 15.0f);

    // Forget every cached input so that the times and both designs are made afresh.
    cachedAttackMs = cachedHoldMs = cachedReleaseMs = -1.0f;
    hpfDesignedHz = lpfDesignedHz = -1.0f;
    updateTimeConstants();
    updateSidechainFilters();

    processedSincePrepare = false;
    clearFilterStates();
    // Gain, envelope and hold restart from a closed gate, and the published reduction reads 0
    // until the next block.
    clearDynamics();
}

void GateEngine::reset() noexcept
{
    processedSincePrepare = false;
    clearFilterStates();
    clearDynamics();
}

void GateEngine::setParameters (const GateSettings& newSettings) noexcept
{
    settings = sanitise (newSettings);

    thresholdRamp.setTarget (settings.thresholdDb);
    rangeRamp.setTarget (settings.rangeDb);
    enableRamp.setTarget (settings.bypass ? 0.0f : 1.0f);

    if (! processedSincePrepare)
    {
        // The ramps get their targets first, so after snapping they stand still at the new values.
        thresholdRamp.snapTo (settings.thresholdDb);
        rangeRamp.snapTo (settings.rangeDb);
        enableRamp.snapTo (settings.bypass ? 0.0f : 1.0f);
    }

    updateTimeConstants();
    updateSidechainFilters();
}

void GateEngine::process (juce::AudioBuffer<float>& buffer) noexcept
{
    if (buffer.getNumChannels() <= 0 || buffer.getNumSamples() <= 0)
        return;

    process (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), buffer.getNumSamples());
}

void GateEngine::process (float* const* channels, int numChannelsGiven, int numSamples) noexcept
{
    if (channels == nullptr || numChannelsGiven <= 0 || numSamples <= 0)
        return;

    juce::ScopedNoDenormals noDenormals;
    processedSincePrepare = true;

    // Only the prepared channels are touched; any further channels pass through unchanged.
    const auto channelCount = std::min<int> (numChannelsGiven, numChannels);
    const auto expander = settings.expanderMode != 0;
    auto blockMinimum = 1.0f;

    for (int i = 0; i < numSamples; ++i)
    {
        float dry[2] = { 0.0f, 0.0f };
        auto peak = 0.0f;

        for (int c = 0; c < channelCount; ++c)
        {
            if (channels[c] == nullptr)
                continue;

            const auto x = channels[c][i];
            // A non-finite input reaches neither the detector nor the output; it becomes 0 in
            // both.
            dry[c] = std::isfinite (x) ? x : 0.0f;

            auto detected = dry[c];

            if (hpfOn)
                detected = hpf[c].tick (detected);

            if (lpfOn)
                detected = lpf[c].tick (detected);

            // Taking the largest absolute value over all channels links them, so every channel
            // gets the same gain.
            peak = std::max (peak, std::abs (detected));
        }

        // The envelope rises with the detector attack coefficient while the peak exceeds it and
        // falls with the release coefficient otherwise.
        const auto k = peak > envelope ? detectorAttackCoefficient : detectorReleaseCoefficient;
        envelope += (peak - envelope) * k;

        if (! std::isfinite (envelope))
            envelope = 0.0f;

        const auto levelDb = peakToDb (envelope);
        const auto thresholdDb = thresholdRamp.next();
        const auto rangeDb = rangeRamp.next();

        float floor;

        if (expander)
        {
            floor = runExpanderStep (levelDb, thresholdDb, rangeDb);
        }
        else
        {
            runGateStateMachine (levelDb, thresholdDb);
            floor = floorGainFor (rangeDb);
        }

        // Opening 0 gives the floor and 1 gives unity: with a 24 dB range the floor is about
        // 0.063, so an opening of 0.5 gives about 0.53.
        const auto g = floor + (1.0f - floor) * std::clamp (gain, 0.0f, 1.0f);
        // The enable ramp blends toward unity: 0 (bypassed) gives 1 and 1 gives g, so toggling
        // bypass fades over 10 ms.
        const auto appliedGain = 1.0f + (g - 1.0f) * enableRamp.next();

        for (int c = 0; c < channelCount; ++c)
            if (channels[c] != nullptr)
                channels[c][i] = appliedGain * dry[c];

        blockMinimum = std::min (blockMinimum, appliedGain);
    }

    // blockMinimum starts at 1, so the reported reduction is never below 0; a minimum of 0.5
    // reports about 6 dB.
    gainReductionDb.store (std::max (0.0f, -peakToDb (blockMinimum)), std::memory_order_relaxed);
}

void GateEngine::updateTimeConstants() noexcept
{
    // The cached times are -1 after prepare, so each coefficient is made again then.
    if (! isNearlyEqual (settings.attackMs, cachedAttackMs))
    {
        attackCoefficient = onePoleCoefficient (sampleRate, settings.attackMs);
        cachedAttackMs = settings.attackMs;
    }

    if (! isNearlyEqual (settings.releaseMs, cachedReleaseMs))
    {
        releaseCoefficient = onePoleCoefficient (sampleRate, settings.releaseMs);
        cachedReleaseMs = settings.releaseMs;
    }

    if (! isNearlyEqual (settings.holdMs, cachedHoldMs))
    {
        // The hold becomes whole samples, e.g. 50 ms at 48 kHz gives 2400.
        const auto samples = std::round (settings.holdMs * 0.001f * static_cast<float> (sampleRate));
        holdSamples = std::max (0, static_cast<int32_t> (samples));
        cachedHoldMs = settings.holdMs;
    }
}

void GateEngine::updateSidechainFilters() noexcept
{
    const auto highest = 0.49f * static_cast<float> (sampleRate);

    updateFilterPair (hpf, hpfOn, hpfDesignedHz, settings.scHpfHz > 0.0f,
                      std::clamp (settings.scHpfHz, 20.0f, highest), true, sampleRate);
    updateFilterPair (lpf, lpfOn, lpfDesignedHz, settings.scLpfHz > 0.0f,
                      std::clamp (settings.scLpfHz, 1000.0f, highest), false, sampleRate);
}

void GateEngine::clearFilterStates() noexcept
{
    for (auto& s : hpf)
        s.clear();

    for (auto& s : lpf)
        s.clear();
}

void GateEngine::clearDynamics() noexcept
{
    state = gateIdle;
    gain = 0.0f;
    envelope = 0.0f;
    holdCounter = 0;
    gainReductionDb.store (0.0f, std::memory_order_relaxed);
}

void GateEngine::runGateStateMachine (float levelDb, float thresholdDb) noexcept
{
    const auto closeDb = thresholdDb - hysteresisDb;

    // With a hold, the gain stays where it is for holdSamples samples before release; otherwise
    // release starts at once.
    const auto closeGate = [this] {
        if (holdSamples > 0)
        {
            holdCounter = holdSamples;
            state = gateHold;
        }
        else
        {
            state = gateRelease;
        }
    };

    switch (state)
    {
        // Idle keeps the gain at 0 until the level passes the threshold itself, not the lower
        // close level.
        case gateIdle:
            gain = 0.0f;

            if (levelDb > thresholdDb)
                state = gateAttack;

            break;

        // The opening approaches 1 exponentially and snaps to exactly 1 once within 0.1 %.
        case gateAttack:
            gain += (1.0f - gain) * attackCoefficient;

            if (levelDb < closeDb)
                closeGate();
            else if (gain >= 0.999f)
            {
                gain = 1.0f;
                state = gateOpen;
            }

            break;

        case gateOpen:
            gain += (1.0f - gain) * attackCoefficient;

            if (gain >= 0.999f)
                gain = 1.0f;

            if (levelDb < closeDb)
                closeGate();

            break;

        case gateHold:
            // During hold the gain is frozen, so rising above the threshold returns straight to
            // open without a new attack.
            if (levelDb > thresholdDb)
                state = gateOpen;
            else if (--holdCounter <= 0)
                state = gateRelease;

            break;

        case gateRelease:
            // Release decays toward 0; a level back above the threshold restarts the attack from
            // the current gain, and below 1e-4 the gate settles in idle.
            gain += (0.0f - gain) * releaseCoefficient;

            if (levelDb > thresholdDb)
                state = gateAttack;
            else if (gain <= 1.0e-4f)
            {
                gain = 0.0f;
                state = gateIdle;
            }

            break;

        default:
            break;
    }
}

float GateEngine::runExpanderStep (float levelDb, float thresholdDb, float rangeDb) noexcept
{
    // Any level within 4 dB below the threshold re-arms the full hold, so the opening can fall
    // only after holdSamples samples of quieter input.
    if (levelDb >= thresholdDb - hysteresisDb)
        holdCounter = holdSamples;

    const auto floor = floorGainFor (rangeDb);

    // 1:4 downward expander with a 6 dB quadratic knee centred on the threshold.
    const auto d = levelDb - thresholdDb;
    // The three pieces meet: at d = -3 both the knee and 3d give -9 dB, and at d = 3 the knee
    // gives 0. At d = -10 the gain is -30 dB, which a 24 dB range then limits to -24.
    auto gainDb = d >= 3.0f ? 0.0f : (d <= -3.0f ? 3.0f * d : -(d - 3.0f) * (d - 3.0f) * 0.25f);
    gainDb = std::clamp (gainDb, -rangeDb, 0.0f);

    // The opening that makes floor + (1 - floor) x opening equal the curve's gain.
    auto target = 1.0f;

    // With a range of 0 the floor is 1 and the division would be by zero, so the target stays
    // fully open.
    if (floor < 0.999999f)
        target = std::clamp ((std::pow (10.0f, gainDb / 20.0f) - floor) / (1.0f - floor), 0.0f, 1.0f);

    // A rising target is chased with the attack coefficient; a falling one first waits out the
    // hold, then follows with the release coefficient.
    if (target >= gain)
    {
        gain += (target - gain) * attackCoefficient;

        if (gain >= 0.999f)
        {
            gain = 1.0f;
            state = gateOpen;
        }
        else
        {
            state = gateAttack;
        }
    }
    else if (holdCounter > 0)
    {
        --holdCounter;
        state = gateHold;
    }
    else
    {
        gain += (target - gain) * releaseCoefficient;
        state = gateRelease;
    }

    // Only a target that is itself closed may snap the opening shut: otherwise a small
    // target, or a long attack at a high rate, could never lift the opening off zero.
    if (gain <= 1.0e-4f && target <= 1.0e-4f)
    {
        gain = 0.0f;
        state = gateIdle;
    }

    return floor;
}

float GateEngine::floorGainFor (float rangeDb) noexcept
{
    // The range only moves while its ramp runs, so the power is taken only then.
    if (rangeDb != floorRangeDb)
    {
        floorRangeDb = rangeDb;
        // Example: a 24 dB range gives a floor gain of about 0.063.
        floorGain = std::pow (10.0f, -rangeDb / 20.0f);
    }

    return floorGain;
}
} // namespace rwgl7304
