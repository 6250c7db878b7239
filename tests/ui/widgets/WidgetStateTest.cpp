/*
 * Unit tests that drive the widgets directly and check the state each one keeps. The widgets are
 * only put on the desktop where JUCE needs a window for accessibility. SegmentSwitch is tested for
 * selection, clamping and its change notifications. The tests also cover GrStepLamps hold and
 * hysteresis, LevelBars clamping, falloff, segment states and minimal repaints, and GateKeyMeter
 * lamp masks and painting bounds. Mouse events come from testmouse::event and repaint rectangles
 * from uitest::InvalidatedArea. A final test checks that no widget consumes keys or takes keyboard
 * focus.
 */
#include "tests/support/SyntheticMouse.h"
#include "tests/ui/InvalidatedArea.h"
#include "ui/widgets/ClipLamp.h"
#include "ui/widgets/GateKeyMeter.h"
#include "ui/widgets/GrStepLamps.h"
#include "ui/widgets/LevelBars.h"
#include "ui/widgets/MeterStepping.h"
#include "ui/widgets/PresetStepButton.h"
#include "ui/widgets/SegmentSwitch.h"
#include "ui/widgets/StencilToggle.h"
#include "ui/widgets/TransportSafeComboBox.h"

#include <gtest/gtest.h>
#include <limits>

namespace
{
using namespace rwgl7304::ui;

// Fed to widgets as a level or reduction to check that not-a-number falls back to a defined value
// instead of spreading into their state.
constexpr float nanF = std::numeric_limits<float>::quiet_NaN();

// Wraps a SegmentSwitch and records every index its onChange reports, so a test can tell a real
// change from a repeated selection.
struct SwitchFixture
{
    // The default 150 by 30 size gives three labels segments of 50 pixels each, which the click
    // positions in the tests rely on.
    explicit SwitchFixture (const juce::StringArray& labels, int width = 150, int height = 30) : control (labels, nullptr)
    {
        control.setSize (width, height);
        // The lambda captures this, so the fixture must stay where it was built for the recorded
        // changes to land in its own vector.
        control.onChange = [this] (int index) { changes.push_back (index); };
    }

    // Calls mouseDown directly, without a peer; the default y of 10 lies inside the default height
    // of 30.
    void clickAt (float x, float y = 10.0f) { control.mouseDown (testmouse::event (control, { x, y }, testmouse::leftButton, { x, y })); }

    // handler() may have put the control on the desktop, so it is taken off again before the
    // control is destroyed.
    ~SwitchFixture()
    {
        if (control.isOnDesktop())
            control.removeFromDesktop();
    }

    /** JUCE hands out accessibility handlers only for components with a window. */
    juce::AccessibilityHandler* handler()
    {
        if (! control.isOnDesktop())
            control.addToDesktop (0);

        return control.getAccessibilityHandler();
    }

    // Both lookups are checked with non-fatal expectations, so a failure is reported but the test
    // goes on.
    juce::AccessibilityValueInterface& value()
    {
        auto* handler = this->handler();
        EXPECT_NE (handler, nullptr);
        EXPECT_NE (handler->getValueInterface(), nullptr);
        return *handler->getValueInterface();
    }

    SegmentSwitch control;
    std::vector<int> changes;
};

TEST (SegmentSwitch, ClicksSelectTheSegmentUnderThePointer)
{
    SwitchFixture f ({ "FET", "Tube", "VCA" });

    // With 50 pixel segments, 49.9 falls in segment 0, 50.0 starts segment 1, 149.9 is still in
    // segment 2, and -3 is clamped to segment 0.
    for (const auto& [x, expected] : { std::pair { 49.9f, 0 }, std::pair { 50.0f, 1 }, std::pair { 149.9f, 2 }, std::pair { -3.0f, 0 } })
    {
        f.clickAt (x);
        EXPECT_EQ (f.control.getSelectedIndex(), expected) << x;
    }
    // The first click at 49.9 reselects the already selected segment 0, so only the three later
    // clicks notify.
    EXPECT_EQ (f.changes, (std::vector<int> { 1, 2, 0 })) << "-3 after 149.9 notifies once per change";

    f.clickAt (10.0f);
    EXPECT_EQ (f.changes.size(), 3u) << "clicking the selected segment does nothing";
}

TEST (SegmentSwitch, VerticalClicksAndASwitchWithNoLength)
{
    // Vertical, 84 pixels high with three segments gives 28 pixels each: y 60 lands in segment 2
    // and y 27 in segment 0.
    SwitchFixture f ({ "Noble", "Consl", "Pure" }, 47, 84);
    f.control.vertical = true;
    f.clickAt (40.0f, 60.0f);
    EXPECT_EQ (f.control.getSelectedIndex(), 2) << "the vertical axis counts";
    f.clickAt (40.0f, 27.0f);
    EXPECT_EQ (f.control.getSelectedIndex(), 0);

    // A switch laid out with no height (or width) ignores clicks instead of dividing by zero.
    f.control.setSize (47, 0);
    // A zero height, even with a huge negative y, must not change the selection.
    f.clickAt (10.0f, 5.0f);
    f.clickAt (10.0f, -1.0e30f);
    // The same check for the horizontal axis with zero width; the recorded changes stay at the two
    // from the valid clicks.
    f.control.vertical = false;
    f.control.setSize (0, 30);
    f.clickAt (5.0f);
    EXPECT_EQ (f.control.getSelectedIndex(), 0);
    EXPECT_EQ (f.changes, (std::vector<int> { 2, 0 }));
}

TEST (SegmentSwitch, SelectionFromTheOwner)
{
    SwitchFixture f ({ "Expand", "Gate" });
    // Without an explicit name the switch names itself by joining its labels with " / ".
    EXPECT_EQ (f.control.getName(), "Expand / Gate");
    EXPECT_EQ (f.control.getNumSegments(), 2);

    // Out-of-range indices clamp: 7 becomes the last index 1, and -4 below becomes 0.
    f.control.setSelectedIndex (7, false);
    EXPECT_EQ (f.control.getSelectedIndex(), 1);
    EXPECT_TRUE (f.changes.empty()) << "no notification asked for";

    f.control.setSelectedIndex (-4, true);
    EXPECT_EQ (f.control.getSelectedIndex(), 0);
    f.control.setSelectedIndex (0, true);
    EXPECT_EQ (f.changes, (std::vector<int> { 0 })) << "an unchanged index does not notify";
}

TEST (SegmentSwitch, AccessibilityTitleRolePressAndValues)
{
    SwitchFixture f ({ "Expand", "Gate" });
    auto* handler = f.handler();
    ASSERT_NE (handler, nullptr);
    // The switch presents itself to assistive technology as a combo box, with one value per
    // segment.
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::comboBox);
    EXPECT_EQ (handler->getTitle(), "Expand / Gate");
    f.control.setName ("Gate mode");
    EXPECT_EQ (handler->getTitle(), "Gate mode") << "the title follows the name";

    // Press wraps from the last segment to the first.
    ASSERT_TRUE (handler->getActions().invoke (juce::AccessibilityActionType::press));
    // Starting at 0, the first press selects 1 and the second wraps back to 0.
    ASSERT_TRUE (handler->getActions().invoke (juce::AccessibilityActionType::press));
    EXPECT_EQ (f.changes, (std::vector<int> { 1, 0 }));

    auto& value = f.value();
    EXPECT_FALSE (value.isReadOnly());
    // The range spans the segment indices, 0 to one less than the segment count, in steps of 1.
    const auto range = value.getRange();
    ASSERT_TRUE (range.isValid());
    EXPECT_EQ (range.getMinimumValue(), 0.0);
    EXPECT_EQ (range.getMaximumValue(), 1.0);
    EXPECT_EQ (range.getInterval(), 1.0);

    // A text that matches no label exactly leaves the selection where it was.
    value.setValueAsString ("gate");
    EXPECT_EQ (f.control.getSelectedIndex(), 0) << "value texts compare case-sensitively";
    value.setValueAsString ("Gate");
    EXPECT_EQ (f.control.getSelectedIndex(), 1);
    EXPECT_EQ (value.getCurrentValue(), 1.0);
    EXPECT_EQ (value.getCurrentValueAsString(), "Gate");
}

TEST (SegmentSwitch, AccessibilityValuesRoundClampAndIgnoreNaN)
{
    SwitchFixture f ({ "FET", "Tube", "VCA" });
    auto& value = f.value();

    struct Case
    {
        double value;
        int selected;
    };

    // Each case starts from the previous selection. Halves land as the test expects: 1.5 gives 2,
    // 0.5 gives 0 and 2.5 gives 2. Not-a-number and infinity leave the selection unchanged, while
    // ±1e300 clamp to the ends.
    for (const auto& c : { Case { 1.5, 2 }, Case { 0.5, 0 }, Case { 2.5, 2 }, Case { std::numeric_limits<double>::quiet_NaN(), 2 },
                           Case { 1.0, 1 }, Case { std::numeric_limits<double>::infinity(), 1 }, Case { 1.0e300, 2 },
                           Case { -1.0e300, 0 } })
    {
        value.setValue (c.value);
        EXPECT_EQ (f.control.getSelectedIndex(), c.selected) << c.value;
    }
    // Only the six cases that actually moved the selection notify; the not-a-number and infinity
    // cases add nothing.
    EXPECT_EQ (f.changes, (std::vector<int> { 2, 0, 2, 1, 2, 0 }));
}

TEST (SegmentSwitch, AccessibilityLabelsOfTheWrongLengthAreIgnored)
{
    SwitchFixture f ({ "Noble", "Consl", "Pure" });
    // Two accessibility labels for three segments are rejected, and the drawn labels remain the
    // spoken ones.
    f.control.setAccessibilityLabels ({ "Noble", "Console" });
    EXPECT_EQ (f.control.getAccessibilityLabels(), juce::StringArray ({ "Noble", "Consl", "Pure" }));

    // A list of the right length replaces only what assistive technology reads; the drawn labels
    // are unchanged.
    f.control.setAccessibilityLabels ({ "Noble", "Console", "Pure" });
    f.control.setSelectedIndex (1, false);
    EXPECT_EQ (f.value().getCurrentValueAsString(), "Console");
    EXPECT_EQ (f.control.getLabels()[1], "Consl") << "the drawn labels stay";
}

TEST (SegmentSwitch, OneSegmentReportsNoRange)
{
    SwitchFixture f ({ "Only" });
    // With one segment there is no valid range, and neither setValue nor press can move or notify.
    EXPECT_FALSE (f.value().getRange().isValid());
    f.value().setValue (3.0);
    ASSERT_TRUE (f.handler()->getActions().invoke (juce::AccessibilityActionType::press));
    EXPECT_EQ (f.control.getSelectedIndex(), 0);
    EXPECT_TRUE (f.changes.empty());
}

TEST (GrStepLamps, HoldsEachLampForSixUpdatesWithHysteresis)
{
    GrStepLamps lamps;
    EXPECT_EQ (lamps.getName(), "GR step lamps");

    const auto litPattern = [&lamps] { return std::array { lamps.isLampLit (0), lamps.isLampLit (1), lamps.isLampLit (2) }; };

    // 6.2 dB is above every lamp's on threshold, so all three light at once.
    lamps.update (6.2f, true);
    EXPECT_EQ (litPattern(), (std::array { true, true, true }));

    // Once lit, the top lamp stays lit through five updates at 5 dB even though that level is
    // below its threshold.
    for (int i = 0; i < 5; ++i)
    {
        lamps.update (5.0f, true);
        EXPECT_TRUE (lamps.isLampLit (2)) << "update " << i + 1 << " at 5 dB";
    }

    lamps.update (5.0f, true);
    EXPECT_EQ (litPattern(), (std::array { true, true, false })) << "the sixth update at 5 dB puts the 6 dB lamp out";
    // A lamp that goes out has its lit count reset to 0, while lamp 0 reports 6.
    EXPECT_EQ (lamps.getTicksLit (2), 0);
    EXPECT_EQ (lamps.getTicksLit (0), 6);

    // Between the off and on thresholds a lamp keeps its state.
    lamps.update (2.8f, true);
    EXPECT_EQ (litPattern(), (std::array { true, true, false }));
    // Lamps 0 and 1 have already been lit for their six updates, so a reading of 0 dB puts them
    // out at once.
    lamps.update (nanF, true);
    EXPECT_EQ (litPattern(), (std::array { false, false, false })) << "not a number counts as 0 dB";

    lamps.update (9.0f, true);
    // Disabling bypasses the hold and clears the lit counts.
    lamps.update (9.0f, false);
    EXPECT_EQ (litPattern(), (std::array { false, false, false })) << "disabled darkens at once";
    EXPECT_EQ (lamps.getTicksLit (0), 0);
}

TEST (ClipLamp, AClickClearsItAndAlwaysCallsOnClick)
{
    ClipLamp lamp;
    lamp.setSize (44, 44);
    auto clicks = 0;
    lamp.onClick = [&clicks] { ++clicks; };

    // The lamp is not lit yet, but onClick still runs.
    lamp.mouseDown (testmouse::event (lamp, { 22.0f, 22.0f }, testmouse::leftButton));
    EXPECT_EQ (clicks, 1) << "a dark lamp still reports the click";

    lamp.setLit (true);
    EXPECT_TRUE (lamp.isLit());
    // A click on a lit lamp both clears it and reports the click.
    lamp.mouseDown (testmouse::event (lamp, { 22.0f, 22.0f }, testmouse::leftButton));
    EXPECT_FALSE (lamp.isLit());
    EXPECT_EQ (clicks, 2);
}

TEST (LevelBars, InputsClampAndSegmentsLightFromTheirThresholds)
{
    LevelBars bars;

    // Inputs clamp to the range -120 to 24 dB: -200, not-a-number and minus infinity all become
    // the -120 floor, and 99 becomes 24.
    bars.setLevels (-200.0f, nanF, -std::numeric_limits<float>::infinity(), 99.0f);
    EXPECT_EQ (bars.getLevelDb (0), -120.0f);
    EXPECT_EQ (bars.getLevelDb (1), -120.0f);
    EXPECT_EQ (bars.getPeakDb (2), -120.0f);
    EXPECT_EQ (bars.getLevelDb (3), 24.0f);

    for (int n = 0; n < levelBarSegments; ++n)
        EXPECT_EQ (levelBarSegmentState (-120.0f, -120.0f, n), LevelSegmentState::dark) << n;

    // Counts lit segments when level and peak are equal. Thresholds start at -57.5 dB and rise 2.5
    // dB per segment, and a segment lights when the level reaches its threshold: -3 dB reaches
    // segment 21 at -5 but not segment 22 at -2.5.
    const auto litCount = [] (float level) {
        int count = 0;
        for (int n = 0; n < levelBarSegments; ++n)
            count += levelBarSegmentState (level, level, n) == LevelSegmentState::lit ? 1 : 0;
        return count;
    };

    EXPECT_EQ (litCount (-3.0f), 22) << "segments 0 .. 21";
    EXPECT_EQ (litCount (-2.5f), 23) << "exactly -2.5 dB also lights segment 22";
    EXPECT_EQ (litCount (0.0f), 24);
    EXPECT_EQ (litCount (-57.6f), 0);
    EXPECT_EQ (levelBarSegmentThresholdDb (0), -57.5f);
}

TEST (LevelBars, LevelsFallFasterThanPeaksAndOneSegmentHoldsThePeak)
{
    LevelBars bars;
    bars.setLevels (0.0f, 0.0f, 0.0f, 0.0f);

    // From 0 dB the level falls 1.1 dB per call and the peak 0.4 dB per call, so after ten calls
    // they are at -11 and -4.
    for (int call = 1; call <= 10; ++call)
    {
        bars.setLevels (-120.0f, -120.0f, -120.0f, -120.0f);
        EXPECT_NEAR (bars.getLevelDb (0), -1.1f * call, 1.0e-4f);
        EXPECT_NEAR (bars.getPeakDb (3), -0.4f * call, 1.0e-4f);
    }

    // Level -11 dB, peak -4 dB: segments 0 .. 18 lit (t(18) = -12.5 dB), segment 21 (-5 .. -2.5 dB) holds the peak.
    std::vector<LevelSegmentState> states;
    for (int n = 0; n < levelBarSegments; ++n)
        states.push_back (levelBarSegmentState (bars.getLevelDb (0), bars.getPeakDb (0), n));

    for (int n = 0; n < levelBarSegments; ++n)
    {
        const auto expected = n <= 18 ? LevelSegmentState::lit : (n == 21 ? LevelSegmentState::peak : LevelSegmentState::dark);
        EXPECT_EQ (states[(size_t) n], expected) << n;
    }

    // A peak above the scale is marked in the top segment, 23, while the level lights nothing
    // there.
    EXPECT_EQ (levelBarSegmentState (-30.0f, 10.0f, 23), LevelSegmentState::peak) << "a peak above the top sits in the top segment";
    EXPECT_EQ (levelBarSegmentState (0.0f, 0.0f, 23), LevelSegmentState::lit) << "no peak mark on a lit segment";

    // Far below the floor nothing moves any more.
    for (int call = 0; call < 400; ++call)
        bars.setLevels (-120.0f, -120.0f, -120.0f, -120.0f);
    EXPECT_EQ (bars.getLevelDb (0), -120.0f);
    EXPECT_EQ (bars.getPeakDb (0), -120.0f);
}

/** The largest difference of one channel between two pictures of the same size. */
int largestDifference (const juce::Image& a, const juce::Image& b)
{
    // Assumes b is at least as large as a, since only a's size is walked; alpha is not compared.
    int largest = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            largest = juce::jmax (largest, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                  std::abs (p.getBlue() - q.getBlue()));
        }

    return largest;
}

TEST (LevelBars, RepaintOnlySegmentsWhoseLookChangedAndTheRepaintsAddUpToTheWholePicture)
{
    LevelBars bars;
    bars.setBounds (0, 0, 80, 248);
    bars.setVisible (true);
    // Records the rectangles the bars invalidate, so the test can check which segments a change
    // repaints.
    auto& invalidated = uitest::InvalidatedArea::on (bars);

    // The bars drawn on an opaque panel, as the main panel shows them.
    const juce::Colour panel (0xff2a2c2bu);
    // Paints a reference picture of the bars over the panel colour from scratch.
    const auto paintWhole = [&] {
        juce::Image image (juce::Image::RGB, 80, 248, false);
        juce::Graphics g (image);
        g.fillAll (panel);
        bars.paintEntireComponent (g, true);
        return image;
    };

    // What a window shows: the first picture, then only the invalidated areas painted again. Where
    // the edge of a redrawn area cuts through a neighbour's glow, the renderer rounds the coverage of
    // that edge's pixels a step differently from a whole paint (as for any partial repaint).
    auto shown = paintWhole();
    const auto repaintInvalidated = [&] {
        // Clips the renderer to the recorded rectangles and paints over the shown picture. The
        // list is then cleared, so each step sees only its own invalidations.
        juce::LowLevelGraphicsSoftwareRenderer context (shown, {}, invalidated.rectangles);
        juce::Graphics g (context);
        g.fillAll (panel);
        bars.paintEntireComponent (g, true);
        invalidated.rectangles.clear();
    };

    // The segments of the input's left bar and of the output's left bar, without their glow.
    const juce::Rectangle<int> inputLeftSegments { 5, 0, 5, 248 }, outputLeftSegments { 58, 0, 6, 248 };

    struct Step
    {
        std::array<float, 4> levelsDb;
        bool repaints, inputLeftRepaints;
        const char* what;
    };

    // -33 and -33.5 dB both light segments 0 to 9, since segment 9 covers -35 to -32.5 dB, so the
    // second step must repaint nothing.
    const Step steps[] = {
        { { -33.0f, -120.0f, -120.0f, -120.0f }, true, true, "the input's left bar rises" },
        { { -33.5f, -120.0f, -120.0f, -120.0f }, false, false, "it moves within its top segment" },
        { { -33.5f, -10.0f, -120.0f, 0.0f }, true, false, "the input's right and the output's right bar rise" },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        bars.setLevels (step.levelsDb[0], step.levelsDb[1], step.levelsDb[2], step.levelsDb[3]);
        EXPECT_EQ (! invalidated.rectangles.isEmpty(), step.repaints);
        EXPECT_EQ (invalidated.rectangles.intersects (inputLeftSegments), step.inputLeftRepaints);
        EXPECT_FALSE (invalidated.rectangles.intersects (outputLeftSegments)) << "the output's left bar never changes";
        repaintInvalidated();
        // A tolerance of 2 allows for the edge rounding described above.
        EXPECT_LE (largestDifference (shown, paintWhole()), 2);
    }

    // The falls that follow, tick by tick, until nothing is lit.
    for (int tick = 0; tick < 80; ++tick)
    {
        bars.setLevels (-120.0f, -120.0f, -120.0f, -120.0f);
        repaintInvalidated();
        // ASSERT stops the loop at the first tick whose repaint drifts from a whole paint.
        ASSERT_LE (largestDifference (shown, paintWhole()), 2) << "tick " << tick;
    }
}

TEST (GateKeyMeter, LampsFollowTheShownReduction)
{
    GateKeyMeter meter;

    meter.setState (false, 30.0f);
    EXPECT_EQ (meter.getLitMask(), 0) << "inactive shows nothing, whatever the reduction";

    // The mask has one bit per lamp, lowest lamp in bit 0.
    meter.setState (true, 4.5f);
    EXPECT_EQ (meter.getLitMask(), 0b1111) << "4.5 dB lights the lowest four lamps";

    // Then 0 dB: the shown value falls 1.1 dB per call: 3.4, 2.3, 1.2, 0.1, 0.
    const std::vector<uint16_t> masks { 0b111, 0b11, 0b1, 0, 0 };
    // Each expected mask follows the shown value: 3.4 dB lights three lamps, 2.3 two, 1.2 one, and
    // 0.1 none.
    for (const auto expected : masks)
    {
        meter.setState (true, 0.0f);
        EXPECT_EQ (meter.getLitMask(), expected) << meter.getShownDb();
    }
    EXPECT_EQ (meter.getShownDb(), 0.0f);

    meter.setState (true, 28.0f);
    EXPECT_EQ (meter.getLitMask(), 0x3ff);
    meter.setState (false, 28.0f);
    EXPECT_EQ (meter.getLitMask(), 0) << "switching the gate off clears every lamp at once";
    EXPECT_FALSE (meter.isActive());

    // Not-a-number and negative reductions are both shown as 0 dB, and the meter stays active.
    meter.setState (true, nanF);
    EXPECT_EQ (meter.getShownDb(), 0.0f);
    meter.setState (true, -6.0f);
    EXPECT_EQ (meter.getShownDb(), 0.0f);
    EXPECT_TRUE (meter.isActive());
}

TEST (GateKeyMeter, TooSmallForItsLampsPaintsNothingOutsideItsBounds)
{
    GateKeyMeter meter;
    meter.setState (true, 30.0f);

    // 64 by 40 is shorter than the lamps need, and 10 by 10 and 0 by 0 are smaller still. Each
    // size is painted into a transparent 64 by 145 image.
    for (const auto& [w, h] : { std::pair { 64, 40 }, std::pair { 10, 10 }, std::pair { 0, 0 } })
    {
        meter.setSize (w, h);
        juce::Image image (juce::Image::ARGB, 64, 145, true);
        {
            juce::Graphics g (image);
            meter.paintEntireComponent (g, false);
        }

        // Nothing clips a component to its own bounds here: the meter must keep its lamps inside.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (x >= w || y >= h)
                {
                    ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << w << " x " << h << " at " << x << ", " << y;
                }
    }
}

TEST (Widgets, KeysPassThroughAndChangeNothing)
{
    const std::vector<juce::KeyPress> keys { juce::KeyPress (juce::KeyPress::upKey), juce::KeyPress (juce::KeyPress::downKey),
                                             juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::spaceKey) };

    // Item 2 is selected first, so a key that changed the selection would show in the later check.
    TransportSafeComboBox combo;
    combo.addItem ("One", 1);
    combo.addItem ("Two", 2);
    combo.addItem ("Three", 3);
    combo.setSelectedId (2, juce::dontSendNotification);

    SegmentSwitch segments ({ "A", "B" }, nullptr);
    StencilToggle toggle ("Bypass", true, nullptr);
    PresetStepButton step ("Next preset");
    ClipLamp lamp;
    auto stepClicks = 0, toggleClicks = 0;
    step.onClick = [&stepClicks] { ++stepClicks; };
    toggle.onClick = [&toggleClicks] { ++toggleClicks; };

    for (const auto& key : keys)
    {
        EXPECT_FALSE (combo.keyPressed (key));
        EXPECT_FALSE (segments.keyPressed (key));
        EXPECT_FALSE (toggle.keyPressed (key));
        EXPECT_FALSE (step.keyPressed (key));
        EXPECT_FALSE (lamp.keyPressed (key));
    }
    EXPECT_FALSE (combo.keyStateChanged (true));
    EXPECT_FALSE (segments.keyStateChanged (true));
    EXPECT_FALSE (step.keyStateChanged (true));

    EXPECT_EQ (combo.getSelectedId(), 2);
    EXPECT_EQ (segments.getSelectedIndex(), 0);
    EXPECT_FALSE (toggle.getToggleState());
    EXPECT_EQ (stepClicks + toggleClicks, 0);

    // None of these widgets asks for keyboard focus, either by itself or when clicked.
    for (juce::Component* c : std::initializer_list<juce::Component*> { &combo, &segments, &toggle, &step, &lamp })
    {
        EXPECT_FALSE (c->getWantsKeyboardFocus());
        EXPECT_FALSE (c->getMouseClickGrabsKeyboardFocus());
    }
}
} // namespace
