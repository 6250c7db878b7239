#pragma once

#include <juce_graphics/juce_graphics.h>
#include <algorithm>
#include <array>

namespace rwgl7304::ui
{
/** Where a combo box of that size draws its cap and its arrow (design pixels). */
struct ComboBoxGeometry
{
    juce::Rectangle<float> cap;
    std::array<juce::Point<float>, 3> arrow; ///< left, right, tip
};

/** The cap sinks 0.8 pixel while the button is down; the arrow stays where it is. Sizes clamp at 0. */
inline ComboBoxGeometry comboBoxGeometry (int width, int height, bool isButtonDown) noexcept
{
    const auto w = std::max (static_cast<float> (width) - 3.0f, 0.0f);
    const auto h = std::max (static_cast<float> (height) - 6.0f, 0.0f);

    const auto m = std::min (w, 0.9f * h);
    const auto arrowWidth = std::max (m - 0.52f * h, 0.0f);
    const auto left = w + 1.5f - m + 0.26f * h;
    const auto centreY = 3.0f + 0.5f * h;

    return { { 1.5f, isButtonDown ? 3.8f : 3.0f, w, h },
             { { { left, centreY - 2.0f }, { left + arrowWidth, centreY - 2.0f }, { left + 0.5f * arrowWidth, centreY + 4.0f } } } };
}
} // namespace rwgl7304::ui
