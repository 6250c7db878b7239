#include "ui/panel/ParameterBindings.h"

#include "ui/widgets/KnobValueText.h"

namespace rwgl7304::ui::panel
{
std::unique_ptr<KnobBinding> bindKnob (FilmstripKnob& knob, juce::RangedAudioParameter* parameter)
{
    if (parameter == nullptr)
        return {};

    auto binding = std::make_unique<KnobBinding>();
    binding->knob = &knob;
    binding->parameter = parameter;
    binding->attachment = std::make_unique<juce::SliderParameterAttachment> (*parameter, knob, nullptr);
    knob.textFromValueFunction = [parameter] (double value) { return formatKnobValueText (*parameter, value); };
    knob.setDoubleClickReturnValue (true, parameter->convertFrom0to1 (parameter->getDefaultValue()), juce::ModifierKeys::altModifier);
    knob.updateText();
    return binding;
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
        if (raw->userChangeOverride)
        {
            raw->userChangeOverride (index);
            return;
        }

        if (raw->beforeUserChange)
            raw->beforeUserChange (parameter->getName (64));

        raw->attachment->setValueAsCompleteGesture (static_cast<float> (index));
    };

    binding->attachment->sendInitialUpdate();
    return binding;
}
} // namespace rwgl7304::ui::panel
