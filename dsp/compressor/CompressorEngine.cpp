/*
 * Runs a three-character compressor (Fet, Tube, Vca) one sub-block of at most maxBlockSize samples
 * at a time. Each sub-block is copied and held, and a sidechain key is built and high-pass
 * filtered. All three gain computers then update per sample. The VCA gain is applied through a
 * latency delay, while the FET and Tube colour stages run only when their weight or mode needs
 * them. The dry, key and VCA paths are delayed by the colour stages' latency so writeOutput can
 * blend characters, make-up, mix, enable and key listen per sample, crossfading characters on a
 * mode change. prepare must precede process, and reset makes the next process snap to its
 * settings.
 */
#include "CompressorEngine.h"
#include "CompressorDetectorState.h"
#include "CompressorGainComputers.h"
#include "CompressorRamp.h"
#include "dsp/primitives/Decibels.h"
#include "dsp/primitives/SampleGuards.h"
#include "FetColourStage.h"
#include "dsp/primitives/GuardedDelayLine.h"
#include "TubeColourStage.h"
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

namespace rwgl7304
{
namespace
{
// Three characters, indexed 0 to 2 in every per-character array and weight set.
constexpr int numCharacters = 3;
// Ramp time for threshold, make-up, mix, the sidechain controls and the nine character ramps.
constexpr float rampMs = 20.0f;
constexpr float enableRampMs = 10.0f;
constexpr float keyListenRampMs = 8.0f;
// Length of a character crossfade: at 48 kHz, lround(0.02 × 48000) gives 960 samples.
constexpr float characterFadeSeconds = 0.02f;

// Clamps one character's ratio to 1..20 and its attack and release to the given ranges. That
// character's defaults stand in for values that are not finite.
CompressorModeSettings sanitisedCharacter (const CompressorModeSettings& in, const CompressorModeSettings& defaults,
                                           float attackLow, float attackHigh, float releaseLow, float releaseHigh) noexcept
{
    return { finiteClamped (in.ratio, defaults.ratio, 1.0f, 20.0f),
             finiteClamped (in.attackMs, defaults.attackMs, attackLow, attackHigh),
             finiteClamped (in.releaseMs, defaults.releaseMs, releaseLow, releaseHigh) };
}

// Weights with 1 at the clamped mode and 0 elsewhere, so mode 5 gives {0, 0, 1}.
std::array<float, numCharacters> oneHot (int mode) noexcept
{
    std::array<float, numCharacters> weights {};
    weights[(size_t) std::clamp (mode, 0, numCharacters - 1)] = 1.0f;
    return weights;
}

/** A character's output its stage left alone since it was last cleared: zeros, without reading them. */
struct SilentSamples
{
    // Any index reads 0, so writeSteadyChannel can take it in place of a FET or Tube pointer and
    // read no memory for that character.
    float operator[] (int) const noexcept { return 0.0f; }
};

// Character ramps per character: ratio, attack, release.
enum CharacterParameter
{
    // Offsets within each character's three consecutive ramps in characterRamps.
    ratioParameter = 0,
    attackParameter = 1,
    releaseParameter = 2,
};
} // namespace

// Holds every buffer, ramp and detector; the public CompressorEngine methods only forward to it.
struct CompressorEngine::Impl
{
    /** A copy of the settings with every field finite and within its range. */
    static CompressorSettings sanitiseSettings (const CompressorSettings& in) noexcept;

    void prepare (double newSampleRate, int newMaxBlockSize, int newNumChannels, std::vector<float>* sharedBlocks);
    void reset() noexcept;
    void process (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>* sidechain,
                  const CompressorSettings& settings) noexcept;

    void setGlobalRampsToPrepareValues() noexcept;
    void setCharacterRampsToDefaults() noexcept;
    void updateParameters (const CompressorSettings& s, bool jump) noexcept;
    void computeKeysAndGainReduction (int offset, int length, int n, const juce::AudioBuffer<float>* sidechain,
                                      bool autoRelease, int vcaFrom) noexcept;
    void runVcaElement (int length, int n, int vcaFrom) noexcept;
    int firstWeightedVcaSample (int length) const noexcept;
    void runColourStages (int length, int n) noexcept;
    void writeOutput (juce::AudioBuffer<float>& buffer, int offset, int length, int n, float& peak,
                      float& lastReduction) noexcept;
    void writeSteadyOutput (juce::AudioBuffer<float>& buffer, int offset, int length, int n, float& peak,
                            float& lastReduction) noexcept;

    // The per-sample amounts mixedSample needs: make-up as a linear gain, and mix, enable and key
    // listen as 0..1 crossfade positions.
    struct MixAmounts
    {
        float makeup, mix, enable, keyListen;
    };

    /** Where sample i's mix amounts are kept: all at 0 while their ramps rest. */
    size_t mixIndex (size_t i) const noexcept { return mixRampsAtRest ? 0 : i; }

    MixAmounts mixAmountsAt (size_t i) const noexcept
    {
        const auto at = mixIndex (i);
        return { makeupGain[at], mixAmount[at], enableAmount[at], keyListenAmount[at] };
    }

    /** The gain reduction reading of sample i under the character weights. */
    float reductionReading (const std::array<float, numCharacters>& weights, size_t i) const noexcept
    {
        // The weighted sum is scaled by the enable fade, so disabled compression reads as 0 dB.
        return (weights[0] * fetGainReductionDb[i] + weights[1] * tubeGainReductionDb[i] + weights[2] * vcaGainReductionDb[i])
               * enableAmount[mixIndex (i)];
    }

    /** One channel's output of a sample: the characters' outputs weighted, made up, mixed with the
        dry, faded by the enable ramp, replaced by the key under key listen, held. */
    static float mixedSample (const std::array<float, numCharacters>& weights, const MixAmounts& a, float dry, float fet,
                              float tube, float vca, float key) noexcept
    {
        // Example: weights {0,1,0}, make-up 2 and tube 0.3 give wet 0.6. With mix 0.5, dry 0.2 and
        // enable 1, y is 0.4; key listen 1 would replace it with the key.
        const auto wet = (weights[0] * fet + weights[1] * tube + weights[2] * vca) * a.makeup;
        auto y = dry + (wet - dry) * a.mix;
        y = dry + (y - dry) * a.enable;
        y = y + (key - y) * a.keyListen;
        return holdSample (y);
    }

    template <typename FetSamples, typename TubeSamples>
    void writeSteadyChannel (const std::array<float, numCharacters>& weights, const float* dryIn, FetSamples fet,
                             TubeSamples tube, const float* vca, const float* key, float* out, int length) const noexcept;

    juce::AudioBuffer<float>& characterOutput (int mode) noexcept
    {
        // Any mode other than Fet or Tube selects the VCA buffer.
        return mode == Fet ? fetOutput : (mode == Tube ? tubeOutput : vcaOutput);
    }
    bool stageNeeded (int mode) const noexcept;

    CompressorRamp& characterRamp (int mode, CharacterParameter parameter) noexcept
    {
        // Nine ramps in mode-major order: character m's ratio, attack and release sit at 3m, 3m+1
        // and 3m+2.
        return characterRamps[(size_t) (mode * 3 + parameter)];
    }

    FetColourStage fetStage;
    TubeColourStage tubeStage;

    // All three lines are prepared with latencySamples. This lines up the dry, key listen and VCA
    // paths, which skip the oversampler, with the FET and Tube stage outputs.
    LatencyDelayLine dryDelay;
    LatencyDelayLine keyListenDelay;
    LatencyDelayLine vcaDelay;

    // The current sub-block's input after holdSample. Keys, VCA gain and both colour stages are
    // all fed from it.
    juce::AudioBuffer<float> inputCopy;
    juce::AudioBuffer<float> delayedDry;
    juce::AudioBuffer<float> delayedKey;
    // Per-character outputs for one sub-block. FET and Tube are written only while their stage is
    // needed, and VCA only from vcaFrom on.
    juce::AudioBuffer<float> fetOutput;
    juce::AudioBuffer<float> tubeOutput;
    juce::AudioBuffer<float> vcaOutput;

    // Per-sample gain reduction in dB for each character over the current sub-block, filled by
    // computeKeysAndGainReduction.
    std::vector<float> fetGainReductionDb;
    std::vector<float> tubeGainReductionDb;
    std::vector<float> vcaGainReductionDb;
    // These hold one element until prepare sizes them to maxBlockSize. While mixRampsAtRest is
    // set, only index 0 is written and read.
    std::vector<float> makeupGain = std::vector<float> (1, 1.0f);
    std::vector<float> mixAmount = std::vector<float> (1, 1.0f);
    std::vector<float> enableAmount = std::vector<float> (1, 0.0f);
    std::vector<float> keyListenAmount = std::vector<float> (1, 0.0f);
    bool mixRampsAtRest = false; ///< the four mix amounts above hold one value for the sub-block

    // Samples from the start known to be zero in each character's output: an idle stage's output
    // is neither cleared again nor read, so a call does not bring its lines back.
    std::array<int32_t, numCharacters> silentLength {};

    // Each character keeps its own detector, and all three computers run on every sample.
    CompressorDetectorState fetDetector;
    CompressorDetectorState tubeDetector;
    CompressorDetectorState vcaDetector;

    std::array<CompressorRamp, 9> characterRamps;

    // Per-channel one-pole low-pass memory; the sidechain high-pass is the key minus this state.
    std::array<float, 2> sidechainFilterState {};
    // The NaN start values make the first comparison in the sample loop unequal, so smoothing and
    // make-up gain are computed before the memo is reused.
    float memoPoleArgument = std::numeric_limits<float>::quiet_NaN();
    float memoSmoothing = 0.0f;
    float memoMakeupDb = std::numeric_limits<float>::quiet_NaN();
    float memoMakeupGain = 1.0f;

    CompressorRamp thresholdRamp;
    CompressorRamp makeupRamp;
    CompressorRamp mixRamp;
    CompressorRamp enableRamp;
    CompressorRamp externalKeyRamp;
    CompressorRamp keyListenRamp;
    CompressorRamp sidechainHpfFrequencyRamp;
    CompressorRamp sidechainHpfEnableRamp;
    CompressorRamp sidechainGainRamp;

    // Tube detector coefficient for an 8 ms time, set in prepare.
    float tubeRmsCoefficient = 0.0f;
    VcaDetectorCoefficients vcaCoefficients;

    double sampleRate = 48000.0;
    int32_t maxBlockSize = 1;
    int32_t numChannels = 1;
    int32_t latencySamples = 0;
    // Fade length in samples and progress through it; the position equals the length when no fade
    // runs.
    int32_t modeFadeLength = 1;
    int32_t modeFadePosition = 1;
    bool modeFading = false;
    // False after reset: the next process picks the mode without a fade and jumps every ramp to
    // its target.
    bool primed = false;
    bool prepared = false;
    int32_t currentMode = 0;
    // Current weights, summing to 1. fadeStartWeights are the weights a fade began from, possibly
    // partway through an earlier fade.
    std::array<float, numCharacters> modeWeights { 1.0f, 0.0f, 0.0f };
    std::array<float, numCharacters> fadeStartWeights { 1.0f, 0.0f, 0.0f };
    // Meter values stored by process and loaded by the getters with relaxed ordering, without a
    // lock.
    std::atomic<float> peakGainReductionDb { 0.0f };
    std::atomic<float> lastGainReductionDb { 0.0f };
    // Set by each process call from whether the sidechain buffer has channels and samples.
    bool externalKeyPresent = false;
};

// Copies the settings and clamps each field. A threshold that is not finite falls back to
// compressorFallbackThresholdDb.
CompressorSettings CompressorEngine::Impl::sanitiseSettings (const CompressorSettings& in) noexcept
{
    const CompressorSettings defaults;
    CompressorSettings s = in;

    s.mode = std::clamp (in.mode, (int32_t) Fet, (int32_t) Vca);
    s.thresholdDb = finiteClamped (in.thresholdDb, compressorFallbackThresholdDb, -60.0f, 0.0f);
    s.makeupDb = finiteClamped (in.makeupDb, 0.0f, -12.0f, 18.0f);
    s.mix = finiteClamped (in.mix, 1.0f, 0.0f, 1.0f);
    s.scGainDb = finiteClamped (in.scGainDb, 0.0f, -20.0f, 20.0f);

    // A frequency that is not finite or is within float epsilon of zero means off (0). Any other
    // value, negatives included, is clamped to 20..400 Hz, so both 5 and -5 become 20.
    if (! std::isfinite (in.scHpfHz) || std::abs (in.scHpfHz) < 1.1920929e-7f)
        s.scHpfHz = 0.0f;
    else
        s.scHpfHz = std::clamp (in.scHpfHz, 20.0f, 400.0f);

    // Attack and release limits in ms per character: FET 0.02..0.8 and 50..1100, Tube 0.5..80 and
    // 80..2000, VCA 0.1..100 and 20..1200.
    s.fet = sanitisedCharacter (in.fet, defaults.fet, 0.02f, 0.8f, 50.0f, 1100.0f);
    s.tube = sanitisedCharacter (in.tube, defaults.tube, 0.5f, 80.0f, 80.0f, 2000.0f);
    s.vca = sanitisedCharacter (in.vca, defaults.vca, 0.1f, 100.0f, 20.0f, 1200.0f);
    return s;
}

void CompressorEngine::Impl::prepare (double newSampleRate, int newMaxBlockSize, int newNumChannels,
                                      std::vector<float>* sharedBlocks)
{
    sampleRate = cleanSampleRate (newSampleRate, sample_rate_rules::finiteWithin1kTo768kElse48k);
    maxBlockSize = std::max (1, newMaxBlockSize);
    // At most two channels are processed; process clears any further channels in the buffer.
    numChannels = std::clamp (newNumChannels, 1, 2);

    fetStage.prepare (sampleRate, maxBlockSize, numChannels, sharedBlocks);
    tubeStage.prepare (sampleRate, maxBlockSize, numChannels, sharedBlocks);

    // The engine's latency is the larger of the two stages' rounded latencies, floored at 0, and
    // every bypass path is delayed by it.
    latencySamples = std::max ((int32_t) std::lrint (fetStage.getLatencyInSamples()),
                               (int32_t) std::lrint (tubeStage.getLatencyInSamples()));
    latencySamples = std::max (latencySamples, 0);

    // Buffers are resized only when their shape changes, and setSize is asked to keep existing
    // memory.
    for (auto* work : { &inputCopy, &delayedDry, &delayedKey, &fetOutput, &tubeOutput, &vcaOutput })
        if (work->getNumChannels() != numChannels || work->getNumSamples() != maxBlockSize)
            work->setSize (numChannels, maxBlockSize, false, false, true);

    const auto blockLength = (size_t) maxBlockSize;
    fetGainReductionDb.assign (blockLength, 0.0f);
    tubeGainReductionDb.assign (blockLength, 0.0f);
    vcaGainReductionDb.assign (blockLength, 0.0f);
    makeupGain.assign (blockLength, 1.0f);
    mixAmount.assign (blockLength, 1.0f);
    enableAmount.assign (blockLength, 0.0f);
    keyListenAmount.assign (blockLength, 0.0f);

    for (auto* line : { &dryDelay, &keyListenDelay, &vcaDelay })
        line->prepare (numChannels, latencySamples);

    for (auto* ramp : { &thresholdRamp, &makeupRamp, &mixRamp, &externalKeyRamp, &sidechainHpfFrequencyRamp,
                        &sidechainHpfEnableRamp, &sidechainGainRamp })
        ramp->configure (sampleRate, rampMs);

    // Enable and key listen fade faster than the other controls: 10 ms and 8 ms.
    enableRamp.configure (sampleRate, enableRampMs);
    keyListenRamp.configure (sampleRate, keyListenRampMs);
    setGlobalRampsToPrepareValues();

    tubeRmsCoefficient = millisecondsToCoefficient (8.0f, sampleRate);
    vcaCoefficients = makeVcaDetectorCoefficients (sampleRate);

    setCharacterRampsToDefaults();

    // At least one sample, so dividing the fade position by it is always defined.
    modeFadeLength = std::max (1, (int32_t) std::lround (characterFadeSeconds * sampleRate));
    prepared = true;
    // reset clears every memory and leaves primed false, so the first process jumps to its
    // settings.
    reset();
}

void CompressorEngine::Impl::setGlobalRampsToPrepareValues() noexcept
{
    // Jumped targets: compression disabled, unity mix and sidechain gain, and the high-pass off
    // with 80 Hz kept for when it is switched on.
    thresholdRamp.setTarget (compressorFallbackThresholdDb, true);
    makeupRamp.setTarget (0.0f, true);
    mixRamp.setTarget (1.0f, true);
    enableRamp.setTarget (0.0f, true);
    externalKeyRamp.setTarget (0.0f, true);
    keyListenRamp.setTarget (0.0f, true);
    sidechainHpfFrequencyRamp.setTarget (80.0f, true);
    sidechainHpfEnableRamp.setTarget (0.0f, true);
    sidechainGainRamp.setTarget (1.0f, true);
}

void CompressorEngine::Impl::setCharacterRampsToDefaults() noexcept
{
    // Each character's three ramps start at its default ratio, attack and release, jumping
    // straight there.
    const CompressorSettings defaults;
    const std::array<const CompressorModeSettings*, numCharacters> characters { &defaults.fet, &defaults.tube, &defaults.vca };

    for (int mode = 0; mode < numCharacters; ++mode)
    {
        const auto& character = *characters[(size_t) mode];
        const std::array<float, 3> values { character.ratio, character.attackMs, character.releaseMs };

        for (int parameter = 0; parameter < 3; ++parameter)
        {
            auto& ramp = characterRamp (mode, (CharacterParameter) parameter);
            ramp.configure (sampleRate, rampMs);
            ramp.setTarget (values[(size_t) parameter], true);
        }
    }
}

void CompressorEngine::Impl::reset() noexcept
{
    fetStage.reset();
    tubeStage.reset();

    for (auto* line : { &dryDelay, &keyListenDelay, &vcaDelay })
        line->reset();

    fetDetector.reset();
    tubeDetector.reset();
    vcaDetector.reset();
    sidechainFilterState.fill (0.0f);
    // No character output is known silent any more, so each is cleared again on the next
    // sub-block.
    silentLength.fill (0);

    setGlobalRampsToPrepareValues();
    setCharacterRampsToDefaults();

    // Mode 0 holds only until the next process, which picks the mode from its settings because
    // primed is false.
    currentMode = 0;
    modeWeights = fadeStartWeights = oneHot (0);
    modeFading = false;
    primed = false;
    modeFadePosition = modeFadeLength;
    peakGainReductionDb.store (0.0f, std::memory_order_relaxed);
    externalKeyPresent = false;
}

void CompressorEngine::Impl::updateParameters (const CompressorSettings& s, bool jump) noexcept
{
    // With jump true every ramp lands on its target at once; otherwise each glides over its
    // configured time.
    thresholdRamp.setTarget (s.thresholdDb, jump);
    makeupRamp.setTarget (s.makeupDb, jump);
    mixRamp.setTarget (s.mix, jump);
    enableRamp.setTarget (s.enabled ? 1.0f : 0.0f, jump);
    // The external key blends in only when requested and a sidechain came with this call. Without
    // one, external equals the input, so the key is the input whatever this ramp holds.
    externalKeyRamp.setTarget (s.externalSc && externalKeyPresent ? 1.0f : 0.0f, jump);
    keyListenRamp.setTarget (s.keyListen ? 1.0f : 0.0f, jump);
    sidechainHpfEnableRamp.setTarget (s.scHpfHz > 0.0f ? 1.0f : 0.0f, jump);
    sidechainGainRamp.setTarget (dbToGainOrSilence (s.scGainDb), jump);

    // A high-pass switched off keeps its last frequency, so switching it back on does not sweep.
    if (s.scHpfHz > 0.0f)
        sidechainHpfFrequencyRamp.setTarget (s.scHpfHz, jump);

    const std::array<const CompressorModeSettings*, numCharacters> characters { &s.fet, &s.tube, &s.vca };

    for (int mode = 0; mode < numCharacters; ++mode)
    {
        characterRamp (mode, ratioParameter).setTarget (characters[(size_t) mode]->ratio, jump);
        characterRamp (mode, attackParameter).setTarget (characters[(size_t) mode]->attackMs, jump);
        characterRamp (mode, releaseParameter).setTarget (characters[(size_t) mode]->releaseMs, jump);
    }

    const auto mode = std::clamp (s.mode, 0, numCharacters - 1);

    if (mode != currentMode)
    {
        // A stage that has been idle holds stale memories; start it clean before fading it in.
        if (modeWeights[(size_t) mode] < 0.0001f)
        {
            // Only FET and Tube have colour stages to clear here.
            if (mode == Fet)
                fetStage.reset();
            else if (mode == Tube)
                tubeStage.reset();
        }

        // The fade restarts from the present weights, so a switch in mid-fade continues from the
        // blend already reached.
        fadeStartWeights = modeWeights;
        currentMode = mode;
        modeFadePosition = 0;
        modeFading = true;
    }
}

void CompressorEngine::Impl::computeKeysAndGainReduction (int offset, int length, int n,
                                                          const juce::AudioBuffer<float>* sidechain,
                                                          bool autoRelease, int vcaFrom) noexcept
{
    // Without a sidechain these stay 0 and the sidechain pointer is never read.
    const auto sidechainChannels = externalKeyPresent ? sidechain->getNumChannels() : 0;
    const auto sidechainSamples = externalKeyPresent ? sidechain->getNumSamples() : 0;
    // 2π/fs, so each sample's pole argument 2πf/fs costs one multiply.
    const auto twoPiOverRate = (float) (2.0 * juce::MathConstants<double>::pi / sampleRate);

    // The dry path needs nothing the loop works out, and the key listen path only the keys it
    // leaves in delayedKey: each is delayed in one pass, as sample by sample.
    const float* dryIn[2] {};
    float* dryOut[2] {};
    float* keys[2] {};

    for (int ch = 0; ch < n; ++ch)
    {
        dryIn[ch] = inputCopy.getReadPointer (ch);
        dryOut[ch] = delayedDry.getWritePointer (ch);
        keys[ch] = delayedKey.getWritePointer (ch);
    }

    dryDelay.process (dryIn, dryOut, n, length);

    // Ramps at rest give every sample the same amounts: kept once, not once per sample.
    mixRampsAtRest = ! (makeupRamp.isRamping() || mixRamp.isRamping() || enableRamp.isRamping() || keyListenRamp.isRamping());

    for (int i = 0; i < length; ++i)
    {
        // Every ramp advances once per sample, keeping all of them in step whatever their value
        // does to the output.
        const auto externalAmount = externalKeyRamp.getNextValue();
        const auto keyGain = sidechainGainRamp.getNextValue();
        const auto hpfFrequency = sidechainHpfFrequencyRamp.getNextValue();
        const auto hpfAmount = sidechainHpfEnableRamp.getNextValue();
        auto poleArgument = twoPiOverRate * hpfFrequency;
        poleArgument = std::isfinite (poleArgument) ? std::max (poleArgument, 0.0f) : 0.0f;

        // The pole only moves while the high-pass frequency ramps.
        if (! (poleArgument == memoPoleArgument))
        {
            memoPoleArgument = poleArgument;
            // smoothing = 1 − e^(−2πf/fs), computed approximately. At 80 Hz and 48 kHz the
            // argument is about 0.01047 and smoothing about 0.0104.
            memoSmoothing = 1.0f - approximateExpNegative (poleArgument);
        }

        const auto smoothing = memoSmoothing;

        const auto thresholdDb = thresholdRamp.getNextValue();
        const auto makeupDb = makeupRamp.getNextValue();
        const auto mix = mixRamp.getNextValue();
        const auto enable = enableRamp.getNextValue();
        const auto keyListen = keyListenRamp.getNextValue();

        std::array<float, 2> sampleKeys {};
        float keyPeak = 0.0f;

        for (int ch = 0; ch < n; ++ch)
        {
            const auto x = inputCopy.getSample (ch, i);
            auto external = x;

            if (externalKeyPresent)
            {
                const auto position = offset + i;
                // A mono sidechain feeds every channel through std::min(ch, channels − 1), and
                // positions past the sidechain's length read 0.
                external = position < sidechainSamples
                               ? holdSample (sidechain->getSample (std::min (ch, sidechainChannels - 1), position))
                               : 0.0f;
            }

            // Crossfades the internal key x towards the external sample by the external ramp, then
            // applies the sidechain gain.
            const auto key = (x + externalAmount * (external - x)) * keyGain;
            auto& lowState = sidechainFilterState[(size_t) ch];
            // One-pole low-pass of the key. Subtracting it, scaled by the high-pass enable ramp,
            // gives the high-passed key; a non-finite state is reset to 0.
            lowState += (key - lowState) * smoothing;

            if (! std::isfinite (lowState))
                lowState = 0.0f;

            const auto filteredKey = holdSample (key - hpfAmount * lowState);
            sampleKeys[(size_t) ch] = filteredKey;
            // FET takes the loudest filtered key across channels; Tube and VCA take the
            // per-channel keys.
            keyPeak = std::max (keyPeak, std::abs (filteredKey));
            keys[ch][i] = filteredKey;
        }

        std::array<float, 9> character {};

        // Every character's ramps advance, not only the selected one's.
        for (size_t r = 0; r < characterRamps.size(); ++r)
            character[r] = characterRamps[r].getNextValue();

        // All three computers update on every sample. The VCA's last argument is true only from
        // vcaFrom on.
        fetGainReductionDb[(size_t) i] = computeFetGainReduction (fetDetector, sampleRate, keyPeak, thresholdDb,
                                                                  character[0], character[1], character[2]);
        tubeGainReductionDb[(size_t) i] = computeTubeGainReduction (tubeDetector, sampleRate, tubeRmsCoefficient,
                                                                    sampleKeys.data(), n, thresholdDb,
                                                                    character[3], character[4], character[5]);
        vcaGainReductionDb[(size_t) i] = computeVcaGainReduction (vcaDetector, sampleRate, vcaCoefficients,
                                                                  sampleKeys.data(), n, thresholdDb,
                                                                  character[6], character[7], character[8], autoRelease,
                                                                  i >= vcaFrom);

        // A power per sample only while the make-up ramps.
        if (! (makeupDb == memoMakeupDb))
        {
            memoMakeupDb = makeupDb;
            memoMakeupGain = decibelsToGain (makeupDb);
        }

        // At rest, every sample writes the same values to index 0; while ramping, each sample gets
        // its own slot.
        const auto at = mixIndex ((size_t) i);
        makeupGain[at] = memoMakeupGain;
        mixAmount[at] = mix;
        enableAmount[at] = enable;
        keyListenAmount[at] = keyListen;
    }

    // Delays the filtered keys in place so key listen hears them aligned with the delayed dry
    // signal.
    keyListenDelay.process (keys, keys, n, length);
}

int CompressorEngine::Impl::firstWeightedVcaSample (int length) const noexcept
{
    // The VCA's curve and element feed only its weight in the output mix and the meter. While
    // that weight is exactly 0 for the whole chunk (VCA neither selected nor fading), only the
    // chunk's last latencySamples run: they are what its delay line must hold should a fade
    // towards VCA start with the next call. Its detector runs on every sample regardless.
    const auto unweighted = currentMode != Vca && modeWeights[(size_t) Vca] == 0.0f
                            && (! modeFading || fadeStartWeights[(size_t) Vca] == 0.0f);
    // Example: with latencySamples 40 and a 512-sample chunk, the VCA runs from sample 472. A
    // 30-sample chunk runs whole because max clamps at 0.
    return unweighted ? std::max (0, length - (int) latencySamples) : 0;
}

void CompressorEngine::Impl::runVcaElement (int length, int n, int vcaFrom) noexcept
{
    // The samples before vcaFrom go to skip instead of being processed, and vcaOutput keeps its
    // cleared zeros there.
    vcaDelay.skip (vcaFrom);

    for (int i = vcaFrom; i < length; ++i)
    {
        // The VCA gain is applied before the delay, so output and gain stay sample-aligned through
        // it.
        const auto gain = decibelsToGain (-vcaGainReductionDb[(size_t) i]);

        for (int ch = 0; ch < n; ++ch)
            vcaOutput.setSample (ch, i, vcaDelay.process (ch, holdSample (gain * inputCopy.getSample (ch, i))));

        vcaDelay.advance();
    }

    // Only the first vcaFrom samples of vcaOutput are still known to be zero.
    silentLength[(size_t) Vca] = std::min (silentLength[(size_t) Vca], vcaFrom);
}

bool CompressorEngine::Impl::stageNeeded (int mode) const noexcept
{
    // A stage runs while it has weight, while it fades out from weight, or while it is the current
    // mode before its weight has risen.
    return modeWeights[(size_t) mode] > 0.00001f
           || (modeFading && fadeStartWeights[(size_t) mode] > 0.00001f)
           || currentMode == mode;
}

void CompressorEngine::Impl::runColourStages (int length, int n) noexcept
{
    if (stageNeeded (Fet))
    {
        fetStage.process (inputCopy, fetOutput, fetGainReductionDb.data(), n, length);
        // The stage wrote this sub-block, so none of its output can be assumed silent.
        silentLength[(size_t) Fet] = 0;
    }

    if (stageNeeded (Tube))
    {
        tubeStage.process (inputCopy, tubeOutput, tubeGainReductionDb.data(), n, length);
        silentLength[(size_t) Tube] = 0;
    }
}

void CompressorEngine::Impl::writeOutput (juce::AudioBuffer<float>& buffer, int offset, int length, int n,
                                          float& peak, float& lastReduction) noexcept
{
    // Without a fade the steady path applies. A fade can end mid-chunk, so the loop below checks
    // it per sample.
    if (! modeFading)
    {
        writeSteadyOutput (buffer, offset, length, n, peak, lastReduction);
        return;
    }

    // The weights this fade ends on: 1 at the current mode.
    const auto target = oneHot (currentMode);

    for (int i = 0; i < length; ++i)
    {
        auto weights = modeWeights;

        if (modeFading)
        {
            // Smoothstep 3p² − 2p³ of fade progress: p = 0.25 gives 0.15625 and p = 0.5 gives 0.5.
            // The first sample uses p = 0, the start weights.
            const auto p = std::clamp ((float) modeFadePosition / (float) modeFadeLength, 0.0f, 1.0f);
            const auto shape = (3.0f - 2.0f * p) * p * p;

            for (size_t m = 0; m < weights.size(); ++m)
                weights[m] = fadeStartWeights[m] + (target[m] - fadeStartWeights[m]) * shape;

            // Stored back each sample, so a later switch or the next call starts from the exact
            // blend reached.
            modeWeights = weights;

            // After modeFadeLength samples the weights settle on the target, and the rest of the
            // chunk uses them unchanged.
            if (++modeFadePosition >= modeFadeLength)
            {
                modeFadePosition = modeFadeLength;
                modeFading = false;
                modeWeights = target;
            }
        }

        const auto index = (size_t) i;
        // The meter keeps the peak over every sub-block of the call and the reading of the last
        // sample.
        lastReduction = reductionReading (weights, index);
        peak = std::max (peak, lastReduction);

        for (int ch = 0; ch < n; ++ch)
            buffer.setSample (ch, offset + i,
                              mixedSample (weights, mixAmountsAt (index), delayedDry.getSample (ch, i), fetOutput.getSample (ch, i),
                                           tubeOutput.getSample (ch, i), vcaOutput.getSample (ch, i),
                                           delayedKey.getSample (ch, i)));
    }
}

void CompressorEngine::Impl::writeSteadyOutput (juce::AudioBuffer<float>& buffer, int offset, int length, int n,
                                                float& peak, float& lastReduction) noexcept
{
    // Without a character fade the weights hold for the whole sub-block, so the reading and each
    // channel's mix run as loops of their own: the same operations on the same values.
    const auto weights = modeWeights;

    for (int i = 0; i < length; ++i)
    {
        lastReduction = reductionReading (weights, (size_t) i);
        peak = std::max (peak, lastReduction);
    }

    // A stage whose known-zero prefix covers the whole chunk is read as SilentSamples. Four calls
    // cover each silent/active pairing.
    const auto fetSilent = silentLength[(size_t) Fet] >= length;
    const auto tubeSilent = silentLength[(size_t) Tube] >= length;

    for (int ch = 0; ch < n; ++ch)
    {
        const auto* dryIn = delayedDry.getReadPointer (ch);
        const auto* fet = fetOutput.getReadPointer (ch);
        const auto* tube = tubeOutput.getReadPointer (ch);
        const auto* vca = vcaOutput.getReadPointer (ch);
        const auto* key = delayedKey.getReadPointer (ch);
        auto* out = buffer.getWritePointer (ch, offset);

        if (fetSilent && tubeSilent)
            writeSteadyChannel (weights, dryIn, SilentSamples {}, SilentSamples {}, vca, key, out, length);
        else if (fetSilent)
            writeSteadyChannel (weights, dryIn, SilentSamples {}, tube, vca, key, out, length);
        else if (tubeSilent)
            writeSteadyChannel (weights, dryIn, fet, SilentSamples {}, vca, key, out, length);
        else
            writeSteadyChannel (weights, dryIn, fet, tube, vca, key, out, length);
    }
}

template <typename FetSamples, typename TubeSamples>
void CompressorEngine::Impl::writeSteadyChannel (const std::array<float, numCharacters>& weights, const float* dryIn,
                                                 FetSamples fet, TubeSamples tube, const float* vca, const float* key,
                                                 float* out, int length) const noexcept
{
    // At rest, one set of amounts from index 0 serves the whole chunk.
    if (mixRampsAtRest)
    {
        const auto amounts = mixAmountsAt (0);

        for (int i = 0; i < length; ++i)
            out[i] = mixedSample (weights, amounts, dryIn[i], fet[i], tube[i], vca[i], key[i]);
    }
    else
    {
        for (int i = 0; i < length; ++i)
            out[i] = mixedSample (weights, mixAmountsAt ((size_t) i), dryIn[i], fet[i], tube[i], vca[i], key[i]);
    }
}

void CompressorEngine::Impl::process (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>* sidechain,
                                      const CompressorSettings& settings) noexcept
{
    juce::ScopedNoDenormals noDenormals;

    const auto n = std::min (buffer.getNumChannels(), (int) numChannels);
    const auto totalSamples = buffer.getNumSamples();

    // An unprepared engine, empty buffer or buffer without channels is left untouched, with the
    // peak meter reset to 0.
    if (! prepared || totalSamples <= 0 || n <= 0)
    {
        peakGainReductionDb.store (0.0f, std::memory_order_relaxed);
        return;
    }

    const auto s = sanitiseSettings (settings);
    // Decided per call, before updateParameters uses it for the external key target.
    externalKeyPresent = sidechain != nullptr && sidechain->getNumChannels() > 0 && sidechain->getNumSamples() > 0;

    const auto priming = ! primed;

    // The first call after reset picks its mode outright, with no fade from the placeholder mode
    // 0.
    if (priming)
    {
        currentMode = std::clamp (s.mode, 0, numCharacters - 1);
        modeWeights = fadeStartWeights = oneHot (currentMode);
        modeFadePosition = modeFadeLength;
        modeFading = false;
        primed = true;
    }

    // jump is true only on this priming call.
    updateParameters (s, priming);

    float peak = 0.0f;
    float lastReduction = 0.0f;

    // Host blocks longer than maxBlockSize are split: 1200 samples with 512 give chunks of 512,
    // 512 and 176. Ramps, fades and detectors carry over between chunks.
    for (int offset = 0; offset < totalSamples; offset += maxBlockSize)
    {
        const auto length = std::min ((int) maxBlockSize, totalSamples - offset);

        // Cleared over the chunk so no earlier chunk's samples remain in these work buffers.
        for (auto* work : { &inputCopy, &delayedDry, &delayedKey })
            work->clear (0, length);

        for (int mode = 0; mode < numCharacters; ++mode)
        {
            auto& silent = silentLength[(size_t) mode];

            // A character output is cleared only when its known-zero prefix is shorter than this
            // chunk. An idle stage's output is therefore not cleared again while chunks are no
            // longer than that prefix.
            if (silent < length)
            {
                auto& output = characterOutput (mode);
                silent = std::min (output.getNumSamples(), length);
                output.clear (0, silent);
            }
        }

        for (int ch = 0; ch < n; ++ch)
        {
            const auto* source = buffer.getReadPointer (ch, offset);
            auto* copy = inputCopy.getWritePointer (ch);

            // Every later step reads this held copy rather than the caller's buffer, which
            // writeOutput overwrites.
            for (int i = 0; i < length; ++i)
                copy[i] = holdSample (source[i]);
        }

        // The order matters. vcaFrom feeds the gain computers and the VCA element, and the
        // gain-reduction arrays must be filled before the VCA and colour stages read them. Every
        // output must exist before writeOutput mixes them.
        const auto vcaFrom = firstWeightedVcaSample (length);
        computeKeysAndGainReduction (offset, length, n, sidechain, s.vcaAutoRelease, vcaFrom);
        runVcaElement (length, n, vcaFrom);
        runColourStages (length, n);
        writeOutput (buffer, offset, length, n, peak, lastReduction);
    }

    // Channels beyond the prepared count are silenced.
    for (int ch = n; ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, totalSamples);

    // Non-finite meter values are published as 0.
    peakGainReductionDb.store (std::isfinite (peak) ? peak : 0.0f, std::memory_order_relaxed);
    lastGainReductionDb.store (std::isfinite (lastReduction) ? lastReduction : 0.0f, std::memory_order_relaxed);
}

//==============================================================================
CompressorEngine::CompressorEngine() : impl (new Impl()) {}
// Defined here, where Impl is complete, because std::unique_ptr must be able to destroy it.
CompressorEngine::~CompressorEngine() = default;

void CompressorEngine::prepare (double sampleRate, int maxBlockSize, int numChannels,
                                std::vector<float>* sharedOversampledBlocks)
{
    impl->prepare (sampleRate, maxBlockSize, numChannels, sharedOversampledBlocks);
}

void CompressorEngine::reset() noexcept
{
    impl->reset();
}

void CompressorEngine::process (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>* sidechain,
                                const CompressorSettings& settings) noexcept
{
    impl->process (buffer, sidechain, settings);
}

// Set by prepare; 0 before any prepare.
int CompressorEngine::getLatencySamples() const noexcept { return impl->latencySamples; }
// The reading of the last sample of the latest process call.
float CompressorEngine::getGainReductionDb() const noexcept { return impl->lastGainReductionDb.load (std::memory_order_relaxed); }
// The largest reading over the latest process call, or 0 after reset or a call that did nothing.
float CompressorEngine::getPeakGainReductionDb() const noexcept { return impl->peakGainReductionDb.load (std::memory_order_relaxed); }
} // namespace rwgl7304
