/*
 * Registers help controls as their mouse listener, follows which one the pointer rests on, and
 * shows its text when a tick finds the rest long enough. mouseEnter starts a hover at the clock's
 * time and tick shows the text through the show hook. mouseExit and mouseDown take the text away
 * through hide, while forget drops the state without calling the hide hook. Texts are read at show
 * time, so descriptions and tooltips are current.
 */
#include "ui/panel/HoverHelp.h"

#include "ui/widgets/BubbleTextAndPlacement.h"

namespace rwgl7304::ui::panel
{
HoverHelp::HoverHelp (Clock clockToUse, Show showBubble, Hide hide)
    : clock (std::move (clockToUse)), show (std::move (showBubble)), hideBubble (std::move (hide))
{
}

HoverHelp::~HoverHelp()
{
    // Detaches from every control still alive, so none calls back into a deleted listener.
    removeAll();
}

void HoverHelp::add (juce::Component& control, const juce::String& text, bool withChildren)
{
    listen (control, Source::text, text, withChildren);
}

void HoverHelp::addDescribed (juce::Component& control)
{
    listen (control, Source::description, {}, false);
}

void HoverHelp::addTooltipped (juce::ComboBox& control)
{
    listen (control, Source::tooltip, {}, true);
}

void HoverHelp::listen (juce::Component& control, Source source, const juce::String& text, bool withChildren)
{
    entries.push_back ({ &control, source, text, withChildren });
    // With withChildren the listener also gets the children's events, and entryOf maps them back
    // to the control.
    control.addMouseListener (this, withChildren);
}

void HoverHelp::removeAll()
{
    for (auto& entry : entries)
        if (auto* control = entry.control.get())
            control->removeMouseListener (this);

    entries.clear();
    hovered = nullptr;
}

const HoverHelp::Entry* HoverHelp::entryOf (const juce::Component* eventComponent) const
{
    for (const auto& entry : entries)
        if (auto* control = entry.control.get())
            if (control == eventComponent || (entry.withChildren && control->isParentOf (eventComponent)))
                return &entry;

    return nullptr;
}

juce::String HoverHelp::textOf (const Entry& entry)
{
    auto* control = entry.control.get();

    if (control == nullptr)
        return {};

    switch (entry.source)
    {
        case Source::description: return control->getDescription();
        case Source::tooltip:
            if (auto* client = dynamic_cast<juce::TooltipClient*> (control))
                return client->getTooltip();

            return {};
        case Source::text: break;
    }

    return entry.text;
}

void HoverHelp::mouseEnter (const juce::MouseEvent& e)
{
    const auto* entry = entryOf (e.eventComponent);

    if (entry == nullptr)
        return;

    hovered = entry->control.get();
    hoverStartMs = clock();
}

void HoverHelp::mouseExit (const juce::MouseEvent& e)
{
    const auto* entry = entryOf (e.eventComponent);

    // Only an exit from the hovered control, or from a child it counts, ends the hover. Exits from
    // other controls are ignored.
    if (hovered == nullptr || entry == nullptr || entry->control.get() != hovered)
        return;

    hovered = nullptr;
    hoverStartMs = 0;
    hide();
}

void HoverHelp::mouseDown (const juce::MouseEvent&)
{
    hide();
}

void HoverHelp::tick (juce::uint32 now)
{
    if (hovered == nullptr || ! isHoverHelpDue (now, hoverStartMs))
        return;

    // The hovered control is looked up again, because it may have been deleted or unregistered
    // since mouseEnter. In that case there is no text and nothing is shown.
    const auto* entry = entryOf (hovered);
    const auto text = entry != nullptr ? textOf (*entry) : juce::String();

    if (text.isEmpty())
        return;

    shown = true;
    show (*hovered, text);
}

void HoverHelp::hide()
{
    // Calls the hide hook only for a help this class showed, so a press leaves any other use of
    // the bubble alone.
    if (! shown)
        return;

    shown = false;
    hideBubble();
}

void HoverHelp::forget()
{
    hovered = nullptr;
    hoverStartMs = 0;
    shown = false;
}
} // namespace rwgl7304::ui::panel
