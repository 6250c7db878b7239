#pragma once

#include <juce_graphics/juce_graphics.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace rwgl7304::ui
{
/** Frames in the film strip of every knob, on the main panel and in the EQ workspace. */
inline constexpr int knobFrameCount = 73;

/** The 120-entry value-step-to-frame map every panel knob uses: entry i = round(72 i / 119), spreading
    120 steps over the frames 0 .. 72 of a 73-frame strip. */
inline std::vector<int> knobFrameMap()
{
    std::vector<int> map (120);

    for (size_t i = 0; i < map.size(); ++i)
        map[i] = static_cast<int> (std::lround (static_cast<double> (knobFrameCount - 1) * static_cast<double> (i) / 119.0));

    return map;
}

/** A strip can be drawn when it is valid and holds a whole number of frames of equal height. */
inline bool filmstripHasWholeFrames (const juce::Image& strip, int frameCount) noexcept
{
    return strip.isValid() && frameCount > 0 && strip.getHeight() % frameCount == 0;
}

/** A knob draws only when its strip has whole frames and every map entry names one of them. */
inline bool isKnobStripUsable (const juce::Image& strip, int frameCount, const std::vector<int>& frameMap)
{
    return filmstripHasWholeFrames (strip, frameCount)
           && std::all_of (frameMap.begin(), frameMap.end(), [frameCount] (int f) { return f >= 0 && f < frameCount; });
}

/** The frame shown at `proportion` (0..1 of travel; anything else is clamped, not a number gives 0):
    the nearest value step, halves to even, looked up in the map (or used as the frame without one). */
inline int knobFrameForProportion (double proportion, const std::vector<int>& frameMap, int frameCount) noexcept
{
    const auto p = std::isfinite (proportion) ? std::clamp (proportion, 0.0, 1.0) : 0.0;
    const auto steps = static_cast<int> (frameMap.empty() ? frameCount : static_cast<int> (frameMap.size())) - 1;

    if (steps < 0)
        return 0;

    const auto step = std::clamp (static_cast<int> (std::nearbyint (steps * p)), 0, steps);
    return frameMap.empty() ? step : frameMap[static_cast<size_t> (step)];
}

/** The drag law: 250 pixels of upward travel cover the whole range, 2000 when fine; the result is
    clamped to 0..1 and, with a step above 0, snapped to its multiples (halves away from zero). */
inline double knobDragProportion (double anchorProportion, float anchorY, float y, bool fine, double proportionStep) noexcept
{
    const auto speed = fine ? 8.0 : 1.0;
    auto p = std::clamp (anchorProportion + (static_cast<double> (anchorY) - static_cast<double> (y)) / (speed * 250.0), 0.0, 1.0);

    if (proportionStep > 0.0)
        p = std::clamp (std::round (p / proportionStep) * proportionStep, 0.0, 1.0);

    return p;
}
} // namespace rwgl7304::ui
