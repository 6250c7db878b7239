#include "EqCascade.h"

#include "EqCascadeAvx512.h"
#include "dsp/primitives/SimdLanes.h"

#include <algorithm>
#include <cfloat>

namespace rwgl7304
{
namespace
{
constexpr int maxSectionsPerChannel = 4 * 5 + 2;

/** Sections of a slot's two channel cascades, in running order. */
struct SectionPairs
{
    EqSectionState* lefts[maxSectionsPerChannel];
    EqSectionState* rights[maxSectionsPerChannel];
    int count = 0;
};

/** A section whose numerator is its denominator and whose memory is silent gives out its
    (finite) input as it is and stays silent: it changes nothing, so the pair form leaves it out.
    Signed zeros may come out the other way round, which the engine's wet and dry mix evens out. */
bool passesThrough (const EqSectionState& s) noexcept
{
    const auto& k = s.coefficients;
    return k.b0 == 1.0 && k.b1 == k.a1 && k.b2 == k.a2 && s.z1 == 0.0 && s.z2 == 0.0;
}

/** The sections of a slot's two channel cascades in running order, without those that pass
    through in both channels (a flat band's). */
SectionPairs collectSections (EqChannelCascade& left, EqChannelCascade& right) noexcept
{
    SectionPairs s;

    const auto add = [&s] (EqSectionState& l, EqSectionState& r) {
        if (passesThrough (l) && passesThrough (r))
            return;

        s.lefts[s.count] = &l;
        s.rights[s.count] = &r;
        ++s.count;
    };

    for (int b = 0; b < 4; ++b)
    {
        add (left.bands[b].sections[0], right.bands[b].sections[0]);

        for (int row = 1; row < 5; ++row)
            if (left.bands[b].rowEnabled[row - 1])
                add (left.bands[b].sections[row], right.bands[b].sections[row]);
    }

    if (left.phaseEnabled)
    {
        add (left.phaseSections[0], right.phaseSections[0]);
        add (left.phaseSections[1], right.phaseSections[1]);
    }

    return s;
}

using simd::Double2;
using simd::Float4;

/** One section's tick on lanes of doubles, each lane its own channel (and, four wide, its own
    section): updates the state and returns the output. A lane that blows up or turns non-finite
    clears its state and yields 0, as biquad::SilenceOnFault does for one section. */
template <typename Lanes>
RWGL_SIMD_INLINE Lanes tickSection (const Lanes& b0, const Lanes& b1, const Lanes& b2, const Lanes& a1, const Lanes& a2,
                                    Lanes& z1, Lanes& z2, const Lanes& x) noexcept
{
    const auto floatLimit = Lanes::broadcast (static_cast<double> (FLT_MAX));
    const auto doubleLimit = Lanes::broadcast (DBL_MAX);
    const auto s = biquad::step (b0, b1, b2, a1, a2, x, z1, z2);
    const auto fine = lessOrEqual (abs (s.y), floatLimit)
                      & (lessOrEqual (abs (s.z1), doubleLimit) & lessOrEqual (abs (s.z2), doubleLimit));
    z1 = keepWhere (fine, s.z1);
    z2 = keepWhere (fine, s.z2);
    return keepWhere (fine, s.y);
}

inline void storeStates (const SectionPairs& s, int k, Double2 z1, Double2 z2) noexcept
{
    s.lefts[k]->z1 = z1.lane0();
    s.rights[k]->z1 = z1.lane1();
    s.lefts[k]->z2 = z2.lane0();
    s.rights[k]->z2 = z2.lane1();
}

/** Writes lanes firstLane and firstLane + 1 of the rounded outputs to the two channels. */
inline void writeOutput (float* const* output, int index, Float4 rounded, int firstLane) noexcept
{
    float lanes[4];
    rounded.store (lanes);
    output[0][index] = lanes[firstLane];
    output[1][index] = lanes[firstLane + 1];
}

inline Double2 sampleAt (const float* const* input, int t) noexcept
{
    return Double2::widenLow (Float4::set (input[0][t], input[1][t], 0.0f, 0.0f));
}

#if RWGL_SIMD_AVX
// Where the processor has 256-bit vectors, two neighbouring sections' two channels run in one:
// the same double operations per lane, none fused, so the result is the same bit for bit.
RWGL_SIMD_AVX_TARGET void runSectionsWide (const SectionPairs& s, const float* const* input, float* const* output,
                                           int numSamples) noexcept
{
    using Double4 = simd::AvxDouble4;
    constexpr int maxPairs = (maxSectionsPerChannel + 1) / 2;
    const int count = s.count;
    const int last = count - 1;
    Double4 b0[maxPairs], b1[maxPairs], b2[maxPairs], a1[maxPairs], a2[maxPairs], z1[maxPairs], z2[maxPairs], carry[maxPairs];

    // Pair p holds section 2p in its low half and section 2p + 1 (if any) in its high half.
    for (int p = 0; p < (count + 1) / 2; ++p)
    {
        // An odd count's last pair repeats its low section in the high half, unused.
        const int low = 2 * p;
        const int high = std::min (low + 1, last);
        const auto& lo = s.lefts[low]->coefficients;
        const auto& hi = s.lefts[high]->coefficients;
        b0[p] = Double4::set (lo.b0, lo.b0, hi.b0, hi.b0);
        b1[p] = Double4::set (lo.b1, lo.b1, hi.b1, hi.b1);
        b2[p] = Double4::set (lo.b2, lo.b2, hi.b2, hi.b2);
        a1[p] = Double4::set (lo.a1, lo.a1, hi.a1, hi.a1);
        a2[p] = Double4::set (lo.a2, lo.a2, hi.a2, hi.a2);
        z1[p] = Double4::set (s.lefts[low]->z1, s.rights[low]->z1, s.lefts[high]->z1, s.rights[high]->z1);
        z2[p] = Double4::set (s.lefts[low]->z2, s.rights[low]->z2, s.lefts[high]->z2, s.rights[high]->z2);
        carry[p] = Double4::zero();
    }

    for (int t = 0; t < numSamples + last; ++t)
    {
        const int lowest = std::max (0, t - numSamples + 1);

        // Highest section first, as in the two-lane form; a pair runs when both its sections are due.
        for (int k = std::min (last, t); k >= lowest; --k)
        {
            const int p = k / 2;

            if (k % 2 == 1 && k - 1 >= lowest)
            {
                const auto x = p == 0 ? Double4::fromHalves (sampleAt (input, t), carry[0].half (0))
                                      : Double4::highThenLow (carry[p - 1], carry[p]);
                const auto rounded = tickSection (b0[p], b1[p], b2[p], a1[p], a2[p], z1[p], z2[p], x).narrow();
                carry[p] = Double4::widen (rounded);

                if (k == last)
                    writeOutput (output, t - last, rounded, 2);

                --k; // its lower section ran with it
                continue;
            }

            const int h = k % 2;
            const auto x = k == 0 ? sampleAt (input, t) : carry[(k - 1) / 2].half ((k - 1) % 2);
            auto sz1 = z1[p].half (h);
            auto sz2 = z2[p].half (h);
            const auto rounded = tickSection (b0[p].half (h), b1[p].half (h), b2[p].half (h), a1[p].half (h),
                                              a2[p].half (h), sz1, sz2, x)
                                     .narrow();
            z1[p].setHalf (h, sz1);
            z2[p].setHalf (h, sz2);
            carry[p].setHalf (h, Double2::widenLow (rounded));

            if (k == last)
                writeOutput (output, t - last, rounded, 0);
        }
    }

    for (int k = 0; k < count; ++k)
        storeStates (s, k, z1[k / 2].half (k % 2), z2[k / 2].half (k % 2));
}
#endif

#if RWGL_HAS_AVX512_PATH
static_assert (maxSectionsPerChannel <= EqCascadeLanes::maxSections, "the packed form holds every section a channel can have");

/** Four sections' two channels per 512-bit vector, through the packed form of the kernel. */
void runSectionsAvx512 (const SectionPairs& s, const float* const* input, float* const* output, int numSamples) noexcept
{
    EqCascadeLanes lanes;
    lanes.count = s.count;

    for (int k = 0; k < s.count; ++k)
    {
        const auto& c = s.lefts[k]->coefficients;
        lanes.b0[k] = c.b0;
        lanes.b1[k] = c.b1;
        lanes.b2[k] = c.b2;
        lanes.a1[k] = c.a1;
        lanes.a2[k] = c.a2;
        lanes.z1[2 * k] = s.lefts[k]->z1;
        lanes.z2[2 * k] = s.lefts[k]->z2;
        lanes.z1[2 * k + 1] = s.rights[k]->z1;
        lanes.z2[2 * k + 1] = s.rights[k]->z2;
    }

    runEqCascadeAvx512 (lanes, input, output, numSamples);

    for (int k = 0; k < s.count; ++k)
        storeStates (s, k, Double2::set (lanes.z1[2 * k], lanes.z1[2 * k + 1]), Double2::set (lanes.z2[2 * k], lanes.z2[2 * k + 1]));
}
#endif
} // namespace

void runChannelPair (EqChannelCascade& left, EqChannelCascade& right, const float* const* input, float* const* output,
                     int numSamples, simd::Path path) noexcept
{
    const auto s = collectSections (left, right);

    if (s.count == 0)
    {
        for (int ch = 0; ch < 2; ++ch)
            std::copy (input[ch], input[ch] + numSamples, output[ch]);

        return;
    }

#if RWGL_HAS_AVX512_PATH
    // Whole groups pay while most steps have every section due; the short runs of a sweep
    // (between two redesigns) mostly fill and drain, where the pairs do less.
    if (path >= simd::Path::avx512 && numSamples >= 2 * s.count)
    {
        runSectionsAvx512 (s, input, output, numSamples);
        return;
    }
#endif

#if RWGL_SIMD_AVX
    if (path >= simd::Path::avx)
    {
        runSectionsWide (s, input, output, numSamples);
        return;
    }
#endif

    const int count = s.count;
    Double2 b0[maxSectionsPerChannel], b1[maxSectionsPerChannel], b2[maxSectionsPerChannel];
    Double2 a1[maxSectionsPerChannel], a2[maxSectionsPerChannel];
    Double2 z1[maxSectionsPerChannel], z2[maxSectionsPerChannel], carry[maxSectionsPerChannel];

    for (int k = 0; k < count; ++k)
    {
        const auto& c = s.lefts[k]->coefficients;
        b0[k] = Double2::broadcast (c.b0);
        b1[k] = Double2::broadcast (c.b1);
        b2[k] = Double2::broadcast (c.b2);
        a1[k] = Double2::broadcast (c.a1);
        a2[k] = Double2::broadcast (c.a2);
        z1[k] = Double2::set (s.lefts[k]->z1, s.rights[k]->z1);
        z2[k] = Double2::set (s.lefts[k]->z2, s.rights[k]->z2);
        carry[k] = Double2::zero();
    }

    const auto last = count - 1;

    for (int t = 0; t < numSamples + last; ++t)
    {
        // Highest section first: section k still reads what section k - 1 gave at the step before.
        for (int k = std::min (last, t); k >= std::max (0, t - numSamples + 1); --k)
        {
            const auto x = k == 0 ? sampleAt (input, t) : carry[k - 1];
            const auto rounded = tickSection (b0[k], b1[k], b2[k], a1[k], a2[k], z1[k], z2[k], x).narrow();
            carry[k] = Double2::widenLow (rounded);

            if (k == last)
                writeOutput (output, t - last, rounded, 0);
        }
    }

    for (int k = 0; k < count; ++k)
        storeStates (s, k, z1[k], z2[k]);
}
} // namespace rwgl7304
