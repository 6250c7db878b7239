#pragma once

// How the preset menu fits the space it opens in: which rows are shown as they are, where the
// columns break, how tall the rows are, and which runs of entries go into sub-menus when they cannot
// all be rows. A pure function of the screen, the selector's place, the scale and the rows' sizes;
// the sizes and the placement follow JUCE 7's popup menu (LookAndFeel_V4's item sizes, the menu
// under or over its target, sub-menus beside their item). Message thread (may allocate).

#include "ui/presets/PresetMenuModel.h"

#include <functional>
#include <vector>

namespace rwgl7304::ui
{
/** A rectangle in a screen's pixels. */
struct PresetMenuBox
{
    int x = 0, y = 0, width = 0, height = 0;

    int bottom() const noexcept { return y + height; }
    int right() const noexcept { return x + width; }
};

struct PresetMenuSpace
{
    PresetMenuBox screen;   ///< the display's user area (its total area less the safe-area insets)
    PresetMenuBox selector; ///< the selector's bounds on that screen
    float scale = 1.0f;     ///< the menu's scale: screen pixels per menu unit
};

/** The menu's sizes in its own units. */
struct PresetMenuMetrics
{
    int standardItemHeight = 20; ///< the selector's usual row
    int shortestItemHeight = 18; ///< the shortest row its font still reads in (the font's height * 1.3)
    int border = 2;              ///< the menu's border
    /** The text's width in the menu's font, in menu units. */
    std::function<int (const juce::String&)> textWidth;
};

/** One line of the laid-out menu: an entry, a column break before it, and for an item whose subMenu
    is not empty, the sub-menu it opens (its id is then 0). */
struct PresetMenuLine
{
    PresetMenuEntry entry;
    bool columnBreakBefore = false;
    /** The text's width in the menu's font; measured once. */
    int textWidth = 0;
    std::vector<PresetMenuLine> subMenu;
};

struct PresetMenuLayout
{
    /** Every row's height; the standard one unless the menu needs shorter rows to fit. */
    int itemHeight = 0;
    std::vector<PresetMenuLine> lines;
};

/** Lays out the entries of buildPresetMenuEntries so that the menu and each sub-menu fit on the
    screen whole, with no name cut and no scrolling, and the menu itself where JUCE puts it: under
    the selector, or over it when there is more room there, without covering it. It tries, in turn,
    every entry as a row in columns; the user presets in sub-menus by ranges of names ("A - F"),
    nested where one level is not enough; then the factory categories too as sub-menus under their
    headings; then one sub-menu for the factory and one for the user presets. Each with the
    standard rows, then shorter ones. The order and the headings stay; the actions (everything after
    the separator) stay rows of the menu itself. When nothing fits the space beside the selector,
    the last try is allowed to cover it. */
PresetMenuLayout layOutPresetMenu (const std::vector<PresetMenuEntry>& entries, const PresetMenuSpace& space,
                                   const PresetMenuMetrics& metrics);

/** The sizes JUCE gives a line of a menu with rows of itemHeight, in menu units. */
struct PresetMenuLineSize
{
    int width = 0, height = 0;
};
PresetMenuLineSize presetMenuLineSize (const PresetMenuEntry& entry, int textWidth, int itemHeight, int shortestItemHeight) noexcept;

/** The size of a menu of these lines (columns, borders) as JUCE works it out, and whether a column
    is narrowed below its widest line (a name cut) within maxWidth. */
struct PresetMenuSize
{
    int width = 0, height = 0;
    bool cut = false;
};
PresetMenuSize presetMenuSize (const std::vector<PresetMenuLine>& lines, const PresetMenuMetrics& metrics, int itemHeight, int maxWidth);
} // namespace rwgl7304::ui
