#pragma once

// What a component and its children invalidate, caught on their way to the window: installed as
// the component's cached image, it keeps each repaint's area and lets none pass.

#include <juce_gui_basics/juce_gui_basics.h>

namespace uitest
{
struct InvalidatedArea final : juce::CachedComponentImage
{
    /** Installs itself on the component, which owns it from then on; the repaint that installing
        makes is not kept. */
    static InvalidatedArea& on (juce::Component& component)
    {
        auto* area = new InvalidatedArea (component);
        component.setCachedComponentImage (area);
        area->rectangles.clear();
        return *area;
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        rectangles.add (owner.getLocalBounds());
        return false;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        rectangles.add (area);
        return false;
    }
    void releaseResources() override {}

    juce::Component& owner;
    juce::RectangleList<int> rectangles;

private:
    explicit InvalidatedArea (juce::Component& component) : owner (component) {}
};
} // namespace uitest
