#pragma once

#include "HalfBandKernel.h"
#include "SimdPath.h"

namespace rwgl7304
{
/** The half-band kernel's three loops compiled for one instruction-set path. Every path gives
    the same bits; the wider ones compute more outputs per instruction. */
struct HalfBandKernels
{
    void (*upsample) (const HalfBandTaps&, const float* history, float* output, int n) noexcept;
    void (*downsample) (const HalfBandTaps&, const float* evenHistory, const float* oddHistory, float* output, int n) noexcept;
    void (*deinterleave) (const float* input, float* even, float* odd, int n) noexcept;
};

/** The kernels of path p, or of the widest narrower path compiled in. */
HalfBandKernels halfBandKernelsFor (simd::Path p) noexcept;

#if RWGL_HAS_AVX2_PATH
/** On eight-float lanes; only where the processor has AVX2. */
HalfBandKernels halfBandKernelsAvx2() noexcept;
#endif
} // namespace rwgl7304
