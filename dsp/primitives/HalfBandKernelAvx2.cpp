// Built with -mavx2 -ffp-contract=off (dsp/primitives/sources.cmake); runs only where the
// processor has AVX2.
#include "HalfBandKernelPaths.h"
#include "SimdLanesAvx2.h"

namespace rwgl7304
{
HalfBandKernels halfBandKernelsAvx2() noexcept
{
    using Lanes = simd::Avx2Float8;
    return { &halfband::upsample<Lanes>, &halfband::downsample<Lanes>, &halfband::deinterleave<Lanes> };
}
} // namespace rwgl7304
