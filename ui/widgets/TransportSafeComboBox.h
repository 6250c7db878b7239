#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace rwgl7304::ui
{
/** The combo box of the preset and UI-scale menus: never takes keyboard focus or consumes a key, so
    the host's transport shortcuts keep working, and lets its owner rebuild the menu just before it
    opens. Message thread. */
class TransportSafeComboBox : public juce::ComboBox
{
public:
    TransportSafeComboBox();
    ~TransportSafeComboBox() override;

    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;
    /** Calls onBeforePopup, then opens the menu. */
    void showPopup() override;

    /** Called just before the menu opens; items added here are in it. */
    std::function<void()> onBeforePopup;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransportSafeComboBox)
};
} // namespace rwgl7304::ui
