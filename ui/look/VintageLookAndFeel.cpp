/*
 * Draws combo boxes, their popup menus and alert windows in the panel's amber and cream palette on
 * dark caps. Text editors outside an alert window are left to LookAndFeel_V4. The constructor sets
 * colour ids that the drawing methods, and JUCE's own components, read back through findColour.
 * Menu items and section headers share one inset rectangle and one text column, so header text
 * lines up with item text. alertBoxLayout is a static function of window size and icon presence
 * only; drawAlertBox uses it, and it can be called without a window. Fonts come from the optional
 * UiFonts pointer, or from the embedded face when it is null.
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
    // Insets 4 px left and right and half a pixel top and bottom, clamped at zero so a tiny area
    // gives an empty rectangle rather than a negative size; a 200×24 area at (0,0) becomes (4,
    // 0.5, 192, 23).
    return { static_cast<float> (area.getX()) + 4.0f, static_cast<float> (area.getY()) + 0.5f,
             juce::jmax (static_cast<float> (area.getWidth()) - 8.0f, 0.0f),
             juce::jmax (static_cast<float> (area.getHeight()) - 1.0f, 0.0f) };
}

juce::Rectangle<float> menuTextArea (juce::Rectangle<float> item)
{
    // Leaves a 20 px left margin for the tick dot, which drawPopupMenuItemWithOptions centres 9 px
    // in from the item's left edge.
    return { item.getX() + 20.0f, item.getY(), juce::jmax (item.getWidth() - 20.0f, 0.0f), item.getHeight() };
}

// AlertWindow's own layout: it widens the window by this column when there is an icon, starts the
// buttons this far above the bottom and lays the text out from this height.
constexpr float alertIconColumn = 80.0f;
constexpr float alertTextTop = 30.0f;
constexpr float alertButtonSpace = 60.0f;
// The largest icon side; alertBoxLayout shrinks it when the window is too short or its column too
// narrow.
constexpr float alertIconSize = 40.0f;

/** A warning triangle with an exclamation mark, or a round icon with "i" or "?", in amber. */
void drawAlertIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::MessageBoxIconType type)
{
    juce::Path icon;
    const auto w = area.getWidth(), h = area.getHeight();

    // Only the warning type gets the triangle; any other type gets the round icon below, showing
    // "i" for InfoIcon and "?" otherwise.
    if (type == juce::MessageBoxIconType::WarningIcon)
    {
        icon.addTriangle (area.getCentreX(), area.getY(), area.getRight(), area.getBottom(), area.getX(), area.getBottom());
        // Corner radius is 8% of the width, so it scales with the icon.
        icon = icon.createPathWithRoundedCorners (0.08f * w);
        g.setColour (UiPalette::amber);
        g.fillPath (icon);

        g.setColour (UiPalette::inkBlack);
        const auto barWidth = 0.12f * w;
        // The bar spans 34% to 70% of the height and the dot is centred at 82%, both on the
        // vertical centre line; for a 40 px icon the bar is 4.8 px wide and 14.4 px tall.
        g.fillRoundedRectangle (area.getCentreX() - 0.5f * barWidth, area.getY() + 0.34f * h, barWidth, 0.36f * h, 0.5f * barWidth);
        g.fillEllipse (juce::Rectangle<float> (0.14f * w, 0.14f * w).withCentre ({ area.getCentreX(), area.getY() + 0.82f * h }));
        return;
    }

    g.setColour (UiPalette::amber);
    g.fillEllipse (area);

    juce::GlyphArrangement glyphs;
    // The glyph is laid out on one line at 70% of the icon height, centred, then turned into a
    // path so it fills exactly like the shapes around it.
    glyphs.addFittedText (juce::Font (0.7f * h, juce::Font::bold), type == juce::MessageBoxIconType::InfoIcon ? "i" : "?", area.getX(),
                          area.getY(), w, h, juce::Justification::centred, 1);
    juce::Path glyphPath;
    glyphs.createPath (glyphPath);
    g.setColour (UiPalette::inkBlack);
    g.fillPath (glyphPath);
}

bool isInAlertWindow (const juce::Component& component)
{
    // True only for a direct child of an AlertWindow; an editor nested deeper keeps
    // LookAndFeel_V4's drawing.
    return dynamic_cast<const juce::AlertWindow*> (component.getParentComponent()) != nullptr;
}
} // namespace

VintageLookAndFeel::VintageLookAndFeel (const UiFonts* fontsToUse) : fonts (fontsToUse)
{
    // Transparent, so the menu window shows only what drawPopupMenuBackgroundWithOptions paints,
    // including around the rounded corners.
    setColour (juce::PopupMenu::backgroundColourId, juce::Colours::transparentBlack);

    // The dialogs in the panel's colours rather than LookAndFeel_V4's blue-grey.
    setColour (juce::AlertWindow::backgroundColourId, UiPalette::capDark);
    setColour (juce::AlertWindow::textColourId, UiPalette::cream);
    setColour (juce::AlertWindow::outlineColourId, UiPalette::inkBlack);
    // A dark field 40% of the way from ink black towards the dark cap colour.
    setColour (juce::TextEditor::backgroundColourId, UiPalette::inkBlack.interpolatedWith (UiPalette::capDark, 0.4f));
    setColour (juce::TextEditor::textColourId, UiPalette::cream);
    setColour (juce::TextEditor::highlightColourId, UiPalette::amber.withAlpha (0.45f));
    setColour (juce::TextEditor::highlightedTextColourId, UiPalette::cream);
    setColour (juce::TextEditor::outlineColourId, UiPalette::cream.withAlpha (0.3f));
    setColour (juce::TextEditor::focusedOutlineColourId, UiPalette::amber);
    setColour (juce::CaretComponent::caretColourId, UiPalette::amber);
    // An alert window gives its text fields this outline, and LookAndFeel_V4 outlines buttons with it.
    setColour (juce::ComboBox::outlineColourId, UiPalette::cream.withAlpha (0.3f));
    setColour (juce::TextButton::buttonColourId, UiPalette::capMid);
    setColour (juce::TextButton::buttonOnColourId, UiPalette::amber);
    setColour (juce::TextButton::textColourOffId, UiPalette::cream);
    setColour (juce::TextButton::textColourOnId, UiPalette::inkBlack);
}

VintageLookAndFeel::~VintageLookAndFeel() = default;

juce::Font VintageLookAndFeel::boldFont (float height) const
{
    // Each call builds a new Font; without UiFonts the embedded face is used.
    return fonts != nullptr ? makeUiFont (*fonts, height, true) : makeEmbeddedUiFont (height, true);
}

void VintageLookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                                             const juce::PopupMenu::Options& options)
{
    const auto w = static_cast<float> (width), h = static_cast<float> (height);
    // Inset by half a pixel so the 1.2 px outline falls inside the window's pixels.
    const juce::Rectangle<float> area (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f));

    g.setGradientFill (juce::ColourGradient (UiPalette::capMid, 0.5f * w, 0.0f, UiPalette::capDark.darker (0.15f), 0.5f * w, h, false));

    // When the corners cannot be round, the whole window is filled square so no corner pixel keeps
    // the window's own contents.
    if (! popupMenuCornersCanBeRound (options))
    {
        g.fillRect (juce::Rectangle<float> (w, h));
        g.setColour (UiPalette::inkBlack);
        g.drawRect (juce::Rectangle<float> (w, h), 1.2f);
        return;
    }

    g.fillRoundedRectangle (area, 5.0f);
    g.setColour (UiPalette::inkBlack);
    g.drawRoundedRectangle (area, 5.0f, 1.2f);
}

bool VintageLookAndFeel::popupMenuCornersCanBeRound (const juce::PopupMenu::Options& options)
{
    // A menu inside a parent component is drawn over it; one in a window of its own is opaque
    // unless the desktop composites transparent windows.
    return options.getParentComponent() != nullptr || juce::Desktop::canUseSemiTransparentWindows();
}

void VintageLookAndFeel::drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area, bool isHighlighted,
                                                       const juce::PopupMenu::Item& item, const juce::PopupMenu::Options&)
{
    const auto box = menuItemArea (area);

    // A separator draws only a 1 px line at mid-height across the inset box, with no text or
    // highlight.
    if (item.isSeparator)
    {
        g.setColour (UiPalette::cream.withAlpha (0.14f));
        g.fillRect (box.getX(), box.getY() + 0.5f * box.getHeight(), box.getWidth(), 1.0f);
        return;
    }

    // Disabled items get no highlight, so hovering them gives no feedback.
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

    // Disabled wins over ticked: a ticked but disabled item is dimmed cream, not bright amber.
    if (! item.isEnabled)
        g.setColour (UiPalette::cream.withAlpha (0.35f));
    else if (item.isTicked)
        g.setColour (UiPalette::amber.brighter (0.4f));
    else
        g.setColour (UiPalette::cream);

    g.drawText (item.text, menuTextArea (box), juce::Justification::centredLeft, true);

    // An item that opens a sub-menu shows it with an arrow in its right margin.
    if (item.subMenu != nullptr)
    {
        // The arrow side is capped at 6 px and at 35% of the item height: 6 for a 20 px item, 4.9
        // for a 14 px one. It keeps the current text colour.
        const auto size = juce::jmin (6.0f, box.getHeight() * 0.35f);
        const auto centre = juce::Point<float> (box.getRight() - 6.0f, box.getCentreY());
        juce::Path arrow;
        // A right-pointing triangle whose tip is 6 px plus half its size in from the box's right
        // edge.
        arrow.addTriangle (centre.translated (-size * 0.4f, -size * 0.5f), centre.translated (-size * 0.4f, size * 0.5f),
                           centre.translated (size * 0.5f, 0.0f));
        g.fillPath (arrow);
    }
}

void VintageLookAndFeel::drawPopupMenuSectionHeaderWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                                const juce::String& sectionName,
                                                                const juce::PopupMenu::Options&)
{
    const auto font = getPopupMenuFont();
    g.setFont (font.withHeight (font.getHeight() * 0.82f).boldened());
    g.setColour (UiPalette::cream.withAlpha (0.5f));
    // Passed through both insets so the header text starts at the same x as item text,
    // bottom-justified within its row and upper-cased.
    g.drawText (sectionName.toUpperCase(), menuTextArea (menuItemArea (area)), juce::Justification::bottomLeft, true);
}

juce::PopupMenu::Options VintageLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    auto options = juce::LookAndFeel_V4::getOptionsForComboBoxPopupMenu (box, label);
    // A missing property reads as 0 and keeps JUCE's item height; any non-positive value does the
    // same.
    const int itemHeight = box.getProperties()[menuItemHeightProperty];
    return itemHeight > 0 ? options.withStandardItemHeight (itemHeight) : options;
}

juce::Font VintageLookAndFeel::getPopupMenuFont()
{
    return boldFont (13.5f);
}

void VintageLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int, int,
                                       juce::ComboBox&)
{
    // The cap rectangle and arrow points come from comboBoxGeometry, given the pressed state; the
    // button coordinates JUCE passes are ignored.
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
    // 10 px in from the left and 3 px from top and bottom; the width is 34 px less than the box's,
    // leaving 24 px free on the right beyond the label.
    label.setBounds (10, 3, box.getWidth() - 34, box.getHeight() - 6);
    label.setFont (getComboBoxFont (box));
    label.setColour (juce::Label::textColourId, UiPalette::cream);
    label.setJustificationType (juce::Justification::centredLeft);
}

VintageLookAndFeel::AlertBoxLayout VintageLookAndFeel::alertBoxLayout (juce::Rectangle<int> bounds, bool hasIcon)
{
    // Inset by one pixel for the window's outline.
    const auto area = bounds.toFloat().reduced (1.0f);
    // Text ends alertButtonSpace above the bottom, but never above alertTextTop, so its height is
    // never negative. In a 300 px tall window the area runs from 1 to 299, so the text spans 31 to
    // 239.
    const auto textBottom = juce::jmax (area.getBottom() - alertButtonSpace, area.getY() + alertTextTop);
    AlertBoxLayout layout;

    if (! hasIcon)
    {
        layout.text = { area.getX(), area.getY() + alertTextTop, area.getWidth(), textBottom - area.getY() - alertTextTop };
        return layout;
    }

    // The icon stands in the column the window was widened by, level with the title, and never
    // reaches the text or the buttons.
    const auto column = area.withWidth (juce::jmin (alertIconColumn, area.getWidth()));
    // The side is the least of 40, the text height plus 4, and the column width less 24, floored
    // at zero; a zero side leaves layout.icon empty and drawAlertBox then draws no icon.
    const auto size = juce::jmax (0.0f, juce::jmin (alertIconSize, textBottom - column.getY() - alertTextTop + 4.0f, column.getWidth() - 24.0f));
    // Right-aligned 12 px inside the column, 4 px above the top of the text.
    layout.icon = { column.getRight() - 12.0f - size, column.getY() + alertTextTop - 4.0f, size, size };
    // Text starts at the column's right edge and keeps a 10 px right margin; with an 80 px column
    // in a 400 px window (area 1 to 399) it runs from 81 to 389.
    layout.text = { column.getRight(), area.getY() + alertTextTop, juce::jmax (0.0f, area.getRight() - 10.0f - column.getRight()),
                    textBottom - area.getY() - alertTextTop };
    return layout;
}

void VintageLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>&, juce::TextLayout& textLayout)
{
    const auto bounds = alert.getLocalBounds().toFloat();
    // A vertical gradient from the mid cap colour at the top to the window's background colour at
    // the bottom, filled edge to edge.
    g.setGradientFill (juce::ColourGradient (UiPalette::capMid, 0.0f, 0.0f, alert.findColour (juce::AlertWindow::backgroundColourId),
                                             0.0f, bounds.getHeight(), false));
    g.fillRect (bounds);
    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRect (bounds, 1.5f);

    const auto type = alert.getAlertType();
    // The layout is derived from the window's own bounds rather than the textArea JUCE passes, so
    // the text moves right of the icon column.
    const auto layout = alertBoxLayout (alert.getLocalBounds(), type != juce::MessageBoxIconType::NoIcon);

    if (! layout.icon.isEmpty())
        drawAlertIcon (g, layout.icon, type);

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    // The TextLayout JUCE built for the window is drawn into the computed rectangle in the
    // window's text colour.
    textLayout.draw (g, layout.text);
}

void VintageLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    if (! isInAlertWindow (editor))
    {
        LookAndFeel_V4::fillTextEditorBackground (g, width, height, editor);
        return;
    }

    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (juce::Rectangle<int> (width, height).toFloat(), 3.0f);
}

void VintageLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    if (! isInAlertWindow (editor))
    {
        LookAndFeel_V4::drawTextEditorOutline (g, width, height, editor);
        return;
    }

    // Only a focused, editable field gets the thicker, amber outline; the rectangle is reduced by
    // half the thickness so the stroke stays inside the bounds.
    const bool focused = editor.hasKeyboardFocus (true) && ! editor.isReadOnly();
    const auto thickness = focused ? 1.6f : 1.0f;
    g.setColour (editor.findColour (focused ? juce::TextEditor::focusedOutlineColourId : juce::TextEditor::outlineColourId));
    g.drawRoundedRectangle (juce::Rectangle<int> (width, height).toFloat().reduced (0.5f * thickness), 3.0f, thickness);
}

void VintageLookAndFeel::drawComboBoxTextWhenNothingSelected (juce::Graphics& g, juce::ComboBox& box, juce::Label& label)
{
    // The preset row shows the current (edited or user) preset's name here, so it is drawn as
    // plainly as a selected item's text rather than dimmed like a hint.
    g.setColour (box.findColour (juce::ComboBox::textColourId));
    g.setFont (label.getFont());
    // Drawn inside the label's bounds less its border and with its justification, so it sits
    // exactly where selected text would.
    g.drawText (box.getTextWhenNothingSelected(), getLabelBorderSize (label).subtractedFrom (label.getBounds()),
                label.getJustificationType(), true);
}
} // namespace rwgl7304::ui
