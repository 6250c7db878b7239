/*
 * Builds segment switches and toggles from the raw fields of a table row. Null labels are skipped,
 * and a null name, faces or description leaves that property unset. Faces are loaded through
 * UiImageResources, and the fonts pointer is handed to the new control.
 */
#include "ui/panel/ControlRows.h"

namespace rwgl7304::ui::panel
{
std::unique_ptr<SegmentSwitch> makeSwitch (const std::array<const char*, 3>& labels, const char* name, const char* faces,
                                           const UiFonts& fonts, UiImageResources& images)
{
    juce::StringArray segments;

    // Every non-null label becomes a segment; nulls are skipped wherever they occur.
    for (const auto* label : labels)
        if (label != nullptr)
            segments.add (label);

    auto made = std::make_unique<SegmentSwitch> (segments, &fonts);

    if (name != nullptr)
        made->setName (name);

    if (faces != nullptr)
        loadSwitchImages (images, *made, faces);

    return made;
}

std::unique_ptr<StencilToggle> makeToggle (const char* label, bool showsLamp, bool latching, const char* faces, const char* name,
                                           const char* description, const UiFonts& fonts, UiImageResources& images)
{
    auto made = std::make_unique<StencilToggle> (juce::String::fromUTF8 (label), showsLamp, &fonts);

    // Keys that do not latch are set not to toggle their state when clicked.
    if (! latching)
        made->setClickingTogglesState (false);

    if (faces != nullptr)
        loadToggleImages (images, *made, faces);

    if (name != nullptr)
        made->setName (name);

    if (description != nullptr)
        made->setDescription (description);

    return made;
}
} // namespace rwgl7304::ui::panel
