#pragma once

// Reaches into the panel's controls for the tests: which parameter a knob's binding holds.

#include "ui/panel/PanelControls.h"

namespace rwgl7304::ui::panel
{
struct PanelControlsTestAccess
{
    /** The parameter a knob is bound to, or null. */
    static juce::RangedAudioParameter* boundParameter (const PanelControls& controls, const juce::Component& knob)
    {
        for (const auto* bindings : { &controls.knobBindings, &controls.sharedKnobBindings })
            for (const auto& binding : *bindings)
                if (binding->knob == &knob)
                    return binding->parameter;

        return nullptr;
    }
};
} // namespace rwgl7304::ui::panel
