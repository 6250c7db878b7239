#pragma once

#include "EqDesign.h"
#include "dsp/primitives/Biquad.h"
#include "dsp/primitives/SimdPath.h"

#include <algorithm>
#include <iterator>

namespace rwgl7304
{
/** One running section, in double; a section that blows up or turns non-finite starts again
    from silence. */
using EqSectionState = BasicBiquad<double, biquad::SilenceOnFault>;

/** One band's sections: rows main, shape, correction, interaction A and B. */
struct EqBandCascade
{
    EqSectionState sections[5];
    bool rowEnabled[4] {}; ///< rows 1..4
};

/** The whole cascade of one channel. */
struct EqChannelCascade
{
    EqBandCascade bands[4];
    EqSectionState phaseSections[2];
    bool phaseEnabled = false;

    float process (float x) noexcept
    {
        for (auto& band : bands)
        {
            x = band.sections[0].tick (x);

            for (int row = 1; row < 5; ++row)
                if (band.rowEnabled[row - 1])
                    x = band.sections[row].tick (x);
        }

        if (phaseEnabled)
        {
            x = phaseSections[0].tick (x);
            x = phaseSections[1].tick (x);
        }

        return x;
    }

    void clear() noexcept
    {
        for (auto& band : bands)
            for (auto& section : band.sections)
                section.clear();

        for (auto& section : phaseSections)
            section.clear();
    }

    void setDesign (const EqDesign& design) noexcept
    {
        for (int b = 0; b < 4; ++b)
        {
            for (int row = 0; row < 5; ++row)
                bands[b].sections[row].setCoefficients (design.sections[4 * row + b]);

            std::copy (std::begin (design.rowEnabled), std::end (design.rowEnabled), std::begin (bands[b].rowEnabled));
        }

        phaseSections[0].setCoefficients (design.sections[EqDesign::phaseSection1]);
        phaseSections[1].setCoefficients (design.sections[EqDesign::phaseSection2]);
        phaseEnabled = design.phaseEnabled;
    }
};

/** Runs the same slot's two channel cascades over a run of samples at once. The two hold the same
    design, so the coefficients are shared and the two channels' states sit side by side in the
    two lanes of a double vector. The sections are skewed by one sample each: at step t, section k
    works on sample t - k with what section k - 1 gave at step t - 1. No section then waits for the
    one before it within a step, and the whole cascade runs at the rate of the arithmetic instead
    of at the latency of 22 sections in a row. Each section does exactly the tick of
    EqSectionState in the same order, so the output is the same bit for bit up to the sign of
    zeros; sections that pass through are left out. Inputs are finite (the engine clears them, a
    section outputs a float within range or 0). */
void runChannelPair (EqChannelCascade& left, EqChannelCascade& right, const float* const* input, float* const* output,
                     int numSamples, simd::Path path) noexcept;
} // namespace rwgl7304
