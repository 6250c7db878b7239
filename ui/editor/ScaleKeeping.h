#pragma once

// Whose size a host's window is: the user's chosen scale stays unless the user clearly chose another.

#include "ui/editor/EditorScaling.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>

namespace rwgl7304::ui
{
struct ScaleKeeping
{
    /** A host window whose panel would be this many percent or fewer off the chosen scale is that
        scale with a few pixels to spare (a frame or a rounding of the host's), not a new choice. */
    static constexpr int fewPixelsPercent = 1;
    /** Sizes the host gives before the editor's first whole paint, or this soon after it, are the
        host's own memory of its window (a saved session, a window it did not shrink), not the
        user's drag. Counted from the paint, so a slow first paint (the images decoded on a busy
        machine) does not use the time up. */
    static constexpr uint32_t openingMs = 1000;
    /** Once a drag has changed the scale, the sizes that follow this soon are the same drag. */
    static constexpr uint32_t dragMs = 1000;
    /** Sizes the host gives this soon after a choice in the scale menu, until it has answered the
        choice with a size other than the window's old one, are that answer. */
    static constexpr uint32_t hostAnswerMs = 2000;
};

/** The panel's scale for a chosen percent, as the window's width at that percent gives it. */
inline float scaleForPercent (int percent) noexcept
{
    return static_cast<float> (editorSizeForPercent (percent).width) / static_cast<float> (EditorScaling::designWidth);
}

/** What the editor knows of the moment a host sizes its window. */
enum class HostSizing
{
    opening,   ///< the editor has not been painted whole yet, or only just
    answering, ///< the host is answering a choice made in the scale menu
    settled,   ///< any other time
    dragging,  ///< a drag of the host's border has just changed the scale
};

/** Whether a window the host sizes to width x height keeps the chosen percent: while the editor is
    opening or the host answers a choice, always; during a drag, never; otherwise when the panel
    fitted into it would be within a few pixels of the chosen scale. Else the user dragged the
    window to a new size. */
inline bool hostSizeKeepsChosenScale (int width, int height, int chosenPercent, HostSizing sizing) noexcept
{
    if (sizing == HostSizing::opening || sizing == HostSizing::answering)
        return true;

    if (sizing == HostSizing::dragging)
        return false;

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

/** The user's chosen scale and what the editor has seen of the host, on a clock of its own (tests
    drive it). Message thread. */
class ScaleKeeper
{
public:
    using Clock = std::function<uint32_t()>;

    explicit ScaleKeeper (Clock clockToUse) : clock (std::move (clockToUse)) {}

    void setClock (Clock clockToUse) { clock = std::move (clockToUse); }

    /** The percent the user chose last (in the menu, by the editor's corner or a host border drag);
        0 before the editor has been laid out. */
    int chosen() const noexcept { return chosenPercent; }

    /** The first paint that covered the whole editor has finished; later ones change nothing. */
    void firstWholePaintFinished()
    {
        if (! paintedAtMs.has_value())
            paintedAtMs = clock();
    }

    /** The user chose a percent in the scale menu while the window was width x height. */
    void menuChoice (int percent, int widthBefore, int heightBefore)
    {
        chosenPercent = percent;
        choice = MenuChoice { widthBefore, heightBefore, clock() };
        draggedAtMs.reset();
    }

    /** The editor took a size of its own (a choice in the menu, its corner dragged): its percent. */
    void editorSizedItself (int percent) noexcept { chosenPercent = percent; }

    /** What the moment is for a size the host gives now. */
    HostSizing sizing() const
    {
        const auto now = clock();

        if (choice.has_value() && now - choice->madeAtMs < ScaleKeeping::hostAnswerMs)
            return HostSizing::answering;

        if (! paintedAtMs.has_value() || now - *paintedAtMs < ScaleKeeping::openingMs)
            return HostSizing::opening;

        return draggedAtMs.has_value() && now - *draggedAtMs < ScaleKeeping::dragMs ? HostSizing::dragging : HostSizing::settled;
    }

    /** Whether the host's window of width x height keeps the chosen scale. A size other than the
        window's before a menu choice is the host's answer to it: the sizes after it are the
        user's again. */
    bool hostSizeKeepsChosen (int width, int height)
    {
        const auto now = sizing();

        if (choice.has_value() && (now != HostSizing::answering || width != choice->widthBefore || height != choice->heightBefore))
            choice.reset();

        return chosenPercent > 0 && hostSizeKeepsChosenScale (width, height, chosenPercent, now);
    }

    /** The host's window was not kept: the panel follows it at this percent. */
    void followHost (int percent)
    {
        if (percent != chosenPercent)
            draggedAtMs = clock();

        chosenPercent = percent;
    }

private:
    struct MenuChoice
    {
        int widthBefore = 0, heightBefore = 0;
        uint32_t madeAtMs = 0;
    };

    Clock clock;
    int chosenPercent = 0;
    std::optional<uint32_t> paintedAtMs, draggedAtMs;
    std::optional<MenuChoice> choice;
};
} // namespace rwgl7304::ui
