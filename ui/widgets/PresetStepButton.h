#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rwgl7304::ui
{
/** A momentary arrow key in a light well that steps to the previous or next preset. Never takes
    keyboard focus or consumes a key. Message thread. */
class PresetStepButton : public juce::Button
{
public:
    explicit PresetStepButton (const juce::String& name);
    ~PresetStepButton() override;

    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;

    /** False for "Previous preset", true for "Next preset"; set by the panel. */
    bool pointsRight = false;

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetStepButton)
};
} // namespace rwgl7304::ui
