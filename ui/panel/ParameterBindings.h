#pragma once

#include "ui/widgets/FilmstripKnob.h"
#include "ui/widgets/SegmentSwitch.h"
#include "ui/widgets/StencilToggle.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace rwgl7304::ui::panel
{
/** Called with the parameter's name just before a user edit is written (begins its undo step). */
using BeforeUserChange = std::function<void (const juce::String& parameterName)>;

/** Ties a stencil toggle to a boolean parameter: the toggle follows the parameter, and a click
    writes it as one complete host gesture. */
struct ButtonBinding
{
    StencilToggle* button = nullptr;
    bool inverted = false; ///< the toggle shows the opposite of the parameter ("In" toggles of bypass parameters)
    BeforeUserChange beforeUserChange;
    std::unique_ptr<juce::ParameterAttachment> attachment;
};

/** Ties a segment switch to a choice parameter. A user selection either goes to the override or is
    written as one complete gesture of the choice index. */
struct SwitchBinding
{
    std::function<void (int)> userChangeOverride;
    BeforeUserChange beforeUserChange;
    std::unique_ptr<juce::ParameterAttachment> attachment;
};

/** Ties a film-strip knob to a parameter: the knob takes the parameter's range and value and shows
    its value text, a drag is a host gesture, and a double-click or an alt-click returns to the
    parameter's default. */
struct KnobBinding
{
    FilmstripKnob* knob = nullptr;
    juce::RangedAudioParameter* parameter = nullptr;
    std::unique_ptr<juce::SliderParameterAttachment> attachment;
};

/** Binds `knob` to the parameter; null (and the knob left alone) when the state holds no such ID. */
std::unique_ptr<KnobBinding> bindKnob (FilmstripKnob& knob, juce::RangedAudioParameter* parameter);

/** Binds `toggle` to the parameter; null (and the toggle left alone) when the state holds no such ID. */
std::unique_ptr<ButtonBinding> bindToggle (StencilToggle& toggle, juce::RangedAudioParameter* parameter, bool inverted,
                                           BeforeUserChange beforeUserChange);

/** Binds `segmentSwitch` to the parameter; null when the state holds no such ID. */
std::unique_ptr<SwitchBinding> bindSwitch (juce::RangedAudioParameter* parameter, SegmentSwitch& segmentSwitch,
                                           BeforeUserChange beforeUserChange, std::function<void (int)> userChangeOverride);
} // namespace rwgl7304::ui::panel
