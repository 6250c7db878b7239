/*
 * Gives the equaliser's static magnitude in dB at one frequency by rebuilding the engine's section
 * design from sanitised bands and summing each enabled section's magnitude in dB, which equals the
 * dB of the product of their responses. A bypassed setup, a bad frequency or all-flat bands return
 * 0 dB before any design is built.
 */
#include "EqResponse.h"

#include "EqDesign.h"
#include "EqSectionBuilders.h"
#include "dsp/primitives/SampleGuards.h"

#include <cmath>

namespace rwgl7304
{
float computeEqResponse (const EqSettings& settings, double sampleRate, float frequencyHz) noexcept
{
    if (settings.bypass || ! std::isfinite (frequencyHz) || frequencyHz <= 0.0f)
        return 0.0f;

    float gains[4], frequencies[4], qs[4];
    auto anyGain = false;

    for (int b = 0; b < 4; ++b)
    {
        gains[b] = sanitiseEqGain (settings.bands[b].amountDb);
        frequencies[b] = sanitiseEqFrequency (b, settings.bands[b].frequencyHz);
        qs[b] = sanitiseEqQ (settings.bands[b].q);
        anyGain = anyGain || std::abs (gains[b]) > 1.0e-7f;
    }

    if (! anyGain)
        return 0.0f;

    const auto rate = cleanSampleRate (sampleRate, sample_rate_rules::from8kElse44k1);
    // A mode outside 0..2, say 5, falls back to 0, the Noble character.
    const auto character = (settings.mode >= 0 && settings.mode <= 2) ? settings.mode : 0;
    const auto design = designEqSections (rate, character, gains, frequencies, qs);

    auto sum = 0.0f;

    // Row 0 holds sections 0..3 and extra rows sit at 4 * row + b, so row 1 of band 2 is section
    // 6; rows count only when the design enabled them.
    for (int b = 0; b < 4; ++b)
    {
        sum += sectionMagnitudeDb (design.sections[b], rate, frequencyHz);

        for (int row = 1; row <= 4; ++row)
            if (design.rowEnabled[row - 1])
                sum += sectionMagnitudeDb (design.sections[4 * row + b], rate, frequencyHz);
    }

    if (design.phaseEnabled)
    {
        sum += sectionMagnitudeDb (design.sections[EqDesign::phaseSection1], rate, frequencyHz);
        sum += sectionMagnitudeDb (design.sections[EqDesign::phaseSection2], rate, frequencyHz);
    }

    return std::isfinite (sum) ? sum : 0.0f;
}
} // namespace rwgl7304
