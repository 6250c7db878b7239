#pragma once

#include "processor/state/UndoHistory.h"
#include "tests/support/ParameterStateHolder.h"

/** What the processor's preset-side classes share, without the processor: an undo manager, a
    parameter state over the real layout that records into it, the state lock and the undo history. */
struct PresetStateRig
{
    /** Sets a parameter the way a host does: through its normalised value. */
    void set (const char* id, float plainValue)
    {
        auto* parameter = state.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    float valueOf (const char* id) const { return state.getRawParameterValue (id)->load(); }

    float defaultOf (const char* id) const
    {
        auto* parameter = state.getParameter (id);
        return parameter->convertFrom0to1 (parameter->getDefaultValue());
    }

    juce::UndoManager undoManager { 256, 30 };
    ParameterStateHolder holder { &undoManager };
    juce::AudioProcessorValueTreeState& state = holder.state;
    juce::CriticalSection stateLock;
    rwgl7304::UndoHistory undo { undoManager, state, stateLock };
};
