/*
 * Tests ParameterEdit and the helpers wouldChange and writeIfChanged against what the host hears.
 * EditRig holds the parameters, a log of host notifications, the names of the undo steps the edit
 * begins and a clock the test sets by hand. A single write must reach the host only when it moves
 * the parameter, and a complete gesture brackets one write with one step. A run groups repeated
 * writes to one parameter into one step and one open gesture, ended by a pause over 500 ms,
 * another parameter, another edit, its own control rebinding or the edit's destruction.
 */
#include "processor/parameters/ParameterIds.h"
#include "tests/support/ParameterStateHolder.h"
#include "tests/ui/analyser/ParameterEventLog.h"
#include "ui/editing/ParameterEdit.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <vector>

namespace
{
using rwgl7304::ui::ParameterEdit;
using rwgl7304::ui::wouldChange;
using rwgl7304::ui::writeIfChanged;
namespace id = rwgl7304::ParameterIds;

/** A parameter state, the host's view of it and an edit whose undo steps and clock the test holds. */
struct EditRig
{
    ParameterStateHolder holder;
    analysertest::ParameterEventLog log { holder };
    juce::StringArray steps;
    juce::uint32 now = 1000;
    // Held in an optional so a case can destroy the edit while the log still listens; the first
    // callback records each step name, the second returns now as the edit's clock.
    std::optional<ParameterEdit> edit { std::in_place, [this] (const juce::String& name) { steps.add (name); }, [this] { return now; } };

    juce::RangedAudioParameter& parameter (const char* parameterId) { return *holder.state.getParameter (parameterId); }
    // The parameter's normalised 0..1 value converted back to its own units, such as dB or Hz.
    float plain (const char* parameterId) { return parameter (parameterId).convertFrom0to1 (parameter (parameterId).getValue()); }

    /** Steps, then the host's gestures, as one line each. */
    juce::String events() const { return steps.joinIntoString (", ") + " | " + log.gestures.joinIntoString (", "); }
};

TEST (ParameterEdit, AWriteReachesTheHostOnlyWhenItMovesTheParameter)
{
    EditRig rig;
    auto* gain = &rig.parameter (id::eqBodyAmountDb); // -12..12 dB in steps of 0.05
    auto* q = &rig.parameter (id::eqBodyQ);           // no steps: 1e-6 of the travel is about 2e-6 near 0.71
    const auto q0 = rig.plain (id::eqBodyQ);

    const struct
    {
        juce::RangedAudioParameter* parameter;
        float value;
        bool moves;
    } cases[] = {
        { gain, 0.0f, false },
        { gain, 0.02f, false },
        { gain, -0.02f, false },
        { gain, 0.03f, true },
        { gain, 40.0f, true },
        { q, q0 + 1.0e-6f, false },
        { q, q0 - 1.0e-6f, false },
        { q, q0 + 2.0e-5f, true },
        { q, q0 - 2.0e-5f, true },
        { nullptr, 3.0f, false },
    };

    // With 0.05 dB steps, ±0.02 from 0 is expected to move nothing while 0.03 reaches the next
    // step; Q has no steps, so only the size decides: 1e-6 counts as no move, 2e-5 as a move.
    for (const auto& c : cases)
        EXPECT_EQ (wouldChange (c.parameter, c.value), c.moves) << (c.parameter != nullptr ? c.parameter->getName (20) : "none") << " " << c.value;

    EXPECT_FALSE (writeIfChanged (nullptr, 3.0f));
    EXPECT_FALSE (writeIfChanged (gain, 0.02f));
    EXPECT_TRUE (rig.log.changes.isEmpty());
    EXPECT_TRUE (writeIfChanged (gain, 3.0f));
    EXPECT_EQ (rig.log.changes, juce::StringArray (id::eqBodyAmountDb));
    EXPECT_EQ (rig.plain (id::eqBodyAmountDb), 3.0f);
    // Writing the value already held adds no second change to the log.
    EXPECT_FALSE (writeIfChanged (gain, 3.0f));
    EXPECT_EQ (rig.log.changes.size(), 1);

    // Beyond the range: clamped to its end, and then no longer a change.
    EXPECT_TRUE (writeIfChanged (gain, 40.0f));
    // 40 dB is clamped to the 12 dB top of the range, so writing 40 again would move nothing.
    EXPECT_EQ (rig.plain (id::eqBodyAmountDb), 12.0f);
    EXPECT_FALSE (wouldChange (gain, 40.0f));
    EXPECT_TRUE (rig.log.gestures.isEmpty()) << "the caller holds the gesture";
}

TEST (ParameterEdit, ACompleteEditBeginsItsStepAndItsGestureOnlyWhenItWrites)
{
    EditRig rig;
    auto& hpf = rig.parameter (id::inputHpfHz);

    // One write yields one step with the given name and a gesture that begins and ends around it.
    EXPECT_TRUE (rig.edit->writeAsCompleteGesture (&hpf, 120.0f, "Input HPF"));
    EXPECT_EQ (rig.events(), "Input HPF | begin input.hpfHz, end input.hpfHz");
    EXPECT_EQ (rig.log.changes, juce::StringArray (id::inputHpfHz));
    EXPECT_NEAR (rig.plain (id::inputHpfHz), 120.0f, 1e-3f);

    // The value it has, or no parameter: no step, no gesture, nothing written.
    rig.steps.clear();
    rig.log.clear();
    EXPECT_FALSE (rig.edit->writeAsCompleteGesture (&hpf, rig.plain (id::inputHpfHz), "Input HPF"));
    EXPECT_FALSE (rig.edit->writeAsCompleteGesture (nullptr, 3.0f, "Nothing"));
    EXPECT_EQ (rig.events(), " | ");
    EXPECT_TRUE (rig.log.changes.isEmpty());

    // An open run ends before the edit's step begins.
    ASSERT_TRUE (rig.edit->writeInRun (rig.parameter (id::compThresholdDb), -20.0f));
    rig.steps.clear();
    rig.log.clear();
    EXPECT_TRUE (rig.edit->writeAsCompleteGesture (&hpf, 200.0f, "Input HPF"));
    // The open run's gesture ends first, then the new step's gesture begins and ends, and
    // afterwards no run is open.
    EXPECT_EQ (rig.events(), "Input HPF | end comp.thresholdDb, begin input.hpfHz, end input.hpfHz");
    EXPECT_EQ (rig.edit->runParameter(), nullptr);
}

TEST (ParameterEdit, ARunIsOneStepAndOneGestureUntilAPauseAnotherParameterOrAnotherEditEndsIt)
{
    // Each action happens `after` ms after the one before; the threshold starts at -10 dB.
    enum class Action
    {
        threshold,   ///< a run step to value on the threshold
        mix,         ///< a run step to value on the mix
        tick,        ///< the panel's tick: endPausedRun
        otherEdit,   ///< beginStep ("Other")
        rebindOther, ///< endRunOf the mix
        rebindOwn,   ///< endRunOf the threshold
        gone,        ///< the edit is destroyed
    };

    const struct
    {
        const char* what;
        // Action, milliseconds since the previous action, and the value a run step writes.
        std::vector<std::tuple<Action, juce::uint32, float>> actions;
        const char* events;
    } cases[] = {
        { "steps within 500 ms",
          { { Action::threshold, 0, -11.0f }, { Action::threshold, 300, -12.0f }, { Action::threshold, 500, -13.0f } },
          "Compressor Threshold | begin comp.thresholdDb" },
        { "a step 501 ms after the last",
          { { Action::threshold, 0, -11.0f }, { Action::threshold, 501, -12.0f } },
          "Compressor Threshold, Compressor Threshold | begin comp.thresholdDb, end comp.thresholdDb, begin comp.thresholdDb" },
        { "a step that moves nothing neither opens a run nor counts as its last step",
          { { Action::threshold, 0, -10.0f }, { Action::threshold, 0, -11.0f }, { Action::threshold, 400, -11.0f }, { Action::threshold, 200, -12.0f } },
          "Compressor Threshold, Compressor Threshold | begin comp.thresholdDb, end comp.thresholdDb, begin comp.thresholdDb" },
        { "another parameter",
          { { Action::threshold, 0, -11.0f }, { Action::mix, 10, 0.5f } },
          "Compressor Threshold, Compressor Mix | begin comp.thresholdDb, end comp.thresholdDb, begin comp.mix" },
        { "the tick ends it after 500 ms, not at",
          { { Action::threshold, 0, -11.0f }, { Action::tick, 500, 0.0f }, { Action::tick, 1, 0.0f }, { Action::tick, 1, 0.0f } },
          "Compressor Threshold | begin comp.thresholdDb, end comp.thresholdDb" },
        { "another edit ends it before its own step",
          { { Action::threshold, 0, -11.0f }, { Action::otherEdit, 10, 0.0f }, { Action::threshold, 10, -12.0f } },
          "Compressor Threshold, Other, Compressor Threshold | begin comp.thresholdDb, end comp.thresholdDb, begin comp.thresholdDb" },
        { "rebinding another parameter's control leaves it open, its own ends it",
          { { Action::threshold, 0, -11.0f }, { Action::rebindOther, 10, 0.0f }, { Action::rebindOwn, 10, 0.0f } },
          "Compressor Threshold | begin comp.thresholdDb, end comp.thresholdDb" },
        { "the edit going ends it", { { Action::threshold, 0, -11.0f }, { Action::gone, 10, 0.0f } }, "Compressor Threshold | begin comp.thresholdDb, end comp.thresholdDb" },
    };

    // Third case traced: -10 equals the start and opens nothing; -11 at 0 ms opens the run; -11 at
    // 400 ms moves nothing and does not count as a step, so -12 comes 600 ms after the last moving
    // step and starts a second run. In the tick case the run survives the tick at exactly 500 ms
    // and ends at 501.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EditRig rig;
        auto& threshold = rig.parameter (id::compThresholdDb);
        auto& mix = rig.parameter (id::compMix);
        ASSERT_EQ (rig.plain (id::compThresholdDb), -10.0f);

        for (const auto& [action, after, value] : c.actions)
        {
            // The clock advances before the action, so each after counts from the previous action.
            rig.now += after;

            switch (action)
            {
                case Action::threshold: rig.edit->writeInRun (threshold, value); break;
                case Action::mix: rig.edit->writeInRun (mix, value); break;
                case Action::tick: rig.edit->endPausedRun(); break;
                case Action::otherEdit: rig.edit->beginStep ("Other"); break;
                case Action::rebindOther: rig.edit->endRunOf (mix); break;
                case Action::rebindOwn: rig.edit->endRunOf (threshold); break;
                case Action::gone: rig.edit.reset(); break;
            }
        }

        // A run nothing has ended leaves its gesture begun, so such a case shows a begin with no
        // end.
        EXPECT_EQ (rig.events(), c.events);
    }
}

TEST (ParameterEdit, ARunOutlivesTheMillisecondCounterWrapping)
{
    EditRig rig;
    auto& threshold = rig.parameter (id::compThresholdDb);
    // 256 ms before the 32-bit millisecond counter wraps to 0; the run survives only if the gap is
    // taken across the wrap, 256 + 100 = 356 ms, within 500.
    rig.now = 0xffffff00u;
    ASSERT_TRUE (rig.edit->writeInRun (threshold, -11.0f));
    rig.now = 100; // 356 ms later
    // A tick at 356 ms must leave the run open, so the next write joins it and the log shows one
    // step and one begun gesture.
    rig.edit->endPausedRun();
    EXPECT_TRUE (rig.edit->writeInRun (threshold, -12.0f));
    EXPECT_EQ (rig.events(), "Compressor Threshold | begin comp.thresholdDb");
    EXPECT_EQ (rig.edit->runParameter(), &threshold);
    EXPECT_NEAR (rig.plain (id::compThresholdDb), -12.0f, 1e-4f);
}
} // namespace
