#pragma once

#include "UiFonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace rwgl7304::ui
{
/** The dark, warm look of the editor's combo boxes, their popup menus and the editor's dialogs
    (alert windows, their text fields and buttons); everything else is LookAndFeel_V4's. Message
    thread. */
class VintageLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** `fonts` is not owned and may be null (the embedded bold face is then made on every call);
        it must outlive the look-and-feel. */
    explicit VintageLookAndFeel (const UiFonts* fonts);
    ~VintageLookAndFeel() override;

    void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int width, int height, const juce::PopupMenu::Options&) override;
    void drawPopupMenuItemWithOptions (juce::Graphics&, const juce::Rectangle<int>& area, bool isHighlighted,
                                       const juce::PopupMenu::Item& item, const juce::PopupMenu::Options&) override;
    void drawPopupMenuSectionHeaderWithOptions (juce::Graphics&, const juce::Rectangle<int>& area,
                                                const juce::String& sectionName, const juce::PopupMenu::Options&) override;
    /** Bold, 13.5 design pixels. */
    juce::Font getPopupMenuFont() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    /** Bold, 14 design pixels. */
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    /** JUCE's, with the item height a box's menuItemHeightProperty asks for (a menu that must be
        shorter to fit its screen). */
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;

    /** A combo box property: its menu's item height when it is not the box's text height. */
    static inline const juce::Identifier menuItemHeightProperty { "menuItemHeight" };
    /** The box's "nothing selected" text in the box's text colour, undimmed, where its label sits
        (JUCE 7 draws it dimmed at the box's top left, in the look-and-feel's colour). */
    void drawComboBoxTextWhenNothingSelected (juce::Graphics&, juce::ComboBox&, juce::Label&) override;

    /** The panel's colours, the icon in a column of its own left of the title and message. Square
        corners: the window is opaque. */
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea, juce::TextLayout&) override;
    /** A dialog's text field is a framed dark field (LookAndFeel_V4 draws only an underline). */
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    /** Where an alert window of this size draws its icon (empty without one) and its title and
        message text. */
    struct AlertBoxLayout
    {
        juce::Rectangle<float> icon;
        juce::Rectangle<float> text;
    };
    static AlertBoxLayout alertBoxLayout (juce::Rectangle<int> bounds, bool hasIcon);

    /** False when the menu is a window of its own that cannot be transparent: its corners would
        show whatever the window holds there, so the background is drawn square. */
    static bool popupMenuCornersCanBeRound (const juce::PopupMenu::Options& options);

private:
    juce::Font boldFont (float height) const;

    const UiFonts* fonts = nullptr;
};
} // namespace rwgl7304::ui
