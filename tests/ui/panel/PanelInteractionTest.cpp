/*
 * Drives an open editor with synthetic mouse events to test panel interaction. It covers wheel
 * steps and how they group into gestures and undo steps. It also covers what ends a wheel run,
 * compressor-mode and EQ-character switching, double-click reset, value bubble and hover help
 * timing, the analyser workspace and the scale menu. The fixture stops the canvas timer and hands
 * the canvas a clock that reads the test's now. Time therefore moves only when a test adds to now,
 * and timer work runs only when tick calls the callback. Gesture counts come from rig.gestures,
 * keyed by parameter index, and CanvasTestAccess reaches the canvas's inner parts.
 */
#include "CanvasTestAccess.h"
#include "tests/ui/editor/EditorTestRig.h"

#include "tests/support/DisplaySkip.h"
#include "tests/ui/analyser/ParameterEventLog.h"
#include "tests/support/SyntheticMouse.h"
#include "ui/widgets/BubbleTextAndPlacement.h"

#include <gtest/gtest.h>

namespace
{
using editortest::EditorRig;
using editortest::pump;
using rwgl7304::ui::panel::CanvasTestAccess;
using Layout = rwgl7304::ui::PanelControlLayout;

/** A wheel movement, vertical first. */
juce::MouseWheelDetails wheelOf (float deltaY, float deltaX = 0.0f, bool reversed = false, bool inertial = false)
{
    // testmouse::wheel takes the horizontal delta first, so the arguments are swapped here.
    return testmouse::wheel (deltaX, deltaY, reversed, inertial);
}

/** An open editor with a clock the test moves and a timer it runs by hand. */
class PanelInteraction : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skips before opening, so no window is made on a machine without a display.
        SKIP_WITHOUT_DISPLAY();
        rig.open();
        rig.canvas().stopTimer();
        // The lambda reads now at each call, so later changes to now are seen by the canvas.
        rig.canvas().setMillisecondClock ([this] { return now; });
    }

    void TearDown() override
    {
        // Modifiers are a process-wide static; clearing them keeps a held key or button from
        // leaking into the next test.
        juce::ModifierKeys::currentModifiers = {};
        rig.close();
    }

    void tick() { rig.canvas().timerCallback(); }

    rwgl7304::ui::FilmstripKnob& knob (const char* name) { return *rig.canvas().findKnob (name); }
    juce::Point<float> centreOf (juce::Component& c) { return rig.peerPoint (c, c.getLocalBounds().toFloat().getCentre()); }
    juce::Point<float> headerPoint (const rwgl7304::ui::LayoutBox& box, float fx = 0.5f)
    {
        // Aims 22 px below the top of a header box, at fraction fx of its width.
        return rig.peerPoint (rig.canvas(), { (float) box.x + fx * (float) box.width, (float) box.y + 22.0f });
    }

    void wheelOn (const char* name, const juce::MouseWheelDetails& details)
    {
        // Moving first puts the hover on the knob before the wheel event arrives, as a real
        // pointer would.
        rig.move (centreOf (knob (name)));
        rig.wheel (centreOf (knob (name)), details);
    }

    // Counters are indexed by the parameter's index within the processor.
    int beginsOf (const char* id) { return rig.gestures.begins[rig.parameter (id).getParameterIndex()]; }
    int endsOf (const char* id) { return rig.gestures.ends[rig.parameter (id).getParameterIndex()]; }

    EditorRig rig;
    CanvasTestAccess access() { return CanvasTestAccess { rig.canvas() }; }
    // Starting clock value; tests only ever add to it.
    juce::uint32 now = 100000;
};

//==============================================================================
TEST_F (PanelInteraction, WheelStepsFollowTheirRulesOnTheKnob)
{
    // Each case names a knob, a start proportion, a wheel movement and the expected proportion
    // after one step. A plain 0.2 step moves threshold from 0.5 to 0.53, and shift moves it an
    // eighth as far, to 0.50375. A horizontal delta or a reversed wheel moves it the other way, to
    // 0.47, and momentum counts on this knob. Drive jumps from 0.346 to the next whole percent,
    // 0.36, ignores momentum, and mix at its end stays put.
    const struct
    {
        const char* what;
        const char* knob;
        float startProportion;
        juce::MouseWheelDetails wheel;
        bool shift;
        double expectedProportion;
    } cases[] = {
        { "up", "comp.thresholdDb", 0.5f, wheelOf (0.2f), false, 0.53 },
        { "shift is finer", "comp.thresholdDb", 0.5f, wheelOf (0.2f), true, 0.50375 },
        { "horizontal against deltaX", "comp.thresholdDb", 0.5f, wheelOf (0.0f, 0.2f), false, 0.47 },
        { "reversed", "comp.thresholdDb", 0.5f, wheelOf (0.2f, 0.0f, true), false, 0.47 },
        { "inertial counts here", "comp.thresholdDb", 0.5f, wheelOf (0.2f, 0.0f, false, true), false, 0.53 },
        { "drive: next whole percent", "sat.driveDb", 0.346f, wheelOf (0.05f), false, 0.36 },
        { "drive ignores momentum", "sat.driveDb", 0.346f, wheelOf (0.2f, 0.0f, false, true), false, 0.346 },
        { "at the end nothing moves", "comp.mix", 1.0f, wheelOf (0.5f), false, 1.0 },
    };

    for (const auto& c : cases)
    {
        auto& k = knob (c.knob);
        auto& parameter = *access().knobParameter (k);
        parameter.setValueNotifyingHost (c.startProportion);
        const double start = k.valueToProportionOfLength (k.getValue());
        const int begins = rig.gestures.totalBegins();
        // A second between cases puts each case well past the previous wheel run.
        now += 1000;

        rig.move (centreOf (k));
        // Wheel events take the keyboard modifiers the window system last reported.
        juce::ModifierKeys::currentModifiers = c.shift ? juce::ModifierKeys (juce::ModifierKeys::shiftModifier) : juce::ModifierKeys();
        rig.wheel (centreOf (k), c.wheel);
        juce::ModifierKeys::currentModifiers = {};

        // When the expected value equals the start, the knob must stay at the start and no gesture
        // may begin.
        const bool moves = std::abs (c.expectedProportion - start) > 1e-6;
        EXPECT_NEAR (k.valueToProportionOfLength (k.getValue()), moves ? c.expectedProportion : start, 2e-3) << c.what;
        EXPECT_EQ (rig.gestures.totalBegins(), begins + (moves ? 1 : 0)) << c.what << ": a step that changes nothing opens no gesture";
        // Closes any wheel gesture still open so the next case starts from none.
        rig.canvas().cancelPendingInteractions();
    }
}

TEST_F (PanelInteraction, WheelRunWithin500MsIsOneGestureAndOneUndoStep)
{
    auto& parameter = rig.parameter ("comp.thresholdDb");
    const float start = parameter.getValue();

    for (int step = 0; step < 3; ++step)
    {
        // Steps 300 ms apart keep extending one run.
        wheelOn ("comp.thresholdDb", wheelOf (0.1f));
        now += 300;
    }

    const float afterThree = parameter.getValue();
    EXPECT_GT (afterThree, start);
    EXPECT_EQ (beginsOf ("comp.thresholdDb"), 1);
    EXPECT_EQ (endsOf ("comp.thresholdDb"), 0);

    // The loop already added 300 ms after the third step; these 200 ms make exactly 500.
    now += 200; // 500 ms after the third step: still open
    tick();
    EXPECT_EQ (endsOf ("comp.thresholdDb"), 0);
    now += 1;
    // At 501 ms the tick ends the run and clears the wheel gesture.
    tick();
    EXPECT_EQ (endsOf ("comp.thresholdDb"), 1) << "ends on the first tick after 500 ms";
    EXPECT_EQ (access().wheelGestureParameter(), nullptr);

    // 501 + 99 makes the fourth step 600 ms after the third, past the window, so it opens a second
    // gesture.
    now += 99; // the fourth step 600 ms after the third
    wheelOn ("comp.thresholdDb", wheelOf (0.1f));
    EXPECT_EQ (beginsOf ("comp.thresholdDb"), 2);
    rig.canvas().cancelPendingInteractions();
    // Cancelling ends the second gesture, so begins and ends match at two.
    EXPECT_EQ (endsOf ("comp.thresholdDb"), 2);

    EXPECT_EQ (rig.processor.getUndoDescription(), parameter.getName (64));
    // Moves pending edits into the undo history before undoing.
    rig.flushUndo();
    rig.processor.undo();
    EXPECT_NEAR (parameter.getValue(), afterThree, 1e-6f);
    rig.processor.undo();
    // Two undos: the first takes back the fourth step alone, the second the three-step run.
    EXPECT_NEAR (parameter.getValue(), start, 1e-6f);
}

TEST_F (PanelInteraction, LoadsAbAndUndoEndTheWheelGestureFirst)
{
    const struct
    {
        const char* what;
        std::function<void()> between;
    } cases[] = {
        { "next preset", [this] { rig.click (centreOf (access().nextPresetButton())); } },
        { "A/B", [this] { rig.click (headerPoint (Layout::abSwitch, 0.75f)); } },
        { "undo", [this] { rig.click (centreOf (access().undoButton())); } },
        { "menu load", [this] {
             // Selecting silently and then calling onChange directly stands in for picking item 3
             // from the menu.
             access().presetCombo().setSelectedId (3, juce::dontSendNotification);
             access().presetCombo().onChange();
         } },
    };

    auto& parameter = rig.parameter ("comp.thresholdDb");

    for (const auto& c : cases)
    {
        // Five seconds put each case well past any earlier wheel run.
        now += 5000;
        wheelOn ("comp.thresholdDb", wheelOf (0.1f));
        const int begins = beginsOf ("comp.thresholdDb");
        // As the parameter state's own timer and the panel's tick would have done by now: the step
        // is in the history and the undo button knows it.
        rig.flushUndo();
        tick();
        now += 100;
        c.between();
        // Ends equal begins: every gesture begun on this parameter, the current run included, was
        // closed before the action did its work.
        EXPECT_EQ (endsOf ("comp.thresholdDb"), begins) << c.what << ": the gesture ended before it";
        EXPECT_EQ (access().wheelGestureParameter(), nullptr) << c.what;

        const float before = parameter.getValue();
        now += 100;
        wheelOn ("comp.thresholdDb", wheelOf (0.1f));
        // A wheel step after the action opens a gesture of its own rather than joining the old
        // run.
        EXPECT_EQ (beginsOf ("comp.thresholdDb"), begins + 1) << c.what << ": the next step opens its own";
        rig.canvas().cancelPendingInteractions();
        rig.flushUndo();

        EXPECT_EQ (rig.processor.getUndoDescription(), parameter.getName (64)) << c.what;
        rig.processor.undo();
        // Undo takes back only that last step.
        EXPECT_NEAR (parameter.getValue(), before, 1e-6f) << c.what << ": undo takes back the step alone";
    }

    // Across all cases every gesture begun was also ended.
    EXPECT_EQ (rig.gestures.totalBegins(), rig.gestures.totalEnds());
}

TEST_F (PanelInteraction, ADragEndsAnOpenWheelRunBeforeItsOwnGestureBegins)
{
    const struct
    {
        const char* what;
        const char* dragged;
        const char* gestures;
    } cases[] = {
        { "the same knob", "comp.thresholdDb", "end comp.thresholdDb, begin comp.thresholdDb, end comp.thresholdDb" },
        { "another knob", "comp.makeupDb", "end comp.thresholdDb, begin comp.makeupDb, end comp.makeupDb" },
    };

    // Logs the processor's gesture events in order, by parameter.
    analysertest::ParameterEventLog log (rig.processor);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        now += 5000;
        wheelOn ("comp.thresholdDb", wheelOf (0.1f));
        ASSERT_EQ (access().wheelGestureParameter(), &rig.parameter ("comp.thresholdDb"));
        // Cleared after the wheel step so only events caused by the drag are compared.
        log.clear();

        const auto centre = centreOf (knob (c.dragged));
        rig.press (centre);
        // A 30 px drag upward.
        rig.dragTo (centre.translated (0.0f, -30.0f));
        rig.release (centre.translated (0.0f, -30.0f));
        rig.pause();

        // The wheel run's end comes first, then the drag's own begin and end, whichever knob is
        // dragged.
        EXPECT_EQ (log.gestures.joinIntoString (", "), c.gestures);
        EXPECT_EQ (access().wheelGestureParameter(), nullptr);
        rig.flushUndo();
        EXPECT_EQ (rig.processor.getUndoDescription(), rig.parameter (c.dragged).getName (64)) << "the drag is a step of its own";
    }
}

//==============================================================================
TEST_F (PanelInteraction, CompressorModeChangeKeepsKnobPositionsAsOneUndoableStep)
{
    rig.parameter ("comp.mode").setValueNotifyingHost (0.0f);
    rig.parameter ("comp.fet.attackMs").setValueNotifyingHost (0.5f);
    // Starts a fresh transaction so the setup edits stay out of the mode change's step.
    rig.processor.beginUndoTransaction ("Setup");
    const float tubeAttack = rig.parameter ("comp.tube.attackMs").getValue();
    auto& attackKnob = knob ("comp.shared.attackMs");
    // The shared attack knob shows the FET attack at 0.5 of its travel.
    EXPECT_NEAR (attackKnob.valueToProportionOfLength (attackKnob.getValue()), 0.5, 1e-3);
    // Auto release is disabled while the mode is not VCA.
    EXPECT_FALSE (access().autoReleaseToggle().isEnabled());
    EXPECT_EQ (access().autoReleaseToggle().getDescription(), "VCA only - automatic release is not available in FET or TUBE mode.");

    // The middle of the mode switch, 16 px down, in zoomed canvas coordinates; the test expects
    // this point to choose TUBE.
    const auto tube = rig.zoomedCanvasPoint (Layout::compressorModeSwitch, 0.5f * (float) Layout::compressorModeSwitch.width, 16.0f);
    rig.click (rig.peerPoint (rig.canvas(), tube));

    EXPECT_EQ (rig.value ("comp.mode"), 1.0f);
    EXPECT_NEAR (rig.parameter ("comp.tube.attackMs").getValue(), 0.5f, 1e-3f);
    EXPECT_NEAR (attackKnob.valueToProportionOfLength (attackKnob.getValue()), 0.5, 1e-3) << "the knob stays where it was";
    // The shared knob now holds the TUBE attack parameter.
    EXPECT_EQ (access().knobParameter (attackKnob), &rig.parameter ("comp.tube.attackMs"));
    EXPECT_EQ (rig.processor.getUndoDescription(), "Change compressor mode");

    // The active mode writes nothing.
    const int begins = rig.gestures.totalBegins();
    // Clicking the segment that is already active begins no gesture.
    rig.click (rig.peerPoint (rig.canvas(), tube));
    EXPECT_EQ (rig.gestures.totalBegins(), begins);

    rig.processor.undo();
    EXPECT_EQ (rig.value ("comp.mode"), 0.0f);
    EXPECT_NEAR (rig.parameter ("comp.tube.attackMs").getValue(), tubeAttack, 1e-3f);
    // Undo restores the mode and moves the shared knob back to the FET parameter.
    EXPECT_EQ (access().knobParameter (attackKnob), &rig.parameter ("comp.fet.attackMs"));

    // Normalised 1.0 selects VCA, which enables auto release.
    rig.parameter ("comp.mode").setValueNotifyingHost (1.0f);
    EXPECT_TRUE (access().autoReleaseToggle().isEnabled());
    EXPECT_TRUE (access().autoReleaseToggle().getDescription().endsWith ("(VCA only)."));
}

TEST_F (PanelInteraction, EqCharacterChangeIsOneNamedStepAndTheActiveOneWritesNothing)
{
    // This point in the character switch is expected to choose index 2.
    const auto pure = rig.zoomedCanvasPoint (Layout::eqCharacterSwitch, 20.0f, 70.0f);
    rig.click (rig.peerPoint (rig.canvas(), pure));
    EXPECT_EQ (rig.value ("eq.mode"), 2.0f);
    EXPECT_EQ (rig.processor.getUndoDescription(), "Change EQ character");

    const int begins = rig.gestures.totalBegins();
    // A second click on the active character begins no gesture.
    rig.click (rig.peerPoint (rig.canvas(), pure));
    EXPECT_EQ (rig.gestures.totalBegins(), begins);
}

TEST_F (PanelInteraction, DoubleClickResetIsItsOwnUndoStep)
{
    auto& k = knob ("comp.thresholdDb");
    auto& parameter = rig.parameter ("comp.thresholdDb");
    const float original = parameter.getValue();
    const auto centre = centreOf (k);

    rig.press (centre);
    // A 60 px upward drag, which must change the value.
    rig.dragTo (centre.translated (0.0f, -60.0f));
    rig.release (centre.translated (0.0f, -60.0f));
    rig.pause();
    const float dragged = parameter.getValue();
    ASSERT_NE (dragged, original);

    rig.doubleClick (centre);
    // The test relies on the parameter starting at its default, which the double-click restores.
    EXPECT_NEAR (parameter.getValue(), original, 1e-6f) << "the default";

    rig.processor.undo();
    EXPECT_NEAR (parameter.getValue(), dragged, 1e-6f);
    // Two undos: the reset first, then the drag.
    rig.processor.undo();
    EXPECT_NEAR (parameter.getValue(), original, 1e-6f);
}

//==============================================================================
TEST_F (PanelInteraction, KnobBubbleSitsAboveItsKnobAndLeftOfTheCharacterSwitchForAirFrequency)
{
    auto& air = knob ("eq.air.frequency");
    rig.move (centreOf (air));

    ASSERT_TRUE (access().bubble().isVisible());
    EXPECT_EQ (access().bubbleKnob(), &air);
    // The air frequency bubble sits 94 px left of the character switch instead of above its knob.
    EXPECT_EQ (access().bubble().getX(), access().eqCharacterSwitch().getBoundsInParent().getX() - 94);
    // The bubble shows the knob's own text passed through the bubble formatter.
    EXPECT_EQ (access().bubble().text, rwgl7304::ui::formatBubbleText (air.getTextFromValue (air.getValue())));

    auto& threshold = knob ("comp.thresholdDb");
    rig.move (centreOf (threshold));
    const auto box = threshold.getBoundsInParent();
    // The usual bubble is 92 by 26, centred on the knob (centre minus 46), with its top 28 px
    // above the knob, leaving a 2 px gap.
    EXPECT_EQ (access().bubble().getBounds(), juce::Rectangle<int> (box.getX() + box.getWidth() / 2 - 46, box.getY() - 28, 92, 26));

    // Shown by a hover: hides 40 ticks later.
    for (int i = 0; i < 39; ++i)
        tick();

    EXPECT_TRUE (access().bubble().isVisible());
    tick();
    EXPECT_FALSE (access().bubble().isVisible());

    // Held: stays while the button is down, then 40 ticks.
    rig.press (centreOf (threshold));
    // Sets the global modifiers to a held left button for the ticks that follow, as the window
    // system would while the button is down.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

    for (int i = 0; i < 100; ++i)
        tick();

    EXPECT_TRUE (access().bubble().isVisible());
    rig.release (centreOf (threshold));
    juce::ModifierKeys::currentModifiers = {};

    // After release the same 40 ticks hide it.
    for (int i = 0; i < 40; ++i)
        tick();

    EXPECT_FALSE (access().bubble().isVisible());
}

TEST_F (PanelInteraction, HelpAppearsAfter700MsBelowTheBypassToggle)
{
    rig.move (headerPoint (Layout::bypassToggle));
    EXPECT_EQ (access().hoverComponent(), &access().bypassToggle());

    // Nothing is shown at 699 ms of hover.
    now += 699;
    tick();
    EXPECT_FALSE (access().bubble().isVisible());

    now += 1;
    // At 700 ms the help appears.
    tick();
    ASSERT_TRUE (access().bubble().isVisible());
    EXPECT_TRUE (access().hintShown());
    EXPECT_EQ (access().bubble().text, "Bypass the whole strip");
    // The help sits 4 px below the toggle, 26 px high, and is centred on it to within 1 px.
    EXPECT_EQ (access().bubble().getY(), Layout::bypassToggle.y + Layout::bypassToggle.height + 4);
    EXPECT_EQ (access().bubble().getHeight(), 26);
    const auto centreX = Layout::bypassToggle.x + Layout::bypassToggle.width / 2;
    EXPECT_NEAR (access().bubble().getBounds().getCentreX(), centreX, 1);

    // Leaving the control takes the help away.
    rig.move (rig.peerPoint (rig.canvas(), { 10.0f, 300.0f }));
    EXPECT_FALSE (access().bubble().isVisible());
    EXPECT_EQ (access().hoverComponent(), nullptr);

    // The undo button's help is its description, the selector's its preset's.
    rig.move (centreOf (access().undoButton()));
    now += 700;
    tick();
    EXPECT_EQ (access().bubble().text, access().undoButton().getDescription());
    rig.move (headerPoint (Layout::presetCombo, 0.3f));
    now += 700;
    tick();
    // The preset selector's help is the current preset's description.
    EXPECT_EQ (access().bubble().text, "Neutral starting point. Input/output trims and bypass are preserved.");

    // The scale menu's help over its text as over its arrow.
    for (const auto across : { 0.3f, 0.92f })
    {
        SCOPED_TRACE (across);
        // Leaving first makes each hover a fresh one with its own 700 ms wait.
        rig.move (rig.peerPoint (rig.canvas(), { 10.0f, 300.0f }));
        // 0.3 lies over the menu's text, 0.92 over its arrow.
        rig.move (headerPoint (Layout::scaleCombo, across));
        now += 700;
        tick();
        ASSERT_TRUE (access().bubble().isVisible());
        EXPECT_EQ (access().bubble().text, "Window size");
    }
}

//==============================================================================
TEST_F (PanelInteraction, WorkspaceHidesExactlyTheChildrenBelowTheHeaderAndBringsThemBack)
{
    auto& canvas = rig.canvas();
    // A child hidden before opening must still be hidden after closing.
    access().inputClipLamp().setVisible (false); // hidden before: stays hidden after

    std::map<juce::Component*, bool> before;

    for (auto* child : canvas.getChildren())
        before[child] = child->isVisible();

    // Clicking the analyser opens the workspace and moves the analyser into it.
    rig.click (centreOf (canvas.getAnalyser()));
    ASSERT_TRUE (canvas.isWorkspaceOpen());
    EXPECT_EQ (canvas.getAnalyser().getParentComponent(), &canvas.getWorkspace());

    for (auto* child : canvas.getChildren())
    {
        // The workspace itself is shown, header children keep their earlier visibility, and every
        // other child is hidden.
        if (child == &canvas.getWorkspace())
            EXPECT_TRUE (child->isVisible());
        else if (child->getY() < rwgl7304::ui::PanelGeometry::headerHeight)
            EXPECT_EQ (child->isVisible(), before[child]) << child->getName() << " is in the header";
        else
            EXPECT_FALSE (child->isVisible()) << child->getName();
    }

    // Calls the workspace's back handler directly rather than clicking.
    canvas.getWorkspace().onBackToStrip();
    EXPECT_FALSE (canvas.isWorkspaceOpen());
    EXPECT_EQ (canvas.getAnalyser().getParentComponent(), &canvas);

    for (auto* child : canvas.getChildren())
        EXPECT_EQ (child->isVisible(), before[child]) << child->getName();
}

TEST_F (PanelInteraction, SecondClickOfTheOpeningDoubleClickPressesNothingInTheWorkspace)
{
    auto& canvas = rig.canvas();
    auto& workspace = canvas.getWorkspace();
    // The compact analyser's bounds are taken before the workspace opens.
    const auto compact = canvas.getAnalyser().getBoundsInParent();

    const struct
    {
        const char* what;
        rwgl7304::ui::StencilToggle& button;
    } places[] = { { "EQ In", workspace.getEqInButton() },
                   { "Compare curves", workspace.getCompareButton() },
                   { "Back to strip", workspace.getBackButton() } };

    for (const auto& place : places)
    {
        // The overlap: part of the button lies under the compact analyser.
        const auto overlap = canvas.getLocalArea (&place.button, place.button.getLocalBounds()).getIntersection (compact);
        ASSERT_FALSE (overlap.isEmpty()) << place.what;
        const auto point = overlap.toFloat().getCentre();
        // Before opening, this point hits the analyser, so the double-click's first click opens
        // the workspace.
        ASSERT_EQ (canvas.getComponentAt (point), &canvas.getAnalyser()) << place.what;

        const float bypass = rig.value ("eq.bypass");
        // The second click lands where the button now is and must not press it.
        rig.doubleClick (rig.peerPoint (canvas, point));

        EXPECT_TRUE (canvas.isWorkspaceOpen()) << place.what;
        EXPECT_EQ (rig.value ("eq.bypass"), bypass) << place.what;
        EXPECT_FALSE (canvas.getAnalyser().getCompareCurves()) << place.what;
        // The canvas is holding workspace clicks right after the opening double-click.
        EXPECT_TRUE (access().workspaceClicksHeld());

        // After the double-click time the buttons answer again.
        now += (juce::uint32) juce::MouseEvent::getDoubleClickTimeout();
        tick();
        EXPECT_FALSE (access().workspaceClicksHeld());
        rig.click (centreOf (workspace.getBackButton()));
        EXPECT_FALSE (canvas.isWorkspaceOpen()) << place.what;
    }
}

TEST_F (PanelInteraction, ScaleMenuAskesTheShellAndShowsAnOddScaleUnticked)
{
    auto& combo = rig.canvas().getScaleCombo();
    // A synchronous notification runs the handler at once: the processor takes 125% and the editor
    // resizes to 1980 px wide.
    combo.setSelectedId (125, juce::sendNotificationSync);
    EXPECT_EQ (rig.processor.uiScalePercent.load(), 125);
    EXPECT_EQ (rig.editor().getWidth(), 1980);

    rig.canvas().syncScaleCombo (110);
    EXPECT_EQ (combo.getText(), "110%");
    // A scale not in the menu shows as text with no selected item, so nothing is ticked.
    EXPECT_EQ (combo.getSelectedId(), 0);
}
} // namespace
