/*
 * Wraps the undo manager that the parameter tree records into, taking the shared state lock for
 * each call. Parameter values the tree has not taken yet are flushed into it first, so they land
 * in the transaction that is still open rather than the next one or none.
 */
#include "UndoHistory.h"
#include "ParameterTree.h"
#include "dsp/primitives/ToleranceComparison.h"

namespace rwgl7304
{
UndoHistory::UndoHistory (juce::UndoManager& manager, juce::AudioProcessorValueTreeState& state, juce::CriticalSection& lock)
    : undoManager (manager), parameterState (state), stateLock (lock)
{
}

bool UndoHistory::canUndo() const
{
    const juce::ScopedLock lock (stateLock);
    return undoManager.canUndo();
}

bool UndoHistory::canRedo() const
{
    const juce::ScopedLock lock (stateLock);
    return undoManager.canRedo();
}

juce::String UndoHistory::getUndoDescription() const
{
    const juce::ScopedLock lock (stateLock);
    return undoManager.getUndoDescription();
}

juce::String UndoHistory::getRedoDescription() const
{
    const juce::ScopedLock lock (stateLock);
    return undoManager.getRedoDescription();
}

void UndoHistory::flushParameterValues()
{
    parameterState.copyState();
}

void UndoHistory::beginTransaction (const juce::String& name)
{
    const juce::ScopedLock lock (stateLock);
    // The flush must come before the new transaction opens; in the other order, earlier edits
    // would be recorded under the new name.
    flushParameterValues();
    undoManager.beginNewTransaction (name);
}

void UndoHistory::beginTransactionIncludingPendingEdits (const juce::String& name)
{
    const juce::ScopedLock lock (stateLock);
    undoManager.beginNewTransaction (name);
}

void UndoHistory::applyParameterChanges (const juce::String& transactionName, std::initializer_list<NormalisedParameterChange> changes)
{
    const juce::ScopedLock lock (stateLock);
    // beginTransaction locks the same critical section again; JUCE critical sections are
    // re-entrant on one thread, so this does not deadlock.
    beginTransaction (transactionName);

    for (const auto& change : changes)
    {
        auto* parameter = parameterState.getParameter (change.parameterId);

        // Unknown ids and values already within tolerance are skipped, so they record no undo
        // action and send no gesture to the host.
        if (parameter == nullptr || approximatelyEqual (parameter->getValue(), change.normalisedValue))
            continue;

        parameter->beginChangeGesture();
        // The tree stores plain (denormalised) values, so the normalised value is converted before
        // it is written.
        parameterState.getParameterAsValue (change.parameterId) = parameter->convertFrom0to1 (change.normalisedValue);
        parameter->endChangeGesture();
    }
}

void UndoHistory::undo()
{
    const juce::ScopedLock lock (stateLock);
    // Flushing first records pending edits in the open transaction, so undo reverts them along
    // with the rest of that step.
    flushParameterValues();
    undoManager.undo();
    settleUndoneParameterValues (parameterState);
}

void UndoHistory::redo()
{
    const juce::ScopedLock lock (stateLock);
    flushParameterValues();
    undoManager.redo();
    settleUndoneParameterValues (parameterState);
}
} // namespace rwgl7304
