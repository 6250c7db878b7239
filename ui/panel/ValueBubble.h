#pragma once

#include "ui/look/UiFonts.h"
#include "ui/panel/HoverHelp.h"
#include "ui/widgets/FilmstripKnob.h"
#include "ui/widgets/KnobBubble.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace rwgl7304::ui::panel
{
/** The main panel's value bubble: a knob's value while the pointer is over the knob or holds it,
    and for a while after, and the hover help's texts beside the controls the help knows. The panel
    holds the bubble as its child and gives it the knobs to follow; the panel's tick keeps the
    value current and the timing. A press on the panel itself takes a shown help away.
    Message thread. */
class ValueBubble : private juce::MouseListener
{
public:
    using MillisecondClock = std::function<juce::uint32()>;

    /** `panel` is the bubble's parent, whose children the knobs and the help's controls are; a knob's
        bubble keeps left of `avoided` (the EQ character switch). `fonts` must outlive the bubble;
        `clock` gives the millisecond counter of the hover help. */
    ValueBubble (juce::Component& panel, const juce::Component& avoided, const UiFonts& fonts, MillisecondClock clock);
    ~ValueBubble() override;

    /** Shows this knob's value when the pointer comes over it or presses it. */
    void follow (FilmstripKnob& knob);

    /** The panel's tick: the knob's value brought up to date and hidden when due, or else the hover
        help's timing. */
    void tick (juce::uint32 now);

    /** Takes the bubble away and forgets its knob and the hover (the workspace opens or closes). */
    void dismiss();

    KnobBubble& getBubble() noexcept { return bubble; }
    /** Where the panel registers the controls with a help. */
    HoverHelp& getHoverHelp() noexcept { return hoverHelp; }
    /** The knob whose value the bubble shows, or null. */
    juce::Component* getKnob() const noexcept { return shownKnob; }

private:
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

    void showKnob (const juce::MouseEvent&, bool pressed);
    void showHelp (juce::Component& control, const juce::String& text);
    void setText (const juce::String& text);

    juce::Component& panel;
    const juce::Component& avoided;
    const UiFonts& fonts;
    KnobBubble bubble;
    std::vector<FilmstripKnob*> knobs;
    juce::Component* shownKnob = nullptr;
    int32_t hideTicks = 0;
    /** Last: it stops listening to the controls before the bubble goes. */
    HoverHelp hoverHelp;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueBubble)
};
} // namespace rwgl7304::ui::panel
