/*
 * Runs the plugin's audio path on the audio thread. process cleans the block, sets the bypass
 * target, and cuts the block into chunks of at most maxChunkSize samples. processChunk reads every
 * parameter once per chunk, runs the stages in order and publishes peaks. Meanwhile the dry input
 * is delayed by the stages' total latency into dryBuffer, so the bypass crossfade lines up with
 * the processed signal. prepare must run before process, because it sizes the stages, the dry path
 * and the ramps. release undoes this, and accepts then refuses blocks until prepare runs again.
 */
#include "SignalChain.h"
#include "processor/parameters/ParameterIds.h"
#include "processor/parameters/ParameterReaders.h"
#include "dsp/primitives/Decibels.h"
#include "dsp/primitives/SampleGuards.h"
#include "dsp/primitives/SmoothedValueHelpers.h"

#include <cmath>

namespace rwgl7304
{
namespace
{
/** A view of existing channel memory; AudioBuffer keeps up to 32 channel pointers
    inline, so building one never allocates. */
juce::AudioBuffer<float> viewOf (const juce::AudioBuffer<float>& source, int numChannels, int start, int length) noexcept
{
    // start offsets every channel pointer, so sample 0 of the view is sample start of the source.
    return juce::AudioBuffer<float> (const_cast<float* const*> (source.getArrayOfReadPointers()), numChannels, start, length);
}

/** A sidechain view of [start, start + length) clipped to the key's own length; none
    when the key ends before start. */
bool makeSidechainView (const juce::AudioBuffer<float>* sidechain, int start, int length, juce::AudioBuffer<float>& view) noexcept
{
    if (sidechain == nullptr || start >= sidechain->getNumSamples())
        return false;

    // A key with more than two channels is viewed as its first two.
    const int channels = juce::jmin (juce::jmax (sidechain->getNumChannels(), 1), 2);
    // For example, a 256-sample key with a start of 200 and a length of 128 gives a 56-sample
    // view.
    view = viewOf (*sidechain, channels, start, juce::jmin (sidechain->getNumSamples() - start, length));
    return true;
}

/** The processor's own ramp lengths need a real rate; hosts don't send NaN, but a
    NaN would otherwise give garbage step counts. */
double rateForRamps (double sampleRate) { return std::isfinite (sampleRate) ? sampleRate : 48000.0; }
} // namespace

SignalChain::SignalChain (juce::AudioProcessorValueTreeState& state, EditorHandoff& editorHandoff)
    : parameterState (state), handoff (editorHandoff), chunkParameterSources (resolveChunkParameterSources (state))
{
}

double SignalChain::limitSampleRate (double sampleRate) noexcept
{
    // For example, 4000 Hz runs at 8000 and 768000 runs at 384000. A NaN fails both comparisons
    // and passes through unchanged, and rateForRamps then replaces it.
    return sampleRate < 8000.0 ? 8000.0 : (sampleRate > 384000.0 ? 384000.0 : sampleRate);
}

float SignalChain::trimDbToGain (float dB) noexcept
{
    return dbToGainOrSilence (dB);
}

int SignalChain::latencyOfStages() const noexcept
{
    // The stages run in series, so their latencies add; the sum is floored at 0.
    return juce::jmax (0, toneSaturationEngine.getLatencySamples() + compressorEngine.getLatencySamples());
}

//==============================================================================
int SignalChain::primeLatency()
{
    compressorEngine.prepare (48000.0, 1, 2);
    toneSaturationEngine.prepare (48000.0, 1, 2);
    return latencyOfStages();
}

int SignalChain::prepare (double sampleRate, int samplesPerBlock, int channels)
{
    currentSampleRate = limitSampleRate (sampleRate);
    // Host blocks up to the announced size run as one chunk, and a larger block is cut into chunks
    // of this size.
    maxChunkSize = juce::jmax (8192, samplesPerBlock);

    inputFilter.prepare (currentSampleRate, channels);
    gateEngine.prepare (currentSampleRate, maxChunkSize, channels);
    eqEngine.prepare (currentSampleRate, maxChunkSize, channels);
    compressorEngine.prepare (currentSampleRate, maxChunkSize, channels, &oversampledBlocks);
    toneSaturationEngine.prepare (currentSampleRate, maxChunkSize, channels, &oversampledBlocks);

    // The latency is taken after the stages are prepared at the real rate. It sets the dry-path
    // delay and is also the value prepare returns.
    const int latency = latencyOfStages();
    prepareDryPath (channels, latency, maxChunkSize);

    const auto rampRate = rateForRamps (currentSampleRate);
    const auto valueOf = [this] (const char* id) { return readParameterOrCatalogueFallback (parameterState, id); };
    // Switch parameters read as on from 0.5 upward.
    const auto isSet = [&valueOf] (const char* id) { return valueOf (id) >= 0.5f; };

    // The order fade lasts 5 ms, which is 240 samples at 48 kHz and 40 at 8 kHz.
    stageOrder.prepare (juce::jmax (16, (int) std::nearbyint (0.005 * rampRate)), isSet (ParameterIds::compPreEq));
    // The first chunk makes every smoother jump to its target instead of ramping to it.
    snapSmoothersOnNextChunk = true;

    inputTrimSmoother.reset (rampRate, 0.02);
    polaritySmoother.reset (rampRate, 0.01);
    outputTrimSmoother.reset (rampRate, 0.02);
    bypassSmoother.reset (rampRate, 0.01);

    // The smoothers start at the current parameter values, so audio does not ramp in from zero
    // gain.
    polaritySmoother.setCurrentAndTargetValue (isSet (ParameterIds::inputPolarityInvert) ? -1.0f : 1.0f);
    inputTrimSmoother.setCurrentAndTargetValue (trimDbToGain (valueOf (ParameterIds::inputTrimDb)));
    outputTrimSmoother.setCurrentAndTargetValue (trimDbToGain (valueOf (ParameterIds::outputTrimDb)));
    bypassSmoother.setCurrentAndTargetValue (isSet (ParameterIds::globalBypass) ? 1.0f : 0.0f);

    return latency;
}

void SignalChain::prepareDryPath (int channels, int latency, int chunkSize)
{
    // The dry path holds 1 or 2 channels, matching the channels that processChunk works on.
    const int dryChannels = juce::jmin (juce::jmax (channels, 1), 2);
    dryDelay.prepare (dryChannels, latency);
    const int drySamples = juce::jmax (chunkSize, 1);

    // The buffer is reallocated only when its shape changes. It is cleared every time, so the
    // first bypass fade does not hear old audio.
    if (dryBuffer.getNumChannels() != dryChannels || dryBuffer.getNumSamples() != drySamples)
        dryBuffer.setSize (dryChannels, drySamples);

    dryBuffer.clear();
}

void SignalChain::release()
{
    inputFilter.reset();
    gateEngine.reset();
    eqEngine.reset();
    compressorEngine.reset();
    toneSaturationEngine.reset();

    if (dryBuffer.getNumChannels() != 0 || dryBuffer.getNumSamples() != 0)
        dryBuffer.setSize (0, 0);

    dryDelay.release();
    // A maxChunkSize of 0 is what makes accepts refuse blocks.
    maxChunkSize = 0;
}

//==============================================================================
bool SignalChain::accepts (const juce::AudioBuffer<float>& main) const noexcept
{
    const int numChannels = main.getNumChannels();

    if (numChannels == 0 || main.getNumSamples() == 0)
        return false;

    // Without a prepared dry path for every channel there is nothing sound to output.
    return maxChunkSize > 0 && juce::jmin (numChannels, 2) <= dryBuffer.getNumChannels();
}

void SignalChain::process (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>* sidechain, bool hostBypassed) noexcept
{
    jassert (accepts (main));

    const int numChannels = main.getNumChannels();
    const int numSamples = main.getNumSamples();

    // Non-finite samples become 0 on every channel of the block, including channels beyond the two
    // that are processed.
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* samples = main.getWritePointer (ch);

        for (int i = 0; i < numSamples; ++i)
            if (! std::isfinite (samples[i]))
                samples[i] = 0.0f;
    }

    constexpr auto bypassRow = parameterRowOf (ParameterIds::globalBypass);
    // Bypass is read once per block, and host bypass and the parameter drive the same crossfade.
    const bool bypassOn = hostBypassed || isOn (readChunkParameter (chunkParameterSources, bypassRow));
    setTargetOrJump (bypassSmoother, bypassOn ? 1.0f : 0.0f, snapSmoothersOnNextChunk);

    // The floor of 1 keeps the chunk loop advancing.
    const int chunk = juce::jmax (1, maxChunkSize);

    for (int start = 0; start < numSamples; start += chunk)
        processChunk (main, sidechain, start, juce::jmin (chunk, numSamples - start));

    // The analyser and the block counter see the whole finished block, after all its chunks.
    handoff.pushAnalyserSamples (main);
    handoff.countProcessedBlock();
}

void SignalChain::processChunk (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>* sidechain,
                                int start, int length) noexcept
{
    const int n = juce::jmin (main.getNumChannels(), 2);
    // Only the first two channels are processed, and any further channels keep their cleaned
    // input.
    auto chunk = viewOf (main, n, start, length);

    juce::AudioBuffer<float> sidechainChunk;
    const bool hasSidechain = makeSidechainView (sidechain, start, length, sidechainChunk);

    // The dry input is captured before trim or any stage writes to the chunk, so the crossfade
    // blends against the untreated signal delayed by the latency.
    delayDryPath (main, start, length, dryBuffer);

    const auto p = readChunkParameters (chunkParameterSources);

    // Input trim and polarity; a polarity change glides through zero.
    setTargetOrJump (inputTrimSmoother, trimDbToGain (p.inputTrimDb), snapSmoothersOnNextChunk);
    setTargetOrJump (polaritySmoother, isOn (p.inputPolarityInvert) ? -1.0f : 1.0f, snapSmoothersOnNextChunk);

    auto* const* channels = chunk.getArrayOfWritePointers();

    if (! polaritySmoother.isSmoothing() && ! inputTrimSmoother.isSmoothing())
    {
        // At rest the gain is the same for every sample: one product, then plain loops.
        const float gain = polaritySmoother.getNextValue() * inputTrimSmoother.getNextValue();

        for (int ch = 0; ch < n; ++ch)
            for (int i = 0; i < length; ++i)
                channels[ch][i] *= gain;
    }
    else
    {
        for (int i = 0; i < length; ++i)
        {
            // Both smoothers advance once per sample, so every channel gets the same gain at a
            // given sample.
            const float gain = polaritySmoother.getNextValue() * inputTrimSmoother.getNextValue();

            for (int ch = 0; ch < n; ++ch)
                channels[ch][i] *= gain;
        }
    }

    // The slope choice is passed as a flag, which is true only when the parameter rounds to 1.
    inputFilter.setParameters (p.inputHpfHz, p.inputLpfHz, juce::roundToInt (p.inputFilterSlope) == 1);
    inputFilter.process (channels, n, length);

    // Input peaks are measured after trim, polarity and the input filters, and before the gate.
    float inputChunkPeaks[2] {};

    for (int ch = 0; ch < n; ++ch)
        for (int i = 0; i < length; ++i)
            inputChunkPeaks[ch] = juce::jmax (inputChunkPeaks[ch], std::abs (channels[ch][i]));

    gateEngine.setParameters (makeGateSettings (p));
    gateEngine.process (chunk);

    // A change of compPreEq does not switch the order at once; processEqAndCompressor fades the
    // switch in over pieces.
    processEqAndCompressor (chunk, hasSidechain ? &sidechainChunk : nullptr, makeEqSettings (p), makeCompressorSettings (p),
                            isOn (p.compPreEq));

    toneSaturationEngine.setParameters (makeToneSettings (p));
    toneSaturationEngine.process (chunk);

    setTargetOrJump (outputTrimSmoother, trimDbToGain (p.outputTrimDb), snapSmoothersOnNextChunk);

    // From here on, new targets for all four smoothers glide instead of jumping.
    snapSmoothersOnNextChunk = false;

    // Output trim and the bypass crossfade against the delayed dry input.
    float outputChunkPeaks[2] {};

    const auto mixOutput = [&] (int ch, int i, float g, float b) {
        // The wet sample is trimmed first, then mixed as y = w + (d - w)·b, where b = 0 gives the
        // processed signal and b = 1 the delayed dry one. For example, w = 0.4, d = 1.0 and b =
        // 0.25 give 0.55.
        const float w = finiteOrZero (g * channels[ch][i]);
        // dryBuffer holds just this chunk, so sample i here lines up with sample i of the chunk
        // view.
        const float d = dryBuffer.getSample (ch, i);
        const float y = finiteOrZero ((d - w) * b + w);
        channels[ch][i] = y;
        outputChunkPeaks[ch] = juce::jmax (outputChunkPeaks[ch], std::abs (y));
    };

    if (! outputTrimSmoother.isSmoothing() && ! bypassSmoother.isSmoothing())
    {
        const float g = outputTrimSmoother.getNextValue();
        const float b = bypassSmoother.getNextValue();

        for (int ch = 0; ch < n; ++ch)
            for (int i = 0; i < length; ++i)
                mixOutput (ch, i, g, b);
    }
    else
    {
        for (int i = 0; i < length; ++i)
        {
            const float g = outputTrimSmoother.getNextValue();
            const float b = bypassSmoother.getNextValue();

            for (int ch = 0; ch < n; ++ch)
                mixOutput (ch, i, g, b);
        }
    }

    // Peaks are published once per chunk, so a block split into several chunks publishes several
    // times.
    handoff.publishPeaks (inputChunkPeaks, outputChunkPeaks);
}

void SignalChain::processEqAndCompressor (juce::AudioBuffer<float>& chunk, const juce::AudioBuffer<float>* sidechain,
                                          const EqSettings& eq, const CompressorSettings& comp,
                                          bool compressorFirst) noexcept
{
    eqEngine.setParameters (eq);

    const int total = chunk.getNumSamples();
    const int n = chunk.getNumChannels();

    for (int pos = 0; pos < total;)
    {
        // A piece ends at each fade turning point, so the order changes between pieces and never
        // inside one.
        const int len = stageOrder.nextPieceLength (total - pos, compressorFirst);

        auto piece = viewOf (chunk, n, pos, len);
        juce::AudioBuffer<float> sidechainPiece;
        // The key piece is offset by pos inside the chunk's key view, so it covers the same
        // samples as the audio piece.
        const bool hasSidechain = makeSidechainView (sidechain, pos, len, sidechainPiece);
        const auto* key = hasSidechain ? &sidechainPiece : nullptr;

        if (stageOrder.isCompressorFirst())
        {
            compressorEngine.process (piece, key, comp);
            eqEngine.process (piece);
        }
        else
        {
            eqEngine.process (piece);
            compressorEngine.process (piece, key, comp);
        }

        // Every piece passes through fadePiece, which returns at once when no fade is running.
        stageOrder.fadePiece (piece.getArrayOfWritePointers(), n, len);
        pos += len;
    }
}

void SignalChain::delayDryPath (const juce::AudioBuffer<float>& main, int start, int length,
                                juce::AudioBuffer<float>& dry) noexcept
{
    // At most two channels are delayed, and never more than the dry buffer holds.
    const int channels = juce::jmin (main.getNumChannels(), dry.getNumChannels(), 2);
    const float* in[2] {};
    float* out[2] {};

    for (int ch = 0; ch < channels; ++ch)
    {
        in[ch] = main.getReadPointer (ch, start);
        out[ch] = dry.getWritePointer (ch);
    }

    // The delayed samples are written from index 0 of dry, matching the chunk rather than the
    // whole block.
    dryDelay.process (in, out, channels, length);
}
} // namespace rwgl7304
