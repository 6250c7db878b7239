/*
 * Adds a tilt EQ and a drive-dependent saturator to a block while keeping the output aligned with
 * a delayed dry copy. process takes a dry copy through rings sized by the oversampler's latency
 * and tilts the block in place at the base rate. It then upsamples by two, saturates, downsamples
 * back into the buffer, and crossfades with the dry copy by the activity ramp. When settings leave
 * the engine inactive, the delayed dry copy is output instead, so the latency stays the same
 * either way. prepare must run before process, and a block longer than the prepared size is left
 * untouched.
 */
#include "ToneSaturationEngine.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace rwgl7304
{
namespace
{
// Used when a sample rate is NaN, infinite or not above 0.
constexpr double defaultSampleRate = 48000.0;
// The tilt's pre-warp needs its 700 Hz pivot well below Nyquist, and the ramp
// lengths must fit an int: the same range the processor accepts.
constexpr double minSampleRate = 8000.0;
constexpr double maxSampleRate = 384000.0;

constexpr double tiltPivotRadians = 4398.22971502571; // 2 pi 700
// Start value for lastTiltDb, far outside the sanitised ±6 dB, so the first tilt chunk after a
// clear always redesigns.
constexpr float noTiltDesigned = 1.0e9f;
// Every processed output sample is held within ±8.
constexpr float outputLimit = 8.0f;
// Driven samples above this magnitude get the extra hard-clip term in saturate.
constexpr float hardDriveThreshold = 2.6f;
// Tilt coefficients are recomputed at most once per 16 base-rate samples.
constexpr int tiltRedesignInterval = 16;
// Saturator parameters are recomputed once per 32 oversampled samples.
constexpr int saturatorSubBlock = 32;

/** A sample rate in Hz made usable: non-finite or not above 0 gives 48 kHz. */
double sanitiseSampleRate (double sampleRate) noexcept
{
    if (! std::isfinite (sampleRate) || sampleRate <= 0.0)
        return defaultSampleRate;

    // A valid but out-of-range rate is pulled in, e.g. 4000 Hz becomes 8000 Hz.
    return std::clamp (sampleRate, minSampleRate, maxSampleRate);
}

/** One-pole smoothing coefficient for a corner of fc Hz at rate f Hz, for y += c (x - y). */
float frequencyCoefficient (double fc, double f) noexcept
{
    // The corner is capped at 0.45 f to stay below Nyquist. Example: fc 800 Hz at 96 kHz gives 1 -
    // exp(-0.0524), about 0.051.
    return (float) std::clamp (1.0 - std::exp (-2.0 * juce::MathConstants<double>::pi * std::min (fc, 0.45 * f) / f), 0.0, 1.0);
}

/** One-pole smoothing coefficient for a time constant of T seconds at rate f Hz. */
float timeCoefficient (double T, double f) noexcept
{
    // Example: T = 0.02 s at 96 kHz gives 1 - exp(-1/1920), about 0.00052.
    return (float) std::clamp (1.0 - std::exp (-1.0 / (f * T)), 0.0, 1.0);
}

/** Pole of the 5 Hz DC blocker at rate f Hz. */
float dcBlockerPoleFor (double f) noexcept
{
    // At 96 kHz the pole is exp(-0.000327), about 0.99967; the upper clamp keeps it below 1.
    return (float) std::clamp (std::exp (-2.0 * juce::MathConstants<double>::pi * std::min (5.0, 0.45 * f) / f), 0.0, 0.999999);
}

/** First-order tilt section: coefficients and memories. */
struct TiltSection
{
    // The defaults make a section that passes its input unchanged: b0 1, b1 and a1 0.
    float b0 = 1.0f;
    float b1 = 0.0f;
    float a1 = 0.0f;
    // Previous input and output, used by the difference y = b0 x + b1 x1 - a1 y1.
    float x1 = 0.0f;
    float y1 = 0.0f;
};

/** Bilinear transform, pre-warped at 700 Hz, of K (s + F) / (s + G): -t dB towards
    0 Hz, +t dB towards Nyquist, exactly 0 dB at the pivot. Keeps the memories. */
void designTilt (TiltSection& section, double tiltDb, double sampleRate) noexcept
{
    const auto rate = sampleRate > 0.0 ? sampleRate : defaultSampleRate;
    // K and J are reciprocal gains; with F = W J and G = W / J the response is K J² = -t dB at DC,
    // K = +t dB at high frequency, and |K (jW + F) / (jW + G)| = K J = 1 at the pivot.
    const auto K = std::pow (10.0, tiltDb / 20.0);
    const auto J = std::pow (10.0, -tiltDb / 20.0);
    const auto W = tiltPivotRadians;
    const auto F = W * J;
    const auto G = W / std::max (J, 1.0e-9);
    // Pre-warp constant, so the bilinear map puts the analog pivot exactly at 700 Hz.
    const auto C = W / std::tan (W / (2.0 * rate));

    // Substituting s = C (1 - z^-1) / (1 + z^-1) and dividing by G + C gives these three
    // coefficients.
    const auto b0 = (float) (K * (F + C) / (G + C));
    const auto b1 = (float) (K * (F - C) / (G + C));
    const auto a1 = (float) ((G - C) / (G + C));

    // A non-finite coefficient falls back to the pass-through value.
    section.b0 = std::isfinite (b0) ? b0 : 1.0f;
    section.b1 = std::isfinite (b1) ? b1 : 0.0f;
    section.a1 = std::isfinite (a1) ? a1 : 0.0f;
}

/** Per-channel saturator memories. */
struct SaturatorState
{
    // Per channel: the 800 Hz pre-filter output, the mean square of the shaped input, two cascaded
    // 5.5 kHz low-pass stages, and the DC blocker's last input and output.
    float preFilter = 0.0f;
    float squareMean = 0.0f;
    float distortionFilter1 = 0.0f;
    float distortionFilter2 = 0.0f;
    float dcInput = 0.0f;
    float dcOutput = 0.0f;
};

// Written as one magnitude test (false for NaN) so the compiler can select without a branch.
inline float finiteOrZero (float x) noexcept { return std::abs (x) <= std::numeric_limits<float>::max() ? x : 0.0f; }

/** A filter memory with non-finite and denormal-range values flushed to 0. */
inline float cleanMemory (float x) noexcept
{
    const float magnitude = std::abs (x);
    // A magnitude below 1e-20 becomes 0, as does NaN or infinity, so decaying memories settle at
    // exact 0.
    return (magnitude >= 1.0e-20f && magnitude <= std::numeric_limits<float>::max()) ? x : 0.0f;
}

// NaN and infinities become 0 before the ±8 clamp.
inline float clampOutput (float x) noexcept { return std::clamp (finiteOrZero (x), -outputLimit, outputLimit); }

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with zero slope at both ends; callers clamp u to 0..1 first.
inline float smoothStep (float u) noexcept { return (3.0f - 2.0f * u) * u * u; }

// Gives 0 for both 0 and NaN, since both comparisons are false.
inline float signOf (float x) noexcept { return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f); }

ToneSettings sanitise (const ToneSettings& s) noexcept
{
    ToneSettings out;
    // NaN tilt becomes 0 dB, NaN or non-positive drive becomes 0 dB, and NaN character becomes
    // 0.35.
    out.tiltDb = std::isfinite (s.tiltDb) ? std::clamp (s.tiltDb, -6.0f, 6.0f) : 0.0f;
    out.driveDb = (std::isfinite (s.driveDb) && s.driveDb > 0.0f) ? std::min (s.driveDb, 24.0f) : 0.0f;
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

    double sampleRate = defaultSampleRate;
    // The oversampler is made with one stage, so the saturator and its coefficients run at twice
    // the base rate.
    double oversampledRate = 2.0 * defaultSampleRate;
    int32_t numChannels = 2;
    int32_t maxBlockSize = 0;
    int32_t latencySamples = 0;
    juce::NormalisableRange<float> driveRange { 0.0f, 24.0f, 0.0f, 0.7066951f };
    // The drive in dB at 0.6 of the skewed 0..24 dB range; below it the shape gain stays at 1.
    float saturationOnsetDb = driveRange.convertFrom0to1 (0.6f);
    ToneSettings settings;
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
    // One ring per channel of latencySamples + 1 slots, so the slot after the write position holds
    // the input from latencySamples ago.
    std::array<std::vector<float>, 2> dryDelayLines;
    int32_t dryWriteIndex = 0;
    juce::AudioBuffer<float> alignedDry;
    Ramp tiltRamp, activityRamp, driveRamp, characterRamp;
    std::array<TiltSection, 2> tiltSections;
    // The tilt the sections were last designed for.
    float lastTiltDb = noTiltDesigned;
    float fastLevel = 0.0f, slowLevel = 0.0f;
    float lowBand = 0.0f, lowMidBand = 0.0f;
    float lowEnvelope = 0.0f, midEnvelope = 0.0f, highEnvelope = 0.0f;
    float peakEnvelope = 0.0f;
    std::array<SaturatorState, 2> saturatorStates;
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
    // Set while the bypass path runs, so the next active block clears stale filter state first.
    bool idle = false;
    // False until the first process after reset; that block jumps the ramps instead of gliding.
    bool primed = false;

    //==============================================================================
    void prepare (double newSampleRate, int newMaxBlockSize, int newNumChannels)
    {
        sampleRate = sanitiseSampleRate (newSampleRate);
        oversampledRate = 2.0 * sampleRate;
        numChannels = std::clamp (newNumChannels, 1, 2);
        maxBlockSize = std::max (1, newMaxBlockSize);

        // Always two channels, so a mono/stereo change never re-creates it.
        oversampler = std::make_unique<juce::dsp::Oversampling<float>> (
            2, 1, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, true);
        // An integer latency lets the dry rings delay by whole samples and match the processed
        // path exactly.
        oversampler->setUsingIntegerLatency (true);
        oversampler->initProcessing ((size_t) maxBlockSize);

        const auto latency = oversampler->getLatencyInSamples();
        // The reported latency in base-rate samples, rounded; a non-finite value becomes 0.
        latencySamples = std::isfinite (latency) ? std::max (0, (int) std::nearbyint (latency)) : 0;

        for (auto& line : dryDelayLines)
            line.assign ((size_t) latencySamples + 1, 0.0f);

        dryWriteIndex = 0;
        // Always two channels, so crossfadeWithDry can take channel 1's pointer even for a mono
        // block.
        alignedDry.setSize (2, maxBlockSize, false, false, false);
        alignedDry.clear();

        // Tilt and activity are consumed per base-rate sample, drive and character per oversampled
        // sample. Example at 48 kHz: tilt ramps over 960 samples, drive over 2880 samples at 96
        // kHz.
        tiltRamp.reset ((int) std::floor (0.02 * sampleRate));
        activityRamp.reset ((int) std::floor (0.015 * sampleRate));
        driveRamp.reset ((int) std::floor (0.03 * oversampledRate));
        characterRamp.reset ((int) std::floor (0.03 * oversampledRate));

        const auto f = oversampledRate;
        // All these coefficients are computed for the oversampled rate, because only saturate uses
        // them.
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

    void reset() noexcept
    {
        // Makes the next process jump every ramp to the current settings.
        primed = false;

        if (oversampler != nullptr)
            oversampler->reset();

        for (auto& line : dryDelayLines)
            std::fill (line.begin(), line.end(), 0.0f);

        dryWriteIndex = 0;
        clearProcessingState();
        idle = false;
        updateTargets (true);
    }

    /** Zeroes the tilt, saturator and analysis memories and forces a tilt redesign. */
    void clearProcessingState() noexcept
    {
        for (auto& section : tiltSections)
        {
            section.x1 = 0.0f;
            section.y1 = 0.0f;
        }

        // Each channel's saturator memories go back to their default 0.
        saturatorStates.fill ({});
        fastLevel = slowLevel = 0.0f;
        lowBand = lowMidBand = 0.0f;
        lowEnvelope = midEnvelope = highEnvelope = 0.0f;
        peakEnvelope = 0.0f;
        lastTiltDb = noTiltDesigned;
    }

    void updateTargets (bool jump) noexcept
    {
        // The engine counts as inactive when tilt is under 0.01 dB in size and drive is under 0.01
        // dB.
        const auto s = sanitise (settings);
        const bool inactive = std::abs (s.tiltDb) < 0.01f && s.driveDb < 0.01f;

        // A jump sets both the current and the target value; otherwise the ramp glides linearly
        // from where it is.
        const auto setRamp = [jump] (Ramp& ramp, float target)
        {
            if (jump)
                ramp.setCurrentAndTargetValue (target);
            else
                ramp.setTargetValue (target);
        };

        setRamp (tiltRamp, s.tiltDb);
        // Activity 1 selects the processed signal and 0 the dry one; crossfadeWithDry blends
        // between them.
        setRamp (activityRamp, inactive ? 0.0f : 1.0f);
        setRamp (driveRamp, s.driveDb);
        setRamp (characterRamp, s.character);
    }

    //==============================================================================
    void process (juce::AudioBuffer<float>& buffer) noexcept
    {
        const int n = buffer.getNumSamples();
        const int c = std::min (buffer.getNumChannels(), 2);

        if (oversampler == nullptr || c <= 0 || n <= 0 || n > maxBlockSize)
            return;

        // Settings are read once per block, so a change made with setParameters is heard from the
        // next block.
        updateTargets (! primed);
        primed = true;

        float* channels[2] = { buffer.getWritePointer (0), c > 1 ? buffer.getWritePointer (1) : nullptr };

        // The bypass is taken only after the activity fade has fully reached 0. The output is
        // still the delayed dry copy, so the latency does not change between bypass and
        // processing.
        if (! activityRamp.isSmoothing() && activityRamp.getTargetValue() <= 0.0f)
        {
            idle = true;
            writeDryCopy (channels, c, n);

            for (int ch = 0; ch < c; ++ch)
                std::copy (alignedDry.getReadPointer (ch), alignedDry.getReadPointer (ch) + n, channels[ch]);

            return;
        }

        // Leaving bypass clears the oversampler and the filter memories, so state from before the
        // bypass is not heard. The dry rings stay, because writeDryCopy kept feeding them.
        if (idle)
        {
            idle = false;
            oversampler->reset();
            clearProcessingState();
        }

        // The dry copy must be taken before applyTilt overwrites the channels in place.
        writeDryCopy (channels, c, n);
        applyTilt (channels, c, n);

        juce::dsp::AudioBlock<float> block (channels, (size_t) c, (size_t) n);
        // The upsampled block holds 2n samples per channel.
        auto upsampled = oversampler->processSamplesUp (block);
        saturate (upsampled, c);
        // Downsampling writes n samples back into the buffer's own channels through block.
        oversampler->processSamplesDown (block);

        crossfadeWithDry (channels, c, n);
    }

    /** Fills alignedDry with the input of latencySamples ago and pushes the block into the rings. */
    void writeDryCopy (float* const* channels, int c, int n) noexcept
    {
        const int L = latencySamples;

        // With no latency the dry copy is just the sanitised input.
        if (L == 0)
        {
            for (int ch = 0; ch < c; ++ch)
            {
                auto* dry = alignedDry.getWritePointer (ch);

                for (int i = 0; i < n; ++i)
                    dry[i] = finiteOrZero (channels[ch][i]);
            }

            return;
        }

        // Example with L = 2 and a ring of 3: x0 is written at slot 0. Two steps later, writing x2
        // at slot 2 reads slot 0, so dry[2] = x0.
        const int ringSize = L + 1;
        int index = dryWriteIndex;

        for (int ch = 0; ch < c; ++ch)
        {
            auto* ring = dryDelayLines[(size_t) ch].data();
            auto* dry = alignedDry.getWritePointer (ch);
            // Each channel starts from the same write index, so the rings move in step and the
            // final index is the same for every channel.
            index = dryWriteIndex;

            for (int i = 0; i < n; ++i)
            {
                ring[index] = finiteOrZero (channels[ch][i]);
                const int readIndex = index + 1 == ringSize ? 0 : index + 1;
                dry[i] = ring[readIndex];
                index = readIndex;
            }
        }

        dryWriteIndex = index;
    }

    void applyTilt (float* const* channels, int c, int n) noexcept
    {
        for (int start = 0; start < n; start += tiltRedesignInterval)
        {
            const int length = std::min (tiltRedesignInterval, n - start);
            // skip advances the ramp by the whole chunk and returns its value at the chunk's end;
            // that value holds for all 16 samples.
            const float t = tiltRamp.skip (length);

            // Redesigning keeps x1 and y1, so a tilt change does not reset the filter's state.
            if (std::abs (t - lastTiltDb) > 0.005f)
            {
                for (auto& section : tiltSections)
                    designTilt (section, (double) t, sampleRate);

                lastTiltDb = t;
            }

            for (int ch = 0; ch < c; ++ch)
            {
                auto& s = tiltSections[(size_t) ch];
                auto* samples = channels[ch] + start;

                for (int i = 0; i < length; ++i)
                {
                    const float x = finiteOrZero (samples[i]);
                    const float y = cleanMemory (s.b0 * x + s.b1 * s.x1 - s.a1 * s.y1);
                    s.x1 = x;
                    s.y1 = y;
                    samples[i] = y;
                }
            }
        }
    }

    SaturatorBlockParameters blockParameters (float A, float w) const noexcept
    {
        SaturatorBlockParameters p;
        // A drive of 12 dB gives a gain of about 3.98; the floor of 1 covers a negative ramp
        // value.
        p.driveGain = std::max (1.0f, std::pow (10.0f, A / 20.0f));
        p.inverseDriveGain = 1.0f / p.driveGain;
        const float j = A / 24.0f;

        float v = 0.0f;

        // v rises from 0 at the onset drive to 1 at the top of the range: (normalised - 0.6) /
        // 0.4.
        if (A > saturationOnsetDb)
            v = std::clamp ((driveRange.convertTo0to1 (A) - 0.6f) / 0.39999998f, 0.0f, 1.0f);

        // The shape gain ranges from 1 to 10^0.35, about 2.24, when v is 1.
        p.shapeGain = std::pow (10.0f, 0.35f * v * v);
        p.inverseShapeGain = 1.0f / p.shapeGain;
        // Character 0 gives odd 1 and even 0; character 1 gives odd 0.7 and even 0.126.
        p.oddGain = 1.0f - 0.3f * w;
        p.evenGain = 0.126f * std::pow (w, 1.5f);
        p.biasLimit = 0.08f * w + 0.02f;
        // The smoothStep fades the amount in over the first 0.5 dB of drive. Example: at 12 dB the
        // amount is 1.93 · (3.98 / 15.85)^-0.65, about 4.74; at 24 dB it is 1.93.
        p.amount = 1.93f * std::pow (p.driveGain / std::pow (10.0f, 1.2f), -0.65f)
                   * smoothStep (std::clamp (2.0f * A, 0.0f, 1.0f));
        // Output make-up: j = 1 gives 10^0.055, about +1.1 dB; j = 0.5 gives about +0.41 dB.
        p.outGain = std::pow (10.0f, 0.05f * (0.55f * j * j + 0.55f * j));
        p.limitAmount = smoothStep (std::clamp (j, 0.0f, 1.0f));
        return p;
    }

    void saturate (juce::dsp::AudioBlock<float>& block, int c) noexcept
    {
        // The oversampled block is twice the base-rate block.
        const int M = (int) block.getNumSamples();
        float* samples[2] = { block.getChannelPointer (0), c > 1 ? block.getChannelPointer (1) : nullptr };

        for (int start = 0; start < M; start += saturatorSubBlock)
        {
            const int length = std::min (saturatorSubBlock, M - start);
            const float A = driveRamp.skip (length);
            const float w = characterRamp.skip (length);
            const auto p = blockParameters (A, w);
            const float I = p.driveGain;

            const float Z = p.limitAmount;
            const bool limiting = Z > 0.00001f;
            // Example: Z = 1 gives a knee of 0.95, a width of 0.03 and a ceiling of 0.996.
            const float knee = 0.985f - 0.035f * Z;
            const float width = 0.02f * Z + 0.01f;
            const float ceiling = 1.0f - 0.004f * Z;

            for (int i = start; i < start + length; ++i)
            {
                const float a = finiteOrZero (samples[0][i]);
                // In mono the second detector input is the first, so the detectors see one
                // channel.
                const float b = c > 1 ? finiteOrZero (samples[1][i]) : a;
                const float m = std::max (std::abs (a), std::abs (b));

                // The peak envelope is shared by both channels: about 2 ms to rise, 20 ms to fall.
                peakEnvelope = cleanMemory (peakEnvelope + (m - peakEnvelope) * (m > peakEnvelope ? peakRiseCoefficient : peakFallCoefficient));
                // The gate is 0 below a peak of 0.0005 and 1 above 0.004, so near-silent input
                // gets no added distortion or bias.
                const float gate = smoothStep (std::clamp ((peakEnvelope - 0.0005f) / 0.0035f, 0.0f, 1.0f));

                const float drivenPeak = m * I;
                fastLevel = cleanMemory (fastLevel + (drivenPeak - fastLevel) * fastLevelCoefficient);
                // Fast minus slow level is positive on rises in the driven peak and feeds the
                // bias.
                slowLevel = cleanMemory (slowLevel + (drivenPeak - slowLevel) * slowLevelCoefficient);

                const float d = (a + b) * 0.5f * I;
                // Splitting the driven mid signal at 190 Hz and 2400 Hz gives low, lowMid - low
                // and d - lowMid bands, each followed by a 14 ms envelope.
                lowBand = cleanMemory (lowBand + (d - lowBand) * lowBandCoefficient);
                lowMidBand = cleanMemory (lowMidBand + (d - lowMidBand) * lowMidBandCoefficient);
                lowEnvelope = cleanMemory (lowEnvelope + (std::abs (lowBand) - lowEnvelope) * bandEnvelopeCoefficient);
                midEnvelope = cleanMemory (midEnvelope + (std::abs (lowMidBand - lowBand) - midEnvelope) * bandEnvelopeCoefficient);
                highEnvelope = cleanMemory (highEnvelope + (std::abs (d - lowMidBand) - highEnvelope) * bandEnvelopeCoefficient);

                // The bias grows when the mid band outweighs the low and high bands and on rising
                // levels. It is clamped to the character's limit and scaled by the gate.
                const float bias = std::clamp (0.024f * (midEnvelope - 0.55f * (lowEnvelope + highEnvelope)) + 0.01f * (fastLevel - slowLevel),
                                               -p.biasLimit, p.biasLimit)
                                   * 0.4f * gate;

                for (int ch = 0; ch < c; ++ch)
                {
                    auto& S = saturatorStates[(size_t) ch];
                    const float x = finiteOrZero (samples[ch][i]);

                    const float R = x * I;
                    // The nonlinearity is fed the driven signal low-passed at 800 Hz.
                    S.preFilter = cleanMemory (S.preFilter + (R - S.preFilter) * preFilterCoefficient);

                    const float U = 0.4f * S.preFilter + bias;
                    S.squareMean = cleanMemory (S.squareMean + (U * U - S.squareMean) * squareMeanCoefficient);

                    // U² minus its 120 ms running mean keeps the even term's DC small.
                    const float even = (U * U - S.squareMean) * p.shapeGain;
                    const float shaped = U * p.shapeGain;
                    // tanh(s) - s is only the part that departs from linear, scaled back by the
                    // inverse shape gain; for small U it is about -s³/3.
                    const float odd = (std::tanh (shaped) - shaped) * p.inverseShapeGain;

                    const float absR = std::abs (R);
                    // Above 2.6 the driven sample is softly bent toward 3.1, and hard is the
                    // difference. Example: R = 3 gives 2.6 + 0.5 tanh(0.8) ≈ 2.932, so hard ≈
                    // -0.068.
                    const float hard = absR <= hardDriveThreshold
                                           ? 0.0f
                                           : (hardDriveThreshold + 0.5f * std::tanh (2.0f * (absR - hardDriveThreshold))) * signOf (R) - R;

                    // Only the added distortion is computed here. Multiplying by the inverse drive
                    // gain returns it to input level, and the gate mutes it on quiet input.
                    const float e = ((odd * p.oddGain + even * p.evenGain) * p.amount + 0.45f * hard) * p.inverseDriveGain * gate;

                    // Two cascaded one-pole low-passes at 5.5 kHz soften the added part before it
                    // is mixed back.
                    S.distortionFilter1 = cleanMemory (S.distortionFilter1 + (e - S.distortionFilter1) * distortionFilterCoefficient);
                    S.distortionFilter2 = cleanMemory (S.distortionFilter2 + (S.distortionFilter1 - S.distortionFilter2) * distortionFilterCoefficient);
                    const float Y = S.distortionFilter2;

                    const float q = x * p.outGain;
                    float o = (x + Y) * p.outGain;

                    // The soft limiter acts only when |o| exceeds the knee, and is blended in by
                    // Z. Example: Z = 1, |o| = 1.2 gives min(0.95 + 0.03 tanh(8.3), 0.996), about
                    // 0.98.
                    if (limiting && std::abs (o) > knee)
                    {
                        const float limited = std::min (knee + width * std::tanh ((std::abs (o) - knee) / width), ceiling);
                        o = o + (limited * signOf (o) - o) * Z;
                    }

                    // Only the added part is DC-blocked, so the clean signal keeps its low end.
                    const float r = o - q;
                    // First-order DC blocker: the new output is r - previous r + pole · previous
                    // output.
                    const float P = cleanMemory (r - S.dcInput + dcBlockerPole * S.dcOutput);
                    S.dcInput = r;
                    S.dcOutput = P;

                    samples[ch][i] = clampOutput (q + P);
                }
            }
        }
    }

    void crossfadeWithDry (float* const* channels, int c, int n) noexcept
    {
        const float* dryChannels[2] = { alignedDry.getReadPointer (0), alignedDry.getReadPointer (1) };

        for (int i = 0; i < n; ++i)
        {
            // The activity ramp advances once per base-rate sample for all channels together.
            const float a = activityRamp.getNextValue();

            for (int ch = 0; ch < c; ++ch)
            {
                const float dry = dryChannels[ch][i];

                // A zero weight returns the dry sample exactly, without clamping.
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
};

//==============================================================================
ToneSaturationEngine::ToneSaturationEngine() : impl (new Impl()) {}
ToneSaturationEngine::~ToneSaturationEngine() = default;

void ToneSaturationEngine::prepare (double sampleRate, int maxBlockSize, int numChannels)
{
    impl->prepare (sampleRate, maxBlockSize, numChannels);
}

void ToneSaturationEngine::reset() noexcept { impl->reset(); }

// Only stores the settings; the next process call sanitises them and sets the ramp targets.
void ToneSaturationEngine::setParameters (const ToneSettings& settings) noexcept { impl->settings = settings; }

void ToneSaturationEngine::process (juce::AudioBuffer<float>& buffer) noexcept { impl->process (buffer); }

// The latency in base-rate samples that both the dry and the processed paths carry.
int ToneSaturationEngine::getLatencySamples() const noexcept { return impl->latencySamples; }
} // namespace rwgl7304
