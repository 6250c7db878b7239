/*
 * Draws popup menus and combo boxes in the panel's palette by overriding JUCE LookAndFeel hooks.
 * Menu items and section headers share the same item and text rectangles, so header text lines up
 * with item text and both leave a gutter for the tick dot. Fonts come from the supplied UiFonts
 * when given and from the embedded font otherwise, always bold.
 */
#include "VintageLookAndFeel.h"

#include "ComboBoxGeometry.h"
#include "PanelDrawing.h"
#include "UiPalette.h"

namespace rwgl7304::ui
{
namespace
{
/** The inner rectangle that menu items and section headers draw in. */
juce::Rectangle<float> menuItemArea (const juce::Rectangle<int>& area)
{
    // Insets 4 px left and right and half a pixel top and bottom, and jmax keeps a narrow row from
    // getting a negative size. A 200 x 24 row at (0, 0) gives (4, 0.5, 192, 23).
    return { static_cast<float> (area.getX()) + 4.0f, static_cast<float> (area.getY()) + 0.5f,
             juce::jmax (static_cast<float> (area.getWidth()) - 8.0f, 0.0f),
             juce::jmax (static_cast<float> (area.getHeight()) - 1.0f, 0.0f) };
}

juce::Rectangle<float> menuTextArea (juce::Rectangle<float> item)
{
    // The 20 px left offset is the gutter for the tick dot, which is centred 9 px into the item.
    return { item.getX() + 20.0f, item.getY(), juce::jmax (item.getWidth() - 20.0f, 0.0f), item.getHeight() };
}
} // namespace

VintageLookAndFeel::VintageLookAndFeel (const UiFonts* fontsToUse) : fonts (fontsToUse)
{
    // The menu colour is transparent; the rounded gradient drawn in
    // drawPopupMenuBackgroundWithOptions is what fills the menu.
    setColour (juce::PopupMenu::backgroundColourId, juce::Colours::transparentBlack);
}

VintageLookAndFeel::~VintageLookAndFeel() = default;

juce::Font VintageLookAndFeel::boldFont (float height) const
{
    return fonts != nullptr ? makeUiFont (*fonts, height, true) : makeEmbeddedUiFont (height, true);
}

void VintageLookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                                             const juce::PopupMenu::Options&)
{
    const auto w = static_cast<float> (width), h = static_cast<float> (height);
    // Inset by half a pixel so the outline stroke stays inside the component's edges.
    const juce::Rectangle<float> area (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f));

    // A vertical gradient down the centre line runs from capMid at the top to a slightly darkened
    // capDark at the bottom.
    g.setGradientFill (juce::ColourGradient (UiPalette::capMid, 0.5f * w, 0.0f, UiPalette::capDark.darker (0.15f), 0.5f * w, h, false));
    g.fillRoundedRectangle (area, 5.0f);
    g.setColour (UiPalette::inkBlack);
    g.drawRoundedRectangle (area, 5.0f, 1.2f);
}

void VintageLookAndFeel::drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area, bool isHighlighted,
                                                       const juce::PopupMenu::Item& item, const juce::PopupMenu::Options&)
{
    const auto box = menuItemArea (area);

    if (item.isSeparator)
    {
        g.setColour (UiPalette::cream.withAlpha (0.14f));
        // A separator is a one-pixel line across the middle of the item box, with no text.
        g.fillRect (box.getX(), box.getY() + 0.5f * box.getHeight(), box.getWidth(), 1.0f);
        return;
    }

    if (isHighlighted && item.isEnabled)
    {
        g.setColour (UiPalette::amber.withAlpha (0.2f));
        g.fillRoundedRectangle (box, 4.0f);
    }

    if (item.isTicked)
    {
        g.setColour (UiPalette::amber);
        g.fillEllipse (juce::Rectangle<float> (6.0f, 6.0f).withCentre ({ box.getX() + 9.0f, box.getCentreY() }));
    }

    g.setFont (getPopupMenuFont());

    // Disabled is checked before ticked, so an item that is both is drawn in dimmed cream rather
    // than amber.
    if (! item.isEnabled)
        g.setColour (UiPalette::cream.withAlpha (0.35f));
    else if (item.isTicked)
        g.setColour (UiPalette::amber.brighter (0.4f));
    else
        g.setColour (UiPalette::cream);

    g.drawText (item.text, menuTextArea (box), juce::Justification::centredLeft, true);
}

void VintageLookAndFeel::drawPopupMenuSectionHeaderWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                                const juce::String& sectionName,
                                                                const juce::PopupMenu::Options&)
{
    const auto font = getPopupMenuFont();
    // Headers use 82% of the menu font height in bold and upper case. They are aligned to the
    // bottom, so they sit just above their section's first item.
    g.setFont (font.withHeight (font.getHeight() * 0.82f).boldened());
    g.setColour (UiPalette::cream.withAlpha (0.5f));
    g.drawText (sectionName.toUpperCase(), menuTextArea (menuItemArea (area)), juce::Justification::bottomLeft, true);
}

juce::Font VintageLookAndFeel::getPopupMenuFont()
{
    return boldFont (13.5f);
}

void VintageLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int, int,
                                       juce::ComboBox&)
{
    const auto geometry = comboBoxGeometry (width, height, isButtonDown);
    drawDarkCap (g, geometry.cap);

    juce::Path arrow;
    arrow.addTriangle (geometry.arrow[0], geometry.arrow[1], geometry.arrow[2]);
    g.setColour (UiPalette::amber.withAlpha (0.9f));
    g.fillPath (arrow);
}

juce::Font VintageLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return boldFont (14.0f);
}

void VintageLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // For a 150 x 28 box the label is (10, 3, 116, 22), which leaves 24 px free on the right.
    label.setBounds (10, 3, box.getWidth() - 34, box.getHeight() - 6);
    label.setFont (getComboBoxFont (box));
    label.setColour (juce::Label::textColourId, UiPalette::cream);
    label.setJustificationType (juce::Justification::centredLeft);
}

void VintageLookAndFeel::drawComboBoxTextWhenNothingSelected (juce::Graphics& g, juce::ComboBox& box, juce::Label& label)
{
    // The preset row shows the current (edited or user) preset's name here, so it is drawn as
    // plainly as a selected item's text rather than dimmed like a hint.
    g.setColour (box.findColour (juce::ComboBox::textColourId));
    g.setFont (label.getFont());
    // Uses the label's border and justification, so the text sits exactly where a selected item's
    // text would.
    g.drawText (box.getTextWhenNothingSelected(), getLabelBorderSize (label).subtractedFrom (label.getBounds()),
                label.getJustificationType(), true);
}
} // namespace rwgl7304::ui
