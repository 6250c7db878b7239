/*
 * Drives an expanded analyser view with real pointer and wheel events and checks what its editing
 * writes to the processor. It covers band drags that move gain and frequency, filter tabs that
 * move only in frequency, double clicks that switch a filter or zero a band, and wheel steps on a
 * bell's Q. Each test counts the host gestures the listener saw, then undoes the last step and
 * reads its name back from the redo description. Edits are also checked to stop under global
 * bypass and when the view is too small to hold a plot.
 */
#include "AnalyserViewFixture.h"
#include "dsp/eq/EqResponse.h"
#include "processor/parameters/ParameterIds.h"

#include <gtest/gtest.h>

namespace
{
using namespace analysertest;
namespace id = ParameterIds;

// Always expanded, so the view takes edits. The gesture counter is attached before any edit, and
// refresh() loads the current parameters so handle and tab positions are valid from the start.
struct EditingFixture : ViewFixture
{
    EditingFixture (double rate = 48000.0) : ViewFixture (true, rate)
    {
        processor.addListener (&gestures);
        access().refresh();
    }

    // Positions come from the view's current values and layout, so they must be read again after
    // any edit or refresh that moves a handle.
    juce::Point<float> handle (int band) { return access().handles()[(size_t) band]; }
    juce::Point<float> tab (int filter) { return access().tab (filter); }

    /** The drawn curve (EQ and filters) at a band's frequency. */
    float curveAtBand (int band)
    {
        // Refreshing first makes the settings and filter response reflect parameters written since
        // the last tick. The result is the EQ response plus the input filters at the band's own
        // frequency, which is what a vertical drag is expected to shift.
        access().refresh();
        const auto& s = access().eqSettings();
        const auto hz = s.bands[band].frequencyHz;
        return rwgl7304::computeEqResponse (s, access().displaySampleRate(), hz) + access().filterResponseDb (hz);
    }

    void dragBy (juce::Point<float> from, juce::Point<float> by, int steps, juce::ModifierKeys extra = {})
    {
        // The move is split into steps equal slices so the view sees positions in between; 30 px
        // up in 3 steps goes through -10, -20 and -30. Modifiers apply to the press and each drag
        // but not to the release, which lands on the final point.
        press (from, extra);

        for (int i = 1; i <= steps; ++i)
            dragTo (from + by * ((float) i / (float) steps), extra);

        release (from + by);
    }

    juce::String undoneName()
    {
        // Undoes the last step and returns its name, now the redo description. The undo stays in
        // effect, so the test sees the restored values afterwards.
        processor.undo();
        return processor.getRedoDescription();
    }
};

TEST (AnalyserViewEditing, DraggingABandUpRaisesTheCurveByThePointerDistance)
{
    // Needs a display because the window is put on the desktop.
    SKIP_WITHOUT_DISPLAY();
    EditingFixture f;
    const auto plotHeight = f.access().plot().getHeight();
    const auto before = f.curveAtBand (1);
    const auto start = f.handle (1);

    f.dragBy (start, { 0.0f, -30.0f }, 3);

    // The vertical axis spans twice the 18 dB range over the plot height, so a distance d moves
    // the curve d·36/height dB; for a 300 px plot, 30 px is 3.6 dB.
    EXPECT_NEAR (f.curveAtBand (1) - before, 30.0f * 2.0f * 18.0f / plotHeight, 0.05f);
    // A straight vertical drag leaves the frequency at its 470 Hz start value.
    EXPECT_NEAR (valueOf (f.processor, id::eqBodyFrequency), 470.0f, 0.5f);

    // One host gesture per parameter, one undo step.
    EXPECT_EQ (f.gestures.beginsOf (f.processor, id::eqBodyAmountDb), 1);
    EXPECT_EQ (f.gestures.endsOf (f.processor, id::eqBodyAmountDb), 1);
    // The drag opens a gesture on frequency as well as gain, even though only the gain moved, and
    // no other gesture.
    EXPECT_EQ (f.gestures.beginsOf (f.processor, id::eqBodyFrequency), 1);
    EXPECT_EQ (f.gestures.endsOf (f.processor, id::eqBodyFrequency), 1);
    EXPECT_EQ (f.gestures.totalBegins(), 2);
    EXPECT_EQ (f.undoneName(), "EQ LMF point");
    // After the undo the gain is back at its 0 dB start.
    EXPECT_NEAR (valueOf (f.processor, id::eqBodyAmountDb), 0.0f, 1.0e-4f);

    // Sideways moves the frequency along the axis; Shift moves a fifth as far.
    const auto x0 = f.handle (2).x;
    f.dragBy (f.handle (2), { 100.0f, 0.0f }, 4);
    const auto axes = f.access().axes();
    EXPECT_NEAR (axes.xForFrequency (valueOf (f.processor, id::eqFocusFrequency)), x0 + 100.0f, 0.5f);
    // With Shift the 100 px leftward move goes only 20 px, so the handle ends at x0 + 80.
    f.dragBy (f.handle (2), { -100.0f, 0.0f }, 4, juce::ModifierKeys::shiftModifier);
    EXPECT_NEAR (axes.xForFrequency (valueOf (f.processor, id::eqFocusFrequency)), x0 + 80.0f, 0.5f);
    EXPECT_EQ (f.undoneName(), "EQ HMF point");
}

TEST (AnalyserViewEditing, TheScaleHoldsDuringABandDragAndAdaptsOnRelease)
{
    SKIP_WITHOUT_DISPLAY();
    EditingFixture f;
    // LMF at 12 dB and HMF both sit at 1 kHz, so raising HMF stacks on LMF; the range starts at 18
    // dB.
    setParameter (f.processor, id::eqBodyFrequency, 1000.0f);
    setParameter (f.processor, id::eqBodyAmountDb, 12.0f);
    setParameter (f.processor, id::eqFocusFrequency, 1000.0f);
    f.access().refresh();
    ASSERT_EQ (f.access().dbRange(), 18.0f);

    const auto start = f.handle (2);
    f.press (start);

    // Eight 12 px steps take the pointer 96 px up, and the range must read 18 dB after every step
    // while the button is held.
    for (int i = 1; i <= 8; ++i)
    {
        f.dragTo (start + juce::Point<float> (0.0f, -12.0f * (float) i));
        EXPECT_EQ (f.access().dbRange(), 18.0f);
    }

    // Above 9 dB, HMF plus the 12 dB LMF passes 18 dB, so the release must move the range to the
    // next step, 24 dB.
    ASSERT_GT (valueOf (f.processor, id::eqFocusAmountDb), 9.0f);
    f.release (start + juce::Point<float> (0.0f, -96.0f));
    EXPECT_EQ (f.access().dbRange(), 24.0f);
}

TEST (AnalyserViewEditing, FilterTabsMoveSidewaysOnlyAndStopAtTheirRanges)
{
    SKIP_WITHOUT_DISPLAY();
    EditingFixture f;

    // Straight down: nothing is written.
    f.dragBy (f.tab (0), { 0.0f, 40.0f }, 4);
    // An off HPF reads 0 Hz. A purely vertical tab drag opens no gesture and leaves no undo step.
    EXPECT_EQ (valueOf (f.processor, id::inputHpfHz), 0.0f);
    EXPECT_EQ (f.gestures.totalBegins(), 0);
    EXPECT_FALSE (f.processor.canUndo());

    // 3000 px right overshoots, and the HPF stops at its 400 Hz top; 3000 px left stops it at 20
    // Hz.
    f.dragBy (f.tab (0), { 3000.0f, 0.0f }, 10);
    EXPECT_FLOAT_EQ (valueOf (f.processor, id::inputHpfHz), 400.0f);
    EXPECT_EQ (f.gestures.beginsOf (f.processor, id::inputHpfHz), 1);
    EXPECT_EQ (f.gestures.endsOf (f.processor, id::inputHpfHz), 1);
    f.dragBy (f.tab (0), { -3000.0f, 0.0f }, 10);
    EXPECT_FLOAT_EQ (valueOf (f.processor, id::inputHpfHz), 20.0f);
    EXPECT_EQ (f.undoneName(), "Input HPF");

    // An LPF that is off starts at the end of the axis.
    f.dragBy (f.tab (1), { -3000.0f, 0.0f }, 10);
    EXPECT_FLOAT_EQ (valueOf (f.processor, id::inputLpfHz), 3000.0f);
    f.dragBy (f.tab (1), { 3000.0f, 0.0f }, 10);
    EXPECT_FLOAT_EQ (valueOf (f.processor, id::inputLpfHz), 20000.0f);
    EXPECT_EQ (f.undoneName(), "Input LPF");
}

TEST (AnalyserViewEditing, AtThirtyTwoKilohertzTheLowPassTabStopsAtTheAxisEnd)
{
    SKIP_WITHOUT_DISPLAY();
    // At 32 kHz the axis top is below 20 kHz, so the LPF's upper stop follows the axis instead of
    // its 20000 Hz maximum.
    EditingFixture f (32000.0);
    EXPECT_FLOAT_EQ (f.access().topFrequency(), 15680.0f);

    f.dragBy (f.tab (1), { -3000.0f, 0.0f }, 10);
    f.dragBy (f.tab (1), { 3000.0f, 0.0f }, 10);
    EXPECT_NEAR (valueOf (f.processor, id::inputLpfHz), 15680.0f, 0.5f);
}

TEST (AnalyserViewEditing, DoubleClicksSwitchTabsAndZeroHandles)
{
    SKIP_WITHOUT_DISPLAY();
    EditingFixture f;

    // Double-clicking an off HPF tab switches it on at 80 Hz; a second double click switches it
    // off again.
    f.doubleClick (f.tab (0));
    EXPECT_FLOAT_EQ (valueOf (f.processor, id::inputHpfHz), 80.0f);
    f.doubleClick (f.tab (0));
    EXPECT_FLOAT_EQ (valueOf (f.processor, id::inputHpfHz), 0.0f);
    EXPECT_EQ (f.undoneName(), "Input HPF");
    // Redo puts the HPF back to off for the next part.
    f.processor.redo();

    // The last frequency it had while on in this editor.
    setParameter (f.processor, id::inputHpfHz, 150.0f);
    // The refresh between the two writes lets the view see 150 Hz while the filter is on, which is
    // the value a later double click restores.
    f.access().refresh();
    setParameter (f.processor, id::inputHpfHz, 0.0f);
    f.access().refresh();
    f.doubleClick (f.tab (0));
    EXPECT_FLOAT_EQ (valueOf (f.processor, id::inputHpfHz), 150.0f);

    // An off LPF switches on at 12 kHz.
    f.doubleClick (f.tab (1));
    EXPECT_FLOAT_EQ (valueOf (f.processor, id::inputLpfHz), 12000.0f);

    setParameter (f.processor, id::eqFocusAmountDb, 5.0f);
    f.access().refresh();
    // On a band handle a double click sets the gain to 0 dB as one undo step named after the
    // point.
    f.doubleClick (f.handle (2));
    EXPECT_EQ (valueOf (f.processor, id::eqFocusAmountDb), 0.0f);
    EXPECT_EQ (f.undoneName(), "EQ HMF point");
    EXPECT_EQ (valueOf (f.processor, id::eqFocusAmountDb), 5.0f);
    f.processor.redo();

    // Already at 0 dB: no new step, so one undo goes back to 5 dB.
    f.view->paints = 0;
    // The gain is already 0 dB, so this double click adds no undo step, and the undo below
    // reverses the earlier zeroing.
    f.doubleClick (f.handle (2));
    f.processor.undo();
    EXPECT_EQ (valueOf (f.processor, id::eqFocusAmountDb), 5.0f);
}

TEST (AnalyserViewEditing, WheelStepsOnABellAreOneQStepUntilTheyPause)
{
    SKIP_WITHOUT_DISPLAY();
    EditingFixture f;
    const auto q0 = valueOf (f.processor, id::eqFocusQ);
    const auto at = f.handle (2);

    // Three wheel events 100 ms apart each multiply Q by e^0.2, giving q0·e^0.6 inside one open
    // gesture.
    for (int i = 0; i < 3; ++i)
    {
        f.wheel (at, 0.1f);
        f.tick (100);
    }

    EXPECT_NEAR (valueOf (f.processor, id::eqFocusQ), q0 * std::exp (0.6f), 0.02f);
    EXPECT_EQ (f.access().gestureBand(), 2);
    // 200 ms after the last wheel event the gesture is still open; by 350 ms it has closed, with
    // exactly one begin and one end.
    f.tick (100);
    EXPECT_EQ (f.access().gestureBand(), 2);
    f.tick (150);
    EXPECT_EQ (f.access().gestureBand(), -1);
    EXPECT_EQ (f.gestures.beginsOf (f.processor, id::eqFocusQ), 1);
    EXPECT_EQ (f.gestures.endsOf (f.processor, id::eqFocusQ), 1);

    // The whole burst undoes as one step, and nothing else is left to undo.
    EXPECT_EQ (f.undoneName(), "EQ HMF Q");
    EXPECT_NEAR (valueOf (f.processor, id::eqFocusQ), q0, 1.0e-4f);
    EXPECT_FALSE (f.processor.canUndo());

    // Shelves have no Q, inertial events are the platform's, not the user's.
    setParameter (f.processor, id::eqFoundationFrequency, 30.0f);
    setParameter (f.processor, id::eqAirFrequency, 18000.0f);
    f.access().refresh();
    f.wheel (f.handle (0), 0.5f);
    f.wheel (f.handle (3), 0.5f);
    f.wheel (f.handle (1), 0.5f, true);
    EXPECT_EQ (f.gestures.totalBegins(), 1);
    EXPECT_NEAR (valueOf (f.processor, id::eqBodyQ), 0.71f, 1.0e-4f);
}

TEST (AnalyserViewEditing, GlobalBypassBlocksEditsAndEndsADrag)
{
    SKIP_WITHOUT_DISPLAY();
    EditingFixture f;
    const auto start = f.handle (1);
    // A drag is under way, with LMF raised above 1 dB, when bypass turns on.
    f.press (start);
    f.dragTo (start + juce::Point<float> (0.0f, -20.0f));
    const auto raised = valueOf (f.processor, id::eqBodyAmountDb);
    ASSERT_GT (raised, 1.0f);

    setParameter (f.processor, id::globalBypass, 1.0f);
    // The next drag event finds bypass on. It drops the drag and closes the open gain gesture, and
    // the value stays where the drag left it.
    f.dragTo (start + juce::Point<float> (0.0f, -40.0f));
    EXPECT_EQ (f.access().dragBand(), -1);
    EXPECT_EQ (f.access().gestureBand(), -1);
    EXPECT_EQ (f.gestures.endsOf (f.processor, id::eqBodyAmountDb), 1);
    f.release (start + juce::Point<float> (0.0f, -40.0f));
    EXPECT_EQ (valueOf (f.processor, id::eqBodyAmountDb), raised);

    // With bypass on, band drags, tab drags, double clicks and wheel steps write nothing and open
    // no gesture.
    const auto begins = f.gestures.totalBegins();
    f.dragBy (f.handle (2), { 30.0f, -30.0f }, 3);
    f.dragBy (f.tab (0), { 100.0f, 0.0f }, 3);
    f.doubleClick (f.tab (1));
    f.doubleClick (f.handle (1));
    f.wheel (f.handle (2), 0.5f);
    EXPECT_EQ (f.gestures.totalBegins(), begins);
    EXPECT_EQ (valueOf (f.processor, id::inputHpfHz), 0.0f);
    EXPECT_EQ (valueOf (f.processor, id::inputLpfHz), 0.0f);
    EXPECT_EQ (valueOf (f.processor, id::eqBodyAmountDb), raised);
    EXPECT_NEAR (valueOf (f.processor, id::eqFocusQ), 0.71f, 1.0e-4f);

    // The curve is flat: neither the filters nor the EQ count.
    setParameter (f.processor, id::inputHpfHz, 300.0f);
    f.access().refresh();
    EXPECT_EQ (f.access().curveDb (0, 0), 0.0f);
    EXPECT_EQ (f.access().curveDb (0, 200), 0.0f);
}

TEST (AnalyserViewEditing, AViewWithoutAPlotWritesNothing)
{
    SKIP_WITHOUT_DISPLAY();
    EditingFixture f;
    // Shrinking the window and the view to 80×140 leaves no room for a plot.
    f.window.setSize (80, 140);
    f.view->setBounds (f.window.getLocalBounds());
    ASSERT_TRUE (f.access().plot().isEmpty());

    // Every handle and tab piles up in the corner; whatever is grabbed, nothing moves.
    f.dragBy (f.handle (1), { 30.0f, -30.0f }, 3);
    f.dragBy (f.tab (0), { 30.0f, 0.0f }, 3);
    f.wheel (f.handle (1), 0.5f);

    // Every value is checked for finiteness before the exact values, with the parameter id printed
    // on failure.
    for (const auto* id : { id::eqBodyAmountDb, id::eqBodyFrequency, id::inputHpfHz, id::inputLpfHz })
        EXPECT_TRUE (std::isfinite (valueOf (f.processor, id))) << id;

    EXPECT_EQ (valueOf (f.processor, id::eqBodyAmountDb), 0.0f);
    EXPECT_NEAR (valueOf (f.processor, id::eqBodyFrequency), 470.0f, 0.5f);
    EXPECT_EQ (valueOf (f.processor, id::inputHpfHz), 0.0f);
    EXPECT_FALSE (f.processor.canUndo());
}

TEST (AnalyserViewEditing, HoverFollowsThePointerAndLeavingClearsIt)
{
    SKIP_WITHOUT_DISPLAY();
    EditingFixture f;
    // Hover follows plain moves without a button. A point far from the handles clears it, and so
    // does collapsing the view.
    f.move (f.handle (3));
    EXPECT_EQ (f.access().hoverBand(), 3);
    f.move ({ 500.0f, 5.0f });
    EXPECT_EQ (f.access().hoverBand(), -1);
    f.move (f.handle (0));
    EXPECT_EQ (f.access().hoverBand(), 0);
    f.view->setExpanded (false);
    EXPECT_EQ (f.access().hoverBand(), -1);
}
} // namespace
