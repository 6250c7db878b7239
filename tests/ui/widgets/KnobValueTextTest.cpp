/*
 * Tests check how knob values become display text. joinValueAndLabel decides whether a unit is
 * added and with what spacing; formatKnobValueText and workspaceValueText apply it to real
 * parameters from a ParameterStateHolder. The expected strings pin the spacing, signs and decimals
 * shown on knobs and in the workspace.
 */
#include "ui/widgets/KnobValueText.h"

#include "tests/support/ParameterStateHolder.h"

#include <gtest/gtest.h>

namespace
{
using namespace rwgl7304::ui;

// dB and ms are joined with a space, while % and :1 attach directly. Both label and text are
// trimmed. A text that already ends in a unit, or a word such as OFF in any case, gets no second
// label, and an empty label leaves only the trimmed text.
TEST (KnobValueText, UnitsJoinByTheirOwnRules)
{
    // clang-format off
    const struct
    {
        const char* text;
        const char* label;
        const char* expected;
    } cases[] = {
        { "-10.0", "dB", "-10.0 dB" }, { "100.0", "%", "100.0%" },    { "4.0", ":1", "4.0:1" },
        { "250.0", " ms ", "250.0 ms" }, { "OFF", "Hz", "OFF" },       { "off", "Hz", "off" },
        { "1.25 kHz", "Hz", "1.25 kHz" }, { " 3.0 ", "", "3.0" },      { "80 Hz", "Hz", "80 Hz" },
    };
    // clang-format on

    for (const auto& c : cases)
        EXPECT_EQ (joinValueAndLabel (c.text, c.label), c.expected) << c.text << " + " << c.label;
}

TEST (KnobValueText, RealParametersReadAsTheKnobsShowThem)
{
    ParameterStateHolder holder;
    // The parameter is dereferenced unchecked, so each id used must exist.
    auto text = [&] (const char* id, double value) { return formatKnobValueText (*holder.state.getParameter (id), value); };

    EXPECT_EQ (text ("comp.thresholdDb", -10.0), "-10.0 dB");
    EXPECT_EQ (text ("comp.mix", 100.0), "100.0%");
    EXPECT_EQ (text ("gate.releaseMs", 250.0), "250.0 ms");
    // The ratio has no interval, so its own text carries seven decimals (the bubble cuts them).
    EXPECT_EQ (text ("comp.fet.ratio", 4.0), "4.0000000:1");
    EXPECT_EQ (text ("input.hpfHz", 0.0), "OFF");

    const auto frequency = holder.state.getParameter ("eq.body.frequency");
    // The expected text comes from the parameter's own getText, so the check follows whatever
    // formatting that parameter uses; the next line guards against the unit being added twice.
    EXPECT_EQ (text ("eq.body.frequency", 470.0), frequency->getText (frequency->convertTo0to1 (470.0f), 1024).trim());
    EXPECT_FALSE (text ("eq.body.frequency", 470.0).endsWith ("Hz Hz"));
}

// Positive gains get a plus sign. Values that round to 0.0, from either side, are shown unsigned,
// and Q is shown with two decimals (0.707 becomes 0.71).
TEST (KnobValueText, WorkspaceGainsAreSignedAndQHasTwoDecimals)
{
    ParameterStateHolder holder;
    // clang-format off
    auto text = [&] (const char* id, const char* shortLabel, double value)
    { return workspaceValueText (*holder.state.getParameter (id), shortLabel, value); };
    // clang-format on

    EXPECT_EQ (text ("eq.body.amountDb", "Gain", 3.5), "+3.5 dB");
    EXPECT_EQ (text ("eq.body.amountDb", "Gain", -2.0), "-2.0 dB");
    EXPECT_EQ (text ("eq.body.amountDb", "Gain", 0.01), "0.0 dB");
    EXPECT_EQ (text ("eq.body.amountDb", "Gain", -0.02), "0.0 dB");
    EXPECT_EQ (text ("eq.body.q", "Q", 0.707), "0.71");

    const auto frequency = holder.state.getParameter ("eq.air.frequency");
    // The frequency text is the parameter's getText at 64 characters joined with "Hz", the same
    // rule the knob text uses.
    EXPECT_EQ (text ("eq.air.frequency", "Frequency", 10000.0),
               joinValueAndLabel (frequency->getText (frequency->convertTo0to1 (10000.0f), 64), "Hz"));
}
} // namespace
