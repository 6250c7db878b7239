/*
 * Creates the three kinds of binding between controls and parameters. KnobBinding wraps a
 * SliderParameterAttachment and listens to the knob's mouse for double-clicks and the wheel.
 * ButtonBinding and SwitchBinding each use a ParameterAttachment: its callback sets the control
 * without notification, and the control's own callback writes the parameter as one complete
 * gesture. Each bind function returns null for a null parameter and otherwise calls
 * sendInitialUpdate, so the control shows the current value at once.
 */
#include "ui/panel/ParameterBindings.h"

#include "ui/panel/WheelStep.h"
#include "ui/widgets/KnobValueText.h"

namespace rwgl7304::ui::panel
{
KnobBinding::KnobBinding (FilmstripKnob& k, juce::RangedAudioParameter& p, BeforeUserChange before, ParameterEdit* runs)
    : knob (&k), parameter (&p), beforeUserChange (std::move (before)), wheelRuns (runs)
{
    attachment = std::make_unique<juce::SliderParameterAttachment> (p, k, nullptr);
    // The lambda captures the parameter by reference, so the parameter must outlive the knob's
    // text formatting.
    k.textFromValueFunction = [&p] (double value) { return formatKnobValueText (p, value); };
    // getDefaultValue is normalised and the knob works in real values, so it is converted; for
    // example, a default of 0.5 on a linear 0 to 10 range returns the knob to 5.
    k.setDoubleClickReturnValue (true, p.convertFrom0to1 (p.getDefaultValue()), juce::ModifierKeys::altModifier);
    k.updateText();

    // Before the attachment hears of the drag: a wheel run on the parameter ends before the drag's
    // host gesture begins.
    k.dragStartAction = [this] {
        if (beforeUserChange)
            beforeUserChange (parameter->getName (64));
    };
    k.addMouseListener (this, false);
}

KnobBinding::~KnobBinding()
{
    // The listener and the drag action are detached first, so nothing calls back into this binding
    // while its wheel run ends and the knob's pending gesture finishes.
    knob->removeMouseListener (this);
    knob->dragStartAction = nullptr;

    if (wheelRuns != nullptr)
        wheelRuns->endRunOf (*parameter);

    knob->finishPendingGesture();
}

void KnobBinding::mouseDoubleClick (const juce::MouseEvent&)
{
    // The knob has already reset itself (JUCE tells it before its listeners); this separates the
    // reset from whatever comes next.
    if (knob->isEnabled() && beforeUserChange)
        beforeUserChange (parameter->getName (64));
}

void KnobBinding::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The wheel is ignored when there are no wheel runs, when the knob is disabled, or while a
    // mouse button is down on it, which would mean a drag is in progress.
    if (wheelRuns == nullptr || ! knob->isEnabled() || knob->hasPendingMouseDown())
        return;

    const auto delta = wheelDelta (wheel);

    if (! delta)
        return;

    // The new proportion is computed from the knob's current proportion, the wheel delta and the
    // knob's step; shift and inertial scrolling are passed along. It is then converted back to a
    // value and snapped to the parameter's range before it is written inside the run.
    const auto proportion = wheelProportion (knob->valueToProportionOfLength (knob->getValue()), *delta, knob->proportionStep,
                                             wheel.isInertial, e.mods.isShiftDown());

    if (proportion)
        wheelRuns->writeInRun (*parameter, (float) snapWheelValue (parameter->getNormalisableRange(), knob->proportionOfLengthToValue (*proportion)));
}

std::unique_ptr<KnobBinding> bindKnob (FilmstripKnob& knob, juce::RangedAudioParameter* parameter, BeforeUserChange beforeUserChange,
                                       ParameterEdit* wheelRuns)
{
    if (parameter == nullptr)
        return {};

    return std::make_unique<KnobBinding> (knob, *parameter, std::move (beforeUserChange), wheelRuns);
}

std::unique_ptr<ButtonBinding> bindToggle (StencilToggle& toggle, juce::RangedAudioParameter* parameter, bool inverted,
                                           BeforeUserChange beforeUserChange)
{
    if (parameter == nullptr)
        return {};

    auto binding = std::make_unique<ButtonBinding>();
    binding->button = &toggle;
    binding->inverted = inverted;
    binding->beforeUserChange = std::move (beforeUserChange);

    auto* button = &toggle;
    binding->attachment = std::make_unique<juce::ParameterAttachment> (
        *parameter,
        [button, inverted] (float value) { button->setToggleState (inverted ? value < 0.5f : value >= 0.5f, juce::dontSendNotification); },
        nullptr);

    auto* raw = binding.get();
    toggle.onClick = [raw, parameter] {
        if (raw->beforeUserChange)
            raw->beforeUserChange (parameter->getName (64));

        // Writes 1 when the toggle state differs from inverted; an inverted toggle switched on
        // writes 0, which turns the bypass off.
        raw->attachment->setValueAsCompleteGesture (raw->button->getToggleState() != raw->inverted ? 1.0f : 0.0f);
    };

    binding->attachment->sendInitialUpdate();
    return binding;
}

std::unique_ptr<SwitchBinding> bindSwitch (juce::RangedAudioParameter* parameter, SegmentSwitch& segmentSwitch,
                                           BeforeUserChange beforeUserChange, std::function<void (int)> userChangeOverride)
{
    if (parameter == nullptr)
        return {};

    auto binding = std::make_unique<SwitchBinding>();
    binding->userChangeOverride = std::move (userChangeOverride);
    binding->beforeUserChange = std::move (beforeUserChange);

    auto* control = &segmentSwitch;
    binding->attachment = std::make_unique<juce::ParameterAttachment> (
        *parameter, [control] (float value) { control->setSelectedIndex (juce::roundToInt (value), false); }, nullptr);

    auto* raw = binding.get();
    segmentSwitch.onChange = [raw, parameter] (int index) {
        // An override replaces the whole write: beforeUserChange is not called and the parameter
        // is not written here.
        if (raw->userChangeOverride)
        {
            raw->userChangeOverride (index);
            return;
        }

        if (raw->beforeUserChange)
            raw->beforeUserChange (parameter->getName (64));

        // The attachment takes the denormalised value, so the segment index is written as it is.
        raw->attachment->setValueAsCompleteGesture (static_cast<float> (index));
    };

    binding->attachment->sendInitialUpdate();
    return binding;
}
} // namespace rwgl7304::ui::panel
