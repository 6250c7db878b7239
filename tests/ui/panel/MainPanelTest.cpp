/*
 * Runs the whole editor through EditorRig and real mouse events on its peer to check how panel
 * controls and parameters work together. Opening the editor must write nothing, and every knob,
 * toggle and switch must show its parameter. Each click or drag must be one host gesture and one
 * named undo step, while automation and the host's own changes never add a step. The later tests
 * cover the end of a gesture when the editor goes away mid-drag, the signal-order legend, and the
 * lifetime of the decoded panel image and shared image cache, with memory measured after each
 * release. Every test skips when no display is present.
 */
#include "tests/ui/editor/EditorTestRig.h"
#include "tests/ui/panel/CanvasTestAccess.h"

#include "processor/parameters/ParameterIds.h"
#include "tests/support/DisplaySkip.h"

#include <gtest/gtest.h>
#include <atomic>
#include <cstdio>
#include <thread>

namespace
{
using editortest::EditorRig;
using editortest::pump;
using editortest::runUntil;
using Layout = rwgl7304::ui::PanelControlLayout;

// One toggle as the panel shows it, with where a click lands and how its state maps to the
// parameter.
struct ToggleCase
{
    const char* name;
    rwgl7304::ui::LayoutBox box;
    // True for controls inside the zoomed canvas. Only bypass is false, since it sits in the
    // header strip and is measured in plain canvas units.
    bool zoomed;
    const char* parameterId;
    // True where the toggle reads on while its parameter is off, as with the bypass parameters
    // behind the "in" toggles.
    bool inverted;
};

const ToggleCase toggleCases[] = {
    { "gate in", Layout::gateInToggle, true, "gate.bypass", true },
    { "eq in", Layout::eqInToggle, true, "eq.bypass", true },
    { "compressor in", Layout::compressorInToggle, true, "comp.bypass", true },
    { "ext sc", Layout::externalKeyToggle, true, "comp.externalSc", false },
    { "pre eq", Layout::preEqToggle, true, "comp.preEq", false },
    { "key listen", Layout::keyListenToggle, true, "comp.keyListen", false },
    { "bypass", Layout::bypassToggle, false, "global.bypass", false },
    { "auto release", Layout::autoReleaseToggle, true, "comp.vca.autoRelease", false },
    { "polarity", Layout::polarityToggle, true, "input.polarityInvert", false },
};

struct SwitchCase
{
    const char* name;
    rwgl7304::ui::LayoutBox box;
    const char* parameterId;
};

// Segment switches, each bound to a parameter whose value is the selected segment index.
const SwitchCase switchCases[] = {
    { "gate mode", Layout::gateModeSwitch, "gate.mode" },
    { "compressor mode", Layout::compressorModeSwitch, "comp.mode" },
    { "slope", Layout::slopeSwitch, "input.filterSlope" },
    { "eq character", Layout::eqCharacterSwitch, "eq.mode" },
};

/** The canvas point at (dx, dy) inside a control's box, zoomed or not. */
juce::Point<float> canvasPoint (EditorRig& rig, const rwgl7304::ui::LayoutBox& box, bool zoomed, float dx, float dy)
{
    // A zoomed box goes through the rig's zoomed mapping. Any other box is offset directly from
    // its own origin.
    if (zoomed)
        return rig.zoomedCanvasPoint (box, dx, dy);

    return { static_cast<float> (box.x) + dx, static_cast<float> (box.y) + dy };
}

/** Where a user clicks a toggle: the middle of its face (faces fill rows 3 to 29 of the box). */
juce::Point<float> faceCentre (EditorRig& rig, const ToggleCase& toggle)
{
    // For zoomed faces, 16 is the middle of rows 3 to 29. For example, a 64-wide zoomed box gives
    // the point (32, 16) inside the box.
    return canvasPoint (rig, toggle.box, toggle.zoomed, 0.5f * static_cast<float> (toggle.box.width), toggle.zoomed ? 16.0f : 22.0f);
}

// Snapshots every parameter's normalised value, keyed by id, so two snapshots can be compared
// after an action.
std::map<juce::String, float> allValues (EditorRig& rig)
{
    std::map<juce::String, float> values;

    for (const auto* id : ParameterIds::all)
        values[id] = rig.parameter (id).getValue();

    return values;
}

/** The parameters whose values differ between two snapshots. */
juce::StringArray changedBetween (const std::map<juce::String, float>& before, const std::map<juce::String, float>& after)
{
    // Compares exact floats, so even a rounding-size write counts as a change. at throws if after
    // lacks an id, which cannot happen while both snapshots come from allValues.
    juce::StringArray changed;

    for (const auto& [id, value] : before)
        if (after.at (id) != value)
            changed.add (id);

    return changed;
}

/** A state far from the defaults: every parameter moved to another legal value. */
juce::MemoryBlock farFromDefaultsState()
{
    RWGL7304AudioProcessor source;

    for (const auto* id : ParameterIds::all)
    {
        auto* parameter = source.parameterState.getParameter (id);
        const auto defaultValue = parameter->getDefaultValue();
        // A default below 0.5 goes to 0.83 and any other goes to 0.17, so each continuous value
        // lands well away from its default.
        parameter->setValueNotifyingHost (defaultValue < 0.5f ? 0.83f : 0.17f);
        // Discrete parameters must land on another step.
        if (parameter->getNumSteps() <= 3)
            parameter->setValueNotifyingHost (defaultValue < 0.5f ? 1.0f : 0.0f);
    }

    // The state comes from a separate processor, so loading it into the rig is a host-style load
    // and not an edit made in the editor.
    juce::MemoryBlock state;
    source.getStateInformation (state);
    return state;
}

TEST (MainPanel, OpeningWritesNothingAndEveryControlShowsItsParameter)
{
    SKIP_WITHOUT_DISPLAY();
    EditorRig rig;
    const auto state = farFromDefaultsState();
    // The pump lets the asynchronous updates from the load settle before the baseline is taken.
    rig.processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    pump (50);

    // The baseline covers the values, the modification word, the state generation and the undo
    // history, so any write made while opening shows up in one of them.
    const auto before = allValues (rig);
    const auto word = rig.processor.modificationWord.load();
    const auto generation = rig.processor.stateGeneration.load();
    const auto couldUndo = rig.processor.canUndo();
    const auto description = rig.processor.getUndoDescription();

    rig.open();
    // The 700 ms pump gives the processor's undo timer time to run, and flushUndo then closes any
    // pending step, so a late step caused by opening would be caught.
    pump (700); // the state's own undo timer runs meanwhile
    rig.flushUndo();

    EXPECT_TRUE (changedBetween (before, allValues (rig)).isEmpty());
    EXPECT_EQ (rig.processor.modificationWord.load(), word);
    EXPECT_EQ (rig.processor.stateGeneration.load(), generation);
    EXPECT_EQ (rig.processor.canUndo(), couldUndo);
    EXPECT_EQ (rig.processor.getUndoDescription(), description);
    EXPECT_EQ (rig.gestures.totalBegins(), 0);

    int boundKnobs = 0;

    // Knob specs without a parameter are skipped. The rest must each find their knob, be bound to
    // exactly that parameter, and match its value within a thousandth of the knob's range.
    for (const auto& spec : rwgl7304::ui::knobSpecTable)
    {
        if (spec.parameterId == nullptr)
            continue;

        SCOPED_TRACE (spec.name);
        auto* knob = rig.canvas().findKnob (spec.name);
        ASSERT_NE (knob, nullptr);
        EXPECT_EQ (rwgl7304::ui::panel::CanvasTestAccess { rig.canvas() }.knobParameter (*knob), &rig.parameter (spec.parameterId));
        EXPECT_NEAR (knob->getValue(), rig.value (spec.parameterId), 1e-3 * (knob->getMaximum() - knob->getMinimum()));
        ++boundKnobs;
    }

    EXPECT_EQ (boundKnobs, 29);

    for (const auto& toggle : toggleCases)
    {
        SCOPED_TRACE (toggle.name);
        // The toggle is found the way a click finds it, by hit-testing its face centre, so an
        // overlapping control would fail here.
        auto* button = dynamic_cast<juce::Button*> (rig.componentAt (faceCentre (rig, toggle)));
        ASSERT_NE (button, nullptr);
        const bool on = rig.parameter (toggle.parameterId).getValue() >= 0.5f;
        // Example: an "in" toggle over a bypass parameter at 0 gives on = false, and since
        // inverted is true the button must read on.
        EXPECT_EQ (button->getToggleState(), on != toggle.inverted);
    }

    for (const auto& control : switchCases)
    {
        SCOPED_TRACE (control.name);
        auto* segments = dynamic_cast<rwgl7304::ui::SegmentSwitch*> (
            rig.componentAt (rig.zoomedCanvasPoint (control.box, 0.5f * control.box.width, 0.5f * control.box.height)));
        ASSERT_NE (segments, nullptr);
        EXPECT_EQ (segments->getSelectedIndex(), juce::roundToInt (rig.value (control.parameterId)));
    }
}

TEST (MainPanel, ClicksChangeTheirOwnParameterAsOneGestureInOneNamedStep)
{
    SKIP_WITHOUT_DISPLAY();

    // The same clicks are repeated at 100 and 150 percent UI scale, so hit-testing through the
    // zoom is checked at more than one scale.
    for (const int percent : { 100, 150 })
    {
        SCOPED_TRACE (percent);
        EditorRig rig;
        rig.processor.setUiScalePercent (percent);
        rig.open();

        const auto expectSingleEdit = [&rig] (juce::Point<float> canvasPoint, const char* id) {
            auto& parameter = rig.parameter (id);
            // Gesture counts are reset before each click, so the counts checked below belong to
            // this click alone.
            rig.gestures = {};
            const auto before = allValues (rig);

            rig.click (rig.peerPoint (rig.canvas(), canvasPoint));
            pump (20);

            // Exactly one parameter may change, with one begin and one end of its gesture, and the
            // flushed undo step must carry that parameter's name cut to 64 characters.
            EXPECT_EQ (changedBetween (before, allValues (rig)), juce::StringArray (id));
            EXPECT_EQ (rig.gestures.begins[parameter.getParameterIndex()], 1);
            EXPECT_EQ (rig.gestures.ends[parameter.getParameterIndex()], 1);
            EXPECT_EQ (rig.gestures.totalBegins(), 1);
            rig.flushUndo();
            EXPECT_EQ (rig.processor.getUndoDescription(), parameter.getName (64));
        };

        for (const auto& toggle : toggleCases)
        {
            SCOPED_TRACE (toggle.name);
            expectSingleEdit (faceCentre (rig, toggle), toggle.parameterId);
        }

        // The Ext SC face's top edge lies inside the compressor mode switch's box: the lower row wins.
        {
            SCOPED_TRACE ("ext sc top edge");
            // The point 4 units below the face top must fall between the switch box's top and its
            // 44-unit-deep bottom, so the click really lands where both boxes overlap.
            const auto edge = rig.zoomedCanvasPoint (Layout::externalKeyToggle, 32.0f, 4.0f);
            ASSERT_GT (edge.y, rig.zoomedCanvasPoint (Layout::compressorModeSwitch, 0.0f, 0.0f).y);
            ASSERT_LT (edge.y, rig.zoomedCanvasPoint (Layout::compressorModeSwitch, 0.0f, 44.0f).y);
            expectSingleEdit (edge, "comp.externalSc");
        }

        // Only gate mode and slope are clicked. A point at three quarters of the width lands in
        // the second segment, which selects index 1.
        for (const auto& control : { switchCases[0], switchCases[2] })
        {
            SCOPED_TRACE (control.name);
            const auto secondSegment = rig.zoomedCanvasPoint (control.box, 0.75f * control.box.width, 22.0f);
            expectSingleEdit (secondSegment, control.parameterId);
            EXPECT_EQ (rig.value (control.parameterId), 1.0f);
        }

        // The last click was on slope, so the newest undo step carries its name. One undo reverts
        // only slope, which shows the gate mode click was a separate step that still holds.
        EXPECT_EQ (rig.processor.getUndoDescription(), "Filter Slope");
        rig.processor.undo();
        EXPECT_EQ (rig.value ("input.filterSlope"), 0.0f) << "the slope click was a step of its own";
        EXPECT_EQ (rig.value ("gate.mode"), 1.0f);
    }
}

TEST (MainPanel, KnobDragIsOneNamedStepAndDoubleClickOrAltClickResets)
{
    SKIP_WITHOUT_DISPLAY();
    EditorRig rig;
    rig.open();

    auto* knob = rig.canvas().findKnob ("gate.thresholdDb");
    ASSERT_NE (knob, nullptr);
    auto& parameter = rig.parameter ("gate.thresholdDb");
    const auto index = parameter.getParameterIndex();
    const auto centre = knob->getLocalBounds().toFloat().getCentre();
    // The default is converted from the normalised range into the parameter's own units, the same
    // units rig.value reports.
    const auto defaultValue = parameter.convertFrom0to1 (parameter.getDefaultValue());
    const auto startDescription = rig.processor.getUndoDescription();

    // Press, move halfway, move to the end, then release, so the drag passes through intermediate
    // values as a real drag would. The pause and pump let the gesture end be delivered.
    const auto drag = [&] (float upwards) {
        rig.press (rig.peerPoint (*knob, centre));
        rig.dragTo (rig.peerPoint (*knob, centre.translated (0.0f, -0.5f * upwards)));
        rig.dragTo (rig.peerPoint (*knob, centre.translated (0.0f, -upwards)));
        rig.release (rig.peerPoint (*knob, centre.translated (0.0f, -upwards)));
        rig.pause();
        pump (20);
    };

    // With a fifth of the travel, the normalised value rises by about 0.2 from the default, within
    // 0.01.
    drag (50.0f); // a fifth of the travel
    EXPECT_NEAR (parameter.getValue(), parameter.getDefaultValue() + 0.2f, 0.01f);
    EXPECT_EQ (rig.gestures.begins[index], 1);
    EXPECT_EQ (rig.gestures.ends[index], 1);
    rig.flushUndo();
    EXPECT_EQ (rig.processor.getUndoDescription(), "Gate Threshold");
    EXPECT_EQ (knob->getTextFromValue (-10.0), "-10.0 dB");
    EXPECT_EQ (rig.canvas().findKnob ("gate.releaseMs")->getTextFromValue (250.0), "250.0 ms");
    EXPECT_EQ (rig.canvas().findKnob ("comp.mix")->getTextFromValue (100.0), "100.0%");
    EXPECT_EQ (rig.canvas().findKnob ("input.hpfHz")->getTextFromValue (0.0), "OFF");

    // Undo brings back the default and the earlier description, so the whole multi-move drag was
    // recorded as a single step.
    rig.processor.undo();
    EXPECT_FLOAT_EQ (rig.value ("gate.thresholdDb"), defaultValue);
    EXPECT_EQ (rig.processor.getUndoDescription(), startDescription) << "the drag was one step";

    drag (50.0f);
    rig.doubleClick (rig.peerPoint (*knob, centre));
    pump (20);
    EXPECT_FLOAT_EQ (rig.value ("gate.thresholdDb"), defaultValue);

    // A downward drag of 40 moves the value below its default before alt-click resets it.
    drag (-40.0f);
    EXPECT_LT (rig.value ("gate.thresholdDb"), defaultValue);
    rig.click (rig.peerPoint (*knob, centre), juce::ModifierKeys::altModifier);
    pump (20);
    EXPECT_FLOAT_EQ (rig.value ("gate.thresholdDb"), defaultValue);

    // Double-click and alt-click resets may add gestures of their own, but each begin must be
    // matched by an end.
    EXPECT_EQ (rig.gestures.begins[index], rig.gestures.ends[index]);
}

TEST (MainPanel, AutomationFromAnotherThreadMovesTheToggleWithoutAnUndoStep)
{
    SKIP_WITHOUT_DISPLAY();
    EditorRig rig;
    rig.open();

    auto* knob = rig.canvas().findKnob ("comp.makeupDb");
    const auto centre = knob->getLocalBounds().toFloat().getCentre();
    // The makeup drag creates a known latest undo step, so any step added by automation would
    // replace this description.
    rig.press (rig.peerPoint (*knob, centre));
    rig.dragTo (rig.peerPoint (*knob, centre.translated (0.0f, -30.0f)));
    rig.release (rig.peerPoint (*knob, centre.translated (0.0f, -30.0f)));
    rig.flushUndo();
    const auto description = rig.processor.getUndoDescription();
    ASSERT_EQ (description, rig.parameter ("comp.makeupDb").getName (64));

    auto* eqIn = dynamic_cast<juce::Button*> (rig.componentAt (faceCentre (rig, toggleCases[1])));
    ASSERT_NE (eqIn, nullptr);
    ASSERT_TRUE (eqIn->getToggleState());

    // The write happens on another thread and is joined before the check, so the toggle can only
    // update through the editor's own cross-thread path.
    std::thread automation ([&rig] { rig.parameter ("eq.bypass").setValueNotifyingHost (1.0f); });
    automation.join();

    // eq.bypass at 1 means the inverted eq in toggle must turn off. runUntil pumps the message
    // loop until that happens or it gives up.
    EXPECT_TRUE (runUntil ([eqIn] { return ! eqIn->getToggleState(); }));
    rig.flushUndo();
    EXPECT_EQ (rig.processor.getUndoDescription(), description);
}

TEST (MainPanel, HidingOrDestroyingTheEditorMidDragEndsTheGesture)
{
    SKIP_WITHOUT_DISPLAY();

    // All four combinations are run: knob on the panel or in the workspace, and editor hidden or
    // destroyed while the drag is still held.
    for (const bool inWorkspace : { false, true })
    {
        for (const bool destroy : { false, true })
        {
            SCOPED_TRACE (testing::Message() << (inWorkspace ? "workspace" : "panel") << (destroy ? ", destroyed" : ", hidden"));
            EditorRig rig;
            rig.open();

            juce::Slider* knob = rig.canvas().findKnob ("gate.rangeDb");

            if (inWorkspace)
            {
                // The workspace is shown and brought to front so the press reaches its knob and
                // not the panel under it.
                auto& workspace = rig.canvas().getWorkspace();
                workspace.setVisible (true);
                workspace.toFront (false);
                knob = &workspace.getKnob (4);
            }

            const auto centre = knob->getLocalBounds().toFloat().getCentre();
            rig.press (rig.peerPoint (*knob, centre));
            rig.dragTo (rig.peerPoint (*knob, centre.translated (0.0f, -20.0f)));
            // The drag has begun one gesture and ended none, so the single end counted afterwards
            // can only come from hiding or destroying the editor.
            ASSERT_EQ (rig.gestures.totalBegins(), 1);
            ASSERT_EQ (rig.gestures.totalEnds(), 0);

            if (destroy)
                rig.destroyWhileShowing();
            else
                rig.editor().setVisible (false);

            EXPECT_EQ (rig.gestures.totalEnds(), 1);
        }
    }
}

TEST (MainPanel, LegendShowsTheSignalOrder)
{
    SKIP_WITHOUT_DISPLAY();
    EditorRig rig;
    rig.open();
    auto& preEq = rig.parameter ("comp.preEq");
    // The legend is three boxes 62 wide with 18-unit gaps: 62 * 3 + 18 * 2 = 222 units wide and 52
    // high, starting at x 56.
    const juce::Rectangle<int> legend (56, 0, 62 * 3 + 18 * 2, 52);

    preEq.setValueNotifyingHost (1.0f);
    pump (30);
    // Snapshots are taken at scale 2, so box n spans pixels n * 160 to n * 160 + 124, which is 80
    // units per box pitch and 62 units of box width doubled.
    const auto compressorFirst = rig.canvas().createComponentSnapshot (legend, true, 2.0f);
    preEq.setValueNotifyingHost (0.0f);
    pump (30);
    const auto eqFirst = rig.canvas().createComponentSnapshot (legend, true, 2.0f);

    ASSERT_TRUE (compressorFirst.isValid());

    // The first box reads GATE in both; the others change places.
    const auto boxDiffers = [&] (int box) {
        // Rows 20 to 84 in pixels are rows 10 to 42 in units, inside the legend's 52-unit height.
        for (int y = 20; y < 84; ++y)
            for (int x = box * 160; x < box * 160 + 124; ++x)
                if (compressorFirst.getPixelAt (x, y) != eqFirst.getPixelAt (x, y))
                    return true;

        return false;
    };

    EXPECT_FALSE (boxDiffers (0));
    EXPECT_TRUE (boxDiffers (1));
    EXPECT_TRUE (boxDiffers (2));

    editortest::writeScreenshot (compressorFirst, "legend_comp_first.png");
    editortest::writeScreenshot (eqFirst, "legend_eq_first.png");
}

TEST (MainPanel, PanelImageGoesOnceTheBackdropHeldAndComesBackForANewScale)
{
    SKIP_WITHOUT_DISPLAY();
    EditorRig rig;
    rig.open();
    const auto whole = rig.editor().getLocalBounds();
    const auto shown = rig.editor().createComponentSnapshot (whole);

    juce::uint32 now = 1000;
    // The canvas now reads time from now, so the image release below depends only on the values
    // the test adds.
    rig.canvas().setMillisecondClock ([&now] { return now; });
    rwgl7304::ui::panel::CanvasTestAccess access (rig.canvas());

    // A picture at another scale draws the backdrop again, at this clock's time.
    const auto doubled = rig.editor().createComponentSnapshot (whole, true, 2.0f);
    ASSERT_EQ (doubled.getWidth(), 2 * whole.getWidth());
    now += 2900;
    rig.canvas().timerCallback();
    // At 2900 ms after that draw the decoded panel image is still held, and at 3100 ms it has been
    // let go, so the release happens in between.
    EXPECT_TRUE (access.holdsPanelImage()) << "kept while the scale may still be changing";
    now += 200;
    rig.canvas().timerCallback();
    EXPECT_FALSE (access.holdsPanelImage());

    // Back at the window's scale the image is decoded again, and the panel looks as before.
    const auto again = rig.editor().createComponentSnapshot (whole);
    EXPECT_TRUE (access.holdsPanelImage());
    ASSERT_EQ (again.getBounds(), shown.getBounds());
    int differing = 0;

    for (int y = 0; y < shown.getHeight(); ++y)
        for (int x = 0; x < shown.getWidth(); ++x)
            differing += shown.getPixelAt (x, y) != again.getPixelAt (x, y) ? 1 : 0;

    EXPECT_EQ (differing, 0);
}
} // namespace

namespace
{
TEST (MainPanel, AnEditorOpenedAgainFindsTheImagesAndBackdropAndLooksTheSame)
{
    SKIP_WITHOUT_DISPLAY();

    for (const int percent : { 75, 100, 200 })
    {
        SCOPED_TRACE (percent);
        // Each scale starts with no kept image resources, so the first open decodes everything.
        rwgl7304::ui::releaseKeptImageResources();
        juce::Image pictures[3];
        std::weak_ptr<rwgl7304::ui::UiImageResources> cache;

        for (int open = 0; open < 3; ++open)
        {
            // The third opens after the kept images were let go: all decoded and drawn again.
            if (open == 2)
                rwgl7304::ui::releaseKeptImageResources();

            EditorRig rig;
            rig.processor.setUiScalePercent (percent);
            rig.open();
            // The snapshot is always taken at scale 1, so the three pictures for one UI scale can
            // be compared pixel for pixel.
            pictures[open] = rig.editor().createComponentSnapshot (rig.editor().getLocalBounds(), true, 1.0f);

            if (open == 1)
            {
                // cache still holds the first open's resources only through a weak pointer, so a
                // match here shows the resources were kept while no editor was open.
                EXPECT_EQ (cache.lock(), rwgl7304::ui::panel::CanvasTestAccess (rig.canvas()).imageResources()) << "the same cache, kept while closed";
            }

            cache = rwgl7304::ui::panel::CanvasTestAccess (rig.canvas()).imageResources();
            rig.close();
        }

        for (int open = 1; open < 3; ++open)
        {
            ASSERT_EQ (pictures[open].getBounds(), pictures[0].getBounds());
            int differing = 0;

            for (int y = 0; y < pictures[0].getHeight(); ++y)
                for (int x = 0; x < pictures[0].getWidth(); ++x)
                    differing += pictures[open].getPixelAt (x, y) != pictures[0].getPixelAt (x, y) ? 1 : 0;

            EXPECT_EQ (differing, 0) << "open " << open;
        }
    }

    // The kept resources are released again so that later tests start without them.
    rwgl7304::ui::releaseKeptImageResources();
}
} // namespace

namespace
{
// This test's keep clock, read through the callback installed below and moved only by the test.
std::atomic<juce::uint32> keeperNow { 0 };

double residentMegabytes()
{
    // VmRSS in the process status is given in kB, so dividing by 1024 gives megabytes. If the
    // entry is absent the value reads as 0.
    const auto status = juce::File ("/proc/self/status").loadFileAsString();
    return status.fromFirstOccurrenceOf ("VmRSS:", false, false).trim().getDoubleValue() / 1024.0;
}

TEST (MainPanel, TheMemoryOfTheImagesGoesBackEveryTimeTheKeepTimeHasPassed)
{
    SKIP_WITHOUT_DISPLAY();
    rwgl7304::ui::releaseKeptImageResources();
    // The keep clock is replaced by keeperNow, so when the images are let go depends only on the
    // additions below.
    rwgl7304::ui::setImageKeepClock ([] { return keeperNow.load(); });
    double afterFirstCycle = 0.0;

    // The first cycle leaves what stays for good (fonts, the display's resources); each later one
    // decodes and frees the images again and must leave no more than that.
    for (int cycle = 1; cycle <= 5; ++cycle)
    {
        SCOPED_TRACE (cycle);
        std::weak_ptr<rwgl7304::ui::UiImageResources> cache;

        {
            EditorRig rig;
            rig.processor.setUiScalePercent (200);
            rig.open();
            // The snapshot forces the images to be decoded, so each cycle allocates and then frees
            // them.
            rig.editor().createComponentSnapshot (rig.editor().getLocalBounds(), true, 1.0f);
            cache = rwgl7304::ui::panel::CanvasTestAccess (rig.canvas()).imageResources();
            rig.close();
        }

        // The first check starts the keep time at the current clock value. The resources survive
        // 29000 ms and are gone at 31000 ms, so the keep time lies between the two.
        rwgl7304::ui::checkKeptImageResources();
        keeperNow += 29000;
        rwgl7304::ui::checkKeptImageResources();
        EXPECT_FALSE (cache.expired()) << "kept for the keep time";
        keeperNow += 2000;
        rwgl7304::ui::checkKeptImageResources();
        ASSERT_TRUE (cache.expired()) << "let go once the keep time passed";

        const auto resident = residentMegabytes();
        std::printf ("cycle %d: %.1f MB resident after the keep time\n", cycle, resident);

        if (cycle == 1)
            afterFirstCycle = resident;
        else
            EXPECT_LT (resident, afterFirstCycle + 16.0);
    }

    // The clock is reset to nullptr so that later tests do not use keeperNow.
    rwgl7304::ui::setImageKeepClock (nullptr);
}
} // namespace
