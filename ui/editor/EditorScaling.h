#pragma once

// The editor window's size arithmetic: the panel is designed at 1584 x 840 and scaled as a whole.

#include <algorithm>
#include <cmath>
#include <limits>

namespace rwgl7304::ui
{
struct EditorScaling
{
    static constexpr int designWidth = 1584;
    static constexpr int designHeight = 840;
    static constexpr double aspectRatio = 1584.0 / 840.0;
    static constexpr int minimumPercent = 75;
    static constexpr int maximumPercent = 200;
    static constexpr int minimumWidth = 1188, minimumHeight = 630;
    static constexpr int maximumWidth = 3168, maximumHeight = 1680;
};

struct EditorSize
{
    int width = 0;
    int height = 0;
};

/** The height that keeps the design aspect for a width, to the nearest pixel (halves away from zero). */
inline int heightForWidth (int width) noexcept
{
    return static_cast<int> (std::lround (static_cast<double> (width) * EditorScaling::designHeight / EditorScaling::designWidth));
}

/** The window size for a scale in percent: the width truncated, the height from the width. */
inline EditorSize editorSizeForPercent (int percent) noexcept
{
    const int width = (percent * EditorScaling::designWidth) / 100;
    return { width, heightForWidth (width) };
}

/** A panel scale as the percent the menu shows and the processor stores: the nearest integer
    (halves to even, as the rest of the editor rounds), within 75..200. */
inline int percentForScale (float scale) noexcept
{
    return std::clamp (static_cast<int> (std::nearbyint (scale * 100.0f)), EditorScaling::minimumPercent, EditorScaling::maximumPercent);
}

/** What the editor does with a new window size. */
struct ScalingStep
{
    enum class Action
    {
        none,          ///< too narrow to scale by: leave everything as it is
        correctHeight, ///< call setSize (width, correctedHeight); the resize that follows scales
        scale          ///< give the panel `scale` and show `percent`
    };

    Action action = Action::none;
    int correctedHeight = 0;
    float scale = 1.0f;
    int percent = 100;
};

/** The scaling step for a window of width x height. `correcting` is true while the editor's own
    height correction is under way (that resize is never corrected again). Below one pixel of width
    there is no usable scale (a zero scale has no inverse), so nothing happens. */
inline ScalingStep scalingStepFor (int width, int height, bool correcting) noexcept
{
    ScalingStep step;

    if (width < 1)
        return step;

    const int idealHeight = heightForWidth (width);

    if (! correcting && std::abs (height - idealHeight) > 1)
    {
        step.action = ScalingStep::Action::correctHeight;
        step.correctedHeight = idealHeight;
        return step;
    }

    step.action = ScalingStep::Action::scale;
    step.scale = static_cast<float> (width) / static_cast<float> (EditorScaling::designWidth);
    step.percent = percentForScale (step.scale);
    return step;
}

/** Where the panel goes in a window whose size the host insists on: scaled uniformly by the largest
    factor that keeps all of it inside (and no more than `largestScale`), centred on whole pixels,
    the rest of the window left to the background. A window without width or height gives a zero
    scale, which the editor does not apply. */
struct PanelPlacement
{
    float scale = 1.0f;
    int x = 0, y = 0;
    int percent = 100;
};

inline PanelPlacement placePanelInside (int width, int height, float largestScale = std::numeric_limits<float>::max()) noexcept
{
    PanelPlacement placement;
    const auto fit = std::min (static_cast<float> (width) / static_cast<float> (EditorScaling::designWidth),
                               static_cast<float> (height) / static_cast<float> (EditorScaling::designHeight));
    placement.scale = std::max (0.0f, std::min (fit, largestScale));
    placement.x = static_cast<int> (std::floor ((static_cast<float> (width) - EditorScaling::designWidth * placement.scale) * 0.5f));
    placement.y = static_cast<int> (std::floor ((static_cast<float> (height) - EditorScaling::designHeight * placement.scale) * 0.5f));
    placement.percent = percentForScale (placement.scale);
    return placement;
}
} // namespace rwgl7304::ui
