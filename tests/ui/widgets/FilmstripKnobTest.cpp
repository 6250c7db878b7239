/*
 * Tests drive the filmstrip knob with synthetic mouse events while it is bound to a real processor
 * parameter, as the panel binds it. AttachedKnob joins the knob to a parameter through a
 * SliderParameterAttachment and hangs a HostRecorder on that parameter, so each test can count
 * value writes and gesture begins and ends. The tests fix how the knob behaves: 250 pixels cover
 * the whole travel, Shift makes dragging eight times finer without a jump, and snapping to steps
 * works. They also cover ignored input, gestures a second press cuts short, bare clicks and
 * alt-click resets that must write nothing, and strips too broken to draw.
 */
#include "processor/PluginProcessor.h"
#include "tests/support/SyntheticMouse.h"
#include "ui/widgets/FilmstripFrames.h"
#include "ui/widgets/FilmstripKnob.h"
#include "ui/look/PanelLayout.h"
#include "ui/look/UiImageResources.h"

#include <gtest/gtest.h>

namespace
{
using rwgl7304::ui::FilmstripKnob;
using namespace testmouse;

/** Counts what reaches the host: value writes and gesture begins and ends. */
struct HostRecorder : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { ++writes; }
    // The flag picks the counter, so begins and ends can be compared to show each gesture was
    // closed.
    void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends) += 1; }

    int writes = 0, begins = 0, ends = 0;
};

/** A knob bound to one of the real processor's parameters, as the panel binds it. */
struct AttachedKnob
{
    // The parameter is dereferenced without a check, so the id must exist in the processor. The
    // strip is 4 by 292 pixels, which is 73 frames of 4 rows each. The 50 by 50 size puts x 25 at
    // the horizontal centre.
    AttachedKnob (RWGL7304AudioProcessor& processor, const juce::String& parameterId)
        : parameter (*processor.parameterState.getParameter (parameterId)),
          knob (juce::Image (juce::Image::ARGB, 4, 73 * 4, true), 73, rwgl7304::ui::knobFrameMap())
    {
        knob.setName (parameterId);
        knob.setSize (50, 50);
        // No undo manager is given, and the attachment is made only after the knob has its name
        // and size.
        attachment = std::make_unique<juce::SliderParameterAttachment> (parameter, knob, nullptr);
        parameter.addListener (&recorder);
    }

    // The recorder is declared last and so is destroyed first; it must leave the parameter's
    // listener list here, or the parameter would call into a destroyed object.
    ~AttachedKnob()
    {
        parameter.removeListener (&recorder);
        attachment.reset();
    }

    // y may lie far outside the 50-pixel knob, because the tests depend only on the vertical
    // distance from the point where the mouse went down.
    void press (float y, juce::ModifierKeys mods = leftButton) { knob.mouseDown (event (knob, { 25.0f, y }, mods, { 25.0f, y })); }
    void drag (float y, float downY, juce::ModifierKeys mods = leftButton)
    {
        // The mouse-down position stays at downY, so each drag is measured from the original press
        // point and not from the previous drag.
        knob.mouseDrag (event (knob, { 25.0f, y }, mods, { 25.0f, downY }, true));
    }
    void release (float y) { knob.mouseUp (event (knob, { 25.0f, y }, {}, { 25.0f, y })); }

    // Maps the value back to 0..1 of the knob's range, so the checks can speak in fractions of the
    // travel whatever units the parameter uses.
    double proportion() { return knob.valueToProportionOfLength (knob.getValue()); }

    juce::RangedAudioParameter& parameter;
    FilmstripKnob knob;
    std::unique_ptr<juce::SliderParameterAttachment> attachment;
    HostRecorder recorder;
};

class FilmstripKnobDrag : public ::testing::Test
{
protected:
    RWGL7304AudioProcessor processor;
};

// From the middle, 125 pixels up and then 250 down sweep the whole travel, and two drags still
// make a single host gesture.
TEST_F (FilmstripKnobDrag, TwoHundredFiftyPixelsCoverTheTravel)
{
    AttachedKnob k (processor, "comp.thresholdDb");
    k.parameter.setValueNotifyingHost (0.5f);

    k.press (300.0f);
    k.drag (175.0f, 300.0f);
    EXPECT_NEAR (k.parameter.getValue(), 1.0f, 1.0e-6f) << "125 pixels up from the middle reach the top";
    k.drag (425.0f, 300.0f);
    EXPECT_NEAR (k.parameter.getValue(), 0.0f, 1.0e-6f) << "and 125 down the bottom";
    k.release (425.0f);

    EXPECT_EQ (k.recorder.begins, 1);
    EXPECT_EQ (k.recorder.ends, 1);
    EXPECT_FALSE (k.knob.hasPendingMouseDown());
}

// Without Shift a pixel moves 1/250 of the travel, and with Shift it moves 1/2000: 125 × 1/2000 =
// 1/16. halfStep is just over half a 0.001 step, so snapping to Mix's steps stays inside the
// tolerance.
TEST_F (FilmstripKnobDrag, ShiftIsEightTimesFinerAndNeverJumps)
{
    // Mix moves in steps of 0.1 %: a thousandth of its travel.
    AttachedKnob k (processor, "comp.mix");
    const auto halfStep = 5.1e-4;
    k.parameter.setValueNotifyingHost (0.5f);

    k.press (300.0f, shiftLeft);
    k.drag (175.0f, 300.0f, shiftLeft);
    EXPECT_NEAR (k.proportion(), 0.5 + 1.0 / 16.0, halfStep) << "Shift from the start: 125 pixels move 1/16";
    k.release (175.0f);

    // Shift pressed mid-drag re-anchors where the pointer is.
    k.parameter.setValueNotifyingHost (0.5f);
    k.press (300.0f);
    // 50 pixels up at 1/250 each: 0.5 + 0.2 = 0.7.
    k.drag (250.0f, 300.0f);
    EXPECT_NEAR (k.proportion(), 0.7, halfStep);
    // Same y, now with Shift: the anchor becomes the current value 0.7 at y 250.
    k.drag (250.0f, 300.0f, shiftLeft);
    EXPECT_NEAR (k.proportion(), 0.7, halfStep) << "pressing Shift moves nothing";
    k.drag (210.0f, 300.0f, shiftLeft);
    EXPECT_NEAR (k.proportion(), 0.72, halfStep) << "40 pixels with Shift: 0.02";
    // Dropping Shift at the same y re-anchors at 0.72 and y 210, so the next 25 pixels add 25/250
    // = 0.1.
    k.drag (210.0f, 300.0f);
    k.drag (185.0f, 300.0f);
    EXPECT_NEAR (k.proportion(), 0.82, halfStep) << "releasing Shift re-anchors too";
    k.release (185.0f);
}

// With proportionStep 0.01, every drag must land on a whole hundredth. Each step of 0.37 pixels is
// 0.00148 of the travel, so values that were not snapped would fall between hundredths. The loop
// stops before 150 pixels up, which is 0.6.
TEST_F (FilmstripKnobDrag, DriveSnapsToWholePercentOfItsTravel)
{
    AttachedKnob k (processor, "sat.driveDb");
    k.knob.proportionStep = 0.01;
    k.parameter.setValueNotifyingHost (0.0f);

    k.press (300.0f);
    for (auto y = 299.0f; y > 150.0f; y -= 0.37f)
    {
        k.drag (y, 300.0f);
        const auto steps = k.proportion() * 100.0;
        EXPECT_NEAR (steps, std::round (steps), 1.0e-4) << "at y " << y;
    }
    k.release (150.0f);
}

// The knob ignores a disabled press, both wheel directions and the up and return keys. The single
// sum check covers the disabled phase and the wheel phase together.
TEST_F (FilmstripKnobDrag, DisabledKnobsAndTheWheelChangeNothing)
{
    AttachedKnob k (processor, "gate.thresholdDb");
    const auto before = k.parameter.getValue();

    k.knob.setEnabled (false);
    k.press (300.0f);
    EXPECT_FALSE (k.knob.hasPendingMouseDown());
    k.drag (100.0f, 300.0f);
    k.release (100.0f);

    k.knob.setEnabled (true);
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 1.0f;
    k.knob.mouseWheelMove (event (k.knob, { 25.0f, 25.0f }), wheel);
    wheel.deltaY = -5.0f;
    k.knob.mouseWheelMove (event (k.knob, { 25.0f, 25.0f }), wheel);

    EXPECT_EQ (k.parameter.getValue(), before);
    EXPECT_EQ (k.recorder.writes + k.recorder.begins + k.recorder.ends, 0);
    // A false return means the knob leaves the key to other components.
    EXPECT_FALSE (k.knob.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_FALSE (k.knob.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (k.parameter.getValue(), before);
}

// When a press arrives while a gesture is still open, the knob closes that gesture before opening
// the next one. dragStartAction runs once per press.
TEST_F (FilmstripKnobDrag, ASecondMouseDownEndsTheFirstGesture)
{
    AttachedKnob k (processor, "output.trimDb");
    auto dragStarts = 0;
    k.knob.dragStartAction = [&dragStarts] { ++dragStarts; };

    k.press (300.0f);
    k.drag (280.0f, 300.0f);
    k.press (200.0f); // the mouse-up of the first never came
    EXPECT_EQ (k.recorder.begins, 2);
    EXPECT_EQ (k.recorder.ends, 1);
    k.drag (190.0f, 200.0f);
    k.release (190.0f);
    EXPECT_EQ (k.recorder.begins, 2);
    EXPECT_EQ (k.recorder.ends, 2);
    EXPECT_EQ (dragStarts, 2);

    // The owner can end a gesture itself, and ending twice does nothing more.
    k.press (300.0f);
    EXPECT_TRUE (k.knob.hasPendingMouseDown());
    // finishPendingGesture ends the open gesture once; the second call finds none and adds no end.
    k.knob.finishPendingGesture();
    k.knob.finishPendingGesture();
    EXPECT_EQ (k.recorder.begins, 3);
    EXPECT_EQ (k.recorder.ends, 3);
}

// A value below zero leaves the parameter where it is, which on a fresh processor is its default.
// The writes counter is reset after the setup write, so only the click itself is counted. Pressing
// and releasing at the same y makes a drag of zero length.
TEST (FilmstripKnobClick, ABareClickWritesNothingOnAnyKnobParameter)
{
    // The base slider's zero-length drag step at mouse-down used to round the value through the
    // parameter's float range; for the Q knobs at their default that moved it and marked the preset
    // modified. Defaults are checked on a fresh processor: a stored value is not yet a round trip.
    const auto bareClick = [] (RWGL7304AudioProcessor& processor, const char* id, float normalised) {
        AttachedKnob k (processor, id);
        if (normalised >= 0.0f)
            k.parameter.setValueNotifyingHost (normalised);

        const auto value = k.parameter.getValue();
        // The processor's modification word must come through the click unchanged, as well as the
        // value.
        const auto word = processor.modificationWord.load();
        k.recorder.writes = 0;

        k.press (25.0f);
        k.release (25.0f);

        EXPECT_EQ (k.parameter.getValue(), value) << id << " at " << normalised;
        EXPECT_EQ (k.recorder.writes, 0) << id << " at " << normalised;
        EXPECT_EQ (processor.modificationWord.load(), word) << id << " at " << normalised;
    };

    RWGL7304AudioProcessor processor;

    // Specs with no parameter id are skipped. Each other knob is checked once at its default on
    // its own fresh processor, then at the 41 values 0, 0.025, …, 1 on a processor they share.
    for (const auto& spec : rwgl7304::ui::knobSpecTable)
    {
        if (spec.parameterId == nullptr)
            continue;

        {
            RWGL7304AudioProcessor fresh;
            bareClick (fresh, spec.parameterId, -1.0f);
        }

        for (int i = 0; i <= 40; ++i)
            bareClick (processor, spec.parameterId, static_cast<float> (i) / 40.0f);
    }
}

// Alt-click jumps to the default, which is converted from 0..1 into the slider's real units. After
// that, dragging with or without Alt must add no writes, and every gesture begun must be ended.
TEST_F (FilmstripKnobDrag, AltClickThenDragLeavesOnlyTheDefault)
{
    AttachedKnob k (processor, "eq.body.q");
    const auto defaultValue = k.parameter.convertFrom0to1 (k.parameter.getDefaultValue());
    k.knob.setDoubleClickReturnValue (true, defaultValue, juce::ModifierKeys::altModifier);
    k.parameter.setValueNotifyingHost (0.9f);
    // Resetting the recorder drops the setup write, so only what the mouse causes is counted.
    k.recorder = {};

    k.press (300.0f, altLeft);
    EXPECT_NEAR (k.knob.getValue(), defaultValue, 1.0e-6) << "alt-click resets";
    const auto writesAfterReset = k.recorder.writes;

    k.drag (200.0f, 300.0f, altLeft);
    k.drag (150.0f, 300.0f);
    k.release (150.0f);

    EXPECT_NEAR (k.knob.getValue(), defaultValue, 1.0e-6) << "moving after an alt-click writes nothing";
    EXPECT_EQ (k.recorder.writes, writesAfterReset);
    EXPECT_EQ (k.recorder.begins, k.recorder.ends);
}

// Three ways a strip can be broken: no image, a height of 7301 that is not a whole number of 73
// frames (7300 + 1), and a map entry of 73 when valid frames are 0..72.
TEST (FilmstripKnob, BrokenStripsDrawNothingButTheKnobStillTakesValues)
{
    const juce::Image ragged (juce::Image::ARGB, 4, 7301, true);
    juce::Image good (juce::Image::ARGB, 4, 73 * 4, true);
    // The good strip is opaque white, so in the third case any pixel drawn from the bad map would
    // show up as non-transparent.
    good.clear (good.getBounds(), juce::Colours::white);

    struct Case
    {
        const char* what;
        juce::Image strip;
        std::vector<int> map;
    };

    for (auto& c : std::vector<Case> { { "null strip", {}, rwgl7304::ui::knobFrameMap() },
                                       { "7301-pixel strip", ragged, rwgl7304::ui::knobFrameMap() },
                                       { "map entry 73", good, { 0, 10, 73 } } })
    {
        FilmstripKnob knob (c.strip, 73, c.map);
        EXPECT_FALSE (knob.isUsable()) << c.what;
        knob.setRange (0.0, 10.0);
        knob.setSize (20, 20);
        knob.setValue (7.5);
        EXPECT_EQ (knob.getValue(), 7.5) << c.what;

        juce::Image canvas (juce::Image::ARGB, 20, 20, true);
        {
            juce::Graphics g (canvas);
            knob.paintEntireComponent (g, false);
        }
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ (canvas.getPixelAt (x, y).getAlpha(), 0) << c.what;
    }
}

// Every knob image on the panel must pass the same usability check with the standard 73-frame map.
TEST (FilmstripKnob, EveryPanelKnobStripHoldsTheFramesItsMapShows)
{
    const auto resources = rwgl7304::ui::getSharedImageResources();

    for (const auto& layout : rwgl7304::ui::knobLayoutTable)
    {
        // The needle meter's strip has frames of its own; it is no knob.
        if (juce::String (layout.key) == "meter.gr")
            continue;

        const FilmstripKnob knob (resources->getImage (layout.image), 73, rwgl7304::ui::knobFrameMap());
        EXPECT_TRUE (knob.isUsable()) << layout.key;
    }
}
} // namespace
