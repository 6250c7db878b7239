#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace rwgl7304::ui
{
/** A red peak lamp that a click clears. Never takes keyboard focus or consumes a key. Message thread. */
class ClipLamp : public juce::Component
{
public:
    ClipLamp();
    ~ClipLamp() override;

    /** Repaints when the state changes. */
    void setLit (bool shouldBeLit);
    bool isLit() const noexcept { return lit; }

    /** Clears the lamp, then calls onClick (dark or not). */
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

    /** Called on every click. */
    std::function<void()> onClick;

private:
    bool lit = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClipLamp)
};
} // namespace rwgl7304::ui
