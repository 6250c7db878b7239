// Built with -mavx2 -ffp-contract=off (dsp/tone/sources.cmake); runs only where the processor
// has AVX2.
#include "SaturatorCurves.h"
#include "dsp/primitives/SimdLanesAvx2.h"

namespace rwgl7304
{
SaturatorCurves saturatorCurvesAvx2() noexcept { return &saturator::curves<simd::Avx2Float8>; }
} // namespace rwgl7304
