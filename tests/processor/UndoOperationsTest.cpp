/*
 * Tests the processor's undo steps. applyParameterChanges takes normalised values and records them
 * as one named step, while values equal to the current ones and unknown ids record nothing and
 * start no host gesture. Edits made before beginUndoTransaction stay in the previous step. The
 * last test drives the undo history of PresetStateRig, where a set value reaches the parameter
 * before the state tree, and compares beginTransaction with beginTransactionIncludingPendingEdits.
 */
#include "PresetStateRig.h"
#include "ProcessorTestUtilities.h"

namespace
{
float plainValue (RWGL7304AudioProcessor& processor, const char* id)
{
    return processor.parameterState.getRawParameterValue (id)->load();
}

/** Counts the change gestures a host would see. */
struct GestureCounter : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    // Only gesture begins are counted, because every change the host sees starts with one.
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
    int gestures = 0;
};

TEST (Undo, ApplyParameterChangesIsOneNamedUndoableStep)
{
    RWGL7304AudioProcessor processor;
    EXPECT_FALSE (processor.canUndo());

    // The inputs are normalised: comp.fet.ratio at 1.0 must read 20 in its own units, and undo
    // must return the two parameters to 2 and 4.
    processor.applyParameterChanges ("Change compressor mode", { { "comp.mode", 0.0f }, { "comp.fet.ratio", 1.0f } });
    EXPECT_EQ (plainValue (processor, "comp.mode"), 0.0f);
    EXPECT_EQ (plainValue (processor, "comp.fet.ratio"), 20.0f);
    EXPECT_TRUE (processor.canUndo());
    EXPECT_EQ (processor.getUndoDescription(), "Change compressor mode");

    processor.undo();
    EXPECT_EQ (plainValue (processor, "comp.mode"), 2.0f);
    EXPECT_EQ (plainValue (processor, "comp.fet.ratio"), 4.0f);
    EXPECT_TRUE (processor.canRedo());
    EXPECT_EQ (processor.getRedoDescription(), "Change compressor mode");

    processor.redo();
    EXPECT_EQ (plainValue (processor, "comp.mode"), 0.0f);
    EXPECT_EQ (plainValue (processor, "comp.fet.ratio"), 20.0f);
}

TEST (Undo, UnchangedValuesRecordNothingAndSendNoGestures)
{
    RWGL7304AudioProcessor processor;
    GestureCounter counter;
    processor.addListener (&counter);

    auto* mode = processor.parameterState.getParameter ("comp.mode");
    // Passing back the current normalised mode and an id that does not exist changes nothing, so
    // there is no step and no gesture.
    processor.applyParameterChanges ("Change compressor mode", { { "comp.mode", mode->getValue() }, { "no.such.id", 0.5f } });

    EXPECT_FALSE (processor.canUndo());
    EXPECT_EQ (counter.gestures, 0);
    processor.removeListener (&counter);
}

TEST (Undo, EditsBeforeATransactionStayInThePreviousOne)
{
    RWGL7304AudioProcessor processor;
    testutil::setParameter (processor, "input.trimDb", 6.0f); // a knob move

    processor.beginUndoTransaction ("Input HPF");
    testutil::setParameter (processor, "input.hpfHz", 120.0f); // the drag

    // The first undo reverts only the drag; the knob move before the transaction is its own step.
    processor.undo();
    EXPECT_EQ (plainValue (processor, "input.hpfHz"), 0.0f);
    EXPECT_NEAR (plainValue (processor, "input.trimDb"), 6.0f, 1.0e-5f);

    processor.undo();
    EXPECT_NEAR (plainValue (processor, "input.trimDb"), 0.0f, 1.0e-5f);

    // Two redos replay both steps in order, the trim first and then the drag.
    processor.redo();
    processor.redo();
    EXPECT_EQ (plainValue (processor, "input.hpfHz"), 120.0f);
}

//==============================================================================
// The history on its own, over a bare parameter state.

TEST (UndoHistoryAlone, EditsNotYetInTheTreeStayBehindOrJoinTheNewTransaction)
{
    for (const bool includingPendingEdits : { false, true })
    {
        SCOPED_TRACE (includingPendingEdits ? "including pending edits" : "settling them first");
        PresetStateRig rig;
        rig.undo.beginTransaction ("First");
        rig.set ("comp.mix", 40.0f); // still only in the parameter, not in the tree

        // beginTransaction settles the pending mix edit into "First", while the other call moves
        // it into "Second", so one undo reverts both and leaves nothing to undo.
        if (includingPendingEdits)
            rig.undo.beginTransactionIncludingPendingEdits ("Second");
        else
            rig.undo.beginTransaction ("Second");

        rig.set ("comp.thresholdDb", -30.0f);
        rig.undo.undo();

        EXPECT_EQ (rig.valueOf ("comp.thresholdDb"), rig.defaultOf ("comp.thresholdDb"));
        EXPECT_EQ (rig.valueOf ("comp.mix"), includingPendingEdits ? rig.defaultOf ("comp.mix") : 40.0f);
        // When settled first, "First" still holds the mix change, so it stays undoable after
        // "Second" is undone.
        EXPECT_EQ (rig.undo.canUndo(), ! includingPendingEdits);
        EXPECT_EQ (rig.undo.getUndoDescription(), includingPendingEdits ? "" : "First");
        EXPECT_EQ (rig.undo.getRedoDescription(), "Second");
    }
}
} // namespace
