// Built with -mavx512f -ffp-contract=off (dsp/eq/sources.cmake); runs only where the processor
// has AVX-512F.
#include "EqCascadeAvx512.h"
#include "dsp/primitives/Biquad.h"

#include <algorithm>
#include <cfloat>
#include <immintrin.h>

#if ! defined(__AVX512F__)
#error "EqCascadeAvx512.cpp is for a build with -mavx512f"
#endif

namespace rwgl7304
{
namespace
{
/** One step of four sections' two channels (lanes: section 4g + i's left and right in 2i, 2i + 1):
    the section tick of the narrower forms, lane by lane. */
inline __m512d tickGroup (__m512d b0, __m512d b1, __m512d b2, __m512d a1, __m512d a2, __m512d& z1, __m512d& z2, __m512d x,
                          __mmask8 due) noexcept
{
    const auto floatLimit = _mm512_set1_pd (static_cast<double> (FLT_MAX));
    const auto doubleLimit = _mm512_set1_pd (DBL_MAX);
    // The compiler's vector operators are the intrinsics' one operation per lane.
    const auto s = biquad::step (b0, b1, b2, a1, a2, x, z1, z2);
    const auto fine = static_cast<__mmask8> (_mm512_cmp_pd_mask (_mm512_abs_pd (s.y), floatLimit, _CMP_LE_OQ)
                                             & (_mm512_cmp_pd_mask (_mm512_abs_pd (s.z1), doubleLimit, _CMP_LE_OQ)
                                                & _mm512_cmp_pd_mask (_mm512_abs_pd (s.z2), doubleLimit, _CMP_LE_OQ)));
    // Sections not yet (or no longer) at a sample of the run keep their memories.
    z1 = _mm512_mask_mov_pd (z1, due, _mm512_maskz_mov_pd (fine, s.z1));
    z2 = _mm512_mask_mov_pd (z2, due, _mm512_maskz_mov_pd (fine, s.z2));
    return _mm512_maskz_mov_pd (fine, s.y);
}
} // namespace

void runEqCascadeAvx512 (EqCascadeLanes& s, const float* const* input, float* const* output, int numSamples) noexcept
{
    constexpr int maxGroups = EqCascadeLanes::maxSections / 4;
    const int count = s.count;
    const int last = count - 1;
    const int groups = (count + 3) / 4;
    __m512d b0[maxGroups], b1[maxGroups], b2[maxGroups], a1[maxGroups], a2[maxGroups], z1[maxGroups], z2[maxGroups], carry[maxGroups];

    for (int g = 0; g < groups; ++g)
    {
        // Past the count, sections that pass their input through with silent memories.
        alignas (64) double c[5][8], m1[8], m2[8];

        for (int i = 0; i < 4; ++i)
        {
            const int k = 4 * g + i;
            const bool real = k < count;

            for (int ch = 0; ch < 2; ++ch)
            {
                c[0][2 * i + ch] = real ? s.b0[k] : 1.0;
                c[1][2 * i + ch] = real ? s.b1[k] : 0.0;
                c[2][2 * i + ch] = real ? s.b2[k] : 0.0;
                c[3][2 * i + ch] = real ? s.a1[k] : 0.0;
                c[4][2 * i + ch] = real ? s.a2[k] : 0.0;
                m1[2 * i + ch] = real ? s.z1[2 * k + ch] : 0.0;
                m2[2 * i + ch] = real ? s.z2[2 * k + ch] : 0.0;
            }
        }

        b0[g] = _mm512_load_pd (c[0]);
        b1[g] = _mm512_load_pd (c[1]);
        b2[g] = _mm512_load_pd (c[2]);
        a1[g] = _mm512_load_pd (c[3]);
        a2[g] = _mm512_load_pd (c[4]);
        z1[g] = _mm512_load_pd (m1);
        z2[g] = _mm512_load_pd (m2);
        carry[g] = _mm512_setzero_pd();
    }

    const int lastGroup = last / 4;
    const int lastLane = 2 * (last % 4);

    for (int t = 0; t < numSamples + last; ++t)
    {
        // Section k works on sample t - k; while the run fills and drains, some are not due.
        const bool edge = t < last || t >= numSamples;
        const int lowest = t - numSamples + 1; // sections below it are past the run's end
        // The input sample of both channels in the top two lanes, where group 0 takes it from.
        const auto fromInput = t < numSamples ? _mm512_set_pd ((double) input[1][t], (double) input[0][t], 0.0, 0.0, 0.0, 0.0, 0.0, 0.0)
                                              : _mm512_setzero_pd();

        // Highest group first: each reads what the one below gave at the previous step.
        for (int g = std::min (lastGroup, t / 4); g >= 0; --g)
        {
            __mmask8 due = 0xff;

            if (edge)
            {
                // Sections 4g + from .. 4g + to of the group are due: two lanes each.
                const int from = std::max (lowest - 4 * g, 0);
                const int to = std::min (t - 4 * g, 3);

                if (to < from)
                    continue;

                due = (__mmask8) ((0xffu >> (2 * (3 - to))) & (0xffu << (2 * from)));
            }

            // The section before each: the group's lower neighbour's last, or the input.
            const auto before = g == 0 ? fromInput : carry[g - 1];
            const auto x = _mm512_alignr_epi64 (_mm512_castpd_si512 (carry[g]), _mm512_castpd_si512 (before), 6);
            const auto rounded = _mm512_cvtpd_ps (tickGroup (b0[g], b1[g], b2[g], a1[g], a2[g], z1[g], z2[g], _mm512_castsi512_pd (x), due));
            carry[g] = _mm512_cvtps_pd (rounded);

            if (g == lastGroup && t >= last && t - last < numSamples)
            {
                alignas (32) float lanes[8];
                _mm256_store_ps (lanes, rounded);
                output[0][t - last] = lanes[lastLane];
                output[1][t - last] = lanes[lastLane + 1];
            }
        }
    }

    for (int g = 0; g < groups; ++g)
    {
        alignas (64) double m1[8], m2[8];
        _mm512_store_pd (m1, z1[g]);
        _mm512_store_pd (m2, z2[g]);

        for (int i = 0; i < 4 && 4 * g + i < count; ++i)
            for (int ch = 0; ch < 2; ++ch)
            {
                s.z1[2 * (4 * g + i) + ch] = m1[2 * i + ch];
                s.z2[2 * (4 * g + i) + ch] = m2[2 * i + ch];
            }
    }
}
} // namespace rwgl7304
