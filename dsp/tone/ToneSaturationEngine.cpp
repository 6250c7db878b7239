#include "ToneSaturationEngine.h"
#include "DriveTravel.h"
#include "SaturatorCurves.h"
#include "dsp/primitives/HalfBandOversampler.h"
#include "dsp/primitives/GuardedDelayLine.h"
#include "dsp/primitives/SampleGuards.h"
#include "dsp/primitives/SmoothedValueHelpers.h"
#include "dsp/primitives/VectorMaths.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace rwgl7304
{
namespace
{
constexpr double defaultSampleRate = 48000.0;

constexpr double tiltPivotRadians = 4398.22971502571; // 2 pi 700
constexpr float noTiltDesigned = 1.0e9f;
constexpr float outputLimit = 8.0f;
constexpr float hardDriveThreshold = 2.6f;
constexpr int tiltRedesignInterval = 16;
constexpr int saturatorSubBlock = 32;

/** One-pole smoothing coefficient for a corner of fc Hz at rate f Hz, for y += c (x - y). */
float frequencyCoefficient (double fc, double f) noexcept
{
    return (float) std::clamp (1.0 - std::exp (-2.0 * juce::MathConstants<double>::pi * std::min (fc, 0.45 * f) / f), 0.0, 1.0);
}

/** One-pole smoothing coefficient for a time constant of T seconds at rate f Hz. */
float timeCoefficient (double T, double f) noexcept
{
    return (float) std::clamp (1.0 - std::exp (-1.0 / (f * T)), 0.0, 1.0);
}

/** Pole of the 5 Hz DC blocker at rate f Hz. */
float dcBlockerPoleFor (double f) noexcept
{
    return (float) std::clamp (std::exp (-2.0 * juce::MathConstants<double>::pi * std::min (5.0, 0.45 * f) / f), 0.0, 0.999999);
}

/** First-order tilt section: coefficients and memories. */
struct TiltSection
{
    float b0 = 1.0f;
    float b1 = 0.0f;
    float a1 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
};

/** Bilinear transform, pre-warped at 700 Hz, of K (s + F) / (s + G): -t dB towards
    0 Hz, +t dB towards Nyquist, exactly 0 dB at the pivot. Keeps the memories. */
void designTilt (TiltSection& section, double tiltDb, double sampleRate) noexcept
{
    const auto rate = cleanSampleRate (sampleRate, sample_rate_rules::positiveElse48k);
    const auto K = std::pow (10.0, tiltDb / 20.0);
    const auto J = std::pow (10.0, -tiltDb / 20.0);
    const auto W = tiltPivotRadians;
    const auto F = W * J;
    const auto G = W / std::max (J, 1.0e-9);
    const auto C = W / std::tan (W / (2.0 * rate));

    const auto b0 = (float) (K * (F + C) / (G + C));
    const auto b1 = (float) (K * (F - C) / (G + C));
    const auto a1 = (float) ((G - C) / (G + C));

    section.b0 = std::isfinite (b0) ? b0 : 1.0f;
    section.b1 = std::isfinite (b1) ? b1 : 0.0f;
    section.a1 = std::isfinite (a1) ? a1 : 0.0f;
}

/** Per-channel saturator memories. */
struct SaturatorState
{
    float preFilter = 0.0f;
    float squareMean = 0.0f;
    float distortionFilter1 = 0.0f;
    float distortionFilter2 = 0.0f;
    float dcInput = 0.0f;
    float dcOutput = 0.0f;
};

inline float clampOutput (float x) noexcept { return std::clamp (rwgl7304::finiteOrZero (x), -outputLimit, outputLimit); }

// Both channels run in the low two lanes of one Float4. Every lane operation is the IEEE
// single-precision one the per-channel form used, in the same order, so each lane rounds as
// before; the shapers' tanh is a vector evaluation within a few ulp of the maths library's.
using simd::Float4;

/** Filter memories with non-finite and denormal-range values flushed to 0, lane by lane. */
inline Float4 cleanMemory (Float4 x) noexcept
{
    return selectLessOrEqual (Float4::broadcast (1.0e-20f), abs (x), finiteOrZero (x), Float4::zero());
}

inline Float4 clampOutput (Float4 x) noexcept
{
    return simd::clamp (finiteOrZero (x), Float4::broadcast (-outputLimit), Float4::broadcast (outputLimit));
}

inline Float4 signOf (Float4 x) noexcept
{
    const auto zero = Float4::zero();
    return selectGreater (x, zero, Float4::broadcast (1.0f), selectLess (x, zero, Float4::broadcast (-1.0f), zero));
}

/** The maths library's tanh of the two low lanes, 0 in the others. */
inline Float4 libraryTanhOf (Float4 x) noexcept
{
    return Float4::set (std::tanh (x.lane0()), std::tanh (x.lane1()), 0.0f, 0.0f);
}

inline Float4 onePoleStep (Float4 memory, Float4 towards, float coefficient) noexcept
{
    return cleanMemory (memory + (towards - memory) * Float4::broadcast (coefficient));
}

/** Lane 0 from the first channel, lane 1 from the second, or the first again for mono. */
inline Float4 loadPair (const float* first, const float* second, int i) noexcept
{
    return Float4::set (first[i], second != nullptr ? second[i] : first[i], 0.0f, 0.0f);
}

inline void storePair (Float4 x, float* first, float* second, int i) noexcept
{
    first[i] = x.lane0();

    if (second != nullptr)
        second[i] = x.lane1();
}

inline float smoothStep (float u) noexcept { return (3.0f - 2.0f * u) * u * u; }

ToneSettings sanitise (const ToneSettings& s) noexcept
{
    ToneSettings out;
    out.tiltDb = std::isfinite (s.tiltDb) ? std::clamp (s.tiltDb, -6.0f, 6.0f) : 0.0f;
    out.driveDb = (std::isfinite (s.driveDb) && s.driveDb > 0.0f) ? std::min (s.driveDb, driveMaxDb) : 0.0f;
    out.character = std::isfinite (s.character) ? std::clamp (s.character, 0.0f, 1.0f) : 0.35f;
    return out;
}

/** Saturator parameters derived once per sub-block from the ramped drive (dB) and character. */
struct SaturatorBlockParameters
{
    float driveGain = 1.0f;
    float inverseDriveGain = 1.0f;
    float shapeGain = 1.0f;
    float inverseShapeGain = 1.0f;
    float oddGain = 1.0f;
    float evenGain = 0.0f;
    float biasLimit = 0.02f;
    float amount = 0.0f;
    float outGain = 1.0f;
    float limitAmount = 0.0f;
};
} // namespace

//==============================================================================
struct ToneSaturationEngine::Impl
{
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    void prepare (double newSampleRate, int newMaxBlockSize, int newNumChannels, std::vector<float>* sharedBlocks);
    void reset() noexcept;
    /** Zeroes the tilt, saturator and analysis memories and forces a tilt redesign. */
    void clearProcessingState() noexcept;
    /** Aims the ramps at the sanitised settings, or sets them there at once when jump is true. */
    void updateTargets (bool jump) noexcept;
    void process (juce::AudioBuffer<float>& buffer) noexcept;
    /** Fills alignedDry with the input of latencySamples ago and pushes the block into the line. */
    void writeDryCopy (float* const* channels, int c, int n) noexcept;
    /** The tilt filter in place on the first c channels, redesigned as its ramp moves. */
    void applyTilt (float* const* channels, int c, int n) noexcept;
    SaturatorBlockParameters blockParameters (float A, float w) const noexcept;
    /** The saturator in place on M oversampled samples of one or two channels (right may be null). */
    void saturate (float* const left, float* const right, int M) noexcept;
    /** Mixes the processed block with the aligned dry copy by the activity ramp, both clamped. */
    void crossfadeWithDry (float* const* channels, int c, int n) noexcept;

    double sampleRate = defaultSampleRate;
    double oversampledRate = 2.0 * defaultSampleRate;
    int32_t numChannels = 2;
    int32_t maxBlockSize = 0;
    int32_t latencySamples = 0; // the oversampler's, in whole samples at the base rate
    juce::NormalisableRange<float> driveRange = [] {
        juce::NormalisableRange<float> range (0.0f, driveMaxDb);
        range.setSkewForCentre (driveCentreDb);
        return range;
    }();
    float saturationOnsetDb = driveRange.convertFrom0to1 (0.6f);
    ToneSettings settings; // as set, sanitised on use
    HalfBandOversampler oversampler;
    SaturatorCurves curves = saturatorCurvesFor (simd::Path::baseline);
    // The input delayed by the latency, for the crossfade and the idle pass-through.
    FiniteDelayLine dryDelay;
    juce::AudioBuffer<float> alignedDry;
    Ramp tiltRamp, activityRamp, driveRamp, characterRamp;
    std::array<TiltSection, 2> tiltSections;
    float lastTiltDb = noTiltDesigned;
    // Analysis memories shared by both channels, at the oversampled rate.
    float fastLevel = 0.0f, slowLevel = 0.0f;
    float lowBand = 0.0f, lowMidBand = 0.0f;
    float lowEnvelope = 0.0f, midEnvelope = 0.0f, highEnvelope = 0.0f;
    float peakEnvelope = 0.0f;
    std::array<SaturatorState, 2> saturatorStates;
    // One-pole coefficients at the oversampled rate, set by prepare.
    float preFilterCoefficient = 0.0f;
    float distortionFilterCoefficient = 0.0f;
    float fastLevelCoefficient = 0.0f;
    float slowLevelCoefficient = 0.0f;
    float bandEnvelopeCoefficient = 0.0f;
    float lowBandCoefficient = 0.0f;
    float lowMidBandCoefficient = 0.0f;
    float squareMeanCoefficient = 0.0f;
    float dcBlockerPole = 0.0f;
    float peakRiseCoefficient = 0.0f;
    float peakFallCoefficient = 0.0f;
    bool idle = false;   // passing the dry copy through; the next active block starts clean
    bool primed = false; // the first process after prepare or reset jumps the ramps
};

//==============================================================================
void ToneSaturationEngine::Impl::prepare (double newSampleRate, int newMaxBlockSize, int newNumChannels,
                                          std::vector<float>* sharedBlocks)
{
    sampleRate = cleanSampleRate (newSampleRate, sample_rate_rules::positiveWithin8kTo384kElse48k);
    oversampledRate = 2.0 * sampleRate;
    numChannels = std::clamp (newNumChannels, 1, 2);
    maxBlockSize = std::max (1, newMaxBlockSize);

    // Always two channels, so a mono/stereo change never re-creates it.
    oversampler.prepare (2, maxBlockSize, sharedBlocks);
    curves = saturatorCurvesFor (simd::activePath());

    const auto latency = oversampler.getLatencyInSamples();
    latencySamples = std::isfinite (latency) ? std::max (0, (int) std::nearbyint (latency)) : 0;

    dryDelay.prepare (2, latencySamples);
    alignedDry.setSize (2, maxBlockSize, false, false, false);
    alignedDry.clear();

    tiltRamp.reset ((int) std::floor (0.02 * sampleRate));
    activityRamp.reset ((int) std::floor (0.015 * sampleRate));
    driveRamp.reset ((int) std::floor (0.03 * oversampledRate));
    characterRamp.reset ((int) std::floor (0.03 * oversampledRate));

    const auto f = oversampledRate;
    preFilterCoefficient = frequencyCoefficient (800.0, f);
    distortionFilterCoefficient = frequencyCoefficient (5500.0, f);
    fastLevelCoefficient = timeCoefficient (0.020, f);
    slowLevelCoefficient = timeCoefficient (0.340, f);
    bandEnvelopeCoefficient = timeCoefficient (0.014, f);
    lowBandCoefficient = frequencyCoefficient (190.0, f);
    lowMidBandCoefficient = frequencyCoefficient (2400.0, f);
    squareMeanCoefficient = timeCoefficient (0.120, f);
    dcBlockerPole = dcBlockerPoleFor (f);
    peakRiseCoefficient = timeCoefficient (0.002, f);
    peakFallCoefficient = timeCoefficient (0.020, f);

    reset();
    updateTargets (true);
}

void ToneSaturationEngine::Impl::reset() noexcept
{
    primed = false;

    oversampler.reset();

    dryDelay.reset();
    clearProcessingState();
    idle = false;
    updateTargets (true);
}

void ToneSaturationEngine::Impl::clearProcessingState() noexcept
{
    for (auto& section : tiltSections)
    {
        section.x1 = 0.0f;
        section.y1 = 0.0f;
    }

    saturatorStates.fill ({});
    fastLevel = slowLevel = 0.0f;
    lowBand = lowMidBand = 0.0f;
    lowEnvelope = midEnvelope = highEnvelope = 0.0f;
    peakEnvelope = 0.0f;
    lastTiltDb = noTiltDesigned;
}

void ToneSaturationEngine::Impl::updateTargets (bool jump) noexcept
{
    const auto s = sanitise (settings);
    const bool inactive = std::abs (s.tiltDb) < 0.01f && s.driveDb < 0.01f;

    setTargetOrJump (tiltRamp, s.tiltDb, jump);
    setTargetOrJump (activityRamp, inactive ? 0.0f : 1.0f, jump);
    setTargetOrJump (driveRamp, s.driveDb, jump);
    setTargetOrJump (characterRamp, s.character, jump);
}

//==============================================================================
void ToneSaturationEngine::Impl::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const int n = buffer.getNumSamples();
    const int c = std::min (buffer.getNumChannels(), 2);

    if (! oversampler.isPrepared() || c <= 0 || n <= 0 || n > maxBlockSize)
        return;

    updateTargets (! primed);
    primed = true;

    float* channels[2] = { buffer.getWritePointer (0), c > 1 ? buffer.getWritePointer (1) : nullptr };

    if (! activityRamp.isSmoothing() && activityRamp.getTargetValue() <= 0.0f)
    {
        // The block is its own dry copy: delayed in place, nothing to mix.
        idle = true;
        dryDelay.process (channels, channels, c, n);
        return;
    }

    if (idle)
    {
        idle = false;
        oversampler.reset();
        clearProcessingState();
    }

    writeDryCopy (channels, c, n);
    applyTilt (channels, c, n);

    oversampler.processSamplesUp (channels, c, n);
    saturate (oversampler.getOversampledChannel (0), c > 1 ? oversampler.getOversampledChannel (1) : nullptr, 2 * n);
    oversampler.processSamplesDown (channels, c, n);

    crossfadeWithDry (channels, c, n);
}

void ToneSaturationEngine::Impl::writeDryCopy (float* const* channels, int c, int n) noexcept
{
    float* dry[2] = { alignedDry.getWritePointer (0), c > 1 ? alignedDry.getWritePointer (1) : nullptr };
    dryDelay.process (channels, dry, c, n);
}

void ToneSaturationEngine::Impl::applyTilt (float* const* channels, int c, int n) noexcept
{
    float* const left = channels[0];
    float* const right = c > 1 ? channels[1] : nullptr;
    auto& first = tiltSections[0];
    auto& second = tiltSections[1];

    // Memories in locals: a store to the samples could otherwise alias them.
    auto x1 = Float4::set (first.x1, second.x1, 0.0f, 0.0f);
    auto y1 = Float4::set (first.y1, second.y1, 0.0f, 0.0f);

    for (int start = 0; start < n; start += tiltRedesignInterval)
    {
        const int length = std::min (tiltRedesignInterval, n - start);
        const float t = tiltRamp.skip (length);

        if (std::abs (t - lastTiltDb) > 0.005f)
        {
            for (auto& section : tiltSections)
                designTilt (section, (double) t, sampleRate);

            lastTiltDb = t;
        }

        const auto b0 = Float4::set (first.b0, second.b0, 0.0f, 0.0f);
        const auto b1 = Float4::set (first.b1, second.b1, 0.0f, 0.0f);
        const auto a1 = Float4::set (first.a1, second.a1, 0.0f, 0.0f);

        for (int i = start; i < start + length; ++i)
        {
            const auto x = finiteOrZero (loadPair (left, right, i));
            const auto y = cleanMemory ((b0 * x + b1 * x1) - a1 * y1);
            x1 = x;
            y1 = y;
            storePair (y, left, right, i);
        }
    }

    // A mono block leaves the second channel's memories as they were.
    first.x1 = x1.lane0();
    first.y1 = y1.lane0();

    if (right != nullptr)
    {
        second.x1 = x1.lane1();
        second.y1 = y1.lane1();
    }
}

SaturatorBlockParameters ToneSaturationEngine::Impl::blockParameters (float A, float w) const noexcept
{
    SaturatorBlockParameters p;
    p.driveGain = std::max (1.0f, std::pow (10.0f, A / 20.0f));
    p.inverseDriveGain = 1.0f / p.driveGain;
    const float j = A / driveMaxDb;

    float v = 0.0f;

    if (A > saturationOnsetDb)
        v = std::clamp ((driveRange.convertTo0to1 (A) - 0.6f) / 0.39999998f, 0.0f, 1.0f);

    p.shapeGain = std::pow (10.0f, 0.35f * v * v);
    p.inverseShapeGain = 1.0f / p.shapeGain;
    p.oddGain = 1.0f - 0.3f * w;
    p.evenGain = 0.126f * std::pow (w, 1.5f);
    p.biasLimit = 0.08f * w + 0.02f;
    p.amount = 1.93f * std::pow (p.driveGain / std::pow (10.0f, 1.2f), -0.65f)
               * smoothStep (std::clamp (2.0f * A, 0.0f, 1.0f));
    p.outGain = std::pow (10.0f, 0.05f * (0.55f * j * j + 0.55f * j));
    p.limitAmount = smoothStep (std::clamp (j, 0.0f, 1.0f));
    return p;
}

void ToneSaturationEngine::Impl::saturate (float* const left, float* const right, int M) noexcept
{
    auto& first = saturatorStates[0];
    auto& second = saturatorStates[1];

    // Memories in locals for the whole block: a store to the samples could otherwise alias them.
    // The analysis's eight followers run as two vectors of four, the band followers after the
    // levels and bands they follow: (fast, slow, low, low-mid), then (low, mid, high, peak).
    auto levels = Float4::set (fastLevel, slowLevel, lowBand, lowMidBand);
    auto followers = Float4::set (lowEnvelope, midEnvelope, highEnvelope, peakEnvelope);
    const auto levelCoefficients = Float4::set (fastLevelCoefficient, slowLevelCoefficient, lowBandCoefficient, lowMidBandCoefficient);
    const auto followerRise = Float4::set (bandEnvelopeCoefficient, bandEnvelopeCoefficient, bandEnvelopeCoefficient, peakRiseCoefficient);
    const auto followerFall = Float4::set (bandEnvelopeCoefficient, bandEnvelopeCoefficient, bandEnvelopeCoefficient, peakFallCoefficient);

    auto preFilter = Float4::set (first.preFilter, second.preFilter, 0.0f, 0.0f);
    auto squareMean = Float4::set (first.squareMean, second.squareMean, 0.0f, 0.0f);
    auto distortion1 = Float4::set (first.distortionFilter1, second.distortionFilter1, 0.0f, 0.0f);
    auto distortion2 = Float4::set (first.distortionFilter2, second.distortionFilter2, 0.0f, 0.0f);
    auto dcInput = Float4::set (first.dcInput, second.dcInput, 0.0f, 0.0f);
    auto dcOutput = Float4::set (first.dcOutput, second.dcOutput, 0.0f, 0.0f);

    Float4 inputs[saturatorSubBlock], driven[saturatorSubBlock], evens[saturatorSubBlock];
    // Both channels' shaper arguments and curves, two floats per sample.
    constexpr int pairFloats = 2 * saturatorSubBlock + saturatorCurvesPadding;
    alignas (32) float shaped[pairFloats] {}, shapedCurve[pairFloats], hardCurve[pairFloats] {};
    float gates[saturatorSubBlock];

    for (int start = 0; start < M; start += saturatorSubBlock)
    {
        const int length = std::min (saturatorSubBlock, M - start);
        const float A = driveRamp.skip (length);
        const float w = characterRamp.skip (length);
        const auto p = blockParameters (A, w);
        const float I = p.driveGain;

        const float Z = p.limitAmount;
        const bool limiting = Z > 0.00001f;
        const float knee = 0.985f - 0.035f * Z;
        const float width = 0.02f * Z + 0.01f;
        const float ceiling = 1.0f - 0.004f * Z;

        // Three passes over the sub-block, each sample's arithmetic unchanged: what feeds the
        // shapers, then the library tanh calls in one run (a call in the middle of the sample
        // would spill every register), then the filters and limiter that follow.
        for (int k = 0; k < length; ++k)
        {
            const auto x = finiteOrZero (loadPair (left, right, start + k));
            const float a = x.lane0();
            const float b = x.lane1();
            const float m = std::max (std::abs (a), std::abs (b));

            // Each lane is the one-pole step y + (input - y) c, cleaned, of the scalar form.
            const float drivenPeak = m * I;
            const float d = (a + b) * 0.5f * I;
            levels = cleanMemory (levels + (Float4::set (drivenPeak, drivenPeak, d, d) - levels) * levelCoefficients);

            // |low|, |low-mid - low|, |d - low-mid| and m (never negative): x - 0 is x exactly.
            alignas (16) float level[4];
            levels.store (level);
            const auto followed = abs (Float4::set (level[2], level[3], d, m) - Float4::set (0.0f, level[2], level[3], 0.0f));
            const auto coefficients = selectGreater (followed, followers, followerRise, followerFall);
            followers = cleanMemory (followers + (followed - followers) * coefficients);

            alignas (16) float follower[4];
            followers.store (follower);
            const float gate = smoothStep (std::clamp ((follower[3] - 0.0005f) / 0.0035f, 0.0f, 1.0f));
            const float bias = std::clamp (0.024f * (follower[1] - 0.55f * (follower[0] + follower[2])) + 0.01f * (level[0] - level[1]),
                                           -p.biasLimit, p.biasLimit)
                               * 0.4f * gate;

            const auto R = x * Float4::broadcast (I);
            preFilter = onePoleStep (preFilter, R, preFilterCoefficient);

            const auto U = Float4::broadcast (0.4f) * preFilter + Float4::broadcast (bias);
            const auto UU = U * U;
            squareMean = onePoleStep (squareMean, UU, squareMeanCoefficient);

            inputs[k] = x;
            driven[k] = R;
            evens[k] = (UU - squareMean) * Float4::broadcast (p.shapeGain);
            (U * Float4::broadcast (p.shapeGain)).storeLow2 (shaped + 2 * k);
            (Float4::broadcast (2.0f) * (abs (R) - Float4::broadcast (hardDriveThreshold))).storeLow2 (hardCurve + 2 * k);
            gates[k] = gate;
        }

        // Past the hard-drive threshold only, where the argument is positive, the hard curve's
        // tanh is taken; elsewhere it is not used.
        curves (shaped, shapedCurve, hardCurve, length);

        for (int k = 0; k < length; ++k)
        {
            const int i = start + k;
            const auto x = inputs[k];
            const auto R = driven[k];
            const float gate = gates[k];
            const auto odd = (Float4::loadLow2 (shapedCurve + 2 * k) - Float4::loadLow2 (shaped + 2 * k)) * Float4::broadcast (p.inverseShapeGain);

            // R is a finite sample times a finite gain, never NaN, so "greater" is "not at most".
            const auto drivenMagnitude = abs (R);
            const auto threshold = Float4::broadcast (hardDriveThreshold);
            auto hard = Float4::zero();

            if (anyGreater (drivenMagnitude, threshold))
            {
                const auto bent = threshold + Float4::broadcast (0.5f) * Float4::loadLow2 (hardCurve + 2 * k);
                hard = selectLessOrEqual (drivenMagnitude, threshold, Float4::zero(), bent * signOf (R) - R);
            }

            const auto mixed = (odd * Float4::broadcast (p.oddGain) + evens[k] * Float4::broadcast (p.evenGain)) * Float4::broadcast (p.amount)
                               + Float4::broadcast (0.45f) * hard;
            const auto e = (mixed * Float4::broadcast (p.inverseDriveGain)) * Float4::broadcast (gate);

            distortion1 = onePoleStep (distortion1, e, distortionFilterCoefficient);
            distortion2 = onePoleStep (distortion2, distortion1, distortionFilterCoefficient);

            const auto q = x * Float4::broadcast (p.outGain);
            auto o = (x + distortion2) * Float4::broadcast (p.outGain);

            if (limiting)
            {
                const auto absO = abs (o);
                const auto kneeLanes = Float4::broadcast (knee);

                if (anyGreater (absO, kneeLanes))
                {
                    const auto widthLanes = Float4::broadcast (width);
                    const auto curve = libraryTanhOf ((absO - kneeLanes) / widthLanes);
                    const auto limited = min (Float4::broadcast (ceiling), kneeLanes + widthLanes * curve);
                    const auto pulled = o + (limited * signOf (o) - o) * Float4::broadcast (Z);
                    o = selectGreater (absO, kneeLanes, pulled, o);
                }
            }

            // Only the added part is DC-blocked, so the clean signal keeps its low end.
            const auto r = o - q;
            const auto P = cleanMemory ((r - dcInput) + Float4::broadcast (dcBlockerPole) * dcOutput);
            dcInput = r;
            dcOutput = P;

            storePair (clampOutput (q + P), left, right, i);
        }
    }

    alignas (16) float level[4], follower[4];
    levels.store (level);
    followers.store (follower);
    fastLevel = level[0];
    slowLevel = level[1];
    lowBand = level[2];
    lowMidBand = level[3];
    lowEnvelope = follower[0];
    midEnvelope = follower[1];
    highEnvelope = follower[2];
    peakEnvelope = follower[3];

    const auto storeLane = [&] (SaturatorState& S, float (Float4::*lane)() const noexcept) {
        S.preFilter = (preFilter.*lane)();
        S.squareMean = (squareMean.*lane)();
        S.distortionFilter1 = (distortion1.*lane)();
        S.distortionFilter2 = (distortion2.*lane)();
        S.dcInput = (dcInput.*lane)();
        S.dcOutput = (dcOutput.*lane)();
    };

    // A mono block leaves the second channel's memories as they were.
    storeLane (first, &Float4::lane0);

    if (right != nullptr)
        storeLane (second, &Float4::lane1);
}

void ToneSaturationEngine::Impl::crossfadeWithDry (float* const* channels, int c, int n) noexcept
{
    const float* dryChannels[2] = { alignedDry.getReadPointer (0), alignedDry.getReadPointer (1) };

    for (int i = 0; i < n; ++i)
    {
        const float a = activityRamp.getNextValue();

        for (int ch = 0; ch < c; ++ch)
        {
            const float dry = dryChannels[ch][i];

            if (a <= 0.0f)
            {
                channels[ch][i] = dry;
            }
            else
            {
                const float y = clampOutput (channels[ch][i]);
                channels[ch][i] = clampOutput (dry + (y - dry) * a);
            }
        }
    }
}

//==============================================================================
ToneSaturationEngine::ToneSaturationEngine() : impl (new Impl()) {}
ToneSaturationEngine::~ToneSaturationEngine() = default;

void ToneSaturationEngine::prepare (double sampleRate, int maxBlockSize, int numChannels,
                                    std::vector<float>* sharedOversampledBlocks)
{
    impl->prepare (sampleRate, maxBlockSize, numChannels, sharedOversampledBlocks);
}

void ToneSaturationEngine::reset() noexcept { impl->reset(); }

void ToneSaturationEngine::setParameters (const ToneSettings& settings) noexcept { impl->settings = settings; }

void ToneSaturationEngine::process (juce::AudioBuffer<float>& buffer) noexcept { impl->process (buffer); }

int ToneSaturationEngine::getLatencySamples() const noexcept { return impl->latencySamples; }
} // namespace rwgl7304
