/*
 * Hosts the audio processor: a stereo main input and output plus an optional sidechain input that
 * starts disabled. isBusesLayoutSupported accepts only matching mono or stereo main buses, with a
 * sidechain that is mono, stereo or disabled. prepareToPlay sizes the editor handoff and the
 * signal chain and reports the chain's latency. Normal and host-bypassed blocks both pass through
 * processBuses into the signal chain. State is saved and restored through programsAndSnapshots,
 * with the editor scale held in an atomic beside it.
 */
#include "PluginProcessor.h"
#include "processor/state/HostStateSerialiser.h"
#include "processor/state/StateFormat.h"
#include "processor/parameters/ParameterLayout.h"

using namespace rwgl7304;

namespace
{
bool isMonoOrStereo (const juce::AudioChannelSet& set)
{
    return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
}
} // namespace

//==============================================================================
juce::AudioProcessor::BusesProperties RWGL7304AudioProcessor::makeBusesProperties()
{
    // The final false adds the sidechain bus disabled until a host enables it.
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
        .withInput ("Sidechain", juce::AudioChannelSet::stereo(), false);
}

RWGL7304AudioProcessor::RWGL7304AudioProcessor()
    : juce::AudioProcessor (makeBusesProperties()),
      parameterState (*this, &undoManager, StateFormat::parametersType, createParameterLayout())
{
    // The host asks for the latency before the first prepareToPlay.
    setLatencySamples (signalChain.primeLatency());
}

RWGL7304AudioProcessor::~RWGL7304AudioProcessor() = default;

//==============================================================================
bool RWGL7304AudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // A missing bus counts as disabled, which is neither mono nor stereo, so the layout is
    // rejected.
    const auto mainIn = layouts.inputBuses.isEmpty() ? juce::AudioChannelSet::disabled() : layouts.inputBuses.getReference (0);
    const auto mainOut = layouts.outputBuses.isEmpty() ? juce::AudioChannelSet::disabled() : layouts.outputBuses.getReference (0);

    // Input must equal output, so mono in with stereo out is refused.
    if (mainIn != mainOut || ! isMonoOrStereo (mainOut))
        return false;

    if (layouts.inputBuses.size() >= 2)
    {
        const auto& sidechain = layouts.inputBuses.getReference (1);

        // A disabled sidechain is always accepted.
        if (! sidechain.isDisabled() && ! isMonoOrStereo (sidechain))
            return false;
    }

    return true;
}

void RWGL7304AudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    editorHandoff.prepare (SignalChain::limitSampleRate (sampleRate));

    // The channel count comes from the main output bus, clamped to 1..2; with no output bus it is
    // 1.
    const int channels = juce::jlimit (1, 2, getBusCount (false) > 0 ? getChannelCountOfBus (false, 0) : 1);
    setLatencySamples (signalChain.prepare (sampleRate, samplesPerBlock, channels));

    editorHandoff.clearPeaks();
}

void RWGL7304AudioProcessor::releaseResources()
{
    editorHandoff.release();
    signalChain.release();
}

//==============================================================================
void RWGL7304AudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processBuses (buffer, false);
}

void RWGL7304AudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processBuses (buffer, true);
}

void RWGL7304AudioProcessor::processBuses (juce::AudioBuffer<float>& buffer, bool hostBypassed) noexcept
{
    // Denormals stay flushed for the whole block.
    juce::ScopedNoDenormals noDenormals;

    auto main = getBusBuffer (buffer, true, 0);

    // The key's view is built only for a block the chain takes; any other passes untouched.
    if (! signalChain.accepts (main))
        return;

    juce::AudioBuffer<float> sidechainView;
    const juce::AudioBuffer<float>* sidechain = nullptr;

    // The sidechain pointer stays null unless the bus is enabled and its view has channels.
    if (isSidechainInputAvailable())
    {
        sidechainView = getBusBuffer (buffer, true, 1);

        if (sidechainView.getNumChannels() > 0)
            sidechain = &sidechainView;
    }

    signalChain.process (main, sidechain, hostBypassed);
}

bool RWGL7304AudioProcessor::isSidechainInputAvailable() const noexcept
{
    if (getBusCount (true) < 2)
        return false;

    const auto* bus = getBus (true, 1);
    return bus != nullptr && ! bus->getCurrentLayout().isDisabled() && bus->getNumberOfChannels() > 0;
}

//==============================================================================
void RWGL7304AudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto saved = programsAndSnapshots.save();
    // The editor scale is saved alongside the programs and snapshots.
    saved.uiScalePercent = uiScalePercent.load (std::memory_order_relaxed);
    writeSavedState (saved, destData);
}

void RWGL7304AudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto saved = readSavedState (data, sizeInBytes);

    if (! saved.has_value())
        return;

    // Before the restore bumps the generation the editor follows.
    if (saved->uiScalePercent.has_value())
        uiScalePercent.store (*saved->uiScalePercent, std::memory_order_relaxed);

    // Called only after readSavedState returned a value, so an unreadable blob changes nothing.
    programsAndSnapshots.restore (*saved);
}

void RWGL7304AudioProcessor::setUiScalePercent (int percent) noexcept
{
    // Out-of-range scales are clamped, e.g. 50 becomes 75.
    uiScalePercent.store (juce::jlimit (75, 200, percent), std::memory_order_relaxed);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new RWGL7304AudioProcessor();
}
