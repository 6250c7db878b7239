/*
 * Picks the saturator's curve routine for a processor path: eight-lane AVX2 when built and
 * allowed, else four lanes.
 */
#include "SaturatorCurves.h"

namespace rwgl7304
{
SaturatorCurves saturatorCurvesFor (simd::Path p) noexcept
{
#if RWGL_HAS_AVX2_PATH
    if (p >= simd::Path::avx2)
        return saturatorCurvesAvx2();
#else
    (void) p;
#endif

    return &saturator::curves<simd::Float4>;
}
} // namespace rwgl7304
