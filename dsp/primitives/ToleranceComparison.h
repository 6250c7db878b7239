#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace rwgl7304
{
/** True when |a - b| <= relative x max (1, |a|, |b|): below 1 the tolerance is absolute. Values
    that are not finite compare exactly. Any thread. */
inline bool isWithinTolerance (float a, float b, float relative) noexcept
{
    if (! std::isfinite (a) || ! std::isfinite (b))
        return a == b;

    const auto scale = std::max ({ 1.0f, std::abs (a), std::abs (b) });
    return std::abs (a - b) <= relative * scale;
}

/** The engines' rule for "the setting did not change": within 1e-7 of max (1, |a|, |b|). Any thread. */
inline bool isNearlyEqual (float a, float b) noexcept
{
    return isWithinTolerance (a, b, 1.0e-7f);
}

/** Equal within an absolute tolerance of the smallest normal value or a relative one of the
    epsilon of T (float or double); values that are not finite compare exactly. JUCE 7's
    approximatelyEqual lacks the absolute part, which matters for values near 0. Used for
    normalised parameter values, where 0 must stay distinct from the smallest step. */
template <typename T>
inline bool approximatelyEqual (T a, T b) noexcept
{
    static_assert (std::is_floating_point_v<T>);

    if (! std::isfinite (a) || ! std::isfinite (b))
        return a == b;

    const auto difference = std::abs (a - b);
    return difference <= std::numeric_limits<T>::min()
           || difference <= std::numeric_limits<T>::epsilon() * std::max (std::abs (a), std::abs (b));
}
} // namespace rwgl7304
