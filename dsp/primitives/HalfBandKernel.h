#pragma once

#include "SimdLanes.h"

namespace rwgl7304
{
/** One linear-phase half-band FIR of 2 span + 1 taps (span odd): the outer taps taps[j] for
    j = 0 .. (span - 1) / 2 (every other tap from the first; the ones between are zero) and the
    centre tap. The filter sums each symmetric pair first, then the products from the outermost
    pair inwards, starting from zero, as the library's oversampling stage does. */
struct HalfBandTaps
{
    static constexpr int maxOuterTaps = 64;

    float outer[maxOuterTaps] {};
    float centre = 0.0f;
    int numOuter = 0; ///< (span + 1) / 2
    int span = 0;     ///< 2 numOuter - 1: the input samples of history each output reaches back
};

namespace halfband
{
inline namespace RWGL_SIMD_PATH_NAMESPACE
{
/** The symmetric-pair sums of 2 w consecutive outputs from t on (w lanes), in two vectors. */
template <typename Lanes>
void pairSumsOfTwoVectors (const HalfBandTaps& f, const float* history, int t, Lanes& a, Lanes& b) noexcept
{
    constexpr int w = Lanes::width;
    a = Lanes::zero();
    b = Lanes::zero();

    for (int j = 0; j < f.numOuter; ++j)
    {
        const auto tap = Lanes::broadcast (f.outer[j]);
        a = a + (Lanes::load (history + t + j) + Lanes::load (history + f.span + t - j)) * tap;
        b = b + (Lanes::load (history + t + w + j) + Lanes::load (history + f.span + t + w - j)) * tap;
    }
}

/** The same sum for the one output at t. */
inline float pairSum (const HalfBandTaps& f, const float* history, int t) noexcept
{
    auto sum = 0.0f;

    for (int j = 0; j < f.numOuter; ++j)
        sum += (history[t + j] + history[f.span + t - j]) * f.outer[j];

    return sum;
}

/** Up-sampling by two. history holds span samples of 2x input before the block, then the
    block's 2x input (the caller writes them from index span on); output receives 2 n samples:
    even ones the filtered sum, odd ones the centre tap's product. Each vector lane computes one
    output with the same float operations in the same order as the scalar form. */
template <typename Lanes>
void upsample (const HalfBandTaps& f, const float* history, float* output, int n) noexcept
{
    constexpr int w = Lanes::width;
    const int span = f.span;
    const int centreDelay = f.numOuter - 1;
    int t = 0;

    for (; t + 2 * w <= n; t += 2 * w)
    {
        Lanes a, b;
        pairSumsOfTwoVectors (f, history, t, a, b);

        const auto centre = Lanes::broadcast (f.centre);
        Lanes low, high;
        Lanes::interleave (a, Lanes::load (history + span + t - centreDelay) * centre, low, high);
        low.store (output + 2 * t);
        high.store (output + 2 * t + w);
        Lanes::interleave (b, Lanes::load (history + span + t + w - centreDelay) * centre, low, high);
        low.store (output + 2 * t + 2 * w);
        high.store (output + 2 * t + 3 * w);
    }

    for (; t < n; ++t)
    {
        output[2 * t] = pairSum (f, history, t);
        output[2 * t + 1] = history[span + t - centreDelay] * f.centre;
    }
}

/** Down-sampling by two. evenHistory holds span even input samples before the block and then
    the block's, oddHistory numOuter odd ones before it and then the block's; output receives n
    samples: the filtered even samples plus the centre tap's product of the odd sample numOuter
    steps back, added last. */
template <typename Lanes>
void downsample (const HalfBandTaps& f, const float* evenHistory, const float* oddHistory, float* output, int n) noexcept
{
    constexpr int w = Lanes::width;
    int t = 0;

    for (; t + 2 * w <= n; t += 2 * w)
    {
        Lanes a, b;
        pairSumsOfTwoVectors (f, evenHistory, t, a, b);

        const auto centre = Lanes::broadcast (f.centre);
        (a + Lanes::load (oddHistory + t) * centre).store (output + t);
        (b + Lanes::load (oddHistory + t + w) * centre).store (output + t + w);
    }

    for (; t < n; ++t)
        output[t] = pairSum (f, evenHistory, t) + oddHistory[t] * f.centre;
}

/** Splits 2 n interleaved samples into their even and odd ones. */
template <typename Lanes>
void deinterleave (const float* input, float* even, float* odd, int n) noexcept
{
    constexpr int w = Lanes::width;
    int t = 0;

    for (; t + w <= n; t += w)
    {
        Lanes e, o;
        Lanes::deinterleave (input + 2 * t, e, o);
        e.store (even + t);
        o.store (odd + t);
    }

    for (; t < n; ++t)
    {
        even[t] = input[2 * t];
        odd[t] = input[2 * t + 1];
    }
}
} // namespace RWGL_SIMD_PATH_NAMESPACE
} // namespace halfband
} // namespace rwgl7304
