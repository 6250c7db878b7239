/*
 * Checks that migrateLegacyEqFrequencies rewrites each PARAM child whose stored value is a whole
 * step index into that band's frequency. Values that are not near an index, or that fall outside
 * the index range, are left untouched in their original type.
 */
#include "processor/state/ParameterTree.h"

#include <gtest/gtest.h>

namespace
{
TEST (LegacyEqFrequencies, StepIndicesBecomeTheirFrequencies)
{
    // One PARAM child: its id, the value stored before migration, and the value expected after it.
    struct Case
    {
        const char* id;
        juce::var stored;
        juce::var expected;
    };

    // clang-format off
    const Case cases[] = {
        { "eq.foundation.frequency", 0, 30.0 },   { "eq.foundation.frequency", "2", 130.0 },
        { "eq.body.frequency", 1, 470.0 },        { "eq.body.frequency", "1.0005", 470.0 },
        { "eq.body.frequency", "1.5", "1.5" },    { "eq.body.frequency", 3, 3 },
        { "eq.focus.frequency", 2, 3700.0 },      { "eq.air.frequency", 0, 8000.0 },
        { "eq.air.frequency", "1.002", "1.002" }, { "eq.air.frequency", 2, 12000.0 },
        { "eq.body.frequency", 250, 250 },        { "eq.body.frequency", -1, -1 },
        { "eq.body.frequency", "abc", "abc" },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        juce::ValueTree tree ("PARAMETERS");
        juce::ValueTree param ("PARAM");
        param.setProperty ("id", c.id, nullptr);
        param.setProperty ("value", c.stored, nullptr);
        tree.appendChild (param, nullptr);

        // Migrates a tree that holds only this one child, so each case is checked without the
        // others affecting it.
        rwgl7304::migrateLegacyEqFrequencies (tree);
        EXPECT_EQ (param.getProperty ("value"), c.expected) << c.id << " " << c.stored.toString();
    }
}
} // namespace
