// The main panel's 60 Hz tick: meters, host activity, the value bubble's and the hover help's
// timing, the wheel gesture's time-out, the key-bus warning and the preset row's refresh.

#include "ui/panel/Canvas.h"

#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "ui/panel/MeterBallistics.h"
#include "ui/widgets/ValueBubble.h"
#include "ui/panel/WheelStep.h"

#include <algorithm>

namespace rwgl7304::ui::panel
{
namespace
{
int mainBusChannels (const juce::AudioProcessor& processor, bool isInput)
{
    const auto* bus = processor.getBus (isInput, 0);
    return bus != nullptr ? bus->getNumberOfChannels() : 0;
}

float rawValue (juce::AudioProcessorValueTreeState& state, const char* id, float fallback)
{
    const auto* raw = state.getRawParameterValue (id);
    return raw != nullptr ? raw->load() : fallback;
}
} // namespace

void Canvas::timerCallback()
{
    const auto now = nowMs();

    if (wheelGestureParameter != nullptr && hasWheelGestureTimedOut (now, lastWheelMs))
        endWheelGesture();

    releaseWorkspaceClicksWhenDue (now);

    // Activity: four ticks without a processed block make the host idle.
    const auto blockCount = processor.processedBlockCount.load();
    const bool newBlocks = blockCount != lastBlockCount;
    lastBlockCount = blockCount;
    idleTicks = nextIdleTicks (idleTicks, newBlocks);
    const bool idle = isHostIdle (idleTicks);

    std::array<float, 2> inputPeaks {}, outputPeaks {};

    if (newBlocks)
    {
        inputPeaks = readBusPeaks (mainBusChannels (processor, true), [this] (int channel) { return processor.getInputPeakAndReset (channel); });
        outputPeaks = readBusPeaks (mainBusChannels (processor, false), [this] (int channel) { return processor.getOutputPeakAndReset (channel); });

        for (size_t channel = 0; channel < 2; ++channel)
        {
            inputLevelDb[channel] = peakToDb (inputPeaks[channel]);
            outputLevelDb[channel] = peakToDb (outputPeaks[channel]);
        }
    }
    else if (idle)
    {
        for (size_t channel = 0; channel < 2; ++channel)
        {
            inputLevelDb[channel] = fallIdleLevel (inputLevelDb[channel]);
            outputLevelDb[channel] = fallIdleLevel (outputLevelDb[channel]);
        }
    }

    NeedleState needle { needlePosition, needleVelocity };
    stepNeedle (needle, mapGainReductionToFrame (idle ? 0.0f : processor.compressorEngine.getGainReductionDb()));
    needlePosition = needle.position;
    needleVelocity = needle.velocity;

    if (const int frame = needleFrameIndex (needlePosition); frame != grMeter.frameIndex)
    {
        grMeter.frameIndex = frame;
        grMeter.repaint();
    }

    gateMeter.setState (rawValue (parameterState, ParameterIds::gateBypass, 1.0f) < 0.5f, idle ? 0.0f : processor.getGateGainReductionDb());
    levelBars.setLevels (inputLevelDb[0], inputLevelDb[1], outputLevelDb[0], outputLevelDb[1]);
    grStepLamps.update (idle ? 0.0f : processor.getCompressorPeakGainReductionDb(),
                        rawValue (parameterState, ParameterIds::compBypass, 1.0f) < 0.5f);

    // The clip lamps latch until they are clicked.
    if (newBlocks)
    {
        if (std::max (inputPeaks[0], inputPeaks[1]) >= 1.0f)
            inputClipLamp.setLit (true);

        if (std::max (outputPeaks[0], outputPeaks[1]) >= 1.0f)
            outputClipLamp.setLit (true);
    }

    if (bubble.isVisible() && bubbleKnob != nullptr)
    {
        if (auto* knob = dynamic_cast<juce::Slider*> (bubbleKnob))
            setBubbleText (formatBubbleText (knob->getTextFromValue (knob->getValue())));

        const auto step = stepBubbleHideTicks (bubbleHideTicks, juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown());
        bubbleHideTicks = step.hideTicks;

        if (step.hide)
        {
            bubble.setVisible (false);
            bubbleKnob = nullptr;
        }
    }

    if (bubbleKnob == nullptr && hoverComponent != nullptr && isHoverHelpDue (now, hoverStartMs))
        showHoverHint (*hoverComponent);

    const bool noKey = rawValue (parameterState, ParameterIds::compExternalSc, 0.0f) >= 0.5f && ! processor.isSidechainInputAvailable();

    if (! keyStateShown || noKey != lastNoKey)
    {
        lastNoKey = noKey;
        keyStateShown = true;
        externalKeyToggle.setButtonText (noKey ? "NO KEY" : "Ext SC");
        externalKeyToggle.setWarning (noKey);
        externalKeyToggle.setDescription (noKey ? "External sidechain is selected, but this host instance has no key-input bus."
                                                : "Use the host key-input bus as the compressor sidechain.");
    }

    if (presetRowIsStale())
        refreshPresetRow();
}

bool Canvas::presetRowIsStale() const
{
    // The descriptions take the state lock: they are read only when nothing cheaper differs.
    return processor.stateGeneration.load() != lastStateGeneration || processor.snapshotAActive.load() != lastSnapshotAActive
           || processor.canUndo() != lastCanUndo || processor.canRedo() != lastCanRedo
           || processor.uiScalePercent.load() != lastUiScalePercent || processor.getUndoDescription() != lastUndoDescription
           || processor.getRedoDescription() != lastRedoDescription;
}
} // namespace rwgl7304::ui::panel
