/*
 * Drives AnalyserHandleEditor through EditorRig, a Host over a real parameter state. The rig
 * supplies the values, an expanded layout and a clock the test moves, and records undo
 * transactions, cursors, repaints and ended drags. ParameterEventLog records the host gestures and
 * value changes each edit causes. The tests check that every press, drag, wheel run or double
 * click is one named undo step with matching gestures, and that bypass, the view size and wheel
 * pauses decide what is edited.
 */
#include "ParameterEventLog.h"
#include "processor/parameters/ParameterIds.h"
#include "tests/support/ParameterStateHolder.h"
#include "ui/analyser/AnalyserHandleEditor.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace rwgl7304::ui;
using Kind = AnalyserGesture::Kind;
namespace id = rwgl7304::ParameterIds;
using analysertest::gestureOver;

/** The editor on a bare parameter state, in an expanded view of 1032 x 370 at 48 kHz. */
struct EditorRig final : AnalyserHandleEditor::Host
{
    // Reads the parameters once at the start, so the values and the remembered filter frequencies
    // exist before the first event.
    EditorRig() { refreshFromParameters(); }

    const AnalyserParameterValues& values() const override { return current; }

    AnalyserLayout layout() const override
    {
        const juce::Rectangle<float> bounds { 0.0f, 0.0f, 1032.0f, 370.0f };
        // The top frequency of 20000 is what analyserTopFrequency gives at 48 kHz. The 18 dB range
        // is the smallest analyserDbRange returns.
        return { bounds, expanded, { analyserPlotArea (bounds, expanded), 20000.0f, 18.0f }, 48000.0 };
    }

    void refreshFromParameters() override
    {
        current = binding.read();
        // Passing the filter frequencies on each refresh is what lets a double click turn a filter
        // back on at the frequency it last had.
        editor.rememberFilterFrequencies (current.filters);
    }

    void dragEnded() override { ++dragsEnded; }
    void beginUndoTransaction (const juce::String& name) override { transactions.add (name); }
    void setCursor (juce::MouseCursor::StandardCursorType c) override { cursor = c; }
    void repaint() override { ++repaints; }
    double now() const override { return clockMs; }

    void set (const char* parameterId, float plainValue)
    {
        auto* parameter = holder.state.getParameter (parameterId);
        // The rig does not listen to the parameters, so after changing one it refreshes itself, as
        // an editor would on the host's notification.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
        refreshFromParameters();
    }

    float valueOf (const char* parameterId)
    {
        auto* parameter = holder.state.getParameter (parameterId);
        return parameter->convertFrom0to1 (parameter->getValue());
    }

    juce::Point<float> handle (int band) const { return bandHandlePositions (current, layout())[(size_t) band]; }
    juce::Point<float> tab (int filter) const { return filterTabPosition (current, layout(), filter); }

    /** A band's handle, else a filter's tab, else a spot on the plot clear of both. */
    juce::Point<float> target (int band, int filter) const
    {
        if (band >= 0)
            return handle (band);

        return filter >= 0 ? tab (filter) : juce::Point<float> (500.0f, 60.0f);
    }

    void drag (juce::Point<float> from, juce::Point<float> by, int steps = 4)
    {
        editor.mouseDown (from);

        // With steps = 4 and by = (0, -30), the moves are -7.5, -15, -22.5 and -30, and the
        // release comes at the final point.
        for (int i = 1; i <= steps; ++i)
            editor.mouseDrag (from + by * ((float) i / (float) steps), false);

        editor.mouseUp (from + by);
    }

    void wheel (juce::Point<float> at, float deltaY, bool inertial = false)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        details.isInertial = inertial;
        // Only deltaY and the inertial flag are set. deltaX, reversed and smooth stay zero.
        editor.mouseWheelMove (at, details, false);
    }

    // Members are built in this order. The binding needs the holder's state, and the editor needs
    // the binding and this host. The log also attaches to the holder.
    ParameterStateHolder holder;
    AnalyserParameterBinding binding { holder.state };
    AnalyserParameterValues current;
    AnalyserHandleEditor editor { binding, *this };
    analysertest::ParameterEventLog log { holder };
    juce::StringArray transactions;
    juce::MouseCursor::StandardCursorType cursor = juce::MouseCursor::ParentCursor;
    bool expanded = true;
    // The test moves this clock by hand to time the pauses in a wheel run.
    double clockMs = 1000.0;
    int dragsEnded = 0;
    int repaints = 0;
};

TEST (AnalyserHandleEditor, EachEditIsOneNamedUndoStepWithOneHostGesturePerParameter)
{
    const struct
    {
        const char* name;
        std::function<void (EditorRig&)> edit;
        juce::StringArray gestures;
    } cases[] = {
        { "EQ LMF point", [] (EditorRig& r) { r.drag (r.handle (1), { 0.0f, -30.0f }); }, gestureOver ({ id::eqBodyFrequency, id::eqBodyAmountDb }) },
        { "EQ HF point", [] (EditorRig& r) { r.drag (r.handle (3), { -40.0f, 10.0f }); }, gestureOver ({ id::eqAirFrequency, id::eqAirAmountDb }) },
        { "EQ HMF Q",
          [] (EditorRig& r) {
              r.wheel (r.handle (2), 0.2f);
              r.wheel (r.handle (2), 0.2f);
              // 241 ms after the last step is past the 240 ms pause, so the Q gesture closes here.
              r.editor.endPausedWheelGesture (r.clockMs + 241.0);
          },
          gestureOver ({ id::eqFocusQ }) },
        { "Input HPF", [] (EditorRig& r) { r.drag (r.tab (0), { 120.0f, 0.0f }); }, gestureOver ({ id::inputHpfHz }) },
        { "Input LPF", [] (EditorRig& r) { r.drag (r.tab (1), { -120.0f, 0.0f }); }, gestureOver ({ id::inputLpfHz }) },
        { "Input LPF", [] (EditorRig& r) { r.editor.mouseDoubleClick (r.tab (1)); }, gestureOver ({ id::inputLpfHz }) },
        { "EQ LF point",
          [] (EditorRig& r) {
              r.set (id::eqFoundationAmountDb, 5.0f);
              // Clears the log so the set's own gesture is not compared with the double click's.
              r.log.clear();
              r.editor.mouseDoubleClick (r.handle (0));
          },
          gestureOver ({ id::eqFoundationFrequency, id::eqFoundationAmountDb }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditorRig rig;
        c.edit (rig);
        // Exactly one step per edit: the edit's name, then a second call with an empty name.
        EXPECT_EQ (rig.transactions, juce::StringArray (c.name, ""));
        EXPECT_EQ (rig.log.gestures, c.gestures);
        EXPECT_FALSE (rig.log.changes.isEmpty());
        // After every kind of edit the editor is left with no open gesture.
        EXPECT_EQ (rig.editor.getGesture(), AnalyserGesture {});
    }
}

TEST (AnalyserHandleEditor, APressTakesTheTabOrHandleUnderItUnlessItsPartIsBypassed)
{
    const struct
    {
        const char* what;
        float eqBypass, globalBypass;
        int band, filter; // what is pressed: a band's handle, else a filter's tab, else an empty spot
        int dragBand, dragFilter;
        juce::MouseCursor::StandardCursorType cursor;
    } cases[] = {
        { "LF handle", 0.0f, 0.0f, 0, -1, 0, -1, juce::MouseCursor::DraggingHandCursor },
        { "HMF handle", 0.0f, 0.0f, 2, -1, 2, -1, juce::MouseCursor::DraggingHandCursor },
        { "HPF tab", 0.0f, 0.0f, -1, 0, -1, 0, juce::MouseCursor::LeftRightResizeCursor },
        { "LPF tab", 0.0f, 0.0f, -1, 1, -1, 1, juce::MouseCursor::LeftRightResizeCursor },
        { "empty spot", 0.0f, 0.0f, -1, -1, -1, -1, juce::MouseCursor::ParentCursor },
        { "handle of a bypassed EQ", 1.0f, 0.0f, 1, -1, -1, -1, juce::MouseCursor::ParentCursor },
        { "tab of a bypassed EQ", 1.0f, 0.0f, -1, 1, -1, 1, juce::MouseCursor::LeftRightResizeCursor },
        { "handle of a bypassed plug-in", 0.0f, 1.0f, 1, -1, -1, -1, juce::MouseCursor::ParentCursor },
        { "tab of a bypassed plug-in", 0.0f, 1.0f, -1, 0, -1, -1, juce::MouseCursor::ParentCursor },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EditorRig rig;
        // The target is taken before the bypass values are set, so the same point is pressed in
        // every case.
        const auto at = rig.target (c.band, c.filter);
        // An EQ bypass stops handles from being taken but not tabs. A global bypass stops both.
        rig.set (id::eqBypass, c.eqBypass);
        rig.set (id::globalBypass, c.globalBypass);
        rig.log.clear();
        rig.editor.mouseDown (at);
        EXPECT_EQ (rig.editor.getDragBand(), c.dragBand);
        EXPECT_EQ (rig.editor.getDragFilter(), c.dragFilter);
        EXPECT_EQ (rig.cursor, c.cursor);

        if (c.dragBand >= 0)
        {
            EXPECT_EQ (rig.editor.getSelectedBand(), c.dragBand);
        }

        // A press alone writes nothing and opens no undo step.
        EXPECT_TRUE (rig.log.changes.isEmpty());
        EXPECT_TRUE (rig.transactions.isEmpty());

        rig.editor.mouseUp (at);
        // dragEnded reaches the host only when the press took a handle or a tab.
        EXPECT_EQ (rig.dragsEnded, c.dragBand >= 0 || c.dragFilter >= 0 ? 1 : 0);
        EXPECT_EQ (rig.editor.getDragBand(), -1);
        EXPECT_EQ (rig.editor.getDragFilter(), -1);
    }
}

TEST (AnalyserHandleEditor, ADragEndsWhenTheEqIsBypassedUnderIt)
{
    EditorRig rig;
    const auto start = rig.handle (1);
    rig.editor.mouseDown (start);
    rig.editor.mouseDrag (start + juce::Point<float> (0.0f, -20.0f), false);
    const auto raised = rig.valueOf (id::eqBodyAmountDb);
    ASSERT_GT (raised, 1.0f);

    // Bypassing the EQ during a drag takes effect on the next move. That move ends the drag,
    // closes its gesture and step, and changes nothing.
    rig.set (id::eqBypass, 1.0f);
    rig.editor.mouseDrag (start + juce::Point<float> (0.0f, -40.0f), false);
    EXPECT_EQ (rig.editor.getDragBand(), -1);
    EXPECT_EQ (rig.dragsEnded, 1);
    EXPECT_EQ (rig.transactions, juce::StringArray ("EQ LMF point", ""));
    EXPECT_EQ (rig.log.gestures[rig.log.gestures.size() - 1], "end " + juce::String (id::eqBodyAmountDb));
    EXPECT_EQ (rig.valueOf (id::eqBodyAmountDb), raised);
}

TEST (AnalyserHandleEditor, AWheelRunOnAQEndsOnlyAfterAPauseOfMoreThan240Ms)
{
    EditorRig rig;
    const auto q0 = rig.valueOf (id::eqBodyQ);
    rig.wheel (rig.handle (1), 0.1f);
    rig.clockMs += 200.0;
    rig.wheel (rig.handle (1), 0.1f);
    // Two steps of 0.1 multiply Q by e^0.4, which matches e^(2 × deltaY) per step. The second
    // step, 200 ms later, still belongs to the same run.
    EXPECT_NEAR (rig.valueOf (id::eqBodyQ), q0 * std::exp (0.4f), 0.01f);
    EXPECT_EQ (rig.editor.getSelectedBand(), 1);

    // A pause of exactly 240 ms keeps the run open, and 240.5 ms closes it.
    rig.editor.endPausedWheelGesture (rig.clockMs + 240.0);
    EXPECT_EQ (rig.editor.getGesture(), (AnalyserGesture { Kind::bandQ, 1 }));
    rig.editor.endPausedWheelGesture (rig.clockMs + 240.5);
    EXPECT_EQ (rig.editor.getGesture(), AnalyserGesture {});
    EXPECT_EQ (rig.transactions, juce::StringArray ("EQ LMF Q", ""));

    // A point drag is no wheel run: the pause leaves it open.
    const auto start = rig.handle (2);
    rig.editor.mouseDown (start);
    rig.editor.mouseDrag (start + juce::Point<float> (0.0f, -10.0f), false);
    // Even after 10 s the drag stays open, because pauses only end wheel runs.
    rig.editor.endPausedWheelGesture (rig.clockMs + 10000.0);
    EXPECT_EQ (rig.editor.getGesture(), (AnalyserGesture { Kind::bandPoint, 2 }));
    rig.editor.mouseUp (start);

    // Shelves have no Q; inertial steps, a drag in progress and the compact view take none.
    rig.log.clear();
    rig.wheel (rig.handle (0), 0.5f);
    rig.wheel (rig.handle (3), 0.5f);
    rig.wheel (rig.handle (1), 0.5f, true);
    rig.editor.mouseDown (rig.handle (2));
    rig.wheel (rig.handle (1), 0.5f);
    rig.editor.mouseUp (rig.handle (2));
    rig.expanded = false;
    rig.wheel (rig.handle (1), 0.5f);
    // None of the five wheel steps wrote anything: two went to the shelf bands 0 and 3, one was
    // inertial, one came while band 2 was pressed, and one came in the compact view.
    EXPECT_TRUE (rig.log.changes.isEmpty());
}

TEST (AnalyserHandleEditor, HoverAndCursorFollowThePointer)
{
    const struct
    {
        const char* what;
        bool expanded;
        int band, filter;
        int hoverBand, hoverFilter;
        juce::MouseCursor::StandardCursorType cursor;
    } cases[] = {
        { "over a handle", true, 3, -1, 3, -1, juce::MouseCursor::PointingHandCursor },
        { "over a tab", true, -1, 0, -1, 0, juce::MouseCursor::LeftRightResizeCursor },
        { "elsewhere", true, -1, -1, -1, -1, juce::MouseCursor::NormalCursor },
        { "compact, over a handle's place", false, 3, -1, -1, -1, juce::MouseCursor::PointingHandCursor },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EditorRig rig;
        rig.expanded = c.expanded;
        const auto at = rig.target (c.band, c.filter);
        rig.editor.mouseMove (at);
        EXPECT_EQ (rig.editor.getHoverBand(), c.hoverBand);
        EXPECT_EQ (rig.editor.getHoverFilter(), c.hoverFilter);
        EXPECT_EQ (rig.cursor, c.cursor);
        EXPECT_EQ (rig.editor.getMousePosition(), at);
        // In the compact view hover stays at -1 and nothing is repainted, yet the pointer over a
        // handle's place still gets the pointing hand.
        EXPECT_EQ (rig.repaints, c.expanded ? 1 : 0);

        rig.editor.mouseExit();
        EXPECT_EQ (rig.editor.getHoverBand(), -1);
        EXPECT_EQ (rig.editor.getHoverFilter(), -1);
        EXPECT_EQ (rig.editor.getMousePosition(), juce::Point<float>());
    }
}

TEST (AnalyserHandleEditor, ADoubleClickSwitchesAFilterBackOnAtItsLastFrequency)
{
    EditorRig rig;
    rig.editor.mouseDoubleClick (rig.tab (0));
    // With no frequency remembered, the first double click turns the HPF on at 80 Hz. The second
    // turns it off again (0 Hz).
    EXPECT_EQ (rig.valueOf (id::inputHpfHz), 80.0f);
    rig.editor.mouseDoubleClick (rig.tab (0));
    EXPECT_EQ (rig.valueOf (id::inputHpfHz), 0.0f);

    // The frequency it had while it was on, however it got there.
    rig.set (id::inputHpfHz, 150.0f);
    rig.set (id::inputHpfHz, 0.0f);
    rig.set (id::inputLpfHz, 6000.0f);
    rig.set (id::inputLpfHz, 0.0f);
    rig.editor.mouseDoubleClick (rig.tab (0));
    rig.editor.mouseDoubleClick (rig.tab (1));
    EXPECT_EQ (rig.valueOf (id::inputHpfHz), 150.0f);
    EXPECT_EQ (rig.valueOf (id::inputLpfHz), 6000.0f);
    // Each of the four double clicks is its own step.
    EXPECT_EQ (rig.transactions, juce::StringArray ({ "Input HPF", "", "Input HPF", "", "Input HPF", "", "Input LPF", "" }));
}

TEST (AnalyserHandleEditor, TabsPointAtTheirFrequenciesAndStayInsideThePlot)
{
    EditorRig rig;
    const auto layout = rig.layout();
    const auto& plot = layout.axes.plot;

    const struct
    {
        float hpf, lpf;
        float top;
        float hpfShown, lpfShown;
    } cases[] = {
        { 0.0f, 0.0f, 20000.0f, 20.0f, 20000.0f },       // off: at the axis ends
        { 150.0f, 6000.0f, 20000.0f, 150.0f, 6000.0f },  // on: their own
        { 150.0f, 19000.0f, 15680.0f, 150.0f, 15680.0f } // capped at a lower axis end
    };

    for (const auto& c : cases)
    {
        const InputFilterCurveSettings filters { c.hpf, c.lpf, false, false };
        EXPECT_EQ (filterDisplayFrequency (filters, c.top, 0), c.hpfShown) << c.hpf;
        EXPECT_EQ (filterDisplayFrequency (filters, c.top, 1), c.lpfShown) << c.lpf;
    }

    // A flat EQ puts every band's point on the 0 dB line at its frequency.
    for (int band = 0; band < 4; ++band)
    {
        const auto p = bandCurvePoint (rig.current, layout, band);
        EXPECT_FLOAT_EQ (p.x, layout.axes.xForFrequency (rwgl7304::eqBandDefaultFrequenciesHz[band])) << band;
        EXPECT_NEAR (p.y, plot.getCentreY(), 1.0e-3f) << band;
    }

    // Off, both tabs would reach past the plot's ends: they are held 64 px inside.
    EXPECT_EQ (rig.tab (0), juce::Point<float> (plot.getX() + 64.0f, 370.0f - 78.0f));
    EXPECT_EQ (rig.tab (1), juce::Point<float> (plot.getRight() - 64.0f, 370.0f - 78.0f));
    rig.set (id::inputHpfHz, 200.0f);
    EXPECT_FLOAT_EQ (rig.tab (0).x, layout.axes.xForFrequency (200.0f));

    // The input filters bend the curve under a band: the LF point drops below 0 dB.
    EXPECT_GT (bandCurvePoint (rig.current, layout, 0).y, plot.getCentreY() + 5.0f);
}
} // namespace
