#pragma once

#include "ui/SegmentSwitch.h"
#include "ui/StencilToggle.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace rwgl7304::ui::panel
{
/** Called with the parameter's name just before a user edit is written (begins its undo step). */
using BeforeUserChange = std::function<void (const juce::String& parameterName)>;

/** Ties a stencil toggle to a boolean parameter: the toggle follows the parameter, and a click
    writes it as one complete host gesture. An inverted toggle shows the opposite of the parameter
    ("In" toggles of bypass parameters). Null (and the toggle left alone) when the state holds no
    such ID; the toggle's click writes through the returned attachment, so keep it while the toggle
    lives. */
std::unique_ptr<juce::ParameterAttachment> bindToggle (StencilToggle& toggle, juce::RangedAudioParameter* parameter, bool inverted,
                                                       BeforeUserChange beforeUserChange);

/** Ties a segment switch to a choice parameter. A user selection either goes to the override or is
    written as one complete gesture of the choice index. Null when the state holds no such ID; keep
    the returned attachment while the switch lives. */
std::unique_ptr<juce::ParameterAttachment> bindSwitch (juce::RangedAudioParameter* parameter, SegmentSwitch& segmentSwitch,
                                                       BeforeUserChange beforeUserChange, std::function<void (int)> userChangeOverride);
} // namespace rwgl7304::ui::panel
