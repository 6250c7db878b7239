/*
 * Tests the wheel arithmetic apart from any knob. wheelDelta turns an event into a delta or
 * nothing, wheelProportion moves a normalised position by that delta, and snapWheelValue holds a
 * real value to a parameter range. The first test runs a table of events; the second checks ranges
 * taken from the plugin's parameter state and two ranges built by hand.
 */
#include "ui/panel/WheelStep.h"

#include "tests/support/ParameterStateHolder.h"
#include "tests/support/SyntheticMouse.h"

#include <gtest/gtest.h>

namespace
{
using namespace rwgl7304::ui;
using namespace rwgl7304::ui::panel;

using testmouse::wheel;

TEST (WheelStep, EachEventMovesTheKnobByItsRule)
{
    // Each case gives the event, the knob's position from 0 to 1, its step (0 for a free knob),
    // whether shift is held and the expected position, or none when the event is dropped. The free
    // cases fit 0.15 per unit of delta: 0.5 + 1.0 gives 0.65, 0.5 − 0.5 gives 0.425, and shift
    // takes an eighth, 0.5 + 0.01875. Horizontal movement counts against deltaX's sign, so 0.4
    // across gives 0.5 − 0.06 = 0.44.
    const struct
    {
        const char* what;
        juce::MouseWheelDetails event;
        double proportion;
        double proportionStep;
        bool shift;
        std::optional<double> expected;
    } cases[] = {
        { "plain step up", wheel (0.0f, 1.0f), 0.5, 0.0, false, 0.65 },
        { "plain step down", wheel (0.0f, -0.5f), 0.5, 0.0, false, 0.425 },
        { "shift is eight times finer", wheel (0.0f, 1.0f), 0.5, 0.0, true, 0.51875 },
        { "horizontal moves against deltaX", wheel (0.4f, 0.1f), 0.5, 0.0, false, 0.44 },
        { "reversed flips", wheel (0.0f, 1.0f, true), 0.5, 0.0, false, 0.35 },
        { "reversed horizontal", wheel (-0.4f, 0.0f, true), 0.5, 0.0, false, 0.44 },
        { "inertial counts on other knobs", wheel (0.0f, 1.0f, false, true), 0.2, 0.0, false, 0.35 },
        { "clamped at the top", wheel (0.0f, 1.0f), 0.95, 0.0, false, 1.0 },
        { "clamped at the bottom", wheel (0.0f, -3.0f), 0.1, 0.0, false, 0.0 },
        { "drive from 34.6 % goes to 36 %", wheel (0.0f, 0.05f), 0.346, 0.01, false, 0.36 },
        { "drive down from 34.6 %", wheel (0.0f, -2.0f), 0.346, 0.01, true, 0.34 },
        { "drive ignores momentum", wheel (0.0f, 1.0f, false, true), 0.346, 0.01, false, std::nullopt },
        { "drive at the top stays", wheel (0.0f, 1.0f), 1.0, 0.01, false, 1.0 },
        { "a step of 5 % from 34.6 % goes to 40 %", wheel (0.0f, 1.0f), 0.346, 0.05, false, 0.4 },
        { "a step of 5 % down from 34.6 %", wheel (0.0f, -1.0f), 0.346, 0.05, false, 0.3 },
        { "a zero event does nothing", wheel (0.0f, 0.0f), 0.5, 0.0, false, std::nullopt },
        { "a denormal event does nothing", wheel (0.0f, 1.0e-39f), 0.5, 0.0, false, std::nullopt },
    };

    for (const auto& c : cases)
    {
        std::optional<double> result;

        // Only events that wheelDelta accepts reach wheelProportion. With a step, the cases fit
        // rounding to the nearest step and then moving exactly one step, whatever the delta's size
        // or shift. 34.6 % rounds to 35 %, so up is 36 % and down is 34 %; with 5 % steps it
        // rounds to 35 %, giving 40 % or 30 %.
        if (const auto delta = wheelDelta (c.event))
            result = wheelProportion (c.proportion, *delta, c.proportionStep, c.event.isInertial, c.shift);

        // ASSERT stops at the first case whose drop disagrees, so the comparison below never reads
        // an empty expected value.
        ASSERT_EQ (result.has_value(), c.expected.has_value()) << c.what;

        if (result)
        {
            EXPECT_NEAR (*result, *c.expected, 1e-9) << c.what;
        }
    }
}

TEST (WheelStep, ValuesSnapToTheParameterRange)
{
    ParameterStateHolder holder;
    // Ranges come from the plugin's own parameter state, so these checks follow its real layout
    // and snapping.
    auto range = [&] (const char* id) { return holder.state.getParameter (id)->getNormalisableRange(); };

    EXPECT_EQ (snapWheelValue (range ("eq.body.frequency"), 470.4), 470.0);
    // The high-pass range holds 0 and then starts at 20 Hz, so 3 snaps up to 20 while 0 stays 0.
    EXPECT_EQ (snapWheelValue (range ("input.hpfHz"), 3.0), 20.0) << "above 0 the high-pass starts at 20 Hz";
    EXPECT_EQ (snapWheelValue (range ("input.hpfHz"), 0.0), 0.0);

    // An interval of 0.5 rounds 1.3 to 1.5, and 40 is clamped to the range's end, 10.
    const juce::NormalisableRange<float> stepped (-10.0f, 10.0f, 0.5f);
    EXPECT_EQ (snapWheelValue (stepped, 1.3), 1.5);
    EXPECT_EQ (snapWheelValue (stepped, 40.0), 10.0);

    // A snap function that does not limit is still held inside the range.
    juce::NormalisableRange<float> unlimited (
        0.0f, 1.0f, [] (float s, float e, float p) { return s + (e - s) * p; },
        [] (float s, float e, float v) { return (v - s) / (e - s); },
        [] (float, float, float v) { return v; });
    // This snap function returns its input unchanged, so it is snapWheelValue's own clamp that
    // brings 1.7 down to 1 and −0.2 up to 0.
    EXPECT_EQ (snapWheelValue (unlimited, 1.7), 1.0);
    EXPECT_EQ (snapWheelValue (unlimited, -0.2), 0.0);
}
} // namespace
