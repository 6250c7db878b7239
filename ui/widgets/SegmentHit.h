#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

namespace rwgl7304::ui
{
/** The segment under `position` along a switch of `length` pixels with `count` equal segments:
    positions before the start give 0, past the end the last segment. No segment when the length is
    not a positive finite number or the position is not finite. Clamped in floating point before
    the conversion, so huge quotients stay defined. */
inline std::optional<int> segmentAt (float position, float length, int count) noexcept
{
    const auto n = std::max (count, 1);

    if (! (std::isfinite (length) && length > 0.0f) || ! std::isfinite (position))
        return std::nullopt;

    const auto quotient = static_cast<double> (position) / (static_cast<double> (length) / n);
    return static_cast<int> (std::clamp (quotient, 0.0, static_cast<double> (n - 1)));
}

/** The index an accessibility client's value selects: nearest, halves to even, clamped to the
    segments; nothing for a value that is not finite. */
inline std::optional<int> segmentForValue (double value, int count) noexcept
{
    if (! std::isfinite (value))
        return std::nullopt;

    const auto last = static_cast<double> (std::max (count - 1, 0));
    return static_cast<int> (std::nearbyint (std::clamp (value, 0.0, last)));
}
} // namespace rwgl7304::ui
