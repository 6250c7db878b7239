/*
 * A combo box that never takes focus and leaves every key unhandled, so keys reach the host, and
 * that runs its owner's hook before the menu opens.
 */
#include "TransportSafeComboBox.h"

namespace rwgl7304::ui
{
TransportSafeComboBox::TransportSafeComboBox() : juce::ComboBox (juce::String())
{
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

TransportSafeComboBox::~TransportSafeComboBox() = default;

bool TransportSafeComboBox::keyPressed (const juce::KeyPress&)
{
    return false;
}

bool TransportSafeComboBox::keyStateChanged (bool)
{
    return false;
}

void TransportSafeComboBox::showPopup()
{
    // Runs before the base opens the menu, so items rebuilt here are shown.
    if (onBeforePopup != nullptr)
        onBeforePopup();

    juce::ComboBox::showPopup();
}
} // namespace rwgl7304::ui
