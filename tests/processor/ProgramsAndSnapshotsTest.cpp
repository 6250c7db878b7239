/*
 * Tests how the processor loads host programs and factory, artist and user presets, how it tracks
 * edits of the current preset, and how it switches A/B snapshots. Each test goes through the
 * processor's public calls and the counters it exposes: factoryPresetIndex, modificationWord,
 * whose bit 0 is the modified mark, and stateGeneration. The last group builds PresetEditTracker
 * and ProgramsAndSnapshots over a bare PresetStateRig. That shows the restore guard, settling of
 * the modified mark, restoring saved state and the state lock held during a preset change, all
 * without a full processor.
 */
#include "PresetStateRig.h"
#include "StateTestSupport.h"
#include "processor/state/FactoryPresets.h"
#include "processor/state/StateFormat.h"
#include "processor/parameters/ParameterCatalogue.h"
#include "processor/state/ProgramsAndSnapshots.h"
#include "processor/state/StateRestoreGuard.h"

#include <functional>
#include <optional>
#include <thread>

namespace
{
using namespace statetest;
using rwgl7304::getFactoryPresets;

// Preset loads treat these three parameters specially.
bool isTrimOrBypass (const juce::String& id)
{
    return id == "input.trimDb" || id == "output.trimDb" || id == "global.bypass";
}

// Linear search of the preset's value list. Returns nullptr when the preset does not name the id.
const rwgl7304::PresetParameterValue* findPair (const rwgl7304::FactoryPreset& preset, const juce::String& id)
{
    for (const auto& pair : preset.values)
        if (id == pair.parameterId)
            return &pair;

    return nullptr;
}

/** The description of the transaction that recorded the latest edit. */
juce::String transactionOfLatestEdit (RWGL7304AudioProcessor& processor)
{
    processor.beginUndoTransaction ("probe"); // flushes the edit into the transaction before
    return processor.getUndoDescription();
}

// A freshly loaded factory preset: its index is current, it carries no edit mark and no user
// preset name is set.
void expectUnmodifiedFactoryPreset (RWGL7304AudioProcessor& processor, int index)
{
    EXPECT_EQ (processor.factoryPresetIndex.load(), index);
    EXPECT_FALSE (processor.isFactoryPresetModified());
    EXPECT_EQ (processor.getUserPresetName(), "");
}

//==============================================================================
TEST (HostPrograms, TwentyNineFactoryPresetsByName)
{
    // Only the first 29 factory presets are host programs. Later entries, up to index 38, can be
    // selected but are not exposed as programs.
    RWGL7304AudioProcessor processor;
    ASSERT_EQ (processor.getNumPrograms(), 29);

    for (int i = 0; i < 29; ++i)
        EXPECT_EQ (processor.getProgramName (i), getFactoryPresets()[(size_t) i].name) << i;

    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_EQ (processor.getProgramName (28), "Reverb - Ducking Space");

    // Out-of-range indices give an empty name. That includes 38, which is a factory preset but not
    // a program.
    for (const int outside : { -1, 29, 38, 1000 })
        EXPECT_EQ (processor.getProgramName (outside), "") << outside;
}

TEST (HostPrograms, AChangeFromAnyThreadLoadsOnTheMessageThread)
{
    RWGL7304AudioProcessor processor;
    testutil::setParameter (processor, "comp.thresholdDb", -33.0f);

    // A program change made on another thread is only queued. The load itself waits for the
    // message thread.
    std::thread hostThread ([&processor] { processor.setCurrentProgram (3); });
    hostThread.join();

    // Only recorded so far.
    EXPECT_EQ (processor.factoryPresetIndex.load(), 0);
    EXPECT_FLOAT_EQ (valueOf (processor, "comp.thresholdDb"), -33.0f);

    // Delivering the queued message performs the load, which replaces the -33 dB threshold with
    // the preset's own value and records an undo step named after the preset.
    runPendingMessages();
    expectUnmodifiedFactoryPreset (processor, 3);
    EXPECT_EQ (processor.getCurrentProgram(), 3);
    EXPECT_NEAR (valueOf (processor, "comp.thresholdDb"), findPair (getFactoryPresets()[3], "comp.thresholdDb")->value, 1.0e-4f);
    EXPECT_EQ (processor.getUndoDescription(), "Load " + getFactoryPresets()[3].name);
}

TEST (HostPrograms, ALaterChangeReplacesAWaitingOne)
{
    RWGL7304AudioProcessor processor;
    const auto generation = processor.stateGeneration.load();

    // Two changes queued before delivery collapse into the later one.
    processor.setCurrentProgram (3);
    processor.setCurrentProgram (5);
    runPendingMessages();

    EXPECT_EQ (processor.factoryPresetIndex.load(), 5);
    // Only one load happened, so the generation rose by exactly one.
    EXPECT_EQ (processor.stateGeneration.load(), generation + 1); // preset 3 was never loaded
}

TEST (HostPrograms, IndicesOutsideTheProgramsAreIgnored)
{
    RWGL7304AudioProcessor processor;
    processor.selectFactoryPreset (4);
    const auto before = observe (processor);

    // 29 and 38 are ignored here even though selectFactoryPreset accepts them, because only
    // indices 0 to 28 are programs.
    for (const int index : { -1, 29, 38, 39, 1000 })
        processor.setCurrentProgram (index);

    runPendingMessages();
    EXPECT_TRUE (observe (processor) == before);
}

TEST (HostPrograms, CurrentProgramIsZeroOutsideTheHostPrograms)
{
    RWGL7304AudioProcessor processor;
    processor.selectFactoryPreset (7);
    EXPECT_EQ (processor.getCurrentProgram(), 7);

    // Indices from 29 upward are artist presets, and the host sees program 0 for them.
    processor.selectFactoryPreset (30); // an artist preset, not a program
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    // A bare parameter tree saved without any preset identity restores with index -1, which is
    // also reported as program 0.
    auto legacy = processor.parameterState.copyState().createXml();
    restoreState (processor, blobOf (*legacy)); // no preset
    EXPECT_EQ (processor.factoryPresetIndex.load(), -1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
}

TEST (HostPrograms, DestroyingWithAChangeWaitingLoadsNothing)
{
    // A fresh processor takes the destroyed one's place in the same storage, so a change still
    // queued for the old one would be delivered to it and load program 3 there.
    std::optional<RWGL7304AudioProcessor> slot;
    slot.emplace();
    slot->setCurrentProgram (3);
    // Destroying the processor must drop its queued change, otherwise the next emplace would
    // receive it.
    slot.reset();

    slot.emplace();
    const auto before = slot->parameterState.copyState().toXmlString();
    runPendingMessages();

    EXPECT_EQ (slot->factoryPresetIndex.load(), 0);
    EXPECT_EQ (slot->getCurrentProgram(), 0);
    // The new processor's state must be unchanged after the old queue has drained.
    EXPECT_EQ (slot->parameterState.copyState().toXmlString(), before);
}

TEST (HostPrograms, TheUsersChoiceWinsOverAWaitingHostChange)
{
    RWGL7304AudioProcessor processor;
    processor.setCurrentProgram (3);
    // A direct selection cancels the host change still waiting in the queue.
    EXPECT_TRUE (processor.selectFactoryPreset (8));
    runPendingMessages();
    EXPECT_EQ (processor.factoryPresetIndex.load(), 8);

    processor.setCurrentProgram (3);
    // Switching snapshots also cancels it. B still holds the construction state and so brings back
    // preset 0.
    processor.toggleSnapshot();
    runPendingMessages();
    EXPECT_EQ (processor.factoryPresetIndex.load(), 0); // B's preset, not the host's
}

/** The load marking every parameter change reaches the host with (the VST3 wrapper reports the
    changes inside a host's program load as one change of all values, all others as edits). */
struct LoadMarkings final : juce::AudioProcessorListener
{
    // Registers on construction and unregisters on destruction, so markings are only collected
    // within its scope.
    explicit LoadMarkings (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~LoadMarkings() override { processor.removeListener (this); }

    // Records, for each parameter notification, which host program the processor says is being
    // loaded, with -1 meaning none.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
    {
        seen.push_back (processor.getHostProgramBeingLoaded());
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    std::vector<int> seen;
};

TEST (HostPrograms, OnlyTheHostsProgramChangeIsMarkedAsItsLoad)
{
    struct Case
    {
        const char* what;
        std::function<void (RWGL7304AudioProcessor&)> change;
        int marking;
    };

    // Only host program changes, delivered through the message queue, carry their index as the
    // marking. Every change the editor makes carries -1.
    const Case cases[] = {
        { "host program 3", [] (auto& p) { p.setCurrentProgram (3); runPendingMessages(); }, 3 },
        { "host program 28", [] (auto& p) { p.setCurrentProgram (28); runPendingMessages(); }, 28 },
        { "the editor's factory preset", [] (auto& p) { p.selectFactoryPreset (5); }, -1 },
        { "the editor's artist preset", [] (auto& p) { p.selectFactoryPreset (30); }, -1 },
        { "an A/B switch", [] (auto& p) { p.toggleSnapshot(); }, -1 },
        { "a user's edit", [] (auto& p) { testutil::setParameter (p, "comp.thresholdDb", -37.5f); }, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RWGL7304AudioProcessor processor;
        processor.selectFactoryPreset (12); // so that every change below moves some values
        // B becomes a copy of preset 12, and the edit below then makes A differ from B, so an A/B
        // switch also moves a value.
        processor.copyToOtherSnapshot();
        testutil::setParameter (processor, "eq.body.amountDb", 4.0f);

        LoadMarkings markings (processor);
        c.change (processor);

        // Without any notification, the loop below would pass without checking anything.
        ASSERT_FALSE (markings.seen.empty());

        for (const auto marking : markings.seen)
            EXPECT_EQ (marking, c.marking);

        // The marking is cleared again once the change is over.
        EXPECT_EQ (processor.getHostProgramBeingLoaded(), -1);
    }
}

//==============================================================================
TEST (FactoryPresetLoad, DecidesEveryParameterButTheTrimsAndBypass)
{
    // "Default" (empty list), base presets (no trims) and artist presets (with trims).
    for (const int index : { 0, 1, 6, 28, 29, 38 })
    {
        const auto& preset = getFactoryPresets()[(size_t) index];
        SCOPED_TRACE (preset.name.toStdString());

        RWGL7304AudioProcessor processor;
        // Every parameter is moved away from its starting value first, so the test can tell which
        // values the load keeps and which it resets.
        setEveryParameter (processor, 0.1f);
        const auto before = allValues (processor);
        const auto generation = processor.stateGeneration.load();

        ASSERT_TRUE (processor.selectFactoryPreset (index));

        for (size_t i = 0; i < std::size (ParameterIds::all); ++i)
        {
            const auto* id = ParameterIds::all[i];
            const auto* pair = findPair (preset, id);
            float expected = defaultOf (processor, id);

            // The bypass always keeps its earlier value. A trim takes the preset's value only when
            // the preset's list names it, and otherwise keeps its earlier value.
            if (isTrimOrBypass (id))
                expected = pair != nullptr && juce::String (id) != "global.bypass" ? pair->value : before[i];
            else if (pair != nullptr)
                expected = pair->value;

            EXPECT_NEAR (valueOf (processor, id), expected, 1.0e-4f * std::max (1.0f, std::abs (expected))) << id;
        }

        expectUnmodifiedFactoryPreset (processor, index);
        EXPECT_EQ (processor.getUndoDescription(), "Load " + preset.name);
        // Each load raises the generation by exactly one.
        EXPECT_EQ (processor.stateGeneration.load(), generation + 1);
    }
}

TEST (FactoryPresetLoad, AnIndexOutsideTheListChangesNothing)
{
    RWGL7304AudioProcessor processor;
    processor.selectFactoryPreset (4);
    testutil::setParameter (processor, "comp.mix", 40.0f);
    const auto before = observe (processor);

    // The list has 39 entries, so 39 and -1 both fall outside it.
    EXPECT_FALSE (processor.selectFactoryPreset (39));
    EXPECT_FALSE (processor.selectFactoryPreset (-1));
    EXPECT_TRUE (observe (processor) == before);
}

TEST (FactoryPresetLoad, AfterAUserPresetTheFactoryIdentityReturns)
{
    RWGL7304AudioProcessor processor;
    juce::String error;
    ASSERT_TRUE (processor.saveUserPreset ("Between", error)) << error;
    // Saving a user preset clears the factory index to -1.
    EXPECT_EQ (processor.factoryPresetIndex.load(), -1);

    processor.selectFactoryPreset (2);
    // Selecting a factory preset afterwards drops the user preset name and restores the factory
    // identity.
    expectUnmodifiedFactoryPreset (processor, 2);
}

//==============================================================================
enum class Start
{
    basePreset,
    artistPreset,
    defaultPreset,
    noPreset,
    userPreset
};

// Puts the processor in one of five starting identities before the edit under test.
void startFrom (RWGL7304AudioProcessor& processor, Start start)
{
    juce::String error;

    switch (start)
    {
        case Start::basePreset: processor.selectFactoryPreset (1); break;
        // Index 29 is the first artist preset.
        case Start::artistPreset: processor.selectFactoryPreset (29); break;
        case Start::defaultPreset: processor.selectFactoryPreset (0); break;
        // Restoring the processor's own tree as a bare XML blob leaves it with no preset identity.
        case Start::noPreset: restoreState (processor, blobOf (*processor.parameterState.copyState().createXml())); break;
        case Start::userPreset: ASSERT_TRUE (processor.saveUserPreset ("Tracked", error)) << error; break;
    }
}

TEST (EditTracking, WhatCountsAsAnEditOfTheCurrentPreset)
{
    struct Case
    {
        Start start;
        const char* id;
        float value;
        bool counted;
    };

    // A trim counts only on top of a preset whose own list sets it.
    // clang-format off
    const Case cases[] = {
        { Start::basePreset, "input.trimDb", 3.0f, false },   { Start::basePreset, "output.trimDb", -3.0f, false },
        { Start::basePreset, "global.bypass", 1.0f, false },  { Start::basePreset, "comp.thresholdDb", -20.0f, true },
        { Start::artistPreset, "input.trimDb", 3.0f, true },  { Start::artistPreset, "output.trimDb", -3.0f, true },
        { Start::artistPreset, "global.bypass", 1.0f, false }, { Start::artistPreset, "eq.mode", 2.0f, true },
        { Start::defaultPreset, "input.trimDb", 3.0f, false }, { Start::defaultPreset, "comp.mix", 40.0f, true },
        { Start::noPreset, "input.trimDb", 3.0f, false },     { Start::noPreset, "comp.mix", 40.0f, true },
        { Start::userPreset, "output.trimDb", 3.0f, false },  { Start::userPreset, "comp.mix", 40.0f, true },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.start).toStdString() + " " + c.id);
        RWGL7304AudioProcessor processor;
        startFrom (processor, c.start);
        // Bit 0 of modificationWord is the modified mark, and every start must leave it clear.
        ASSERT_EQ (processor.modificationWord.load() & 1, 0);
        const auto generation = processor.stateGeneration.load();

        testutil::setParameter (processor, c.id, c.value);

        // An edit that counts sets the mark, while one that does not leaves the word's bit 0
        // clear.
        EXPECT_EQ ((processor.modificationWord.load() & 1) != 0, c.counted);
        // The generation moves only for an edit that counts.
        EXPECT_EQ (processor.stateGeneration.load(), generation + (c.counted ? 1 : 0));
    }
}

TEST (EditTracking, OnlyTheFirstEditBumpsTheGeneration)
{
    RWGL7304AudioProcessor processor;
    processor.selectFactoryPreset (10);
    const auto word = processor.modificationWord.load();
    const auto generation = processor.stateGeneration.load();

    testutil::setParameter (processor, "comp.mix", 40.0f);
    testutil::setParameter (processor, "comp.mix", 50.0f);
    testutil::setParameter (processor, "eq.body.amountDb", 3.0f);

    // Each counted edit adds 2 to the word while bit 0 carries the mark. Starting from an even
    // word w, three edits give (w + 6) | 1, yet only the first edit bumped the generation.
    EXPECT_EQ (processor.modificationWord.load(), (word + 6) | 1);
    EXPECT_EQ (processor.stateGeneration.load(), generation + 1);
    EXPECT_TRUE (processor.isFactoryPresetModified());

    // Reloading clears bit 0 but keeps the count, so the word never goes back to an earlier value.
    processor.selectFactoryPreset (10); // a reload clears the mark but keeps counting upwards
    EXPECT_FALSE (processor.isFactoryPresetModified());
    EXPECT_EQ (processor.modificationWord.load(), word + 6);
}

TEST (EditTracking, UndoAndRedoCountAsEdits)
{
    RWGL7304AudioProcessor processor;
    processor.selectFactoryPreset (5);
    ASSERT_FALSE (processor.isFactoryPresetModified());

    const auto generation = processor.stateGeneration.load();
    // Undoing the load restores the earlier values while keeping the preset identity, and that
    // counts as an edit.
    processor.undo(); // back to the values before the load
    EXPECT_TRUE (processor.isFactoryPresetModified());
    EXPECT_EQ (processor.factoryPresetIndex.load(), 5);
    EXPECT_EQ (processor.stateGeneration.load(), generation + 1);

    const auto word = processor.modificationWord.load();
    ASSERT_TRUE (processor.canRedo());
    processor.redo();
    // Redo also raises the word and sets the mark.
    EXPECT_GT (processor.modificationWord.load(), word);
    EXPECT_EQ (processor.modificationWord.load() & 1, 1);
}

TEST (EditTracking, FactoryFlagNeedsAFactoryPreset)
{
    RWGL7304AudioProcessor processor;
    startFrom (processor, Start::userPreset);
    testutil::setParameter (processor, "comp.mix", 40.0f);

    // The same mark that flags a factory preset edit here flags the user preset as modified,
    // because no factory preset is current.
    EXPECT_EQ (processor.modificationWord.load() & 1, 1);
    EXPECT_FALSE (processor.isFactoryPresetModified());
    EXPECT_TRUE (processor.isUserPresetModified());
}

TEST (EditTracking, RedoSurvivesTheRoundingOfUndoneValues)
{
    RWGL7304AudioProcessor processor;
    const auto before = allValues (processor);
    processor.selectFactoryPreset (5);
    const auto loaded = allValues (processor);

    processor.undo();
    // The undo brings back the values from before the load.
    expectSameValues (before, allValues (processor));

    // Any save, or the parameter state's own timer, flushes the values after the undo.
    processor.parameterState.copyState();
    ASSERT_TRUE (processor.canRedo());
    // Redo must still be available after the flush, even if some undone values did not survive the
    // normalised round trip exactly.
    processor.redo();
    expectSameValues (loaded, allValues (processor));
}

/** Plays host automation from another thread at the first parameter change of a load. */
struct AutomationDuringLoad final : juce::AudioProcessorListener
{
    explicit AutomationDuringLoad (RWGL7304AudioProcessor& p) : processor (p) {}

    // On the first parameter notification of a load, another thread plays automation and the
    // listener waits for it, so the automation lands in the middle of the load.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
    {
        if (! armed)
            return;

        armed = false;
        std::thread automation ([this] { testutil::setParameter (processor, "comp.mix", 40.0f); });
        automation.join();
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    RWGL7304AudioProcessor& processor;
    bool armed = false;
};

// Automation that arrives during a load must leave the preset marked as modified once the load
// finishes.
TEST (EditTracking, AutomationDuringALoadKeepsThePresetModified)
{
    RWGL7304AudioProcessor processor;
    AutomationDuringLoad automation (processor);
    processor.addListener (&automation);

    automation.armed = true;
    processor.selectFactoryPreset (12);
    processor.removeListener (&automation);

    ASSERT_FALSE (automation.armed);
    EXPECT_EQ (processor.factoryPresetIndex.load(), 12);
    EXPECT_TRUE (processor.isFactoryPresetModified());
}

//==============================================================================
TEST (Snapshots, SwitchingStoresOneSlotAndRestoresTheOther)
{
    RWGL7304AudioProcessor processor;
    const auto defaults = allValues (processor);
    processor.selectFactoryPreset (3);
    setEveryParameter (processor, 0.3f);
    const auto valuesA = allValues (processor);
    const auto generation = processor.stateGeneration.load();

    // B has never been stored, so it still holds the construction values under preset 0.
    processor.toggleSnapshot();
    EXPECT_FALSE (processor.snapshotAActive.load());
    expectSameValues (defaults, allValues (processor)); // B: the values at construction
    expectUnmodifiedFactoryPreset (processor, 0);
    EXPECT_EQ (processor.stateGeneration.load(), generation + 1);
    EXPECT_FALSE (processor.canUndo()); // the tree was replaced

    testutil::setParameter (processor, "comp.mix", 40.0f);
    // The first edit after a switch lands in the undo transaction named after the switch.
    EXPECT_EQ (transactionOfLatestEdit (processor), "Switch to B");
    const auto valuesB = allValues (processor);

    processor.toggleSnapshot();
    EXPECT_TRUE (processor.snapshotAActive.load());
    expectSameValues (valuesA, allValues (processor));
    EXPECT_EQ (processor.factoryPresetIndex.load(), 3);
    // A keeps its preset index and the modified mark that setEveryParameter left on it.
    EXPECT_TRUE (processor.isFactoryPresetModified());

    testutil::setParameter (processor, "comp.mix", 60.0f);
    EXPECT_EQ (transactionOfLatestEdit (processor), "Switch to A");

    processor.toggleSnapshot(); // B kept its edit and its modified mark
    expectSameValues (valuesB, allValues (processor));
    EXPECT_TRUE (processor.isFactoryPresetModified());
}

/** A normalised value of "eq.body.q" whose plain value moves by a rounding step on every trip through
    the range, or a negative value when there is none. */
float driftingQPosition (RWGL7304AudioProcessor& processor)
{
    // Tries the normalised positions 0.001 to 0.999 and returns the first whose plain value
    // changes after one trip from plain to normalised and back.
    auto* q = processor.parameterState.getParameter ("eq.body.q");

    for (int i = 1; i < 1000; ++i)
    {
        const auto plain = q->convertFrom0to1 ((float) i / 1000.0f);

        if (q->convertFrom0to1 (q->convertTo0to1 (plain)) != plain)
            return (float) i / 1000.0f;
    }

    return -1.0f;
}

TEST (Snapshots, ASwitchOrARestoreLeavesNoUndoStepBehind)
{
    RWGL7304AudioProcessor processor;
    const auto position = driftingQPosition (processor);

    if (position < 0.0f)
        GTEST_SKIP() << "no value of the Q range moves in the round trip";

    // Sets Q to a value that would drift on any round trip through the parameter.
    processor.parameterState.getParameter ("eq.body.q")->setValueNotifyingHost (position);
    processor.copyToOtherSnapshot();
    processor.toggleSnapshot();
    // Flushing the state after the switch must not record the drift as an undo step.
    processor.parameterState.copyState();
    EXPECT_FALSE (processor.canUndo());

    // A save followed by a restore must also leave nothing to undo.
    restoreState (processor, saveState (processor));
    processor.parameterState.copyState();
    EXPECT_FALSE (processor.canUndo());
}

TEST (Snapshots, CopyThenSwitchChangesNoValue)
{
    RWGL7304AudioProcessor processor;
    processor.selectFactoryPreset (11);
    setEveryParameter (processor, 0.6f);
    const auto values = allValues (processor);
    const bool couldUndo = processor.canUndo();
    const auto generation = processor.stateGeneration.load();

    // Copying only fills the other slot: no value, generation or undo step changes.
    processor.copyToOtherSnapshot();
    EXPECT_EQ (processor.stateGeneration.load(), generation);
    EXPECT_EQ (processor.canUndo(), couldUndo);
    expectSameValues (values, allValues (processor));

    processor.toggleSnapshot();
    expectSameValues (values, allValues (processor));
    // Switching into the copy still counts as a state change, so the generation rises by one.
    EXPECT_EQ (processor.stateGeneration.load(), generation + 1);
    EXPECT_EQ (processor.factoryPresetIndex.load(), 11);
    // The copy carried the index and the modified mark along with the values.
    EXPECT_TRUE (processor.isFactoryPresetModified());
    testutil::setParameter (processor, "comp.mix", 40.0f);
    EXPECT_EQ (transactionOfLatestEdit (processor), "Switch to B");
}
//==============================================================================
// The edit tracker and the controller on their own, over a bare parameter state.

TEST (PresetEditTrackerAlone, ListensToEveryParameterButTheBypassInHostOrder)
{
    PresetStateRig rig;
    const std::atomic<int32_t> index { 0 };
    // The tracker is given an index that stays at 0 for the whole test.
    const rwgl7304::PresetEditTracker tracker (rig.state, index);

    std::vector<juce::String> expected;

    for (const auto* id : ParameterIds::all)
        if (juce::String (id) != ParameterIds::globalBypass)
            expected.emplace_back (id);

    // The ids come in ParameterIds::all order with the global bypass left out.
    EXPECT_EQ (tracker.getPresetScopeParameterIds(), expected);
}

TEST (PresetEditTrackerAlone, OnlyItsOwnProcessorsRestoreGuardHidesAnEdit)
{
    struct Case
    {
        const char* name;
        bool ownProcessor;
        const char* guardedId; ///< nullptr: the guard covers every parameter
        bool counted;
    };

    const Case cases[] = {
        { "own processor, every parameter", true, nullptr, false },
        { "own processor, this parameter", true, "comp.mix", false },
        { "own processor, another parameter", true, "comp.thresholdDb", true },
        { "another processor", false, nullptr, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PresetStateRig rig;
        ParameterStateHolder other;
        const std::atomic<int32_t> index { 0 };
        rwgl7304::PresetEditTracker tracker (rig.state, index);

        {
            // The guard takes a state holder and an id, where nullptr covers every parameter. Only
            // a guard on the rig's own holder that covers comp.mix hides the edit.
            const rwgl7304::StateRestoreGuard guard (c.ownProcessor ? &rig.holder : &other, c.guardedId);
            rig.set ("comp.mix", 40.0f);
        }

        EXPECT_EQ (tracker.isModified(), c.counted);
        // One counted edit gives word 3 (2 for the edit plus the mark) and generation 1. A hidden
        // edit leaves both at 0.
        EXPECT_EQ (tracker.modificationWord.load(), c.counted ? 3 : 0);
        EXPECT_EQ (tracker.stateGeneration.load(), c.counted ? 1 : 0);
    }
}

TEST (PresetEditTrackerAlone, SettlingTheMarkNeedsTheWordItStartedFrom)
{
    struct Case
    {
        const char* name;
        bool editAfterTheStart;
        bool modified;
        int64_t word;
    };

    // If the word still equals word0, settling sets bit 0 to the flag, which turns 3 into 2 or
    // leaves it at 3. After a later edit the word is 5 and settling leaves it unchanged.
    const Case cases[] = {
        { "unedited, cleared", false, false, 2 },
        { "unedited, set", false, true, 3 },
        { "edited since, cleared", true, false, 5 },
        { "edited since, set", true, true, 5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PresetStateRig rig;
        const std::atomic<int32_t> index { 0 };
        rwgl7304::PresetEditTracker tracker (rig.state, index);
        // The single edit here leaves the word at 3: 2 for the edit plus the mark.
        rig.set ("comp.mix", 40.0f); // word 3: one edit, marked

        const auto word0 = tracker.modificationWord.load();

        if (c.editAfterTheStart)
            rig.set ("comp.mix", 50.0f);

        tracker.settleModifiedBit (word0, c.modified);
        EXPECT_EQ (tracker.modificationWord.load(), c.word);
    }
}

/** Sets another parameter from a thread of its own the first time the restore moves comp.mix to 60:
    host automation arriving while a restore runs. */
struct EditWhileRestoring final : juce::AudioProcessorValueTreeState::Listener
{
    // Listens to comp.mix for as long as the object lives.
    EditWhileRestoring (PresetStateRig& r, bool a) : rig (r), armed (a) { rig.state.addParameterListener ("comp.mix", this); }
    ~EditWhileRestoring() override { rig.state.removeParameterListener ("comp.mix", this); }

    // Fires once, when the restore writes 60 to comp.mix. It then edits comp.makeupDb on another
    // thread and waits for it to finish.
    void parameterChanged (const juce::String&, float value) override
    {
        if (! armed || value != 60.0f)
            return;

        armed = false;
        std::thread automation ([this] { rig.set ("comp.makeupDb", 3.0f); });
        automation.join();
    }

    PresetStateRig& rig;
    bool armed;
};

// A parameters tree in the StateFormat layout holding one child with the given id and value.
juce::ValueTree parameterTreeWith (const char* id, float value)
{
    juce::ValueTree tree (rwgl7304::StateFormat::parametersType), param (rwgl7304::StateFormat::parameterType);
    param.setProperty (rwgl7304::StateFormat::idProperty, id, nullptr);
    param.setProperty (rwgl7304::StateFormat::valueProperty, value, nullptr);
    tree.appendChild (param, nullptr);
    return tree;
}

// Reads the value property of the child whose id matches.
float valueIn (const juce::ValueTree& tree, const char* id)
{
    return tree.getChildWithProperty (rwgl7304::StateFormat::idProperty, id).getProperty (rwgl7304::StateFormat::valueProperty);
}

TEST (ProgramsAndSnapshotsAlone, ARestoreAppliesTheTreeAndTakesBothSlotsAndTheActiveOnesIdentity)
{
    for (const bool aActive : { true, false })
    {
        for (const bool editedMeanwhile : { false, true })
        {
            SCOPED_TRACE (std::string (aActive ? "A" : "B") + (editedMeanwhile ? ", edited meanwhile" : ""));
            PresetStateRig rig;
            rwgl7304::ProgramsAndSnapshots programs (rig.state, rig.undo, rig.stateLock);
            // These values are set before the restore. comp.mix is overwritten by the restored
            // tree, and gate.thresholdDb goes back to its default because the tree does not name
            // it.
            rig.set ("comp.mix", 40.0f);
            rig.set ("gate.thresholdDb", -30.0f);
            const EditWhileRestoring automation (rig, editedMeanwhile);

            // The live tree and slot A name one value each; slot B stores no tree.
            rwgl7304::SavedState saved;
            saved.parameters = parameterTreeWith ("comp.mix", 60.0f);
            // The fields are the tree, the factory index, the user preset name and the slot's
            // modified mark, which the expectations below read back.
            saved.snapshotA = { parameterTreeWith ("comp.mix", 25.0f), 7, {}, false };
            saved.snapshotB = { {}, -1, "Mine", true };
            saved.snapshotAActive = aActive;
            const auto generation = programs.editTracker.stateGeneration.load();

            programs.restore (saved);

            EXPECT_EQ (rig.valueOf ("comp.mix"), 60.0f);
            // A parameter the restored tree leaves out goes back to its default, not to the value
            // set before.
            EXPECT_EQ (rig.valueOf ("gate.thresholdDb"), rig.defaultOf ("gate.thresholdDb"));
            EXPECT_EQ (programs.snapshotAActive.load(), aActive);
            EXPECT_EQ (valueIn (programs.getSnapshotA().state, "comp.mix"), 25.0f);
            // Slot A is filled out the same way, with defaults for parameters its tree leaves out.
            EXPECT_EQ (valueIn (programs.getSnapshotA().state, "gate.thresholdDb"), rig.defaultOf ("gate.thresholdDb"));
            // A slot with no tree takes the values just restored to the live state.
            EXPECT_EQ (valueIn (programs.getSnapshotB().state, "comp.mix"), 60.0f) << "no tree: the restored values";
            EXPECT_EQ (programs.getSnapshotB().userPresetName, "Mine");
            EXPECT_EQ (programs.factoryPresetIndex.load(), aActive ? 7 : -1);
            EXPECT_EQ (programs.getUserPresetName(), aActive ? "" : "Mine");
            // The active slot's identity becomes current. B's stored mark makes it modified, and
            // automation during the restore marks A as modified as well.
            EXPECT_EQ (programs.editTracker.isModified(), ! aActive || editedMeanwhile);
            EXPECT_EQ (programs.isFactoryPresetModified(), aActive && editedMeanwhile);
            EXPECT_EQ (programs.isUserPresetModified(), ! aActive);
            // Even with automation during the restore, the generation rises by exactly one and no
            // undo step is left.
            EXPECT_EQ (programs.editTracker.stateGeneration.load(), generation + 1);
            EXPECT_FALSE (rig.undo.canUndo());
        }
    }
}

TEST (ProgramsAndSnapshotsAlone, APresetChangeHoldsTheStateLockAndTheWordItStartedFrom)
{
    PresetStateRig rig;
    rwgl7304::ProgramsAndSnapshots programs (rig.state, rig.undo, rig.stateLock);
    // The probe runs on another thread because a juce::CriticalSection can be re-entered by the
    // thread that already holds it.
    auto lockIsFree = [&rig] {
        bool free = false;
        std::thread other ([&] {
            free = rig.stateLock.tryEnter();

            if (free)
                rig.stateLock.exit();
        });
        other.join();
        return free;
    };

    {
        // A PresetChange holds the state lock from construction until it goes out of scope.
        const rwgl7304::ProgramsAndSnapshots::PresetChange change (programs);
        EXPECT_FALSE (lockIsFree());

        // Host automation while the change runs: its edit outlives the change's end.
        std::thread automation ([&rig] { rig.set ("comp.mix", 40.0f); });
        automation.join();
        // makePresetCurrent settles the mark against the word the change started from. The edit
        // made meanwhile moved the word on, so the preset stays marked.
        programs.makePresetCurrent (change, 0, {});
        EXPECT_TRUE (programs.editTracker.isModified());
    }

    EXPECT_TRUE (lockIsFree());

    {
        const rwgl7304::ProgramsAndSnapshots::PresetChange change (programs);
        // With no edit during this change, the mark is cleared.
        programs.makePresetCurrent (change, 0, {});
    }

    EXPECT_FALSE (programs.editTracker.isModified());
}
} // namespace
