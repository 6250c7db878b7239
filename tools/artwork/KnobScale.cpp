/*
 * Builds the printed scale for each knob on the panel artwork and maps values onto a knob's 300
 * degree sweep. Most scales copy a parameter's kind, range and mid-travel shape from its catalogue
 * row, so marks land where the control really sits; a few knobs use a plain 0 .. end sweep
 * instead. The table in allScales is built once on first use and searched by layout key in
 * knobScaleFor. KnobScale::proportionOf turns a mark's value into a 0 .. 1 travel position, and
 * knobAngleFor turns that position into the angle at which the mark is drawn.
 */
#include "KnobScale.h"

#include <cmath>
#include <utility>

namespace rwgl7304::artwork
{
namespace
{
// The full travel in degrees, split evenly either side of 12 o'clock.
constexpr float sweepDegrees = 300.0f;

// Position of a value on a logarithmic span, 0 at low and 1 at high; for example low 20, high
// 20000 and value 632 give log(31.6) / log(1000), about 0.5. Needs low > 0 and high > low.
float logPosition (float value, float low, float high)
{
    // Clamping keeps clamped / low at 1 or more, so the result never goes below 0 or above 1.
    const auto clamped = juce::jlimit (low, high, value);
    return std::log (clamped / low) / std::log (high / low);
}

// Catalogue row of a parameter id, usable at compile time so the check below runs while building.
constexpr const ParameterRow& rowOf (const char* parameterId) { return parameterCatalogue[parameterRowOf (parameterId)]; }

// True when two parameters share kind, start, end and shape, which is everything a KnobTravel
// copies from a row.
constexpr bool sameTravel (const char* a, const char* b)
{
    return rowOf (a).kind == rowOf (b).kind && rowOf (a).start == rowOf (b).start && rowOf (a).end == rowOf (b).end
           && rowOf (a).shape == rowOf (b).shape;
}

// The shared ratio knob takes its travel from the FET ratio row alone, so the build fails if the
// tube or VCA ratio rows ever get a different travel.
static_assert (sameTravel (ParameterIds::compFetRatio, ParameterIds::compTubeRatio)
                   && sameTravel (ParameterIds::compFetRatio, ParameterIds::compVcaRatio),
               "the shared ratio knob prints one scale for every compressor character");

/** A knob's scale on the travel of a parameter it stands for. */
KnobScale scaleOn (const char* key, const char* parameterId, std::vector<ScaleMark> marks, int dots)
{
    // The key and the travel can come from different ids, which lets one knob borrow another
    // parameter's travel.
    const auto& row = rowOf (parameterId);
    return { key, { row.kind, row.start, row.end, row.shape }, std::move (marks), dots };
}

/** The scale of one parameter's knob, on that parameter's travel. */
KnobScale parameterScale (const char* parameterId, std::vector<ScaleMark> marks, int dots)
{
    // The layout key and the parameter id are the same string here.
    return scaleOn (parameterId, parameterId, std::move (marks), dots);
}

/** A scale on a plain 0 .. end sweep, for a knob whose printed values are not its parameter's. */
KnobScale sweepScale (const char* key, float end, std::vector<ScaleMark> marks, int dots)
{
    // Shape is 0 because a linear travel never reads it.
    return { key, { ParameterKind::linear, 0.0f, end, 0.0f }, std::move (marks), dots };
}

// Built once, on first call, as a function-local static, so references handed out by knobScaleFor
// stay valid for the rest of the run. A dots count of 33 gives 32 gaps along the travel. Low-pass
// scales list 0 ("OFF") last because proportionOf puts it at the end of the travel.
const std::vector<KnobScale>& allScales()
{
    // clang-format off
    static const std::vector<KnobScale> scales {
        parameterScale (ParameterIds::inputTrimDb,
          { { -24, "-24" }, { -18, "-18" }, { -12, "-12" }, { -6, "-6" }, { 0, "0" }, { 6, "+6" }, { 12, "+12" }, { 18, "+18" }, { 24, "+24" } }, 33),
        parameterScale (ParameterIds::outputTrimDb,
          { { -24, "-24" }, { -12, "-12" }, { 0, "0" }, { 12, "+12" }, { 24, "+24" } }, 17),
        parameterScale (ParameterIds::inputHpfHz,
          { { 0, "OFF" }, { 20, "" }, { 30, "30" }, { 80, "80" }, { 200, "200" }, { 400, "400" } }, 0),
        parameterScale (ParameterIds::inputLpfHz,
          { { 3000, "3k" }, { 5000, "5k" }, { 10000, "10k" }, { 20000, "" }, { 0, "OFF" } }, 0),
        parameterScale (ParameterIds::gateThresholdDb,
          { { -80, "-80" }, { -60, "-60" }, { -40, "-40" }, { -20, "-20" }, { 0, "0" } }, 17),
        parameterScale (ParameterIds::gateRangeDb,
          { { 0, "0" }, { 20, "20" }, { 40, "40" }, { 60, "60" }, { 80, "80" } }, 9),
        parameterScale (ParameterIds::gateHoldMs,
          { { 0, "0" }, { 10, "10" }, { 50, "50" }, { 200, "200" }, { 500, "500" } }, 9),
        parameterScale (ParameterIds::gateAttackMs,
          { { 0.01f, ".01" }, { 0.1f, ".1" }, { 1, "1" }, { 10, "10" }, { 100, "100" } }, 9),
        parameterScale (ParameterIds::gateReleaseMs,
          { { 5, "5" }, { 30, "30" }, { 150, "150" }, { 450, "450" }, { 1000, "1k" } }, 9),
        parameterScale (ParameterIds::gateScHpfHz,
          { { 0, "OFF" }, { 20, "" }, { 40, "40" }, { 150, "150" }, { 400, "400" }, { 1000, "1k" } }, 0),
        parameterScale (ParameterIds::gateScLpfHz,
          { { 1000, "1k" }, { 3000, "3k" }, { 8000, "8k" }, { 20000, "" }, { 0, "OFF" } }, 0),
        parameterScale (ParameterIds::compThresholdDb,
          { { -60, "-60" }, { -40, "-40" }, { -20, "-20" }, { 0, "0" } }, 13),
        parameterScale (ParameterIds::compMakeupDb,
          { { -12, "-12" }, { -6, "-6" }, { 0, "0" }, { 6, "+6" }, { 12, "+12" }, { 18, "+18" } }, 11),
        parameterScale (ParameterIds::compMix,
          { { 0, "DRY" }, { 50, "50" }, { 100, "WET" } }, 11),
        parameterScale (ParameterIds::compScHpfHz,
          { { 0, "OFF" }, { 20, "" }, { 30, "30" }, { 80, "80" }, { 200, "200" }, { 400, "400" } }, 0),
        parameterScale (ParameterIds::compScGainDb,
          { { -20, "-20" }, { -10, "-10" }, { 0, "0" }, { 10, "+10" }, { 20, "+20" } }, 9),
        scaleOn ("comp.shared.ratio", ParameterIds::compFetRatio,
          { { 1, "1" }, { 2, "2" }, { 4, "4" }, { 8, "8" }, { 20, "20" } }, 9),
        // Attack and release change their range with the compressor character, so they read as a sweep.
        sweepScale ("comp.shared.attackMs", 1.0f, { { 0, "FAST" }, { 1, "SLOW" } }, 11),
        sweepScale ("comp.shared.releaseMs", 1.0f, { { 0, "FAST" }, { 1, "SLOW" } }, 11),
        parameterScale (ParameterIds::eqAirAmountDb,
          { { -12, "-12" }, { -6, "-6" }, { 0, "0" }, { 6, "+6" }, { 12, "+12" } }, 9),
        parameterScale (ParameterIds::eqFocusAmountDb,
          { { -12, "-12" }, { -6, "-6" }, { 0, "0" }, { 6, "+6" }, { 12, "+12" } }, 9),
        parameterScale (ParameterIds::eqBodyAmountDb,
          { { -12, "-12" }, { -6, "-6" }, { 0, "0" }, { 6, "+6" }, { 12, "+12" } }, 9),
        parameterScale (ParameterIds::eqFoundationAmountDb,
          { { -12, "-12" }, { -6, "-6" }, { 0, "0" }, { 6, "+6" }, { 12, "+12" } }, 9),
        parameterScale (ParameterIds::eqAirFrequency,
          { { 2000, "2k" }, { 5000, "5k" }, { 10000, "" }, { 18000, "18k" } }, 0),
        parameterScale (ParameterIds::eqFocusFrequency,
          { { 600, ".6k" }, { 1500, "1.5k" }, { 3000, "3k" }, { 7000, "7k" } }, 0),
        parameterScale (ParameterIds::eqBodyFrequency,
          { { 200, "200" }, { 500, "500" }, { 1000, "1k" }, { 2500, "2.5k" } }, 0),
        parameterScale (ParameterIds::eqFoundationFrequency,
          { { 30, "30" }, { 70, "70" }, { 150, "150" }, { 450, "450" } }, 0),
        parameterScale (ParameterIds::eqFocusQ, { { 5, "5" }, { 1.5f, "1.5" }, { 0.7f, ".7" }, { 0.3f, ".3" } }, 0),
        parameterScale (ParameterIds::eqBodyQ, { { 5, "5" }, { 1.5f, "1.5" }, { 0.7f, ".7" }, { 0.3f, ".3" } }, 0),
        parameterScale (ParameterIds::toneTiltDb,
          { { -6, "-6" }, { -4, "-4" }, { -2, "-2" }, { 0, "0" }, { 2, "+2" }, { 4, "+4" }, { 6, "+6" } }, 25),
        // The drive knob's text is its position in percent, so its scale is the plain travel.
        sweepScale ("sat.driveDb", 10.0f,
          { { 0, "0" }, { 1, "1" }, { 2, "2" }, { 3, "3" }, { 4, "4" }, { 5, "5" }, { 6, "6" }, { 7, "7" }, { 8, "8" }, { 9, "9" }, { 10, "10" } }, 0),
        parameterScale (ParameterIds::satCharacter, { { 0, "0" }, { 50, "50" }, { 100, "100" } }, 11),
    };
    // clang-format on

    return scales;
}
} // namespace

float KnobScale::proportionOf (float value) const
{
    // Structured binding copies the travel's four fields in declaration order.
    const auto [kind, start, end, shape] = travel;

    // Every ParameterKind case returns; the value goes through a different curve for each group of
    // kinds.
    switch (kind)
    {
        case ParameterKind::toggle:
        case ParameterKind::choice:
        case ParameterKind::linear:
            // Plain linear position. For example, start -24, end 24 and value 6 give 30 / 48 =
            // 0.625.
            return juce::jlimit (0.0f, 1.0f, (value - start) / (end - start));

        case ParameterKind::skewed:
        case ParameterKind::time:
        case ParameterKind::drive:
        {
            // The exponent makes the shape value land at exactly 0.5: start 0, end 100 and shape
            // 10 give skew = log 0.5 / log 0.1, about 0.301, and 0.1 raised to that is 0.5.
            const auto skew = std::log (0.5f) / std::log ((shape - start) / (end - start));
            return std::pow (juce::jlimit (0.0f, 1.0f, (value - start) / (end - start)), skew);
        }

        case ParameterKind::frequency:
            return logPosition (value, start, end);

        case ParameterKind::highPass:
            // A value of 0 or less is OFF at the very start; every real frequency sits in the
            // remaining 95 percent, logarithmic from 20 Hz rather than from start, so 20 Hz lands
            // at 0.05.
            return value <= 0.0f ? 0.0f : 0.05f + 0.95f * logPosition (value, 20.0f, end);

        case ParameterKind::lowPass:
            // Mirror of the high-pass case: OFF sits at the very end (1), and the top frequency
            // only reaches 0.95, leaving a gap before OFF.
            return value <= 0.0f ? 1.0f : 0.95f * logPosition (value, start, end);

        case ParameterKind::reversedQ:
            // Inverted log curve: value end maps to 0 and value start maps to 1, so the largest Q
            // sits at the start of the travel.
            return std::log (end / juce::jlimit (start, end, value)) / std::log (end / start);
    }

    // Reached only if kind holds a value that none of the cases above lists.
    return 0.0f;
}

float knobAngleFor (float proportion)
{
    // Proportion 0 gives -150 degrees, 0.5 gives 0 (straight up) and 1 gives +150 degrees;
    // proportions outside 0 .. 1 are clamped to the sweep's ends.
    return juce::degreesToRadians (-0.5f * sweepDegrees + sweepDegrees * juce::jlimit (0.0f, 1.0f, proportion));
}

const KnobScale& knobScaleFor (const juce::String& key)
{
    // Fallback for unknown keys: a linear 0 .. 1 travel with no marks and no dots, built once and
    // returned by reference.
    static const auto plain = sweepScale ("", 1.0f, {}, 0);

    // Linear search; if two scales shared a key, the first in the table would win.
    for (const auto& scale : allScales())
        if (key == scale.key)
            return scale;

    return plain;
}
} // namespace rwgl7304::artwork
