#pragma once

#include "dsp/primitives/SimdPath.h"
#include "dsp/primitives/VectorMaths.h"

namespace rwgl7304
{
/** The saturator's two tanh curves over a sub-block of both channels, stored as pairs (left,
    right) per sample: curve[i] = tanh (shaped[i]), and hard[i] replaced by tanh (hard[i]) where
    it is positive, for i below 2 numSamples. The arrays must hold 6 floats more than that: the
    last vector may reach past the end (what it writes there is not used). */
using SaturatorCurves = void (*) (const float* shaped, float* curve, float* hard, int numSamples) noexcept;

inline constexpr int saturatorCurvesPadding = 6;

/** The curves of path p, or of the widest narrower path compiled in. */
SaturatorCurves saturatorCurvesFor (simd::Path p) noexcept;

#if RWGL_HAS_AVX2_PATH
SaturatorCurves saturatorCurvesAvx2() noexcept;
#endif

namespace saturator
{
inline namespace RWGL_SIMD_PATH_NAMESPACE
{
/** Lanes::width / 2 samples' two channels per vector tanh. */
template <typename Lanes>
void curves (const float* shaped, float* curve, float* hard, int numSamples) noexcept
{
    for (int i = 0; i < 2 * numSamples; i += Lanes::width)
    {
        simd::tanhOf (Lanes::load (shaped + i)).store (curve + i);
        const auto h = Lanes::load (hard + i);
        selectLess (Lanes::zero(), h, simd::tanhOf (h), h).store (hard + i);
    }
}
} // namespace RWGL_SIMD_PATH_NAMESPACE
} // namespace saturator
} // namespace rwgl7304
