#pragma once

// The main panel's hover help: the pointer resting 700 ms on a control shows the control's help
// text in the panel's value bubble; leaving the control or pressing it takes the text away.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace rwgl7304::ui::panel
{
/** Knows the controls with a help and their texts, follows the pointer over them as their mouse
    listener and shows a help when it is due. The bubble is the panel's: show places it and hide
    takes it away. Message thread. */
class HoverHelp : public juce::MouseListener
{
public:
    using Clock = std::function<juce::uint32()>;
    using Show = std::function<void (juce::Component& control, const juce::String& text)>;
    using Hide = std::function<void()>;

    /** `clock` gives the millisecond counter the 700 ms are measured on. */
    HoverHelp (Clock clock, Show show, Hide hide);
    ~HoverHelp() override;

    /** A control with a help text of its own; `withChildren` when the pointer may rest on one of
        its children instead (a combo box's text). */
    void add (juce::Component& control, const juce::String& text, bool withChildren = false);
    /** A control whose help is its description at the time (undo, redo). */
    void addDescribed (juce::Component& control);
    /** A control whose help is its tooltip at the time, hovered over any of its children too (the
        preset selector). */
    void addTooltipped (juce::ComboBox& control);
    /** Stops listening to every control. */
    void removeAll();

    /** One tick: shows the help of the hovered control once the pointer has rested on it 700 ms,
        and again on every tick after that. A control without a text shows nothing. */
    void tick (juce::uint32 now);
    /** Takes a shown help away; the hover goes on. */
    void hide();
    /** Forgets the hover and a shown help without hiding anything: the knob value took the bubble. */
    void forget();

    juce::Component* getHoveredControl() const noexcept { return hovered; }
    bool isShown() const noexcept { return shown; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    enum class Source
    {
        text,
        description,
        tooltip,
    };

    struct Entry
    {
        juce::WeakReference<juce::Component> control;
        Source source;
        juce::String text;
        bool withChildren;
    };

    void listen (juce::Component& control, Source source, const juce::String& text, bool withChildren);
    /** The help control an event is for: the event's component or, for a control that counts its
        children, the control it lies in. */
    const Entry* entryOf (const juce::Component* eventComponent) const;
    static juce::String textOf (const Entry& entry);

    Clock clock;
    Show show;
    Hide hideBubble;
    std::vector<Entry> entries;
    juce::Component* hovered = nullptr;
    juce::uint32 hoverStartMs = 0;
    bool shown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverHelp)
};
} // namespace rwgl7304::ui::panel
