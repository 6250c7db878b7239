/*
 * Tests that the analyser's parameter binding reads the EQ and input-filter parameters into one
 * snapshot. They also check that it falls back to defaults and emits nothing when the state lacks
 * those parameters, and that it opens and closes host gestures on just the parameters each drag
 * moves. A ParameterStateHolder supplies the state, and the local set helper writes plain values
 * through the host-notifying path. A ParameterEventLog on the holder records the gestures and
 * value changes the binding causes. Each read follows the writes it checks, so read() must reflect
 * the state at the time it is called.
 */
#include "ParameterEventLog.h"
#include "processor/parameters/ParameterIds.h"
#include "tests/support/ParameterStateHolder.h"
#include "ui/analyser/AnalyserParameterBinding.h"

#include <gtest/gtest.h>

namespace
{
using namespace rwgl7304::ui;
using rwgl7304::EqSettings;
using Kind = AnalyserGesture::Kind;
namespace id = rwgl7304::ParameterIds;

// Converts the plain value to the parameter's 0..1 form before writing, so tests can give Hz, dB
// and Q directly; a failed ASSERT_NE returns from this helper only, not from the calling test.
void set (ParameterStateHolder& holder, const char* parameterId, float plainValue)
{
    auto* parameter = holder.state.getParameter (parameterId);
    ASSERT_NE (parameter, nullptr) << parameterId;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

TEST (AnalyserParameterBinding, ReadsTheEqAsTheEngineGetsItAndTheFilters)
{
    ParameterStateHolder holder;
    const AnalyserParameterBinding binding (holder.state);

    // Defaults: the bands at their default frequencies, flat, the bells at the engine's Q of 1.
    auto v = binding.read();
    const EqSettings defaults;

    for (int band = 0; band < 4; ++band)
    {
        EXPECT_EQ (v.eq.bands[band].frequencyHz, rwgl7304::eqBandDefaultFrequenciesHz[band]) << band;
        EXPECT_EQ (v.eq.bands[band].frequencyHz, defaults.bands[band].frequencyHz) << band;
        EXPECT_EQ (v.eq.bands[band].amountDb, 0.0f) << band;
        // The bells' default of 0.71 comes back from the parameter within a float step.
        EXPECT_NEAR (v.eq.bands[band].q, 1.0f, 1.0e-6f) << band;
    }

    // The shelves (bands 0 and 3) report exactly 1, not just within a float step.
    EXPECT_EQ (v.eq.bands[0].q, 1.0f);
    EXPECT_EQ (v.eq.bands[3].q, 1.0f);
    EXPECT_EQ (v.eq.mode, 0);
    EXPECT_FALSE (v.eq.bypass);
    EXPECT_EQ (v.filters.hpfHz, 0.0f);
    EXPECT_EQ (v.filters.lpfHz, 0.0f);
    EXPECT_FALSE (v.filters.slope18);
    EXPECT_FALSE (v.filters.globalBypass);

    set (holder, id::eqFoundationAmountDb, 4.0f);
    set (holder, id::eqBodyFrequency, 1000.0f);
    set (holder, id::eqBodyQ, 1.42f);
    set (holder, id::eqFocusQ, 0.355f);
    set (holder, id::eqAirAmountDb, -6.5f);
    set (holder, id::eqMode, 2.0f);
    set (holder, id::inputHpfHz, 120.0f);
    set (holder, id::inputLpfHz, 9000.0f);
    // A slope value of 1 turns slope18 on.
    set (holder, id::inputFilterSlope, 1.0f);
    v = binding.read();

    EXPECT_EQ (v.eq.bands[0].amountDb, 4.0f);
    EXPECT_EQ (v.eq.bands[1].frequencyHz, 1000.0f);
    EXPECT_NEAR (v.eq.bands[1].q, 2.0f, 1.0e-5f);
    EXPECT_NEAR (v.eq.bands[2].q, 0.5f, 1.0e-5f);
    EXPECT_EQ (v.eq.bands[0].q, 1.0f);
    EXPECT_EQ (v.eq.bands[3].q, 1.0f);
    EXPECT_EQ (v.eq.bands[3].amountDb, -6.5f);
    EXPECT_EQ (v.eq.mode, 2);
    EXPECT_EQ (v.filters.hpfHz, 120.0f);
    EXPECT_EQ (v.filters.lpfHz, 9000.0f);
    EXPECT_TRUE (v.filters.slope18);

    // The whole plug-in bypassed passes the EQ by as well.
    const struct
    {
        // The EQ reads as bypassed when either parameter is on, while filters.globalBypass follows
        // only the global one, taken as on above 0.5.
        float eqBypass, globalBypass;
        bool eqBypassed;
    } cases[] = { { 0.0f, 0.0f, false }, { 1.0f, 0.0f, true }, { 0.0f, 1.0f, true }, { 1.0f, 1.0f, true } };

    for (const auto& c : cases)
    {
        // Both parameters are written in each case, so no case inherits state from the one before.
        set (holder, id::eqBypass, c.eqBypass);
        set (holder, id::globalBypass, c.globalBypass);
        v = binding.read();
        EXPECT_EQ (v.eq.bypass, c.eqBypassed) << c.eqBypass << ", " << c.globalBypass;
        EXPECT_EQ (v.filters.globalBypass, c.globalBypass > 0.5f) << c.eqBypass << ", " << c.globalBypass;
    }
}

/** A processor whose parameter state has none of the analyser's parameters. */
struct StateWithoutEq : ParameterStateHolder
{
    // A second state on the same processor holding a single unrelated bool, so a binding built on
    // it finds none of its ids.
    juce::AudioProcessorValueTreeState other { *this, nullptr, "OTHER", { std::make_unique<juce::AudioParameterBool> ("test.only", "Only", false) } };
};

TEST (AnalyserParameterBinding, AStateWithoutItsParametersReadsTheFallbacksAndWritesNothing)
{
    StateWithoutEq holder;
    const AnalyserParameterBinding binding (holder.other);
    const auto v = binding.read();

    for (int band = 0; band < 4; ++band)
    {
        EXPECT_EQ (v.eq.bands[band].frequencyHz, rwgl7304::eqBandDefaultFrequenciesHz[band]) << band;
        EXPECT_EQ (v.eq.bands[band].amountDb, 0.0f) << band;
        EXPECT_EQ (v.eq.bands[band].q, 1.0f) << band;
        // Every accessor yields nullptr rather than a parameter from the holder's own state.
        EXPECT_EQ (binding.amount (band), nullptr);
        EXPECT_EQ (binding.frequency (band), nullptr);
        EXPECT_EQ (binding.q (band), nullptr);
    }

    EXPECT_FALSE (v.eq.bypass);
    EXPECT_FALSE (v.filters.globalBypass);
    EXPECT_EQ (binding.filter (0), nullptr);
    EXPECT_EQ (binding.filter (1), nullptr);

    // With no parameters bound, begin and end have nothing to open or close, so the log stays
    // empty of both gestures and changes.
    analysertest::ParameterEventLog log (holder);
    binding.beginGesture ({ Kind::bandPoint, 1 });
    binding.endGesture ({ Kind::bandPoint, 1 });
    EXPECT_TRUE (log.gestures.isEmpty());
    EXPECT_TRUE (log.changes.isEmpty());
}

TEST (AnalyserParameterBinding, EachGestureOpensAndClosesItsOwnParametersInOrder)
{
    ParameterStateHolder holder;
    const AnalyserParameterBinding binding (holder.state);
    analysertest::ParameterEventLog log (holder);

    // Each gesture with the ids it must touch, in order: a band point opens frequency before
    // amount, a filter tab opens only its own cutoff, and a default gesture opens nothing.
    const struct
    {
        AnalyserGesture gesture;
        juce::StringArray ids;
    } cases[] = {
        { { Kind::filter, 0 }, { id::inputHpfHz } },
        { { Kind::filter, 1 }, { id::inputLpfHz } },
        { { Kind::bandPoint, 0 }, { id::eqFoundationFrequency, id::eqFoundationAmountDb } },
        { { Kind::bandPoint, 2 }, { id::eqFocusFrequency, id::eqFocusAmountDb } },
        { { Kind::bandQ, 1 }, { id::eqBodyQ } },
        { { Kind::bandQ, 2 }, { id::eqFocusQ } },
        { { Kind::bandQ, 3 }, {} }, // a shelf has no Q
        { {}, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.ids.joinIntoString (", "));
        juce::StringArray listed;

        // Null entries in the list are skipped, so a shelf's missing Q yields an empty list.
        for (auto* parameter : binding.parametersOf (c.gesture))
            if (parameter != nullptr)
                listed.add (dynamic_cast<juce::AudioProcessorParameterWithID&> (*parameter).paramID);

        EXPECT_EQ (listed, c.ids);

        // Cleared per case so only this gesture's begin and end events are compared with
        // gestureOver's expected sequence.
        log.clear();
        binding.beginGesture (c.gesture);
        binding.endGesture (c.gesture);
        EXPECT_EQ (log.gestures, analysertest::gestureOver (c.ids));
    }
}
} // namespace
