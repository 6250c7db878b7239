/*
 * Connects panel controls to host parameters through JUCE parameter attachments. The attachment's
 * callback pushes each parameter value into the control without notification. The control's click
 * or change handler writes back through the attachment, after passing the parameter's name to the
 * optional before-change callback.
 */
#include "ui/ParameterBindings.h"

namespace rwgl7304::ui::panel
{
std::unique_ptr<juce::ParameterAttachment> bindToggle (StencilToggle& toggle, juce::RangedAudioParameter* parameter, bool inverted,
                                                       BeforeUserChange beforeUserChange)
{
    if (parameter == nullptr)
        return {};

    auto attachment = std::make_unique<juce::ParameterAttachment> (
        *parameter,
        [&toggle, inverted] (float value) { toggle.setToggleState (inverted ? value < 0.5f : value >= 0.5f, juce::dontSendNotification); },
        nullptr);

    toggle.onClick = [&toggle, inverted, parameter, raw = attachment.get(), before = std::move (beforeUserChange)] {
        if (before)
            before (parameter->getName (64));

        // Comparing the toggle state with inverted writes 1 for an ordinary toggle that is on, and
        // 1 for an inverted toggle that is off.
        raw->setValueAsCompleteGesture (toggle.getToggleState() != inverted ? 1.0f : 0.0f);
    };

    attachment->sendInitialUpdate();
    return attachment;
}

std::unique_ptr<juce::ParameterAttachment> bindSwitch (juce::RangedAudioParameter* parameter, SegmentSwitch& segmentSwitch,
                                                       BeforeUserChange beforeUserChange, std::function<void (int)> userChangeOverride)
{
    if (parameter == nullptr)
        return {};

    auto attachment = std::make_unique<juce::ParameterAttachment> (
        *parameter, [&segmentSwitch] (float value) { segmentSwitch.setSelectedIndex (juce::roundToInt (value), false); }, nullptr);

    segmentSwitch.onChange = [parameter, raw = attachment.get(), before = std::move (beforeUserChange),
                              userOverride = std::move (userChangeOverride)] (int index) {
        // An override takes the whole edit: neither the before-change callback nor the parameter
        // write happens.
        if (userOverride)
        {
            userOverride (index);
            return;
        }

        if (before)
            before (parameter->getName (64));

        raw->setValueAsCompleteGesture (static_cast<float> (index));
    };

    attachment->sendInitialUpdate();
    return attachment;
}
} // namespace rwgl7304::ui::panel
