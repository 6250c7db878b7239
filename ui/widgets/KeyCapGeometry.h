#pragma once

#include <juce_graphics/juce_graphics.h>
#include <algorithm>

namespace rwgl7304::ui
{
/** Cap height of a key-mode toggle of that height (design pixels). */
inline float keyCapHeight (float height) noexcept
{
    return std::min (height - 4.0f, 26.0f);
}

/** Height of the bold label font on a cap of that height. */
inline float keyCapFontHeight (float capHeight) noexcept
{
    return std::clamp (0.52f * capHeight, 10.0f, 15.0f);
}

/** Where a key-mode toggle draws its cap, lamp and label. */
struct KeyCapGeometry
{
    juce::Rectangle<float> cap;
    float lampSize = 0.0f;    ///< 0 without a lamp
    float drawingGap = 0.0f;  ///< between lamp and label
    float contentLeft = 0.0f; ///< left edge of the lamp (or of the label without one)
    float textRight = 0.0f;   ///< right edge of the label's room
};

/** Room kept free at each end of a cap too narrow for its content. */
inline constexpr float keyCapClippedMargin = 6.0f;

/** The cap is sized with a gap of 0.3 cap heights between lamp and label but drawn with 0.34, as the
    artwork does; it never gets wider than the bounds less 3 pixels. Content centred on a cap that
    narrow would start left of it, so there it starts and ends a small margin inside the cap and
    the label is shortened instead. */
inline KeyCapGeometry keyCapGeometry (juce::Rectangle<float> bounds, float textWidth, bool showsLamp) noexcept
{
    const auto ch = keyCapHeight (bounds.getHeight());
    const auto lampSize = showsLamp ? std::min (9.5f, 0.44f * ch) : 0.0f;
    const auto sizingGap = showsLamp ? 0.3f * ch : 0.0f;
    const auto naturalWidth = textWidth + lampSize + sizingGap + 24.0f;
    const auto cw = std::min (naturalWidth, bounds.getWidth() - 3.0f);

    KeyCapGeometry geometry;
    geometry.cap = { bounds.getX() + 0.5f * (bounds.getWidth() - cw), bounds.getY() + 0.5f * (bounds.getHeight() - ch), cw, ch };
    geometry.lampSize = lampSize;
    geometry.drawingGap = showsLamp ? 0.34f * ch : 0.0f;
    geometry.contentLeft = geometry.cap.getCentreX() - 0.5f * (geometry.drawingGap + lampSize + textWidth);
    geometry.textRight = geometry.cap.getRight();

    if (naturalWidth > cw)
    {
        geometry.contentLeft = std::max (geometry.contentLeft, geometry.cap.getX() + keyCapClippedMargin);
        geometry.textRight = geometry.cap.getRight() - keyCapClippedMargin;
    }

    return geometry;
}
} // namespace rwgl7304::ui
