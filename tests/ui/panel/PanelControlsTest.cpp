/*
 * Tests the panel's controls built on their own from the shared fonts and images. Every switch,
 * toggle and knob table row gets its faces or frames. Every control carries the panel zoom and
 * lies below the header. Switches and toggles call the before-change hook ahead of writing their
 * parameter, while compressor mode and EQ character go to their own handlers and write nothing
 * themselves. Knobs bind to their parameters, and the shared compressor knobs end up on the set
 * bound last; PanelControlsTestAccess reports which parameter each binding holds.
 */
#include "ui/panel/Canvas.h"
#include "ui/panel/PanelControls.h"
#include "PanelControlsTestAccess.h"

#include "tests/support/ParameterStateHolder.h"
#include "ui/panel/MeterBallistics.h"
#include "ui/widgets/FilmstripFrames.h"
#include "ui/widgets/KnobValueText.h"

#include <gtest/gtest.h>

namespace
{
using namespace rwgl7304::ui;
using namespace rwgl7304::ui::panel;

/** The panel's controls on their own, made from the shared images. */
struct ControlsRig
{
    // Members are built in declaration order, so the fonts and images exist before the controls
    // are constructed with references to them.
    UiFonts fonts = makeUiFonts();
    // The shared pointer keeps the images alive for as long as the rig, and so the controls that
    // draw them.
    std::shared_ptr<UiImageResources> images = getSharedImageResources();
    PanelControls controls { fonts, *images };
};

TEST (PanelControls, EveryRowWithFacesGetsOneForEachStateOrSegmentAndEveryStripItsFrames)
{
    ControlsRig rig;

    for (const auto& row : panelSwitchTable)
    {
        auto& control = rig.controls.segmentSwitch (row.id);
        SCOPED_TRACE (control.getName());
        const auto& faces = control.getImages();

        // A row without faces must leave the switch with no images at all, not placeholders.
        if (row.faces == nullptr)
        {
            EXPECT_TRUE (faces.empty());
            continue;
        }

        // ASSERT leaves the test on a count mismatch, so the face loop never runs over a
        // wrong-sized list.
        ASSERT_EQ ((int) faces.size(), control.getNumSegments());

        for (const auto& face : faces)
            EXPECT_TRUE (face.isValid());
    }

    for (const auto& row : panelToggleTable)
    {
        auto& control = rig.controls.toggle (row.id);
        SCOPED_TRACE (control.getName());
        // A toggle is in image mode exactly when its row has faces.
        EXPECT_EQ (control.isImageMode(), row.faces != nullptr) << "a row without faces is drawn as a key";

        if (row.faces != nullptr)
        {
            EXPECT_TRUE (control.getPressedImage().isValid());
        }
    }

    // One knob is made per spec table entry.
    EXPECT_EQ (rig.controls.getKnobs().size(), knobSpecTable.size());

    for (auto* knob : rig.controls.getKnobs())
    {
        SCOPED_TRACE (knob->getName());
        EXPECT_TRUE (knob->isUsable());
        EXPECT_EQ (knob->getFrameCount(), knobFrameCount);

        // The drive's cap is the one that is not round, and it alone moves in whole percents.
        const bool drive = knob->getName() == "sat.driveDb";
        EXPECT_EQ (knob->hoverOutline, drive ? KnobOutline::roundedRectangle : KnobOutline::circle);
        // A step of 0.01 of the travel is one whole percent; 0.0 leaves every other knob
        // continuous.
        EXPECT_EQ (knob->proportionStep, drive ? 0.01 : 0.0);
    }

    const auto& needle = rig.controls.meterDisplays().needle;
    // The needle strip's height must split into whole frames of the needle frame count.
    EXPECT_TRUE (filmstripHasWholeFrames (needle.filmstrip, MeterBallistics::needleFrameCount));
}

TEST (PanelControls, EveryControlZoomsWithThePanelImageBelowTheHeader)
{
    // The workspace hides exactly the children below the header; the header's controls are the
    // header strip's, never zoomed.
    ControlsRig rig;
    const auto zoom = Canvas::panelZoom();
    // The zoom is set as each control's transform rather than scaling its bounds, so bounds are
    // checked in unzoomed panel units.
    rig.controls.layOut (zoom);

    const auto expectPlace = [&zoom] (juce::Component& control) {
        SCOPED_TRACE (control.getName());
        const auto bounds = control.getBounds();
        EXPECT_TRUE (control.getTransform() == zoom);
        EXPECT_GE (bounds.getY(), PanelGeometry::headerHeight);
        // Zoomed, it stays below the header too.
        EXPECT_GE (control.getBoundsInParent().getY(), PanelGeometry::headerHeight);
        // The unzoomed bounds must fit inside the panel rectangle at the origin.
        EXPECT_TRUE (juce::Rectangle<int> (PanelGeometry::width, PanelGeometry::height).contains (bounds));
    };

    for (const auto& row : panelSwitchTable)
        expectPlace (rig.controls.segmentSwitch (row.id));

    for (const auto& row : panelToggleTable)
        expectPlace (rig.controls.toggle (row.id));

    for (auto* knob : rig.controls.getKnobs())
        expectPlace (*knob);

    const auto meters = rig.controls.meterDisplays();

    // The meter displays are not in any table, so they are listed one by one.
    for (auto* meter : std::initializer_list<juce::Component*> { &meters.needle, &meters.stepLamps, &meters.gateMeter, &meters.levelBars,
                                                                 &meters.inputClipLamp, &meters.outputClipLamp })
        expectPlace (*meter);
}

TEST (PanelControls, SwitchChoicesGoToTheirOwnHandlerAndEveryOtherEditBeginsItsUndoStepFirst)
{
    // Declared before the rig, the holder is destroyed after it, so no binding outlives its state.
    ParameterStateHolder holder; // outlives the bindings
    ControlsRig rig;
    auto& state = holder.state;

    juce::StringArray calls;
    juce::RangedAudioParameter* edited = nullptr;
    float valueBeforeEdit = -1.0f;
    // The hook records the parameter's value at the moment it runs. A value still equal to the
    // start proves the hook ran before the write. The hook reads edited, which must be set before
    // each control is triggered.
    const BeforeUserChange beforeEdit = [&] (const juce::String& name) {
        calls.add ("before " + name);
        valueBeforeEdit = edited->getValue();
    };
    // The first handler receives compressor-mode choices and the second EQ-character choices. Each
    // logs the index it was given.
    rig.controls.bindSwitchesAndToggles (state, beforeEdit,
                                         { [&] (int index) { calls.add ("compressor mode " + juce::String (index)); },
                                           [&] (int index) { calls.add ("eq character " + juce::String (index)); } });

    for (const auto& row : panelSwitchTable)
    {
        auto& control = rig.controls.segmentSwitch (row.id);
        SCOPED_TRACE (control.getName());

        // Rows without a parameter keep onChange empty, so the panel can fill it.
        if (row.parameterId == nullptr)
        {
            EXPECT_EQ (control.onChange, nullptr) << "the panel gives it its action";
            continue;
        }

        auto& parameter = *state.getParameter (row.parameterId);
        edited = &parameter;
        const float start = parameter.getValue();
        calls.clear();
        // Simulates choosing segment 1.
        control.onChange (1);

        if (row.id == PanelSwitch::compressorMode || row.id == PanelSwitch::eqCharacter)
        {
            EXPECT_EQ (calls.joinIntoString (", "), row.id == PanelSwitch::compressorMode ? "compressor mode 1" : "eq character 1");
            // The mode and character handlers only log in this test, so the parameter must be
            // unchanged, showing the switch itself writes nothing.
            EXPECT_EQ (parameter.getValue(), start) << "the handler writes the change";
        }
        else
        {
            EXPECT_EQ (calls.joinIntoString (", "), "before " + parameter.getName (64));
            EXPECT_EQ (valueBeforeEdit, start) << "the undo step begins before the value changes";
            // Converted to the parameter's own units the value is 1, the chosen segment index.
            EXPECT_EQ (parameter.convertFrom0to1 (parameter.getValue()), 1.0f);
            EXPECT_EQ (control.getSelectedIndex(), 1) << "the switch follows its parameter";
        }
    }

    for (const auto& row : panelToggleTable)
    {
        auto& control = rig.controls.toggle (row.id);
        SCOPED_TRACE (control.getName());

        if (row.parameterId == nullptr)
        {
            EXPECT_EQ (control.onClick, nullptr);
            continue;
        }

        auto& parameter = *state.getParameter (row.parameterId);
        edited = &parameter;
        const float start = parameter.getValue();
        // Boolean parameters read as on from normalised 0.5 upward.
        const bool wasOn = start >= 0.5f;
        // An "In" toggle is lit while its section's bypass is off.
        EXPECT_EQ (control.getToggleState(), wasOn != row.inverted);

        // What a click does: the button flips, then tells its binding.
        calls.clear();
        // The flip is silent so that the explicit onClick below is the only thing that runs the
        // binding, once.
        control.setToggleState (! control.getToggleState(), juce::dontSendNotification);
        control.onClick();

        EXPECT_EQ (calls.joinIntoString (", "), "before " + parameter.getName (64));
        EXPECT_EQ (valueBeforeEdit, start);
        // One click inverts the parameter's on/off state.
        EXPECT_EQ (parameter.getValue() >= 0.5f, ! wasOn);
    }
}
} // namespace

TEST (PanelControls, EveryKnobTakesItsParameterAndTheSharedOnesTheParametersTheyAreGivenLast)
{
    ParameterStateHolder holder; // outlives the bindings, as the edits do
    // The edits object is built from an empty argument and passed to every binding made below.
    ParameterEdit edits { {} };
    ControlsRig rig;
    auto& state = holder.state;
    rig.controls.bindKnobs (state, edits);

    for (const auto& spec : knobSpecTable)
    {
        SCOPED_TRACE (spec.name);
        auto& knob = *rig.controls.findKnob (spec.name);

        if (spec.parameterId == nullptr)
        {
            // Knob specs without a parameter stay unbound after bindKnobs.
            EXPECT_EQ (PanelControlsTestAccess::boundParameter (rig.controls, knob), nullptr) << "bound by compressor mode";
            continue;
        }

        auto& parameter = *state.getParameter (spec.parameterId);
        EXPECT_EQ (PanelControlsTestAccess::boundParameter (rig.controls, knob), &parameter);
        // The knob shows its parameter in real units, not the normalised value.
        EXPECT_DOUBLE_EQ (knob.getValue(), parameter.convertFrom0to1 (parameter.getValue()));
        // The knob's text uses the same formatter the value text elsewhere uses.
        EXPECT_EQ (knob.getTextFromValue (knob.getValue()), formatKnobValueText (parameter, knob.getValue()));
        // A double-click returns the knob to the parameter's default, also in real units.
        EXPECT_DOUBLE_EQ (knob.getDoubleClickReturnValue(), parameter.convertFrom0to1 (parameter.getDefaultValue()));
    }

    const std::array<const char*, 3> fet { "comp.fet.ratio", "comp.fet.attackMs", "comp.fet.releaseMs" };
    const std::array<const char*, 3> tube { "comp.tube.ratio", "comp.tube.attackMs", "comp.tube.releaseMs" };
    rig.controls.bindSharedCompressorKnobs (state, fet, edits);
    // Binding the shared knobs a second time replaces the first set instead of adding to it.
    rig.controls.bindSharedCompressorKnobs (state, tube, edits);

    for (size_t i = 0; i < 3; ++i)
    {
        auto& knob = *rig.controls.findKnob (SharedCompressorKnobs::names[i]);
        SCOPED_TRACE (knob.getName());
        auto& now = *state.getParameter (tube[i]);
        auto& before = *state.getParameter (fet[i]);
        EXPECT_EQ (PanelControlsTestAccess::boundParameter (rig.controls, knob), &now);

        // The knob lets go of the parameter it had: a change to it no longer moves the knob.
        const auto shown = knob.getValue();
        // Moves the old parameter to the far side of 0.5 so it surely changes; for example 0.3
        // goes to 0.9 and 0.7 to 0.1.
        before.setValueNotifyingHost (before.getValue() < 0.5f ? 0.9f : 0.1f);
        EXPECT_EQ (knob.getValue(), shown);
        now.setValueNotifyingHost (0.5f);
        // A change to the newly bound parameter does move the knob, to 0.5 in real units.
        EXPECT_DOUBLE_EQ (knob.getValue(), now.convertFrom0to1 (0.5f));
    }

    // A knob with an empty image is enough here, since only the binding result is checked.
    FilmstripKnob loose (juce::Image(), knobFrameCount, knobFrameMap());
    EXPECT_EQ (bindKnob (loose, nullptr, {}), nullptr) << "an ID the state does not hold leaves the knob unbound";
}
