#include "ui/presets/PresetMenuLayout.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace rwgl7304::ui
{
namespace
{
using Kind = PresetMenuEntry::Kind;
using Lines = std::vector<PresetMenuLine>;

/** The longest part of a range's name: long enough to tell names apart, short enough for the row. */
constexpr int rangeNameLength = 20;

bool isUserItem (const PresetMenuEntry& entry)
{
    return entry.kind == Kind::item && userPresetIndexOfItem (entry.id) >= 0;
}

PresetMenuLine lineOf (const PresetMenuEntry& entry, const PresetMenuMetrics& metrics)
{
    PresetMenuLine line;
    line.entry = entry;
    line.textWidth = entry.kind == Kind::separator || ! metrics.textWidth ? 0 : metrics.textWidth (entry.text);
    return line;
}

PresetMenuLine subMenuLine (const juce::String& text, Lines children, const PresetMenuMetrics& metrics)
{
    auto line = lineOf ({ Kind::item, text, 0, true }, metrics);
    line.subMenu = std::move (children);
    return line;
}

std::vector<PresetMenuEntry> entriesOf (const Lines& lines)
{
    std::vector<PresetMenuEntry> entries;
    entries.reserve (lines.size());

    for (const auto& line : lines)
        entries.push_back (line.entry);

    return entries;
}

/** The menu in its three parts: the factory entries, the user items (under their heading, left
    out), and the separator with the actions. */
struct MenuParts
{
    Lines factory, user, actions;
};

MenuParts splitMenu (const std::vector<PresetMenuEntry>& entries, const PresetMenuMetrics& metrics)
{
    MenuParts parts;
    size_t i = 0;

    for (; i < entries.size() && entries[i].kind != Kind::separator; ++i)
    {
        const bool userHeading = entries[i].kind == Kind::heading && i + 1 < entries.size() && isUserItem (entries[i + 1]);

        if (isUserItem (entries[i]))
            parts.user.push_back (lineOf (entries[i], metrics));
        else if (! userHeading)
            parts.factory.push_back (lineOf (entries[i], metrics));
    }

    for (; i < entries.size(); ++i)
        parts.actions.push_back (lineOf (entries[i], metrics));

    return parts;
}

/** The user part's heading as buildPresetMenuEntries names it. */
juce::String userHeadingOf (const std::vector<PresetMenuEntry>& entries)
{
    for (size_t i = 0; i + 1 < entries.size(); ++i)
        if (entries[i].kind == Kind::heading && isUserItem (entries[i + 1]))
            return entries[i].text;

    return "USER";
}

/** The factory entries with each category (a heading over items) as a sub-menu under its name; a
    heading over a heading ("FACTORY") and the items before any heading stay as they are. */
Lines factoryByCategory (const Lines& factory, const PresetMenuMetrics& metrics)
{
    Lines lines;

    for (size_t i = 0; i < factory.size();)
    {
        const auto& line = factory[i];

        if (line.entry.kind != Kind::heading || i + 1 >= factory.size() || factory[i + 1].entry.kind != Kind::item)
        {
            lines.push_back (line);
            ++i;
            continue;
        }

        Lines items;

        for (++i; i < factory.size() && factory[i].entry.kind == Kind::item; ++i)
            items.push_back (factory[i]);

        lines.push_back (subMenuLine (line.entry.text, std::move (items), metrics));
    }

    return lines;
}

juce::String shortened (const juce::String& name, int length)
{
    return name.length() <= length ? name : name.substring (0, length - 1).trimEnd() + juce::String::fromUTF8 ("\xe2\x80\xa6");
}

/** "first - last", the last name without the words it shares with the first ("Take 01 - 40"), each
    shortened as far as the row's width needs. */
juce::String rangeName (const juce::String& first, const juce::String& last, const PresetMenuMetrics& metrics, int maxTextWidth)
{
    int shared = 0;

    for (int i = 0; i < juce::jmin (first.length(), last.length()) && first[i] == last[i]; ++i)
        if (first[i] == ' ')
            shared = i + 1;

    const auto tail = last.substring (shared);
    juce::String name;

    for (int length = rangeNameLength; length >= 4; --length)
    {
        name = first == last ? shortened (first, length) : shortened (first, length) + juce::String::fromUTF8 (" \xe2\x80\x93 ") + shortened (tail, length);

        if (! metrics.textWidth || metrics.textWidth (name) <= maxTextWidth)
            break;
    }

    return name;
}

const PresetMenuLine& firstItem (const PresetMenuLine& line)
{
    return line.subMenu.empty() ? line : firstItem (line.subMenu.front());
}

const PresetMenuLine& lastItem (const PresetMenuLine& line)
{
    return line.subMenu.empty() ? line : lastItem (line.subMenu.back());
}

/** Splits lines into `groups` runs as even as can be, each a sub-menu named by its range. */
Lines rangesOf (Lines lines, size_t groups, const PresetMenuMetrics& metrics, int maxTextWidth)
{
    Lines ranges;
    groups = juce::jlimit<size_t> (1, juce::jmax<size_t> (1, lines.size()), groups);

    for (size_t g = 0, begin = 0; g < groups; ++g)
    {
        const auto end = (lines.size() * (g + 1)) / groups;
        Lines part (std::make_move_iterator (lines.begin() + (std::ptrdiff_t) begin), std::make_move_iterator (lines.begin() + (std::ptrdiff_t) end));
        const auto name = rangeName (firstItem (part.front()).entry.text, lastItem (part.back()).entry.text, metrics, maxTextWidth);
        ranges.push_back (subMenuLine (name, std::move (part), metrics));
        begin = end;
    }

    return ranges;
}

/** The space and the rules one laying out works with, at one row height. */
struct Frame
{
    const PresetMenuMetrics& metrics;
    int itemHeight = 0;
    PresetMenuBox screen;   ///< in menu units
    PresetMenuBox selector; ///< in menu units
    int minimumWidth = 0;   ///< the menu's (the selector's width); sub-menus have none

    /** JUCE's limits for a menu window: all of the screen less 24 units each way. */
    int maxMenuWidth() const { return screen.width - 24; }
    int maxMenuHeight() const { return screen.height - 24; }

    /** The tallest the menu may be to open under the selector, or over it where JUCE puts it there,
        without covering it. */
    int heightBesideSelector() const
    {
        const int under = screen.bottom() - selector.bottom(), over = selector.y - screen.y;
        return juce::jmin (maxMenuHeight(), under >= over ? under - 6 : over - 1);
    }

    /** The widest text a row of one column holds. */
    int maxTextWidth() const { return maxMenuWidth() - 2 * itemHeight - 2 * metrics.border; }

    /** A sub-menu opens beside its item: half the screen, or one column wherever there is room. */
    int subMenuWidth() const { return (maxMenuWidth() - 36) / 2; }

    std::vector<int> heightsOf (const Lines& lines) const
    {
        std::vector<int> heights;
        heights.reserve (lines.size());

        for (const auto& line : lines)
            heights.push_back (presetMenuLineSize (line.entry, line.textWidth, itemHeight, metrics.shortestItemHeight).height);

        return heights;
    }

    /** Breaks the lines into columns no taller than height and reports the menu's size. */
    PresetMenuSize arrange (Lines& lines, int height, int minimum) const
    {
        const auto minWidth = juce::jmin (minimum, maxMenuWidth());

        for (auto& line : lines)
            line.columnBreakBefore = false;

        const auto starts = presetMenuColumnStarts (entriesOf (lines), heightsOf (lines), height - 2 * metrics.border);

        for (const auto start : starts)
            lines[start].columnBreakBefore = true;

        auto size = presetMenuSize (lines, metrics, itemHeight, maxMenuWidth());

        if (minWidth > size.width)
        {
            // JUCE widens a narrow menu by sharing the width out evenly.
            const auto columns = (int) starts.size() + 1;
            size.width = minWidth;

            for (size_t begin = 0, c = 0; begin < lines.size(); ++c)
            {
                const auto end = c < starts.size() ? starts[c] : lines.size();
                const PresetMenuSize one = presetMenuSize (Lines (lines.begin() + (std::ptrdiff_t) begin, lines.begin() + (std::ptrdiff_t) end),
                                                           metrics, itemHeight, maxMenuWidth());
                size.cut = size.cut || one.width > minWidth / columns;
                begin = end;
            }
        }

        return size;
    }

    bool fitsAsSubMenu (Lines& lines) const
    {
        if (std::all_of (lines.begin(), lines.end(), [] (const PresetMenuLine& l) { return l.entry.kind == Kind::item; }))
            return fitItemsAsSubMenu (lines);

        // Headings cannot go into ranges: such a menu may be as wide as the screen (JUCE moves it
        // over its parent menu where there is no room beside it).
        const auto size = arrange (lines, maxMenuHeight(), 0);
        return ! size.cut && size.height <= maxMenuHeight() && size.width <= maxMenuWidth();
    }

    /** The same for rows alone, without trying column breaks: as many even columns as the screen's
        height needs, the widest row's width each (a sub-menu of thousands is tried many times). */
    bool fitItemsAsSubMenu (Lines& lines) const
    {
        const auto rows = (size_t) juce::jmax (1, (maxMenuHeight() - 2 * metrics.border) / juce::jmax (1, itemHeight));
        const auto columns = (lines.size() + rows - 1) / rows;
        const auto widest = std::accumulate (lines.begin(), lines.end(), 0, [] (int w, const PresetMenuLine& l) { return juce::jmax (w, l.textWidth); });
        const auto columnWidth = juce::jmax (itemHeight, widest + 2 * itemHeight) + 2 * metrics.border;

        if (columns > 1 && (int) columns * columnWidth > subMenuWidth())
            return false;

        if (columnWidth > maxMenuWidth() / juce::jmax (1, (int) columns - 2))
            return false;

        const auto perColumn = columns > 0 ? (lines.size() + columns - 1) / columns : rows;

        for (size_t i = 0; i < lines.size(); ++i)
            lines[i].columnBreakBefore = i > 0 && i % perColumn == 0;

        return true;
    }

    /** Lays out every sub-menu under lines, splitting one of items that does not fit into ranges;
        false when one still does not fit. */
    bool fitSubMenus (Lines& lines) const
    {
        for (auto& line : lines)
        {
            if (line.subMenu.empty())
                continue;

            if (! fitSubMenus (line.subMenu))
                return false;

            if (fitsAsSubMenu (line.subMenu))
                continue;

            if (std::any_of (line.subMenu.begin(), line.subMenu.end(), [] (const PresetMenuLine& l) { return l.entry.kind != Kind::item; }))
                return false;

            line.subMenu = nestToFit (std::move (line.subMenu));

            if (! fitsAsSubMenu (line.subMenu))
                return false;
        }

        return true;
    }

    /** Items too many for one sub-menu as ranges of them, as few as fit, nested as deep as needed. */
    Lines nestToFit (Lines items) const
    {
        if (items.size() < 2 || fitsAsSubMenu (items))
            return items;

        const auto widest = std::accumulate (items.begin(), items.end(), 0, [] (int w, const PresetMenuLine& l) { return juce::jmax (w, l.textWidth); });
        const auto capacity = subMenuCapacity (widest);
        const auto groups = juce::jlimit<size_t> (2, items.size(), (items.size() + capacity - 1) / capacity);

        // A row too wide for the screen stays too wide in a range of its own.
        if (groups == items.size())
            return items;

        auto ranges = rangesOf (std::move (items), groups, metrics, maxTextWidth());

        for (auto& range : ranges)
            range.subMenu = nestToFit (std::move (range.subMenu));

        return fitsAsSubMenu (ranges) ? ranges : nestToFit (std::move (ranges));
    }

    bool fitsAsMenu (Lines& lines, int height) const
    {
        const auto size = arrange (lines, height, minimumWidth);
        return ! size.cut && size.height <= height && size.width <= maxMenuWidth();
    }

    /** How many rows of this many a sub-menu holds: its columns of the screen's height, as many as
        the widest of them leaves room for beside its item (one at least). */
    size_t subMenuCapacity (int widestText) const
    {
        const auto rows = (maxMenuHeight() - 2 * metrics.border) / juce::jmax (1, itemHeight);
        const auto column = juce::jmax (itemHeight, widestText + 2 * itemHeight) + 2 * metrics.border;
        const auto columns = juce::jmax (1, subMenuWidth() / juce::jmax (1, column));
        return (size_t) juce::jmax (1, rows) * (size_t) columns;
    }
};

/** The user items as `groups` sub-menus of ranges, each nested as deep as its size needs. */
Lines userRanges (const Lines& user, size_t groups, const Frame& frame)
{
    auto ranges = rangesOf (user, groups, frame.metrics, frame.maxTextWidth());

    for (auto& range : ranges)
        range.subMenu = frame.nestToFit (std::move (range.subMenu));

    return ranges;
}

enum class Shape
{
    rows,              ///< every entry a row
    userRanges,        ///< the user presets in sub-menus by ranges
    factoryCategories, ///< and the factory categories in sub-menus
    twoSubMenus,       ///< the factory presets in one sub-menu, the user presets' ranges in another
};

Lines withUserPart (Lines lines, const juce::String& heading, Lines user, const Lines& actions, const PresetMenuMetrics& metrics)
{
    if (! user.empty() && heading.isNotEmpty())
        lines.push_back (lineOf ({ Kind::heading, heading, 0, true }, metrics));

    lines.insert (lines.end(), std::make_move_iterator (user.begin()), std::make_move_iterator (user.end()));
    lines.insert (lines.end(), actions.begin(), actions.end());
    return lines;
}

/** The lines of one shape at the frame's row height that fit height, if any. */
std::optional<Lines> tryShape (Shape shape, const MenuParts& parts, const juce::String& userHeading, const Frame& frame, int height)
{
    const auto& metrics = frame.metrics;

    if (shape == Shape::rows)
    {
        auto lines = withUserPart (parts.factory, userHeading, parts.user, parts.actions, metrics);
        return frame.fitsAsMenu (lines, height) ? std::optional<Lines> (std::move (lines)) : std::nullopt;
    }

    Lines factory;

    if (shape == Shape::userRanges)
        factory = parts.factory;
    else if (shape == Shape::factoryCategories)
        factory = factoryByCategory (parts.factory, metrics);
    else
    {
        auto all = parts.factory;

        if (! frame.fitsAsSubMenu (all))
            all = factoryByCategory (parts.factory, metrics);

        factory.push_back (subMenuLine ("Factory Presets", std::move (all), metrics));
    }

    if (! frame.fitSubMenus (factory))
        return std::nullopt;

    const auto build = [&] (size_t groups) -> std::optional<Lines> {
        auto user = parts.user.empty() ? Lines() : userRanges (parts.user, groups, frame);

        if (shape == Shape::twoSubMenus && ! user.empty())
            user = { subMenuLine ("User Presets", std::move (user), metrics) };

        auto lines = withUserPart (factory, shape == Shape::twoSubMenus ? juce::String() : userHeading, std::move (user), parts.actions, metrics);

        if (! frame.fitsAsMenu (lines, height) || ! frame.fitSubMenus (lines))
            return std::nullopt;

        return lines;
    };

    if (parts.user.empty())
        return build (0);

    // As few ranges as hold the names in one sub-menu each; where the menu has no room for so
    // many, as many as it has room for, nested.
    const auto widest = std::accumulate (parts.user.begin(), parts.user.end(), 0, [] (int w, const PresetMenuLine& l) { return juce::jmax (w, l.textWidth); });
    const auto capacity = frame.subMenuCapacity (widest);
    const auto fewest = juce::jlimit<size_t> (1, parts.user.size(), (parts.user.size() + capacity - 1) / capacity);

    if (auto lines = build (fewest))
        return lines;

    size_t low = 1, high = fewest - 1;
    auto best = build (low);

    if (! best)
        return std::nullopt;

    while (low < high)
    {
        const auto middle = low + (high - low + 1) / 2;

        if (auto lines = build (middle))
        {
            best = std::move (lines);
            low = middle;
        }
        else
        {
            high = middle - 1;
        }
    }

    return best;
}

PresetMenuBox scaled (const PresetMenuBox& box, float scale)
{
    const auto at = [scale] (int v) { return juce::roundToInt ((float) v / scale); };
    return { at (box.x), at (box.y), at (box.right()) - at (box.x), at (box.bottom()) - at (box.y) };
}
} // namespace

PresetMenuLineSize presetMenuLineSize (const PresetMenuEntry& entry, int textWidth, int itemHeight, int shortestItemHeight) noexcept
{
    // LookAndFeel_V4::getIdealPopupMenuItemSize, and JUCE's section header on top of it.
    switch (entry.kind)
    {
        case Kind::separator: return { 50, juce::jlimit (1, 600, itemHeight / 10) };
        case Kind::heading:
        {
            const auto height = shortestItemHeight, width = textWidth + 2 * height;
            return { width + width / 4, juce::jlimit (1, 600, height + height / 2) };
        }
        case Kind::item: break;
    }

    return { textWidth + 2 * itemHeight, juce::jlimit (1, 600, itemHeight) };
}

PresetMenuSize presetMenuSize (const std::vector<PresetMenuLine>& lines, const PresetMenuMetrics& metrics, int itemHeight, int maxWidth)
{
    // JUCE's workOutManualSize: each column as wide as its widest line (a row's height at least)
    // and its borders, but no wider than the menu's width over the columns less two.
    std::vector<int> widths;
    int height = 0, column = 0, columnHeight = 0;

    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (i > 0 && lines[i].columnBreakBefore)
        {
            widths.push_back (column);
            height = juce::jmax (height, columnHeight);
            column = columnHeight = 0;
        }

        const auto size = presetMenuLineSize (lines[i].entry, lines[i].textWidth, itemHeight, metrics.shortestItemHeight);
        column = juce::jmax (column, size.width);
        columnHeight += size.height;
    }

    widths.push_back (column);
    height = juce::jmax (height, columnHeight);

    PresetMenuSize size;
    const auto cap = maxWidth / juce::jmax (1, (int) widths.size() - 2);

    for (const auto width : widths)
    {
        const auto wanted = juce::jmax (itemHeight, width) + 2 * metrics.border;
        size.cut = size.cut || wanted > cap;
        size.width += juce::jmin (cap, wanted);
    }

    size.height = height + 2 * metrics.border;
    return size;
}

PresetMenuLayout layOutPresetMenu (const std::vector<PresetMenuEntry>& entries, const PresetMenuSpace& space, const PresetMenuMetrics& metrics)
{
    const auto scale = juce::jmax (0.01f, space.scale);
    const auto parts = splitMenu (entries, metrics);
    const auto userHeading = userHeadingOf (entries);
    const auto standard = juce::jmax (1, metrics.standardItemHeight);
    const auto shortest = juce::jlimit (1, standard, metrics.shortestItemHeight);

    Frame frame { metrics, standard, scaled (space.screen, scale), scaled (space.selector, scale), 0 };
    frame.minimumWidth = frame.selector.width;

    std::vector<int> itemHeights;

    for (int itemHeight = standard; itemHeight > shortest; itemHeight -= 2)
        itemHeights.push_back (itemHeight);

    itemHeights.push_back (shortest);

    for (const auto shape : { Shape::rows, Shape::userRanges, Shape::factoryCategories, Shape::twoSubMenus })
    {
        // Shorter rows before sub-menus: a few presets too many for the screen stay rows. With
        // sub-menus, the usual rows or the shortest.
        for (const auto itemHeight : shape == Shape::rows ? itemHeights : std::vector<int> { standard, shortest })
        {
            frame.itemHeight = itemHeight;

            if (auto lines = tryShape (shape, parts, userHeading, frame, frame.heightBesideSelector()))
                return { itemHeight, std::move (*lines) };
        }
    }

    // No room beside the selector (a tiny screen at a large scale): cover it rather than scroll.
    frame.itemHeight = shortest;

    if (auto lines = tryShape (Shape::twoSubMenus, parts, userHeading, frame, frame.maxMenuHeight()))
        return { shortest, std::move (*lines) };

    auto lines = withUserPart (parts.factory, userHeading, parts.user, parts.actions, metrics);
    frame.arrange (lines, frame.maxMenuHeight(), frame.minimumWidth);
    return { shortest, std::move (lines) };
}
} // namespace rwgl7304::ui
