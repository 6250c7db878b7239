#pragma once

#include "SimdLanes.h"

#include <cfloat>
#include <cmath>

namespace rwgl7304
{
/** One second-order section's coefficients, normalised so that a0 = 1:
    H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2). The default is a wire.
    Designs are made in double; a section that runs in float keeps them rounded to float. */
template <typename Value>
struct BasicBiquadCoefficients
{
    Value b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;

    template <typename Other>
    static BasicBiquadCoefficients roundedFrom (const BasicBiquadCoefficients<Other>& c) noexcept
    {
        return { static_cast<Value> (c.b0), static_cast<Value> (c.b1), static_cast<Value> (c.b2),
                 static_cast<Value> (c.a1), static_cast<Value> (c.a2) };
    }
};

/** A section as it is designed. */
using BiquadCoefficients = BasicBiquadCoefficients<double>;

namespace biquad
{
/** What one step gives: the output and the two memories after it. */
template <typename Value>
struct Step
{
    Value y, z1, z2;
};

inline namespace RWGL_SIMD_PATH_NAMESPACE
{
/** One step of transposed direct form II from the memories z1, z2. Written once for scalars and
    for lanes (each lane a section or a channel of its own): the same operations in the same order,
    never fused, so every lane gives the scalar form's bits. */
template <typename Value>
RWGL_SIMD_INLINE Step<Value> step (const Value& b0, const Value& b1, const Value& b2, const Value& a1,
                                   const Value& a2, const Value& x, const Value& z1, const Value& z2) noexcept
{
    const Value y = b0 * x + z1;
    return { y, b1 * x - a1 * y + z2, b2 * x - a2 * y };
}
} // namespace RWGL_SIMD_PATH_NAMESPACE

/** The gate's and the equaliser's rule: a non-finite input, or a step whose output leaves the
    float range or whose memories turn non-finite, starts the section again from silence and
    yields 0. (The equaliser's lane kernels apply the same rule with masks.) */
struct SilenceOnFault
{
    static bool accepts (float x) noexcept { return std::isfinite (x); }

    /** A finite value that rounds to an infinite float; none in float itself. */
    template <typename Value>
    static bool beyondFloats (Value y) noexcept
    {
        if constexpr (sizeof (Value) > sizeof (float))
            return std::abs (y) > static_cast<Value> (FLT_MAX);
        else
            return false;
    }

    template <typename Value>
    static float settle (const Step<Value>& s, Value& z1, Value& z2) noexcept
    {
        if (! std::isfinite (s.y) || ! std::isfinite (s.z1) || ! std::isfinite (s.z2) || beyondFloats (s.y))
        {
            z1 = z2 = Value (0);
            return 0.0f;
        }

        z1 = s.z1;
        z2 = s.z2;
        return static_cast<float> (s.y);
    }
};

/** The input filter's rule: any input is run; memories that turn non-finite are cleared, and the
    output goes on as it is, since the filter guards its own mix. */
struct ClearMemoriesOnFault
{
    static bool accepts (float) noexcept { return true; }

    template <typename Value>
    static float settle (const Step<Value>& s, Value& z1, Value& z2) noexcept
    {
        z1 = s.z1;
        z2 = s.z2;

        if (! std::isfinite (z1) || ! std::isfinite (z2))
            z1 = z2 = Value (0);

        return static_cast<float> (s.y);
    }
};
} // namespace biquad

/** One running second-order section: its coefficients and memories in Value (float or double),
    float samples in and out, and NonFiniteRule (biquad::SilenceOnFault or
    biquad::ClearMemoriesOnFault) for what a non-finite value does. Plain record; audio thread. */
template <typename Value, typename NonFiniteRule>
struct BasicBiquad
{
    BasicBiquadCoefficients<Value> coefficients;
    Value z1 = 0, z2 = 0;

    /** Takes a design, rounded to Value; the memories are left as they are. */
    template <typename Other>
    void setCoefficients (const BasicBiquadCoefficients<Other>& c) noexcept
    {
        coefficients = BasicBiquadCoefficients<Value>::roundedFrom (c);
    }

    /** Zeroes the memories, keeping the coefficients. */
    void clear() noexcept { z1 = z2 = Value (0); }

    /** Filters one sample. */
    float tick (float input) noexcept
    {
        if (! NonFiniteRule::accepts (input))
        {
            clear();
            return 0.0f;
        }

        const auto& k = coefficients;
        const auto s = biquad::step (k.b0, k.b1, k.b2, k.a1, k.a2, static_cast<Value> (input), z1, z2);
        return NonFiniteRule::settle (s, z1, z2);
    }
};
} // namespace rwgl7304
