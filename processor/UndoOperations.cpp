/*
 * Wraps the processor's undo manager so that every query and every step runs under stateLock.
 * Before a transaction begins, or before an undo or redo runs, pending parameter values are
 * flushed into the state tree. That way they belong to the transaction still open rather than the
 * next one. applyParameterChanges opens a named transaction and sets each changed parameter inside
 * a host gesture. Undo and redo finish by settling the parameter state through
 * settleUndoneParameterValues.
 */
#include "PluginProcessor.h"
#include "dsp/primitives/ToleranceComparison.h"
#include "HostState.h"

bool RWGL7304AudioProcessor::canUndo() const
{
    const juce::ScopedLock lock (stateLock);
    return undoManager.canUndo();
}

bool RWGL7304AudioProcessor::canRedo() const
{
    const juce::ScopedLock lock (stateLock);
    return undoManager.canRedo();
}

juce::String RWGL7304AudioProcessor::getUndoDescription() const
{
    const juce::ScopedLock lock (stateLock);
    return undoManager.getUndoDescription();
}

juce::String RWGL7304AudioProcessor::getRedoDescription() const
{
    const juce::ScopedLock lock (stateLock);
    return undoManager.getRedoDescription();
}

void RWGL7304AudioProcessor::flushParameterValuesForUndo()
{
    // Copying the state writes changed parameter values into the tree through the undo
    // manager, so they land in the transaction that is still open.
    parameterState.copyState();
}

void RWGL7304AudioProcessor::beginUndoTransaction (const juce::String& name)
{
    const juce::ScopedLock lock (stateLock);
    flushParameterValuesForUndo();
    undoManager.beginNewTransaction (name);
}

void RWGL7304AudioProcessor::applyParameterChanges (const juce::String& transactionName,
                                                    std::initializer_list<NormalisedParameterChange> changes)
{
    const juce::ScopedLock lock (stateLock);
    // beginUndoTransaction takes stateLock again; a juce::CriticalSection is re-entrant on the
    // same thread, so this nesting does not deadlock.
    beginUndoTransaction (transactionName);

    for (const auto& change : changes)
    {
        auto* parameter = parameterState.getParameter (change.parameterId);

        // Unknown ids and values already equal within tolerance are skipped, so no empty gesture
        // reaches the host.
        if (parameter == nullptr || rwgl7304::approximatelyEqual (parameter->getValue(), change.normalisedValue))
            continue;

        parameter->beginChangeGesture();
        // The tree holds the plain value, so the normalised value is converted back before it is
        // written.
        parameterState.getParameterAsValue (change.parameterId) = parameter->convertFrom0to1 (change.normalisedValue);
        parameter->endChangeGesture();
    }
}

void RWGL7304AudioProcessor::undo()
{
    const juce::ScopedLock lock (stateLock);
    // Flushing first puts values changed since the transaction began into it, so the undo reverts
    // them too.
    flushParameterValuesForUndo();
    undoManager.undo();
    rwgl7304::settleUndoneParameterValues (parameterState);
}

void RWGL7304AudioProcessor::redo()
{
    const juce::ScopedLock lock (stateLock);
    flushParameterValuesForUndo();
    undoManager.redo();
    rwgl7304::settleUndoneParameterValues (parameterState);
}
