#pragma once

#include "ui/look/UiFonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace rwgl7304::ui
{
/** The small dark bubble that shows a knob's value or a control's help text. Message thread. */
class KnobBubble : public juce::Component
{
public:
    /** `fonts` is not owned and may be null. */
    explicit KnobBubble (const UiFonts* fonts);
    ~KnobBubble() override;

    void paint (juce::Graphics&) override;

    /** The panel sets it (and repaints) along with the bounds and the visibility. */
    juce::String text;

private:
    const UiFonts* fonts = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobBubble)
};
} // namespace rwgl7304::ui
