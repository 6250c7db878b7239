/*
 * Tests the vintage look-and-feel's alert dialogs and popup menus. Each dialog kind in a table is
 * built as an AlertWindow drawn by a VintageLookAndFeel. Its computed layout is checked against
 * the window bounds. The pixels of its icon are found by diffing its box against an iconless
 * window of the same size. Colour checks read the look's colour ids and also sample pixels from a
 * snapshot. The menu test draws over white and compares the corners with whether the look allows
 * round ones. Every dialog is also written out as PNGs for looking at.
 */
#include "tests/support/PngFile.h"
#include "ui/look/UiPalette.h"
#include "ui/look/VintageLookAndFeel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
using rwgl7304::ui::UiPalette;
using rwgl7304::ui::VintageLookAndFeel;

/** The editor's dialog kinds, made as the preset browser makes them. */
struct DialogKind
{
    // Names the rendered PNG files and the trace.
    const char* file;
    const char* title;
    const char* message;
    // With NoIcon the layout reserves no icon rectangle and the icon pixel checks are skipped.
    juce::MessageBoxIconType icon;
    // When set, makeDialog adds a text editor with id "name", which the colour test looks up.
    bool hasNameField;
    // Added in order, so the last child of a built dialog is the last button.
    std::vector<const char*> buttons;
};

// The first entry is the only one with a name field, and the colour test depends on that.
const DialogKind dialogKinds[] = {
    { "save", "Save Preset", "Save the current settings as a new user preset.", juce::MessageBoxIconType::NoIcon, true, { "Save", "Cancel" } },
    { "replace", "Replace Preset", "A user preset named \"Vox\" already exists. Replace it?", juce::MessageBoxIconType::WarningIcon, false, { "Replace", "Cancel" } },
    { "delete", "Delete Preset", "Delete the user preset \"My Lead Vocal\"? This moves the file to the trash.", juce::MessageBoxIconType::WarningIcon, false, { "Delete", "Cancel" } },
    { "message", "Could Not Save Preset", "Enter a preset name.", juce::MessageBoxIconType::WarningIcon, false, { "OK" } },
    { "folder", "Could Not Open Presets Folder", "No file manager could be started to show it (xdg-open is missing or failed). The presets are in\n/home/user/.config/Brindlow/RW-Glide/Presets", juce::MessageBoxIconType::WarningIcon, false, { "OK" } },
};

// The caller owns the window, and the look-and-feel passed in must outlive its use by the window.
std::unique_ptr<juce::AlertWindow> makeDialog (const DialogKind& kind, VintageLookAndFeel& lookAndFeel)
{
    auto window = std::make_unique<juce::AlertWindow> (kind.title, kind.message, kind.icon);
    window->setLookAndFeel (&lookAndFeel);

    if (kind.hasNameField)
        window->addTextEditor ("name", "My Vox", "Name:", false);

    for (const auto* button : kind.buttons)
        window->addButton (button, 0);

    return window;
}

/** What the look-and-feel draws for window's box without its text, at scale. */
juce::Image drawBox (VintageLookAndFeel& lookAndFeel, juce::AlertWindow& window, float scale)
{
    // The image is the window size times the scale, rounded. For example, 300 x 140 at 0.75 gives
    // 225 x 105. It starts fully transparent.
    juce::Image image (juce::Image::ARGB, juce::roundToInt (scale * (float) window.getWidth()), juce::roundToInt (scale * (float) window.getHeight()), true);
    juce::Graphics g (image);
    // The look then draws in window units while pixels land at the scaled size.
    g.addTransform (juce::AffineTransform::scale (scale));
    // An empty layout keeps the message text out of the drawing, so only the box and icon can
    // differ.
    juce::TextLayout noText;
    lookAndFeel.drawAlertBox (g, window, window.getLocalBounds(), noText);
    return image;
}

/** The smallest rectangle (in unscaled units) holding every pixel where a and b differ; empty when none. */
juce::Rectangle<float> differingArea (const juce::Image& a, const juce::Image& b, float scale)
{
    juce::Rectangle<int> area;
    bool any = false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
            {
                const juce::Rectangle<int> pixel (x, y, 1, 1);
                // The flag stops the first differing pixel from being joined with the default
                // rectangle at the origin. For example, pixels (10, 4) and (12, 7) give (10, 4, 3,
                // 4).
                area = any ? area.getUnion (pixel) : pixel;
                any = true;
            }

    // Maps pixels back to window units. At scale 2 the example becomes (5, 2, 1.5, 2), ready to
    // compare with the layout boxes.
    return area.toFloat() / scale;
}

TEST (DialogLook, IconStandsBesideTheTextWithinTheWindow)
{
    VintageLookAndFeel lookAndFeel (nullptr);

    for (const auto& kind : dialogKinds)
    {
        SCOPED_TRACE (kind.file);
        auto window = makeDialog (kind, lookAndFeel);
        const auto bounds = window->getLocalBounds().toFloat();
        const bool hasIcon = kind.icon != juce::MessageBoxIconType::NoIcon;
        // Computed from the bounds alone; the pixel checks below compare the drawing against it.
        const auto layout = VintageLookAndFeel::alertBoxLayout (window->getLocalBounds(), hasIcon);

        EXPECT_EQ (layout.icon.isEmpty(), ! hasIcon);
        EXPECT_TRUE (bounds.contains (layout.text));

        // Every one of the editor's dialogs is rendered at 75, 100 and 200 %, for looking at.
        for (const float scale : { 0.75f, 1.0f, 2.0f })
            testpng::write (window->createComponentSnapshot (window->getLocalBounds(), true, scale),
                            juce::File (RWGL_DIALOG_RENDER_DIR)
                                .getChildFile (juce::String (kind.file) + "-" + juce::String (juce::roundToInt (scale * 100.0f)) + ".png"));

        if (! hasIcon)
            continue;

        // Needs a gap of at least 8 units between the icon's right edge and the text.
        EXPECT_LE (layout.icon.getRight() + 8.0f, layout.text.getX()) << "beside the text, not behind it";
        EXPECT_LE (layout.icon.getHeight(), 48.0f) << "the size of a line or two of text";

        // The icon is what a dialog of the same size without one lacks: it must lie inside the
        // window, away from its edges, and outside the text.
        juce::AlertWindow plain (kind.title, kind.message, juce::MessageBoxIconType::NoIcon);
        plain.setLookAndFeel (&lookAndFeel);
        // With equal sizes the box outlines match, so the diff holds only the icon.
        plain.setSize (window->getWidth(), window->getHeight());

        for (const float scale : { 1.0f, 2.0f })
        {
            const auto icon = differingArea (drawBox (lookAndFeel, *window, scale), drawBox (lookAndFeel, plain, scale), scale);
            EXPECT_FALSE (icon.isEmpty()) << "no icon drawn at " << scale;
            // Checks that the icon stays at least 6 units inside every edge.
            EXPECT_TRUE (bounds.reduced (6.0f).contains (icon)) << "clipped at the edges at " << scale << ": " << icon.toString();
            EXPECT_FALSE (icon.intersects (layout.text)) << "behind the text at " << scale << ": " << icon.toString();
            // One unit of slack allows antialiased edges just outside the layout rectangle.
            EXPECT_TRUE (layout.icon.expanded (1.0f).contains (icon)) << icon.toString();
        }

        plain.setLookAndFeel (nullptr);
    }
}

TEST (DialogLook, DialogsAndTheirFieldsTakeThePanelsColours)
{
    VintageLookAndFeel lookAndFeel (nullptr);
    auto window = makeDialog (dialogKinds[0], lookAndFeel);
    auto* field = window->getTextEditor ("name");
    ASSERT_NE (field, nullptr);

    EXPECT_EQ (window->findColour (juce::AlertWindow::textColourId), UiPalette::cream);
    EXPECT_EQ (window->findColour (juce::AlertWindow::backgroundColourId), UiPalette::capDark);
    EXPECT_EQ (field->findColour (juce::TextEditor::textColourId), UiPalette::cream);
    EXPECT_EQ (field->findColour (juce::TextEditor::focusedOutlineColourId), UiPalette::amber);

    // Sampled where the box, the field and a button lie: warm dark greys, not LookAndFeel_V4's blue-grey.
    const auto image = window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f);
    const auto* button = window->getChildComponent (window->getNumChildComponents() - 1);
    // The points are 8 px above the bottom centre, 4 px inside the field's right edge and 6 px
    // into the last button. All sit next to text rather than on it.
    const juce::Point<int> samples[] = { { window->getWidth() / 2, window->getHeight() - 8 },
                                         field->getBounds().getCentre().withX (field->getRight() - 4),
                                         button->getBounds().getCentre().withX (button->getX() + 6) };

    for (const auto& point : samples)
    {
        const auto colour = image.getPixelAt (point.x, point.y);
        // Red at least equal to blue means a warm tone; a brightness under 0.35 means a dark one.
        EXPECT_GE (colour.getRed(), colour.getBlue()) << point.toString() << " " << colour.toDisplayString (true);
        EXPECT_LT (colour.getBrightness(), 0.35f) << point.toString();
    }

    window->setLookAndFeel (nullptr);
}

TEST (DialogLook, AMenuInAnOpaqueWindowHasSquareCorners)
{
    VintageLookAndFeel lookAndFeel (nullptr);
    juce::Component parent;

    for (const bool insideParent : { false, true })
    {
        SCOPED_TRACE (insideParent ? "menu inside a component" : "menu in a window of its own");
        auto options = juce::PopupMenu::Options();

        if (insideParent)
            options = options.withParentComponent (&parent);

        // The window's pixels before the menu draws: white, as an opaque X window shows them.
        juce::Image image (juce::Image::ARGB, 120, 80, false);
        // Opaque white stands in for the window's pixels, so a corner left undrawn stays white.
        image.clear (image.getBounds(), juce::Colours::white);
        juce::Graphics g (image);
        lookAndFeel.drawPopupMenuBackgroundWithOptions (g, 120, 80, options);

        // Round corners are allowed when the menu sits inside a component or the desktop allows
        // see-through windows.
        const bool round = VintageLookAndFeel::popupMenuCornersCanBeRound (options);
        EXPECT_EQ (round, insideParent || juce::Desktop::canUseSemiTransparentWindows());

        // A corner stays white exactly when the corners are round; square corners paint over all
        // four.
        for (const auto& corner : { juce::Point<int> (0, 0), { 119, 0 }, { 0, 79 }, { 119, 79 } })
            EXPECT_EQ (image.getPixelAt (corner.x, corner.y) == juce::Colours::white, round) << corner.toString();
    }
}
} // namespace
