#include "PluginProcessor.h"
#include "FactoryPresets.h"
#include "HostState.h"
#include "ParameterIds.h"
#include "ParameterLayout.h"
#include "ParameterReaders.h"

#include <cmath>

using namespace rwgl7304;

namespace
{
bool isMonoOrStereo (const juce::AudioChannelSet& set)
{
    return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
}

/** The processor's own ramp lengths need a real rate; hosts don't send NaN, but a
    NaN would otherwise give garbage step counts. */
double rateForRamps (double sampleRate) { return std::isfinite (sampleRate) ? sampleRate : 48000.0; }
} // namespace

//==============================================================================
juce::AudioProcessor::BusesProperties RWGL7304AudioProcessor::makeBusesProperties()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
        .withInput ("Sidechain", juce::AudioChannelSet::stereo(), false);
}

RWGL7304AudioProcessor::RWGL7304AudioProcessor()
    : juce::AudioProcessor (makeBusesProperties()),
      parameterState (*this, &undoManager, StateFormat::parametersType, createParameterLayout())
{
    // Built before the first change notification, which may come from the audio thread and reads it.
    getFactoryPresets();
    chunkParameterSources = resolveChunkParameterSources (parameterState);
    registerParameterListeners();

    snapshotA.state = parameterState.copyState();
    snapshotB.state = parameterState.copyState();
}

RWGL7304AudioProcessor::~RWGL7304AudioProcessor()
{
    cancelPendingUpdate();
    pendingProgramIndex.store (-1);

    for (const auto& id : presetScopeParameterIds)
        parameterState.removeParameterListener (id, this);

    presetScopeParameterIds.clear();
}

void RWGL7304AudioProcessor::registerParameterListeners()
{
    for (auto* parameter : getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            const auto id = ranged->getParameterID();

            if (id == ParameterIds::globalBypass)
                continue;

            presetScopeParameterIds.push_back (id);
            parameterState.addParameterListener (id, this);
        }
    }

    // The host asks for the latency before the first prepareToPlay.
    compressorEngine.prepare (48000.0, 1, 2);
    toneSaturationEngine.prepare (48000.0, 1, 2);
    setLatencySamples (juce::jmax (0, toneSaturationEngine.getLatencySamples() + compressorEngine.getLatencySamples()));
}

//==============================================================================
bool RWGL7304AudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mainIn = layouts.inputBuses.isEmpty() ? juce::AudioChannelSet::disabled() : layouts.inputBuses.getReference (0);
    const auto mainOut = layouts.outputBuses.isEmpty() ? juce::AudioChannelSet::disabled() : layouts.outputBuses.getReference (0);

    if (mainIn != mainOut || ! isMonoOrStereo (mainOut))
        return false;

    if (layouts.inputBuses.size() >= 2)
    {
        const auto& sidechain = layouts.inputBuses.getReference (1);

        if (! sidechain.isDisabled() && ! isMonoOrStereo (sidechain))
            return false;
    }

    return true;
}

void RWGL7304AudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    currentSampleRate = sampleRate < 8000.0 ? 8000.0 : (sampleRate > 384000.0 ? 384000.0 : sampleRate);

    editorHandoff.prepare (currentSampleRate);

    maxChunkSize = juce::jmax (8192, samplesPerBlock);

    int channels = getBusCount (false) > 0 ? getChannelCountOfBus (false, 0) : 1;
    channels = juce::jlimit (1, 2, channels);

    inputFilter.prepare (currentSampleRate, channels);
    gateEngine.prepare (currentSampleRate, maxChunkSize, channels);
    eqEngine.prepare (currentSampleRate, maxChunkSize, channels);
    compressorEngine.prepare (currentSampleRate, maxChunkSize, channels);
    toneSaturationEngine.prepare (currentSampleRate, maxChunkSize, channels);

    const int latency = juce::jmax (0, toneSaturationEngine.getLatencySamples() + compressorEngine.getLatencySamples());
    setLatencySamples (latency);

    prepareDryPath (channels, latency, maxChunkSize);

    const auto rampRate = rateForRamps (currentSampleRate);
    const auto valueOf = [this] (const char* id) { return readParameterOrCatalogueFallback (parameterState, id); };
    const auto isSet = [&valueOf] (const char* id) { return valueOf (id) >= 0.5f; };

    stageOrder.prepare (juce::jmax (16, (int) std::nearbyint (0.005 * rampRate)), isSet (ParameterIds::compPreEq));
    snapSmoothersOnNextChunk = true;

    inputTrimSmoother.reset (rampRate, 0.02);
    polaritySmoother.reset (rampRate, 0.01);
    outputTrimSmoother.reset (rampRate, 0.02);
    bypassSmoother.reset (rampRate, 0.01);

    polaritySmoother.setCurrentAndTargetValue (isSet (ParameterIds::inputPolarityInvert) ? -1.0f : 1.0f);
    inputTrimSmoother.setCurrentAndTargetValue (trimDbToGain (valueOf (ParameterIds::inputTrimDb)));
    outputTrimSmoother.setCurrentAndTargetValue (trimDbToGain (valueOf (ParameterIds::outputTrimDb)));
    bypassSmoother.setCurrentAndTargetValue (isSet (ParameterIds::globalBypass) ? 1.0f : 0.0f);

    editorHandoff.clearPeaks();
}

void RWGL7304AudioProcessor::prepareDryPath (int channels, int latency, int chunkSize)
{
    const int dryChannels = juce::jmin (juce::jmax (channels, 1), 2);
    dryDelay.prepare (dryChannels, latency);
    const int drySamples = juce::jmax (chunkSize, 1);

    if (dryBuffer.getNumChannels() != dryChannels || dryBuffer.getNumSamples() != drySamples)
        dryBuffer.setSize (dryChannels, drySamples);

    dryBuffer.clear();
}

void RWGL7304AudioProcessor::releaseResources()
{
    editorHandoff.release();

    inputFilter.reset();
    gateEngine.reset();
    eqEngine.reset();
    compressorEngine.reset();
    toneSaturationEngine.reset();

    if (dryBuffer.getNumChannels() != 0 || dryBuffer.getNumSamples() != 0)
        dryBuffer.setSize (0, 0);

    dryDelay.release();
    maxChunkSize = 0;
}

float RWGL7304AudioProcessor::trimDbToGain (float dB) noexcept
{
    return dB > -100.0f ? std::pow (10.0f, 0.05f * dB) : 0.0f;
}

bool RWGL7304AudioProcessor::isSidechainInputAvailable() const noexcept
{
    if (getBusCount (true) < 2)
        return false;

    const auto* bus = getBus (true, 1);
    return bus != nullptr && ! bus->getCurrentLayout().isDisabled() && bus->getNumberOfChannels() > 0;
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new RWGL7304AudioProcessor();
}
