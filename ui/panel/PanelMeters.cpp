/*
 * Runs one meter tick against the processor. It compares the processor's block count with the one
 * it saw last to learn whether audio arrived, and it counts idle ticks. Only when new blocks
 * arrived are the peaks read and reset and turned into dB. When the host is idle, the levels fall,
 * and the gain-reduction readings are replaced by 0 so the needle, step lamps and gate meter rest.
 */
#include "ui/panel/PanelMeters.h"

#include "processor/parameters/ParameterIds.h"
#include "processor/parameters/ParameterReaders.h"
#include "processor/PluginProcessor.h"

#include <algorithm>

namespace rwgl7304::ui::panel
{
namespace
{
int mainBusChannels (const juce::AudioProcessor& processor, bool isInput)
{
    const auto* bus = processor.getBus (isInput, 0);
    // 0 channels when the processor has no such bus.
    return bus != nullptr ? bus->getNumberOfChannels() : 0;
}

bool isSectionIn (juce::AudioProcessorValueTreeState& state, const char* bypassId)
{
    // A missing bypass parameter reads as bypassed (default true), so its section counts as out.
    return ! readBoolParameter (state, bypassId, true);
}
} // namespace

PanelMeters::PanelMeters (RWGL7304AudioProcessor& p, MeterDisplays meterDisplays) : processor (p), displays (meterDisplays) {}

void PanelMeters::tick()
{
    // Activity: four ticks without a processed block make the host idle.
    const auto blockCount = processor.processedBlockCount.load();
    const bool newBlocks = blockCount != lastBlockCount;
    lastBlockCount = blockCount;
    idleTickCount = nextIdleTicks (idleTickCount, newBlocks);
    const bool idle = isHostIdle (idleTickCount);

    // The peaks stay zero on ticks without new blocks, and the clip check below only runs after
    // new blocks.
    std::array<float, 2> inputPeaks {}, outputPeaks {};

    if (newBlocks)
    {
        inputPeaks = readBusPeaks (mainBusChannels (processor, true), [this] (int channel) { return processor.getInputPeakAndReset (channel); });
        outputPeaks = readBusPeaks (mainBusChannels (processor, false), [this] (int channel) { return processor.getOutputPeakAndReset (channel); });

        // Only two channels are kept per side, the two bars the level display draws.
        for (size_t channel = 0; channel < 2; ++channel)
        {
            inputLevelsDb[channel] = peakToDb (inputPeaks[channel]);
            outputLevelsDb[channel] = peakToDb (outputPeaks[channel]);
        }
    }
    else if (idle)
    {
        for (size_t channel = 0; channel < 2; ++channel)
        {
            inputLevelsDb[channel] = fallIdleLevel (inputLevelsDb[channel]);
            outputLevelsDb[channel] = fallIdleLevel (outputLevelsDb[channel]);
        }
    }

    // The needle steps toward its target even when no blocks arrived, so it keeps moving under its
    // ballistics.
    stepNeedle (needleState, mapGainReductionToFrame (idle ? 0.0f : processor.compressorEngine.getGainReductionDb()));

    // The needle is repainted only when its frame changes, not on every tick.
    if (const int frame = needleFrameIndex (needleState.position); frame != displays.needle.frameIndex)
    {
        displays.needle.frameIndex = frame;
        displays.needle.repaint();
    }

    auto& state = processor.parameterState;
    displays.gateMeter.setState (isSectionIn (state, ParameterIds::gateBypass), idle ? 0.0f : processor.getGateGainReductionDb());
    displays.levelBars.setLevels (inputLevelsDb[0], inputLevelsDb[1], outputLevelsDb[0], outputLevelsDb[1]);
    displays.stepLamps.update (idle ? 0.0f : processor.getCompressorPeakGainReductionDb(), isSectionIn (state, ParameterIds::compBypass));

    // The clip lamps latch until they are clicked.
    if (newBlocks)
    {
        // A peak of 1.0 or more on either channel lights the lamp; nothing here turns it off.
        if (std::max (inputPeaks[0], inputPeaks[1]) >= 1.0f)
            displays.inputClipLamp.setLit (true);

        if (std::max (outputPeaks[0], outputPeaks[1]) >= 1.0f)
            displays.outputClipLamp.setLit (true);
    }
}
} // namespace rwgl7304::ui::panel
