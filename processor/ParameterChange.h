#pragma once

#include <cmath>
#include <limits>

/** One entry of a multi-parameter change handed over by the editor. */
struct NormalisedParameterChange
{
    const char* parameterId; ///< a ParameterIds constant (static storage)
    float normalisedValue;   ///< 0..1
};

namespace rwgl7304
{
/** Equal within an absolute tolerance of the smallest normal float or a relative one of the
    float epsilon; values that are not finite compare exactly. JUCE 7's approximatelyEqual
    lacks the absolute part, which matters for values near 0. */
inline bool approximatelyEqual (float a, float b) noexcept
{
    if (! std::isfinite (a) || ! std::isfinite (b))
        return a == b;

    const auto difference = std::abs (a - b);
    return difference <= std::numeric_limits<float>::min()
        || difference <= std::numeric_limits<float>::epsilon() * std::max (std::abs (a), std::abs (b));
}
} // namespace rwgl7304
