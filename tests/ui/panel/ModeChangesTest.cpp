/*
 * Tests that switching compressor mode or EQ character, computed from the parameter state, carries
 * the knob positions to the new mode's parameters, writes nothing when the requested choice is
 * already active, and reaches the processor as one named undo step. The fixture owns a real
 * processor and sets parameters by normalised value. applyCompressorMode feeds the changes from
 * compressorModeChanges into applyParameterChanges under a single description.
 */
#include "processor/PluginProcessor.h"
#include "ui/panel/ModeChanges.h"

#include <gtest/gtest.h>

namespace
{
using namespace rwgl7304::ui;
using namespace rwgl7304::ui::panel;

struct ModeChanges : ::testing::Test
{
    RWGL7304AudioProcessor processor;
    juce::AudioProcessorValueTreeState& state = processor.parameterState;

    juce::RangedAudioParameter& parameter (const char* id) { return *state.getParameter (id); }
    void setNormalised (const char* id, float value) { parameter (id).setValueNotifyingHost (value); }
    float normalised (const char* id) { return parameter (id).getValue(); }

    // Returns whether any change was proposed, and writes nothing when none was. It copies exactly
    // four entries into the transaction, so the result must hold at least four.
    bool applyCompressorMode (int index)
    {
        const auto changes = compressorModeChanges (state, index);

        if (changes)
            processor.applyParameterChanges ("Change compressor mode", { (*changes)[0], (*changes)[1], (*changes)[2], (*changes)[3] });

        return changes.has_value();
    }
};

TEST_F (ModeChanges, FetToTubeKeepsTheKnobPositionsInOneUndoableTransaction)
{
    setNormalised ("comp.mode", 0.0f);
    setNormalised ("comp.fet.ratio", 0.3f);
    setNormalised ("comp.fet.attackMs", 0.5f);
    setNormalised ("comp.fet.releaseMs", 0.7f);
    const float tubeAttackBefore = normalised ("comp.tube.attackMs");
    const float tubeRatioBefore = normalised ("comp.tube.ratio");
    // Starts a fresh transaction so the setup edits stay out of the mode change's step, which is
    // why the undo below stops at mode 0.
    processor.beginUndoTransaction ("Setup");

    ASSERT_TRUE (applyCompressorMode (1));

    EXPECT_NEAR (normalised ("comp.tube.ratio"), 0.3f, 1e-3f);
    EXPECT_NEAR (normalised ("comp.tube.attackMs"), 0.5f, 1e-3f);
    EXPECT_NEAR (normalised ("comp.tube.releaseMs"), 0.7f, 1e-3f);
    EXPECT_EQ (choiceIndexOf (parameter ("comp.mode")), 1);
    EXPECT_NEAR (normalised ("comp.fet.attackMs"), 0.5f, 1e-6f) << "the old mode keeps its values";
    EXPECT_EQ (processor.getUndoDescription(), "Change compressor mode");

    processor.undo();
    EXPECT_EQ (choiceIndexOf (parameter ("comp.mode")), 0);
    EXPECT_NEAR (normalised ("comp.tube.attackMs"), tubeAttackBefore, 1e-3f);
    EXPECT_NEAR (normalised ("comp.tube.ratio"), tubeRatioBefore, 1e-3f);
}

TEST_F (ModeChanges, TheActiveModeOrCharacterWritesNothing)
{
    // Normalised 1.0 selects the last choice, index 2, which is VCA.
    setNormalised ("comp.mode", 1.0f);
    EXPECT_EQ (choiceIndexOf (parameter ("comp.mode")), 2);
    EXPECT_FALSE (compressorModeChanges (state, 2));
    // Indices are clamped to the choice range: 9 becomes 2, which is active, so no change; -4
    // becomes 0 (FET), whose changes begin with the FET ratio.
    EXPECT_FALSE (compressorModeChanges (state, 9)) << "clamped to VCA, which is active";
    ASSERT_TRUE (compressorModeChanges (state, -4));
    EXPECT_EQ (juce::String ((*compressorModeChanges (state, -4))[0].parameterId), "comp.fet.ratio");

    setNormalised ("eq.mode", 0.0f);
    EXPECT_FALSE (eqCharacterChange (state, 0));
    const auto pure = eqCharacterChange (state, 7);
    ASSERT_TRUE (pure);
    EXPECT_EQ (juce::String (pure->parameterId), "eq.mode");
    // Index 7 clamps to the last EQ choice. The change's normalised value converts back to 2 in
    // the parameter's own units.
    EXPECT_EQ (parameter ("eq.mode").convertFrom0to1 (pure->normalisedValue), 2.0f);
}

TEST_F (ModeChanges, SharedKnobsFollowTheModeAndAutoReleaseSaysWhy)
{
    // Normalised 0.5 selects index 1.
    setNormalised ("comp.mode", 0.5f);
    // A negative index means the current mode (1 here); other indices are used as given or
    // clamped, so 5 becomes 2.
    EXPECT_EQ (sharedKnobMode (state, -1), 1);
    EXPECT_EQ (sharedKnobMode (state, 0), 0);
    EXPECT_EQ (sharedKnobMode (state, 5), 2);
    EXPECT_EQ (juce::String (compressorModeParameters (2).release), "comp.vca.releaseMs");
    EXPECT_TRUE (autoReleaseDescription (2).contains ("(VCA only)"));
    EXPECT_EQ (autoReleaseDescription (0), "VCA only - automatic release is not available in FET or TUBE mode.");
}
} // namespace
