#pragma once

#include "processor/parameters/ParameterChange.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <initializer_list>

namespace rwgl7304
{
/** Undo and redo of parameter edits, over the undo manager the parameter state records into.
    Message thread; each operation takes the state lock. */
class UndoHistory
{
public:
    UndoHistory (juce::UndoManager& undoManager, juce::AudioProcessorValueTreeState& state, juce::CriticalSection& stateLock);

    bool canUndo() const;
    bool canRedo() const;
    juce::String getUndoDescription() const;
    juce::String getRedoDescription() const;

    /** Starts a named transaction; edits made before it stay in the previous one. */
    void beginTransaction (const juce::String& name);
    /** Starts a named transaction without settling earlier edits first: values the tree has not
        taken yet join the new transaction. */
    void beginTransactionIncludingPendingEdits (const juce::String& name);
    /** Sets several parameters as one named, undoable change; unchanged values record nothing. */
    void applyParameterChanges (const juce::String& transactionName, std::initializer_list<NormalisedParameterChange> changes);

    void undo();
    void redo();

private:
    /** Copying the state writes changed parameter values into the tree through the undo manager,
        so they land in the transaction that is still open. */
    void flushParameterValues();

    juce::UndoManager& undoManager;
    juce::AudioProcessorValueTreeState& parameterState;
    juce::CriticalSection& stateLock;

    JUCE_DECLARE_NON_COPYABLE (UndoHistory)
};
} // namespace rwgl7304
