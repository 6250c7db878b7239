#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace rwgl7304
{
/** Equal within an absolute tolerance of the smallest normal value or a relative one of the
    epsilon of T (float or double); values that are not finite compare exactly. JUCE 7's
    approximatelyEqual lacks the absolute part, which matters for values near 0. */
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
