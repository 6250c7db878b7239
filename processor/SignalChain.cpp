#include "PluginProcessor.h"
#include "dsp/primitives/SampleGuards.h"
#include "dsp/primitives/SmoothedValueHelpers.h"
#include "ChunkParameterReads.h"

#include <cmath>

using namespace rwgl7304;

namespace
{
/** A view of existing channel memory; AudioBuffer keeps up to 32 channel pointers
    inline, so building one never allocates. */
juce::AudioBuffer<float> viewOf (const juce::AudioBuffer<float>& source, int numChannels, int start, int length) noexcept
{
    return juce::AudioBuffer<float> (const_cast<float* const*> (source.getArrayOfReadPointers()), numChannels, start, length);
}

/** A sidechain view of [start, start + length) clipped to the key's own length; none
    when the key ends before start. */
bool makeSidechainView (const juce::AudioBuffer<float>* sidechain, int start, int length, juce::AudioBuffer<float>& view) noexcept
{
    if (sidechain == nullptr || start >= sidechain->getNumSamples())
        return false;

    const int channels = juce::jmin (juce::jmax (sidechain->getNumChannels(), 1), 2);
    view = viewOf (*sidechain, channels, start, juce::jmin (sidechain->getNumSamples() - start, length));
    return true;
}
} // namespace

//==============================================================================
void RWGL7304AudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processRoad (buffer, false);
}

void RWGL7304AudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processRoad (buffer, true);
}

void RWGL7304AudioProcessor::processRoad (juce::AudioBuffer<float>& buffer, bool bypassed) noexcept
{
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

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* samples = main.getWritePointer (ch);

        for (int i = 0; i < numSamples; ++i)
            if (! std::isfinite (samples[i]))
                samples[i] = 0.0f;
    }

    juce::AudioBuffer<float> sidechainView;
    const juce::AudioBuffer<float>* sidechain = nullptr;

    if (isSidechainInputAvailable())
    {
        sidechainView = getBusBuffer (buffer, true, 1);

        if (sidechainView.getNumChannels() > 0)
            sidechain = &sidechainView;
    }

    constexpr auto bypassRow = parameterRowOf (ParameterIds::globalBypass);
    const bool bypassOn = bypassed || isOn (readChunkParameter (chunkParameterSources, bypassRow));
    setTargetOrJump (bypassSmoother, bypassOn ? 1.0f : 0.0f, snapSmoothersOnNextChunk);

    const int chunk = juce::jmax (1, maxChunkSize);

    for (int start = 0; start < numSamples; start += chunk)
        processChunk (main, sidechain, start, juce::jmin (chunk, numSamples - start));

    editorHandoff.pushAnalyserSamples (main);
    editorHandoff.countProcessedBlock();
}

void RWGL7304AudioProcessor::processChunk (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>* sidechain,
                                           int start, int length) noexcept
{
    const int n = juce::jmin (main.getNumChannels(), 2);
    auto chunk = viewOf (main, n, start, length);

    juce::AudioBuffer<float> sidechainChunk;
    const bool hasSidechain = makeSidechainView (sidechain, start, length, sidechainChunk);

    delayDryPath (main, start, length, dryBuffer);

    const auto p = readChunkParameters (chunkParameterSources);

    // Input trim and polarity; a polarity change glides through zero.
    setTargetOrJump (inputTrimSmoother, trimDbToGain (p.inputTrimDb), snapSmoothersOnNextChunk);
    setTargetOrJump (polaritySmoother, isOn (p.inputPolarityInvert) ? -1.0f : 1.0f, snapSmoothersOnNextChunk);

    auto* const* channels = chunk.getArrayOfWritePointers();

    for (int i = 0; i < length; ++i)
    {
        const float gain = polaritySmoother.getNextValue() * inputTrimSmoother.getNextValue();

        for (int ch = 0; ch < n; ++ch)
            channels[ch][i] *= gain;
    }

    inputFilter.setParameters (p.inputHpfHz, p.inputLpfHz, juce::roundToInt (p.inputFilterSlope) == 1);
    inputFilter.process (channels, n, length);

    float inputChunkPeaks[2] {};

    for (int ch = 0; ch < n; ++ch)
        for (int i = 0; i < length; ++i)
            inputChunkPeaks[ch] = juce::jmax (inputChunkPeaks[ch], std::abs (channels[ch][i]));

    gateEngine.setParameters (makeGateSettings (p));
    gateEngine.process (chunk);

    processEqAndCompressor (chunk, hasSidechain ? &sidechainChunk : nullptr, makeEqSettings (p), makeCompressorSettings (p),
                            isOn (p.compPreEq));

    toneSaturationEngine.setParameters (makeToneSettings (p));
    toneSaturationEngine.process (chunk);

    setTargetOrJump (outputTrimSmoother, trimDbToGain (p.outputTrimDb), snapSmoothersOnNextChunk);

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
            const float d = dryBuffer.getSample (ch, i);
            const float y = finiteOrZero ((d - w) * b + w);
            channels[ch][i] = y;
            outputChunkPeaks[ch] = juce::jmax (outputChunkPeaks[ch], std::abs (y));
        }
    }

    editorHandoff.publishPeaks (inputChunkPeaks, outputChunkPeaks);
}

void RWGL7304AudioProcessor::processEqAndCompressor (juce::AudioBuffer<float>& chunk, const juce::AudioBuffer<float>* sidechain,
                                                     const EqSettings& eq, const CompressorSettings& comp,
                                                     bool compressorFirst) noexcept
{
    eqEngine.setParameters (eq);

    const int total = chunk.getNumSamples();
    const int n = chunk.getNumChannels();

    for (int pos = 0; pos < total;)
    {
        const int len = stageOrder.nextPieceLength (total - pos, compressorFirst);

        auto piece = viewOf (chunk, n, pos, len);
        juce::AudioBuffer<float> sidechainPiece;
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

        stageOrder.fadePiece (piece.getArrayOfWritePointers(), n, len);
        pos += len;
    }
}

void RWGL7304AudioProcessor::delayDryPath (const juce::AudioBuffer<float>& main, int start, int length,
                                           juce::AudioBuffer<float>& dry) noexcept
{
    const int channels = juce::jmin (main.getNumChannels(), dry.getNumChannels(), 2);
    const float* in[2] {};
    float* out[2] {};

    for (int ch = 0; ch < channels; ++ch)
    {
        in[ch] = main.getReadPointer (ch, start);
        out[ch] = dry.getWritePointer (ch);
    }

    dryDelay.process (in, out, channels, length);
}
