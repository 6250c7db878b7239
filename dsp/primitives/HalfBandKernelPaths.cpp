/*
 * Picks the half-band kernel loops for a processor path: AVX2 eight-float lanes where compiled in
 * and allowed, else four-float lanes.
 */
#include "HalfBandKernelPaths.h"

namespace rwgl7304
{
HalfBandKernels halfBandKernelsFor (simd::Path p) noexcept
{
#if RWGL_HAS_AVX2_PATH
    if (p >= simd::Path::avx2)
        return halfBandKernelsAvx2();
#else
    (void) p;
#endif

    return { &halfband::upsample<simd::Float4>, &halfband::downsample<simd::Float4>, &halfband::deinterleave<simd::Float4> };
}
} // namespace rwgl7304
