#pragma once

// The row types of the tables the editor's switches and toggles are made from, and the makers that
// build a control from its row. The panel's rows (PanelControls.h) carry the panel zoom; the
// header's (HeaderStrip.h) never do.

#include "ui/look/LayoutRectangles.h"
#include "ui/look/UiFonts.h"
#include "ui/look/UiImageResources.h"
#include "ui/widgets/SegmentSwitch.h"
#include "ui/widgets/StencilToggle.h"

#include <array>
#include <memory>

namespace rwgl7304::ui::panel
{
/** A segment switch: its segments, its faces, its parameter, its place and its hover help. */
template <typename Id>
struct SwitchRow
{
    Id id;
    std::array<const char*, 3> labels; ///< null after the last segment
    const char* name;                  ///< null: the labels joined by " / "
    const char* faces;                 ///< the faces "button_<faces>_<segment>_png"; null: drawn
    const char* parameterId;           ///< null: the owner handles the choice
    LayoutBox box;                     ///< canvas pixels
    const char* help;                  ///< null: none
};

/** A toggle, or a key that springs back. */
template <typename Id>
struct ToggleRow
{
    Id id;
    const char* label;
    bool showsLamp;
    bool latching;           ///< false: a key (undo, redo, copy)
    const char* faces;       ///< the faces "button_<faces>_off_png" etc.; null: drawn as a key
    const char* parameterId; ///< null: the owner handles the click
    bool inverted;           ///< lit while the parameter is off (the "In" toggles of bypass parameters)
    LayoutBox box;
    const char* name;        ///< null: the label
    const char* description; ///< null: none
    const char* help;
};

/** True when every row of `table` sits at the index of its id. */
template <typename Table>
constexpr bool rowsFollowTheirIds (const Table& table)
{
    for (size_t i = 0; i < table.size(); ++i)
        if (static_cast<size_t> (table[i].id) != i)
            return false;

    return true;
}

/** A switch made from its row's labels, name and faces; `fonts` must outlive it. */
std::unique_ptr<SegmentSwitch> makeSwitch (const std::array<const char*, 3>& labels, const char* name, const char* faces,
                                           const UiFonts& fonts, UiImageResources& images);

template <typename Id>
std::unique_ptr<SegmentSwitch> makeSwitch (const SwitchRow<Id>& row, const UiFonts& fonts, UiImageResources& images)
{
    return makeSwitch (row.labels, row.name, row.faces, fonts, images);
}

/** A toggle or key made from its row's label, lamp, latching, faces, name and description; `fonts`
    must outlive it. */
std::unique_ptr<StencilToggle> makeToggle (const char* label, bool showsLamp, bool latching, const char* faces, const char* name,
                                           const char* description, const UiFonts& fonts, UiImageResources& images);

template <typename Id>
std::unique_ptr<StencilToggle> makeToggle (const ToggleRow<Id>& row, const UiFonts& fonts, UiImageResources& images)
{
    return makeToggle (row.label, row.showsLamp, row.latching, row.faces, row.name, row.description, fonts, images);
}
} // namespace rwgl7304::ui::panel
