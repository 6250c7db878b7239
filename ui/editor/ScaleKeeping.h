#pragma once

// Whose size a host's window is: the user's chosen scale stays unless the user clearly chose another.

#include "ui/editor/EditorScaling.h"

#include <cstdint>
#include <cstdlib>

namespace rwgl7304::ui
{
struct ScaleKeeping
{
    /** A host window whose panel would be this many percent or fewer off the chosen scale is that
        scale with a few pixels to spare (a frame or a rounding of the host's), not a new choice. */
    static constexpr int fewPixelsPercent = 1;
    /** Sizes the host gives this soon after the editor opened or reached the screen are the host's
        own memory of its window (a saved session, a window it did not shrink), not the user's drag. */
    static constexpr uint32_t openingMs = 1000;
    /** Once a drag has changed the scale, the sizes that follow this soon are the same drag. */
    static constexpr uint32_t dragMs = 1000;
};

/** The panel's scale for a chosen percent, as the window's width at that percent gives it. */
inline float scaleForPercent (int percent) noexcept
{
    return static_cast<float> (editorSizeForPercent (percent).width) / static_cast<float> (EditorScaling::designWidth);
}

/** What the editor knows of the moment a host sizes its window. */
enum class HostSizing
{
    opening,  ///< the editor has just opened or reached the screen
    settled,  ///< any other time
    dragging, ///< a drag of the host's border has just changed the scale
};

/** Whether a window the host sizes to width x height keeps the chosen percent: while the editor is
    opening, always; during a drag, never; otherwise when the panel fitted into it would be within a
    few pixels of the chosen scale. Else the user dragged the window to a new size. */
inline bool hostSizeKeepsChosenScale (int width, int height, int chosenPercent, HostSizing sizing) noexcept
{
    if (sizing != HostSizing::settled)
        return sizing == HostSizing::opening;

    const auto fitted = placePanelInside (width, height);
    return fitted.scale > 0.0f && std::abs (fitted.percent - chosenPercent) <= ScaleKeeping::fewPixelsPercent;
}

/** The chosen scale shown in a window the host keeps at its own size: whole and centred, no larger
    than chosen (letter-boxed in a larger window), the menu showing the chosen percent. */
inline PanelPlacement placeChosenScaleInside (int width, int height, int chosenPercent) noexcept
{
    auto placement = placePanelInside (width, height, scaleForPercent (chosenPercent));
    placement.percent = chosenPercent;
    return placement;
}
} // namespace rwgl7304::ui
