/*
 * Drives the EQ workspace on a real open editor with synthetic mouse events. It checks that the
 * EQ-in button and the knobs write their parameters as undoable gestures. It also checks that the
 * widgets follow parameter changes made elsewhere, including after undo. Each test skips when no
 * display is available.
 */
#include "tests/ui/editor/EditorTestRig.h"
#include "tests/support/DisplaySkip.h"
#include "tests/support/SyntheticMouse.h"

#include <gtest/gtest.h>

namespace
{
using editortest::EditorRig;
using editortest::pump;
using editortest::runUntil;

/** An open editor with the workspace shown over the panel. */
struct WorkspaceRig : EditorRig
{
    // Opens the editor, shows the workspace above the panel without taking keyboard focus, and
    // pumps the message loop so layout and first paints finish before the test clicks.
    WorkspaceRig()
    {
        open();
        workspace().setVisible (true);
        workspace().toFront (false);
        pump (20);
    }

    rwgl7304::ui::panel::EqWorkspace& workspace() { return canvas().getWorkspace(); }
};

TEST (EqWorkspace, EqInWritesTheBypassAsOneGestureAndFollowsUndo)
{
    SKIP_WITHOUT_DISPLAY();
    WorkspaceRig rig;
    auto& button = rig.workspace().getEqInButton();
    auto& bypass = rig.parameter ("eq.bypass");
    ASSERT_EQ (bypass.getValue(), 0.0f);
    ASSERT_TRUE (button.getToggleState());

    // The click goes through the editor's peer at the button's centre, so hit-testing runs as it
    // would for a real user.
    rig.click (rig.peerPoint (button, button.getLocalBounds().toFloat().getCentre()));
    pump (20);

    EXPECT_EQ (bypass.getValue(), 1.0f);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (rig.gestures.begins[bypass.getParameterIndex()], 1);
    EXPECT_EQ (rig.gestures.ends[bypass.getParameterIndex()], 1);
    // Exactly one begin and one end, on the bypass parameter alone, makes the click a single undo
    // step.
    EXPECT_EQ (rig.gestures.totalBegins(), 1);
    rig.flushUndo();
    EXPECT_EQ (rig.processor.getUndoDescription(), "EQ on / off");

    rig.processor.undo();
    EXPECT_EQ (bypass.getValue(), 0.0f);
    // The parameter reverts at once, but the button catches up asynchronously, so the test waits
    // instead of asserting straight away.
    EXPECT_TRUE (runUntil ([&button] { return button.getToggleState(); }));
}

TEST (EqWorkspace, KnobsFollowTheirParametersShowTheirTextsAndResetOnDoubleClick)
{
    SKIP_WITHOUT_DISPLAY();
    WorkspaceRig rig;
    auto& workspace = rig.workspace();

    for (size_t i = 0; i < rwgl7304::ui::workspaceKnobTable.size(); ++i)
    {
        const auto& spec = rwgl7304::ui::workspaceKnobTable[i];
        SCOPED_TRACE (spec.parameterId);
        auto& knob = workspace.getKnob (i);
        EXPECT_TRUE (knob.isUsable()) << "its film strip resolves";
        EXPECT_EQ (knob.getName(), "Expanded " + juce::String (spec.name));
        EXPECT_NEAR (knob.getValue(), rig.value (spec.parameterId), 1e-6);
    }

    auto& gain = workspace.getKnob (2);
    // Gain texts have one decimal and a sign. 0.01 rounds to "0.0 dB" with no plus sign, while Q
    // shows two decimals.
    EXPECT_EQ (gain.getTextFromValue (3.5), "+3.5 dB");
    EXPECT_EQ (gain.getTextFromValue (-2.0), "-2.0 dB");
    EXPECT_EQ (gain.getTextFromValue (0.01), "0.0 dB");
    EXPECT_EQ (workspace.getKnob (4).getTextFromValue (0.707), "0.71");

    auto& q = workspace.getKnob (4);
    auto& qParameter = rig.parameter ("eq.body.q");
    const auto centre = q.getLocalBounds().toFloat().getCentre();
    rig.press (rig.peerPoint (q, centre));
    // Dragging 60 pixels upward moves Q away from its default. pause() then makes the later
    // double-click read as separate from this press.
    rig.dragTo (rig.peerPoint (q, centre.translated (0.0f, -60.0f)));
    rig.release (rig.peerPoint (q, centre.translated (0.0f, -60.0f)));
    rig.pause();
    pump (20);
    ASSERT_NE (qParameter.getValue(), qParameter.getDefaultValue());
    rig.flushUndo();
    EXPECT_EQ (rig.processor.getUndoDescription(), "EQ LMF Q");

    const auto dragged = qParameter.getValue();
    rig.doubleClick (rig.peerPoint (q, centre));
    pump (20);
    EXPECT_FLOAT_EQ (qParameter.getValue(), qParameter.getDefaultValue());

    // The reset is a step of its own, and these knobs take no wheel.
    rig.flushUndo();
    // The description is still "EQ LMF Q", and one undo returns to the dragged value rather than
    // to the default. So the double-click reset was recorded as its own step.
    EXPECT_EQ (rig.processor.getUndoDescription(), "EQ LMF Q");
    rig.processor.undo();
    EXPECT_FLOAT_EQ (qParameter.getValue(), dragged);
    const int begins = rig.gestures.totalBegins();
    rig.move (rig.peerPoint (q, centre));
    rig.wheel (rig.peerPoint (q, centre), testmouse::wheel (0.0f, 0.5f));
    EXPECT_FLOAT_EQ (qParameter.getValue(), dragged);
    // After a wheel turn over the knob, both the value and the number of gesture begins are
    // unchanged.
    EXPECT_EQ (rig.gestures.totalBegins(), begins);

    // Normalized 1.0 is the top of the mode range, which the workspace shows as character 2 on the
    // switch.
    rig.parameter ("eq.mode").setValueNotifyingHost (1.0f);
    EXPECT_TRUE (runUntil ([&workspace] { return workspace.getCurrentCharacter() == 2; }));
    EXPECT_EQ (workspace.getCurrentCharacter(), 2);
    EXPECT_EQ (workspace.getCharacterSwitch().getSelectedIndex(), 2);
}
} // namespace
