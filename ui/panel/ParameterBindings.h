#pragma once

#include "ui/editing/ParameterEdit.h"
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
    its value text; a drag is a host gesture, and a double-click or an alt-click returns to the
    parameter's default. Before a drag or a reset writes, and again after a double-click's reset so
    that it stays a step of its own, beforeUserChange is called. With wheel runs the wheel over the
    knob moves it by the steps of WheelStep.h, each run of steps one edit there; without, the knob
    ignores the wheel. Gone, it ends its knob's drag and its wheel run. */
class KnobBinding : private juce::MouseListener
{
public:
    KnobBinding (FilmstripKnob& knob, juce::RangedAudioParameter& parameter, BeforeUserChange beforeUserChange, ParameterEdit* wheelRuns);
    ~KnobBinding() override;

    FilmstripKnob* const knob;
    juce::RangedAudioParameter* const parameter;

private:
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    BeforeUserChange beforeUserChange;
    ParameterEdit* const wheelRuns;
    std::unique_ptr<juce::SliderParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE (KnobBinding)
};

/** Binds `knob` to the parameter; null (and the knob left alone) when the state holds no such ID. */
std::unique_ptr<KnobBinding> bindKnob (FilmstripKnob& knob, juce::RangedAudioParameter* parameter, BeforeUserChange beforeUserChange,
                                       ParameterEdit* wheelRuns = nullptr);

/** Binds `toggle` to the parameter; null (and the toggle left alone) when the state holds no such ID. */
std::unique_ptr<ButtonBinding> bindToggle (StencilToggle& toggle, juce::RangedAudioParameter* parameter, bool inverted,
                                           BeforeUserChange beforeUserChange);

/** Binds `segmentSwitch` to the parameter; null when the state holds no such ID. */
std::unique_ptr<SwitchBinding> bindSwitch (juce::RangedAudioParameter* parameter, SegmentSwitch& segmentSwitch,
                                           BeforeUserChange beforeUserChange, std::function<void (int)> userChangeOverride);
} // namespace rwgl7304::ui::panel
