#include "ui/presets/PresetMenuLayout.h"

#include <gtest/gtest.h>

namespace
{
using namespace rwgl7304;
using namespace rwgl7304::ui;
using Kind = PresetMenuEntry::Kind;
using Lines = std::vector<PresetMenuLine>;

/** The selector's metrics: rows of its label's height (38 design pixels), the bold 13.5 font's
    rows of 18 at the shortest, about 7.5 pixels a character. */
PresetMenuMetrics selectorMetrics()
{
    PresetMenuMetrics metrics;
    metrics.standardItemHeight = 38;
    metrics.shortestItemHeight = 18;
    metrics.border = 2;
    metrics.textWidth = [] (const juce::String& text) { return (text.length() * 15 + 1) / 2; };
    return metrics;
}

juce::Array<juce::File> userFiles (int count)
{
    juce::Array<juce::File> files;
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);

    for (int i = 0; i < count; ++i)
        files.add (folder.getChildFile ("Preset number " + juce::String (i).paddedLeft ('0', 5) + ".rwgl7304preset"));

    return files;
}

std::vector<PresetMenuEntry> menuFor (int userCount)
{
    return buildPresetMenuEntries (getFactoryPresets(), getFactoryPresetDisplayOrder(), userFiles (userCount), userCount > 0 ? "Preset number 00000" : "");
}

/** The editor at the screen's top left under a 30-pixel title bar, its selector where the panel puts it. */
PresetMenuSpace spaceOn (int width, int height, int percent)
{
    const auto s = (float) percent / 100.0f;
    const auto at = [s] (int v) { return juce::roundToInt ((float) v * s); };
    return { { 0, 0, width, height }, { at (640), 30 + at (4), at (336), at (44) }, s };
}

void collectItems (const Lines& lines, std::vector<PresetMenuEntry>& items)
{
    for (const auto& line : lines)
    {
        if (! line.subMenu.empty())
            collectItems (line.subMenu, items);
        else if (line.entry.kind == Kind::item)
            items.push_back (line.entry);
    }
}

int depthOf (const Lines& lines)
{
    int depth = 0;

    for (const auto& line : lines)
        if (! line.subMenu.empty())
            depth = juce::jmax (depth, 1 + depthOf (line.subMenu));

    return depth;
}

/** Whether a line of the menu, or of a sub-menu, shows text (a heading or a sub-menu's name). */
bool names (const Lines& lines, const juce::String& text)
{
    return std::any_of (lines.begin(), lines.end(), [&] (const PresetMenuLine& line) {
        return (line.entry.kind == Kind::heading || ! line.subMenu.empty()) && (line.entry.text == text || names (line.subMenu, text));
    });
}

/** Every sub-menu whole on the screen: no scrolling, no name cut, no wider than the screen. */
void expectSubMenusFit (const Lines& lines, int itemHeight, const PresetMenuBox& screen, const juce::String& path)
{
    for (const auto& line : lines)
    {
        if (line.subMenu.empty())
            continue;

        const auto size = presetMenuSize (line.subMenu, selectorMetrics(), itemHeight, screen.width - 24);
        EXPECT_FALSE (size.cut) << path << line.entry.text;
        EXPECT_LE (size.height, screen.height - 24) << path << line.entry.text;
        EXPECT_LE (size.width, screen.width - 24) << path << line.entry.text;
        expectSubMenusFit (line.subMenu, itemHeight, screen, path + line.entry.text + " > ");
    }
}

TEST (PresetMenuLayout, EveryEntryInReachOnEveryScreenScaleAndCount)
{
    const struct
    {
        int width, height, percent, users;
        int depth; ///< how deep the sub-menus go: 0 every entry a row
    } cases[] = {
        { 640, 480, 100, 0, 1 },
        { 640, 480, 100, 100, 1 },
        { 640, 480, 75, 1000, 1 },
        { 640, 480, 200, 10000, 4 },
        { 1024, 768, 75, 0, 0 },
        { 1024, 768, 75, 1000, 1 },
        { 1024, 768, 200, 60, 1 },
        { 1280, 1024, 100, 10, 0 },
        { 1920, 1080, 100, 0, 0 },
        { 1920, 1080, 100, 100, 0 },
        { 1920, 1080, 100, 1000, 1 },
        { 1920, 1080, 200, 60, 1 },
        { 1920, 1080, 75, 10000, 1 },
        { 3840, 2160, 100, 10000, 1 },
        { 3840, 2160, 200, 10000, 1 },
        { 3840, 2160, 200, 60, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height) + " at " + juce::String (c.percent) + " % with "
                      + juce::String (c.users) + " user presets");
        const auto entries = menuFor (c.users);
        const auto space = spaceOn (c.width, c.height, c.percent);
        const auto layout = layOutPresetMenu (entries, space, selectorMetrics());
        const auto scale = space.scale;
        const PresetMenuBox screen { 0, 0, juce::roundToInt ((float) c.width / scale), juce::roundToInt ((float) c.height / scale) };
        const PresetMenuBox selector { juce::roundToInt ((float) space.selector.x / scale), juce::roundToInt ((float) space.selector.y / scale),
                                       juce::roundToInt ((float) space.selector.width / scale),
                                       juce::roundToInt ((float) space.selector.height / scale) };

        EXPECT_EQ (depthOf (layout.lines), c.depth);
        EXPECT_GE (layout.itemHeight, 18) << "rows the font reads in";

        // The items in their order, none lost; the actions last and in the menu itself.
        std::vector<PresetMenuEntry> items, wanted;
        collectItems (layout.lines, items);

        for (const auto& entry : entries)
            if (entry.kind == Kind::item)
                wanted.push_back (entry);

        ASSERT_EQ (items.size(), wanted.size());

        for (size_t i = 0; i < items.size(); ++i)
            ASSERT_TRUE (items[i].id == wanted[i].id && items[i].text == wanted[i].text && items[i].enabled == wanted[i].enabled) << i;

        ASSERT_GE (layout.lines.size(), 5u);
        const auto actions = layout.lines.end() - 5;
        EXPECT_EQ (actions->entry.kind, Kind::separator);

        for (auto line = actions + 1; line != layout.lines.end(); ++line)
            EXPECT_TRUE (line->subMenu.empty() && line->entry.id >= PresetMenuIds::saveAs && line->entry.id <= PresetMenuIds::openFolder) << line->entry.text;

        // The menu whole under the selector (or over it), not scrolling, no name cut.
        const auto size = presetMenuSize (layout.lines, selectorMetrics(), layout.itemHeight, screen.width - 24);
        const int under = screen.bottom() - selector.bottom(), over = selector.y;
        EXPECT_FALSE (size.cut);
        EXPECT_LE (size.width, screen.width - 24);
        EXPECT_LE ((float) size.width * scale, (float) c.width);
        EXPECT_LE (size.height, under >= over ? under - 6 : over - 1) << "beside the selector";
        expectSubMenusFit (layout.lines, layout.itemHeight, screen, {});

        // Headings stay: each one names a heading or the sub-menu of its presets, but for the user
        // presets' own sub-menu.
        for (const auto& entry : entries)
            if (entry.kind == Kind::heading)
                EXPECT_TRUE (names (layout.lines, entry.text) || (entry.text == "USER" && names (layout.lines, "User Presets"))) << entry.text;
    }
}

TEST (PresetMenuLayout, RangesAreNamedByTheirFirstAndLastNames)
{
    // 1000 presets on a 1920 x 1080 screen: sub-menus of user presets in their order, named by their ends.
    const auto layout = layOutPresetMenu (menuFor (1000), spaceOn (1920, 1080, 100), selectorMetrics());
    Lines ranges;

    for (const auto& line : layout.lines)
        if (! line.subMenu.empty() && userPresetIndexOfItem (line.subMenu.front().entry.id) >= 0)
            ranges.push_back (line);

    ASSERT_GE (ranges.size(), 2u);
    EXPECT_EQ (ranges.front().entry.text, juce::String::fromUTF8 ("Preset number 00000 \xe2\x80\x93 ") + ranges.front().subMenu.back().entry.text.substring (14));

    for (size_t i = 1; i < ranges.size(); ++i)
        EXPECT_LE (std::abs ((int) ranges[i].subMenu.size() - (int) ranges[0].subMenu.size()), 1) << "even ranges";
}

TEST (PresetMenuLayout, LineSizesAreJucesOwn)
{
    // LookAndFeel_V4's sizes: text and two row heights for an item, a tenth of a row for a
    // separator; a heading one and a half of the font's rows tall, a quarter wider.
    const PresetMenuEntry item { Kind::item, "x", 1, true }, heading { Kind::heading, "x", 0, true }, separator { Kind::separator, {}, 0, true };
    EXPECT_EQ (presetMenuLineSize (item, 100, 38, 18).width, 176);
    EXPECT_EQ (presetMenuLineSize (item, 100, 38, 18).height, 38);
    EXPECT_EQ (presetMenuLineSize (separator, 0, 38, 18).height, 3);
    EXPECT_EQ (presetMenuLineSize (heading, 100, 38, 18).width, 170);
    EXPECT_EQ (presetMenuLineSize (heading, 100, 38, 18).height, 27);

    // Columns as wide as their widest line and the borders; a column narrowed to the menu's width
    // over the columns less two is a cut name.
    Lines lines (6, PresetMenuLine { item, false, 100 });
    lines[3].columnBreakBefore = true;
    EXPECT_EQ (presetMenuSize (lines, selectorMetrics(), 38, 1000).width, 2 * 180);
    EXPECT_EQ (presetMenuSize (lines, selectorMetrics(), 38, 1000).height, 3 * 38 + 4);
    lines[1].columnBreakBefore = lines[2].columnBreakBefore = lines[4].columnBreakBefore = true;
    EXPECT_FALSE (presetMenuSize (lines, selectorMetrics(), 38, 540).cut);
    EXPECT_TRUE (presetMenuSize (lines, selectorMetrics(), 38, 539).cut);
}
} // namespace
