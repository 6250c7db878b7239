/*
 * Runs each host block through the chain: it zeroes non-finite input, finds the key bus, sets the
 * bypass target, then cuts the main bus into chunks of at most maxChunkSize samples. Each chunk
 * first copies the cleaned input into a delayed dry path, then reads every parameter once through
 * the pointers resolveChunkParameterSources stored. It then applies trim and polarity, the input
 * filter, the gate, EQ and compressor (their order switches behind a fade out and in), tone and
 * saturation, and finally output trim blended with the dry path by the bypass smoother.
 * snapSmoothersOnNextChunk makes the first chunk after it is set jump to its targets instead of
 * gliding.
 */
#include "PluginProcessor.h"
#include "ParameterIds.h"
#include "ParameterReaders.h"

#include <cmath>

using namespace rwgl7304;

namespace
{
/** A view of existing channel memory; AudioBuffer keeps up to 32 channel pointers
    inline, so building one never allocates. */
juce::AudioBuffer<float> viewOf (const juce::AudioBuffer<float>& source, int numChannels, int start, int length) noexcept
{
    // The const_cast lets the view write through the source's pointers, so processing a view of
    // the main bus changes the host's buffer in place.
    return juce::AudioBuffer<float> (const_cast<float* const*> (source.getArrayOfReadPointers()), numChannels, start, length);
}

/** A sidechain view of [start, start + length) clipped to the key's own length; none
    when the key ends before start. */
bool makeSidechainView (const juce::AudioBuffer<float>* sidechain, int start, int length, juce::AudioBuffer<float>& view) noexcept
{
    // A key of 64 samples gives no view for start 64; for start 48 and length 32 the view holds 16
    // samples.
    if (sidechain == nullptr || start >= sidechain->getNumSamples())
        return false;

    // Only the key's first two channels are used; a four-channel key gives a two-channel view.
    const int channels = juce::jmin (juce::jmax (sidechain->getNumChannels(), 1), 2);
    view = viewOf (*sidechain, channels, start, juce::jmin (sidechain->getNumSamples() - start, length));
    return true;
}

// Keeps NaN and infinity out of the output, the dry path and the peak meters.
float finiteOrZero (float x) noexcept { return std::isfinite (x) ? x : 0.0f; }

// A lock-free running maximum: the stored value only ever rises.
void raiseToAtLeast (std::atomic<float>& stored, float value) noexcept
{
    auto current = stored.load (std::memory_order_relaxed);

    // On failure compare_exchange_weak reloads current, so the loop re-checks against a larger
    // value another thread may have written and stops once the stored value is at least value.
    while (value > current && ! stored.compare_exchange_weak (current, value, std::memory_order_relaxed))
    {
    }
}

/** The per-chunk parameter reads: ID, fallback, destination. Everything is read as a float
    in the parameter's own units; bools and choices are converted where the records are filled. */
struct ChunkParameters
{
    float inputTrimDb, polarityInvert, filterSlope, lpfHz, hpfHz;
    float gateMode, gateThresholdDb, gateRangeDb, gateAttackMs, gateHoldMs, gateReleaseMs, gateScHpfHz, gateScLpfHz, gateBypass;
    float eqBypass, eqMode, bodyQ, focusQ;
    float bandAmountDb[4], bandFrequencyHz[4];
    float compBypass, compMode, compThresholdDb, compMakeupDb, compMix, compScHpfHz, compScGainDb;
    float vcaAutoRelease, externalSc, keyListen;
    float fetRatio, fetAttackMs, fetReleaseMs, tubeRatio, tubeAttackMs, tubeReleaseMs, vcaRatio, vcaAttackMs, vcaReleaseMs;
    float tiltDb, driveDb, satCharacter, outputTrimDb;
};

// One row per plain parameter: readChunkParameters copies its value or fallback into the member
// destination points to, so one loop fills every field.
struct ParameterRead
{
    const char* id;
    float fallback;
    float ChunkParameters::* destination;
    int index; // element of an array member, else 0
};

using P = ChunkParameters;
namespace id = ParameterIds;

// Fallbacks only matter for a missing ID or a non-finite value; several differ from the defaults.
const ParameterRead parameterReads[] = {
    { id::inputTrimDb, 0.0f, &P::inputTrimDb, 0 },
    { id::inputPolarityInvert, 0.0f, &P::polarityInvert, 0 },
    { id::inputFilterSlope, 0.0f, &P::filterSlope, 0 },
    { id::inputLpfHz, 0.0f, &P::lpfHz, 0 },
    { id::inputHpfHz, 0.0f, &P::hpfHz, 0 },
    { id::gateMode, 0.0f, &P::gateMode, 0 },
    { id::gateThresholdDb, -40.0f, &P::gateThresholdDb, 0 },
    { id::gateRangeDb, 24.0f, &P::gateRangeDb, 0 },
    { id::gateAttackMs, 1.0f, &P::gateAttackMs, 0 },
    { id::gateHoldMs, 50.0f, &P::gateHoldMs, 0 },
    { id::gateReleaseMs, 150.0f, &P::gateReleaseMs, 0 },
    { id::gateScHpfHz, 0.0f, &P::gateScHpfHz, 0 },
    { id::gateScLpfHz, 0.0f, &P::gateScLpfHz, 0 },
    { id::gateBypass, 1.0f, &P::gateBypass, 0 },
    { id::eqBypass, 0.0f, &P::eqBypass, 0 },
    { id::eqMode, 0.0f, &P::eqMode, 0 },
    { id::eqBodyQ, 0.71f, &P::bodyQ, 0 },
    { id::eqFocusQ, 0.71f, &P::focusQ, 0 },
    { id::compBypass, 1.0f, &P::compBypass, 0 },
    { id::compMode, 2.0f, &P::compMode, 0 },
    { id::compThresholdDb, -18.0f, &P::compThresholdDb, 0 },
    { id::compMakeupDb, 0.0f, &P::compMakeupDb, 0 },
    { id::compMix, 100.0f, &P::compMix, 0 },
    { id::compScHpfHz, 0.0f, &P::compScHpfHz, 0 },
    { id::compScGainDb, 0.0f, &P::compScGainDb, 0 },
    { id::compVcaAutoRelease, 0.0f, &P::vcaAutoRelease, 0 },
    { id::compExternalSc, 0.0f, &P::externalSc, 0 },
    { id::compKeyListen, 0.0f, &P::keyListen, 0 },
    { id::compFetRatio, 4.0f, &P::fetRatio, 0 },
    { id::compFetAttackMs, 0.2f, &P::fetAttackMs, 0 },
    { id::compFetReleaseMs, 250.0f, &P::fetReleaseMs, 0 },
    { id::compTubeRatio, 3.0f, &P::tubeRatio, 0 },
    { id::compTubeAttackMs, 10.0f, &P::tubeAttackMs, 0 },
    { id::compTubeReleaseMs, 350.0f, &P::tubeReleaseMs, 0 },
    { id::compVcaRatio, 2.0f, &P::vcaRatio, 0 },
    { id::compVcaAttackMs, 18.0f, &P::vcaAttackMs, 0 },
    { id::compVcaReleaseMs, 180.0f, &P::vcaReleaseMs, 0 },
    { id::toneTiltDb, 0.0f, &P::tiltDb, 0 },
    { id::satDriveDb, 0.0f, &P::driveDb, 0 },
    { id::satCharacter, 35.0f, &P::satCharacter, 0 },
    { id::outputTrimDb, 0.0f, &P::outputTrimDb, 0 },
};

// Index b in both arrays is EQ band b, matching bandAmountDb, bandFrequencyHz and
// EqEngine::getBandDefaultFrequency.
const char* const bandAmountIds[4] { id::eqFoundationAmountDb, id::eqBodyAmountDb, id::eqFocusAmountDb, id::eqAirAmountDb };
const char* const bandFrequencyIds[4] { id::eqFoundationFrequency, id::eqBodyFrequency, id::eqFocusFrequency, id::eqAirFrequency };

// The table has 41 rows, so the source array holds 49 slots: 0..40 follow the table and band b
// uses 41 + 2b for its amount and 42 + 2b for its frequency, e.g. band 2 uses 45 and 46.
constexpr int numTableReads = (int) std::size (parameterReads);
static_assert (numTableReads + 8 == RWGL7304AudioProcessor::numChunkParameterReads,
               "one resolved source per table row and per band amount and frequency");

/** The same rule as readFloatParameter, through a source resolved once. */
float readResolved (const std::atomic<float>* source, float fallback) noexcept
{
    // Null when the ID was not found in parameterState at resolve time.
    if (source == nullptr)
        return fallback;

    const auto value = source->load (std::memory_order_relaxed);
    return std::isfinite (value) ? value : fallback;
}

using ChunkParameterSources = std::array<const std::atomic<float>*, RWGL7304AudioProcessor::numChunkParameterReads>;

ChunkParameters readChunkParameters (const ChunkParameterSources& sources) noexcept
{
    // Value-initialised, so every field starts at zero.
    ChunkParameters p {};

    for (int row = 0; row < numTableReads; ++row)
        p.*parameterReads[row].destination = readResolved (sources[(size_t) row], parameterReads[row].fallback);

    for (int band = 0; band < 4; ++band)
    {
        const auto slot = (size_t) (numTableReads + 2 * band);
        p.bandAmountDb[band] = readResolved (sources[slot], 0.0f);
        // A band whose frequency cannot be read falls back to the engine's own default for that
        // band.
        p.bandFrequencyHz[band] = readResolved (sources[slot + 1], EqEngine::getBandDefaultFrequency (band));
    }

    return p;
}

// Bool and choice parameters arrive as floats; 0.5 is the dividing line.
bool isOn (float v) noexcept { return v >= 0.5f; }

GateSettings makeGateSettings (const ChunkParameters& p) noexcept
{
    GateSettings s;
    // The expander flag is set only when the mode rounds to 0: 0.4 gives 1, 1.0 gives 0.
    s.expanderMode = juce::roundToInt (p.gateMode) == 0 ? 1 : 0;
    s.thresholdDb = p.gateThresholdDb;
    s.rangeDb = p.gateRangeDb;
    s.attackMs = p.gateAttackMs;
    s.holdMs = p.gateHoldMs;
    s.releaseMs = p.gateReleaseMs;
    s.scHpfHz = p.gateScHpfHz;
    s.scLpfHz = p.gateScLpfHz;
    s.bypass = isOn (p.gateBypass);
    return s;
}

EqSettings makeEqSettings (const ChunkParameters& p) noexcept
{
    EqSettings s;
    s.bypass = isOn (p.eqBypass);
    // Rounded, then clamped: 2.6 rounds to 3 and is held at 2.
    s.mode = juce::jlimit (0, 2, juce::roundToInt (p.eqMode));

    for (int band = 0; band < 4; ++band)
    {
        s.bands[band].amountDb = p.bandAmountDb[band];
        s.bands[band].frequencyHz = p.bandFrequencyHz[band];
    }

    // Only the two bells have a Q parameter; 0.71 is the engine's unity Q.
    s.bands[1].q = p.bodyQ / 0.71f;
    s.bands[2].q = p.focusQ / 0.71f;
    return s;
}

CompressorSettings makeCompressorSettings (const ChunkParameters& p) noexcept
{
    CompressorSettings s;
    // The parameter is a bypass switch; the engine wants the opposite sense.
    s.enabled = ! isOn (p.compBypass);
    s.mode = juce::jlimit (0, 2, juce::roundToInt (p.compMode));
    s.thresholdDb = p.compThresholdDb;
    s.makeupDb = p.compMakeupDb;
    // Percent to a 0..1 blend: 100 becomes 1.0.
    s.mix = p.compMix * 0.01f;
    s.scHpfHz = p.compScHpfHz;
    s.scGainDb = p.compScGainDb;
    s.vcaAutoRelease = isOn (p.vcaAutoRelease);
    s.externalSc = isOn (p.externalSc);
    s.keyListen = isOn (p.keyListen);
    s.fet = { p.fetRatio, p.fetAttackMs, p.fetReleaseMs };
    s.tube = { p.tubeRatio, p.tubeAttackMs, p.tubeReleaseMs };
    s.vca = { p.vcaRatio, p.vcaAttackMs, p.vcaReleaseMs };
    return s;
}

ToneSettings makeToneSettings (const ChunkParameters& p) noexcept
{
    // Character percent to 0..1: 35 becomes 0.35.
    return { p.tiltDb, p.driveDb, p.satCharacter * 0.01f };
}
} // namespace

// Looking a parameter up by its ID text every chunk costs more than the read itself.
void RWGL7304AudioProcessor::resolveChunkParameterSources() noexcept
{
    // Stores the atomic each ID resolves to, in the slot order readChunkParameters expects; an
    // unknown ID stores null, which later reads as the fallback.
    for (int row = 0; row < numTableReads; ++row)
        chunkParameterSources[(size_t) row] = parameterState.getRawParameterValue (parameterReads[row].id);

    for (int band = 0; band < 4; ++band)
    {
        const auto slot = (size_t) (numTableReads + 2 * band);
        chunkParameterSources[slot] = parameterState.getRawParameterValue (bandAmountIds[band]);
        chunkParameterSources[slot + 1] = parameterState.getRawParameterValue (bandFrequencyIds[band]);
    }
}

//==============================================================================
void RWGL7304AudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Both entry points share processRoad; only the host-bypass flag differs.
    processRoad (buffer, false);
}

void RWGL7304AudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Forces the bypass target to 1, so the output crossfades to the delayed dry input.
    processRoad (buffer, true);
}

void RWGL7304AudioProcessor::processRoad (juce::AudioBuffer<float>& buffer, bool bypassed) noexcept
{
    // Keeps denormal arithmetic in the filters and envelopes from slowing the audio thread.
    juce::ScopedNoDenormals noDenormals;

    auto main = getBusBuffer (buffer, true, 0);
    const int numChannels = main.getNumChannels();
    const int numSamples = main.getNumSamples();

    if (numChannels == 0 || numSamples == 0)
        return;

    // Without a prepared dry path for every channel there is nothing sound to output:
    // the block passes untouched.
    if (maxChunkSize <= 0 || juce::jmin (numChannels, 2) > dryBuffer.getNumChannels())
        return;

    // Cleans the host's buffer in place before anything reads it, the dry delay included.
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* samples = main.getWritePointer (ch);

        for (int i = 0; i < numSamples; ++i)
            if (! std::isfinite (samples[i]))
                samples[i] = 0.0f;
    }

    juce::AudioBuffer<float> sidechainView;
    const juce::AudioBuffer<float>* sidechain = nullptr;

    // The key is used only when a second input bus exists, is enabled, has a layout and brings at
    // least one channel.
    if (getBusCount (true) >= 2)
    {
        if (auto* bus = getBus (true, 1); bus != nullptr && bus->isEnabled() && ! bus->getCurrentLayout().isDisabled()
                                          && bus->getNumberOfChannels() > 0)
        {
            sidechainView = getBusBuffer (buffer, true, 1);

            if (sidechainView.getNumChannels() > 0)
                sidechain = &sidechainView;
        }
    }

    // Either the host's bypass or the plug-in's own bypass parameter turns the crossfade towards
    // dry.
    const bool bypassOn = bypassed || readBoolParameter (parameterState, ParameterIds::globalBypass, false);
    bypassSmoother.setTargetValue (bypassOn ? 1.0f : 0.0f);

    // After a snap request the bypass jumps to its target instead of fading in from the previous
    // state.
    if (snapSmoothersOnNextChunk)
        bypassSmoother.setCurrentAndTargetValue (bypassOn ? 1.0f : 0.0f);

    // A block of 1000 samples with maxChunkSize 256 runs chunks of 256, 256, 256 and 232.
    const int chunk = juce::jmax (1, maxChunkSize);

    for (int start = 0; start < numSamples; start += chunk)
        processChunk (main, sidechain, start, juce::jmin (chunk, numSamples - start));

    // The analyser sees the whole finished block, after all chunks.
    pushAnalyserSamples (main);
    // Counts only blocks that reached the chain; the early returns above skip it.
    processedBlockCount.fetch_add (1);
}

void RWGL7304AudioProcessor::processChunk (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>* sidechain,
                                           int start, int length) noexcept
{
    // The chain processes at most two channels; further channels of the main bus are left as they
    // are.
    const int n = juce::jmin (main.getNumChannels(), 2);
    auto chunk = viewOf (main, n, start, length);

    juce::AudioBuffer<float> sidechainChunk;
    const bool hasSidechain = makeSidechainView (sidechain, start, length, sidechainChunk);

    // Taken before any processing changes the chunk, so the dry path holds the cleaned input.
    delayDryPath (main, start, length, dryBuffer);

    // Parameters are read once per chunk; within a chunk only the smoothers move.
    const auto p = readChunkParameters (chunkParameterSources);

    // Input trim and polarity; a polarity change glides through zero.
    inputTrimSmoother.setTargetValue (trimDbToGain (p.inputTrimDb));
    // Gliding between -1 and +1 passes through zero, which avoids a click when polarity flips.
    polaritySmoother.setTargetValue (isOn (p.polarityInvert) ? -1.0f : 1.0f);

    if (snapSmoothersOnNextChunk)
    {
        inputTrimSmoother.setCurrentAndTargetValue (inputTrimSmoother.getTargetValue());
        polaritySmoother.setCurrentAndTargetValue (polaritySmoother.getTargetValue());
    }

    auto* const* channels = chunk.getArrayOfWritePointers();

    for (int i = 0; i < length; ++i)
    {
        const float gain = polaritySmoother.getNextValue() * inputTrimSmoother.getNextValue();

        for (int ch = 0; ch < n; ++ch)
            channels[ch][i] *= gain;
    }

    // The slope flag is true only when the slope parameter rounds to 1.
    inputFilter.setParameters (p.hpfHz, p.lpfHz, juce::roundToInt (p.filterSlope) == 1);
    inputFilter.process (channels, n, length);

    // Input peaks are measured after trim, polarity and the input filter, before the gate.
    float inputChunkPeaks[2] {};

    for (int ch = 0; ch < n; ++ch)
        for (int i = 0; i < length; ++i)
            inputChunkPeaks[ch] = juce::jmax (inputChunkPeaks[ch], std::abs (channels[ch][i]));

    gateEngine.setParameters (makeGateSettings (p));
    gateEngine.process (chunk);

    processEqAndCompressor (chunk, hasSidechain ? &sidechainChunk : nullptr, makeEqSettings (p), makeCompressorSettings (p));

    toneSaturationEngine.setParameters (makeToneSettings (p));
    toneSaturationEngine.process (chunk);

    outputTrimSmoother.setTargetValue (trimDbToGain (p.outputTrimDb));

    if (snapSmoothersOnNextChunk)
        outputTrimSmoother.setCurrentAndTargetValue (outputTrimSmoother.getTargetValue());

    // Cleared only after the trim, polarity and output smoothers have all snapped, so only the
    // first chunk of a block snaps.
    snapSmoothersOnNextChunk = false;

    // Output trim and the bypass crossfade against the delayed dry input.
    float outputChunkPeaks[2] {};

    for (int i = 0; i < length; ++i)
    {
        const float g = outputTrimSmoother.getNextValue();
        const float b = bypassSmoother.getNextValue();

        for (int ch = 0; ch < n; ++ch)
        {
            const float w = finiteOrZero (g * channels[ch][i]);
            // dryBuffer is chunk-relative: delayDryPath wrote this chunk's dry samples from index
            // 0.
            const float d = dryBuffer.getSample (ch, i);
            // y = w + b(d - w): b 0 gives the wet signal, b 1 the dry; with b 0.25, w 0.8 and d
            // 0.4, y is 0.7.
            const float y = finiteOrZero ((d - w) * b + w);
            channels[ch][i] = y;
            outputChunkPeaks[ch] = juce::jmax (outputChunkPeaks[ch], std::abs (y));
        }
    }

    publishPeaks (inputChunkPeaks, outputChunkPeaks);
}

void RWGL7304AudioProcessor::publishPeaks (const float* inputChunkPeaks, const float* outputChunkPeaks) noexcept
{
    for (int k = 0; k < 2; ++k)
    {
        // Peaks keep rising across chunks and blocks until the editor reads and zeroes them.
        raiseToAtLeast (inputPeaks[(size_t) k], finiteOrZero (inputChunkPeaks[k]));
        raiseToAtLeast (outputPeaks[(size_t) k], finiteOrZero (outputChunkPeaks[k]));
    }
}

void RWGL7304AudioProcessor::processEqAndCompressor (juce::AudioBuffer<float>& chunk, const juce::AudioBuffer<float>* sidechain,
                                                     const EqSettings& eq, const CompressorSettings& comp) noexcept
{
    eqEngine.setParameters (eq);
    // The compressor-before-EQ switch defaults to on when it cannot be read.
    const bool target = readBoolParameter (parameterState, ParameterIds::compPreEq, true);

    // The first call adopts the wanted order directly, with no fade.
    if (! orderInitialised)
    {
        compressorBeforeEq = target;
        orderFadeState = 0;
        orderFadeGain = 1.0f;
        orderFadeRemaining = 0;
        orderInitialised = true;
    }

    const int total = chunk.getNumSamples();
    const int n = chunk.getNumChannels();

    for (int pos = 0; pos < total;)
    {
        int len = total - pos;

        // A change of order starts a fade out (state 1); the order switches only when that fade
        // reaches silence, then a fade in (state 2) follows.
        if (orderFadeState == 0 && target != compressorBeforeEq)
        {
            orderFadeState = 1;
            orderFadeRemaining = orderFadeLength;
        }

        if (orderFadeState != 0)
            len = juce::jmin (len, (int) orderFadeRemaining);

        auto piece = viewOf (chunk, n, pos, len);
        juce::AudioBuffer<float> sidechainPiece;
        // The key is cut at the same offsets as the piece, clipped to its own length.
        const bool hasSidechain = makeSidechainView (sidechain, pos, len, sidechainPiece);
        const auto* key = hasSidechain ? &sidechainPiece : nullptr;

        if (compressorBeforeEq)
        {
            compressorEngine.process (piece, key, comp);
            eqEngine.process (piece);
        }
        else
        {
            eqEngine.process (piece);
            compressorEngine.process (piece, key, comp);
        }

        if (orderFadeState != 0)
        {
            // The gain steps by 1 / length per sample; counting the steps instead of summing
            // them lands exactly on 0 at the switch and on 1 at the end.
            const int length = juce::jmax ((int) orderFadeLength, 1);
            const int stepsDone = length - (int) orderFadeRemaining;
            auto* const* channels = piece.getArrayOfWritePointers();

            for (int i = 0; i < len; ++i)
            {
                // With orderFadeLength 4, a fade out gives gains 0.75, 0.5, 0.25, 0 and a fade in
                // 0.25, 0.5, 0.75, 1; stepsDone carries a fade on across pieces and chunks.
                const int steps = juce::jmin (stepsDone + i + 1, length);
                orderFadeGain = orderFadeState == 1 ? (float) (length - steps) / (float) length
                                                    : (float) steps / (float) length;

                for (int ch = 0; ch < n; ++ch)
                    channels[ch][i] *= orderFadeGain;
            }

            orderFadeRemaining -= len;

            if (orderFadeRemaining <= 0)
            {
                if (orderFadeState == 1)
                {
                    // The order changes only here, while the output is at zero gain.
                    compressorBeforeEq = target;
                    orderFadeState = 2;
                    orderFadeRemaining = orderFadeLength;
                    orderFadeGain = 0.0f;
                }
                else
                {
                    orderFadeState = 0;
                    orderFadeGain = 1.0f;
                    orderFadeRemaining = 0;
                }
            }
        }

        pos += len;
    }
}

void RWGL7304AudioProcessor::delayDryPath (const juce::AudioBuffer<float>& main, int start, int length,
                                           juce::AudioBuffer<float>& dry) noexcept
{
    const int delay = dryDelaySamples;
    const int capacity = (int) dryDelayLines[0].size();

    // Without prepared delay lines the dry path is silence.
    if (capacity == 0)
    {
        dry.clear();
        return;
    }

    const int channels = juce::jmin (main.getNumChannels(), dry.getNumChannels(), 2);

    for (int i = 0; i < length; ++i)
    {
        for (int j = 0; j < channels; ++j)
        {
            const float x = finiteOrZero (main.getSample (j, start + i));

            if (delay != 0)
            {
                // Write first, then read delay samples behind: capacity 8, write position 2 and
                // delay 3 read index 7.
                auto& line = dryDelayLines[(size_t) j];
                line[(size_t) dryDelayWritePosition] = x;
                dry.setSample (j, i, line[(size_t) ((capacity + dryDelayWritePosition - delay) % capacity)]);
            }
            else
            {
                dry.setSample (j, i, x);
            }
        }

        // The write position is shared by all channels, so it advances once per sample frame,
        // after every channel is written.
        if (delay > 0)
            dryDelayWritePosition = (dryDelayWritePosition + 1) % capacity;
    }
}
