#include "KnobScale.h"

#include <cmath>

namespace rwgl7304::artwork
{
namespace
{
constexpr float sweepDegrees = 300.0f;

float logPosition (float value, float low, float high)
{
    const auto clamped = juce::jlimit (low, high, value);
    return std::log (clamped / low) / std::log (high / low);
}

const std::vector<KnobScale>& allScales()
{
    // clang-format off
    static const std::vector<KnobScale> scales {
        { "input.trimDb", Travel::linear, -24.0f, 24.0f, 0.0f,
          { { -24, "-24" }, { -18, "-18" }, { -12, "-12" }, { -6, "-6" }, { 0, "0" }, { 6, "+6" }, { 12, "+12" }, { 18, "+18" }, { 24, "+24" } }, 33 },
        { "output.trimDb", Travel::linear, -24.0f, 24.0f, 0.0f,
          { { -24, "-24" }, { -12, "-12" }, { 0, "0" }, { 12, "+12" }, { 24, "+24" } }, 17 },
        { "input.hpfHz", Travel::highPass, 0.0f, 400.0f, 0.0f,
          { { 0, "OFF" }, { 20, "" }, { 30, "30" }, { 80, "80" }, { 200, "200" }, { 400, "400" } }, 0 },
        { "input.lpfHz", Travel::lowPass, 3000.0f, 20000.0f, 0.0f,
          { { 3000, "3k" }, { 5000, "5k" }, { 10000, "10k" }, { 20000, "" }, { 0, "OFF" } }, 0 },
        { "gate.thresholdDb", Travel::linear, -80.0f, 0.0f, 0.0f,
          { { -80, "-80" }, { -60, "-60" }, { -40, "-40" }, { -20, "-20" }, { 0, "0" } }, 17 },
        { "gate.rangeDb", Travel::linear, 0.0f, 80.0f, 0.0f,
          { { 0, "0" }, { 20, "20" }, { 40, "40" }, { 60, "60" }, { 80, "80" } }, 9 },
        { "gate.holdMs", Travel::skewed, 0.0f, 500.0f, 50.0f,
          { { 0, "0" }, { 10, "10" }, { 50, "50" }, { 200, "200" }, { 500, "500" } }, 9 },
        { "gate.attackMs", Travel::skewed, 0.01f, 100.0f, 1.0f,
          { { 0.01f, ".01" }, { 0.1f, ".1" }, { 1, "1" }, { 10, "10" }, { 100, "100" } }, 9 },
        { "gate.releaseMs", Travel::skewed, 5.0f, 1000.0f, 150.0f,
          { { 5, "5" }, { 30, "30" }, { 150, "150" }, { 450, "450" }, { 1000, "1k" } }, 9 },
        { "gate.scHpfHz", Travel::highPass, 0.0f, 1000.0f, 0.0f,
          { { 0, "OFF" }, { 20, "" }, { 40, "40" }, { 150, "150" }, { 400, "400" }, { 1000, "1k" } }, 0 },
        { "gate.scLpfHz", Travel::lowPass, 1000.0f, 20000.0f, 0.0f,
          { { 1000, "1k" }, { 3000, "3k" }, { 8000, "8k" }, { 20000, "" }, { 0, "OFF" } }, 0 },
        { "comp.thresholdDb", Travel::linear, -60.0f, 0.0f, 0.0f,
          { { -60, "-60" }, { -40, "-40" }, { -20, "-20" }, { 0, "0" } }, 13 },
        { "comp.makeupDb", Travel::linear, -12.0f, 18.0f, 0.0f,
          { { -12, "-12" }, { -6, "-6" }, { 0, "0" }, { 6, "+6" }, { 12, "+12" }, { 18, "+18" } }, 11 },
        { "comp.mix", Travel::linear, 0.0f, 100.0f, 0.0f,
          { { 0, "DRY" }, { 50, "50" }, { 100, "WET" } }, 11 },
        { "comp.scHpfHz", Travel::highPass, 0.0f, 400.0f, 0.0f,
          { { 0, "OFF" }, { 20, "" }, { 30, "30" }, { 80, "80" }, { 200, "200" }, { 400, "400" } }, 0 },
        { "comp.scGainDb", Travel::linear, -20.0f, 20.0f, 0.0f,
          { { -20, "-20" }, { -10, "-10" }, { 0, "0" }, { 10, "+10" }, { 20, "+20" } }, 9 },
        { "comp.shared.ratio", Travel::skewed, 1.0f, 20.0f, 4.0f,
          { { 1, "1" }, { 2, "2" }, { 4, "4" }, { 8, "8" }, { 20, "20" } }, 9 },
        // Attack and release change their range with the compressor character, so they read as a sweep.
        { "comp.shared.attackMs", Travel::linear, 0.0f, 1.0f, 0.0f, { { 0, "FAST" }, { 1, "SLOW" } }, 11 },
        { "comp.shared.releaseMs", Travel::linear, 0.0f, 1.0f, 0.0f, { { 0, "FAST" }, { 1, "SLOW" } }, 11 },
        { "eq.air.amountDb", Travel::linear, -12.0f, 12.0f, 0.0f,
          { { -12, "-12" }, { -6, "-6" }, { 0, "0" }, { 6, "+6" }, { 12, "+12" } }, 9 },
        { "eq.focus.amountDb", Travel::linear, -12.0f, 12.0f, 0.0f,
          { { -12, "-12" }, { -6, "-6" }, { 0, "0" }, { 6, "+6" }, { 12, "+12" } }, 9 },
        { "eq.body.amountDb", Travel::linear, -12.0f, 12.0f, 0.0f,
          { { -12, "-12" }, { -6, "-6" }, { 0, "0" }, { 6, "+6" }, { 12, "+12" } }, 9 },
        { "eq.foundation.amountDb", Travel::linear, -12.0f, 12.0f, 0.0f,
          { { -12, "-12" }, { -6, "-6" }, { 0, "0" }, { 6, "+6" }, { 12, "+12" } }, 9 },
        { "eq.air.frequency", Travel::logFrequency, 2000.0f, 18000.0f, 0.0f,
          { { 2000, "2k" }, { 5000, "5k" }, { 10000, "" }, { 18000, "18k" } }, 0 },
        { "eq.focus.frequency", Travel::logFrequency, 600.0f, 7000.0f, 0.0f,
          { { 600, ".6k" }, { 1500, "1.5k" }, { 3000, "3k" }, { 7000, "7k" } }, 0 },
        { "eq.body.frequency", Travel::logFrequency, 200.0f, 2500.0f, 0.0f,
          { { 200, "200" }, { 500, "500" }, { 1000, "1k" }, { 2500, "2.5k" } }, 0 },
        { "eq.foundation.frequency", Travel::logFrequency, 30.0f, 450.0f, 0.0f,
          { { 30, "30" }, { 70, "70" }, { 150, "150" }, { 450, "450" } }, 0 },
        { "eq.focus.q", Travel::reversedQ, 0.3f, 5.0f, 0.0f, { { 5, "5" }, { 1.5f, "1.5" }, { 0.7f, ".7" }, { 0.3f, ".3" } }, 0 },
        { "eq.body.q", Travel::reversedQ, 0.3f, 5.0f, 0.0f, { { 5, "5" }, { 1.5f, "1.5" }, { 0.7f, ".7" }, { 0.3f, ".3" } }, 0 },
        { "tone.tiltDb", Travel::linear, -6.0f, 6.0f, 0.0f,
          { { -6, "-6" }, { -4, "-4" }, { -2, "-2" }, { 0, "0" }, { 2, "+2" }, { 4, "+4" }, { 6, "+6" } }, 25 },
        // The drive knob's text is its position in percent, so its scale is the plain travel.
        { "sat.driveDb", Travel::linear, 0.0f, 10.0f, 0.0f,
          { { 0, "0" }, { 1, "1" }, { 2, "2" }, { 3, "3" }, { 4, "4" }, { 5, "5" }, { 6, "6" }, { 7, "7" }, { 8, "8" }, { 9, "9" }, { 10, "10" } }, 0 },
        { "sat.character", Travel::linear, 0.0f, 100.0f, 0.0f, { { 0, "0" }, { 50, "50" }, { 100, "100" } }, 11 },
    };
    // clang-format on

    return scales;
}
} // namespace

float KnobScale::proportionOf (float value) const
{
    switch (travel)
    {
        case Travel::linear:
            return juce::jlimit (0.0f, 1.0f, (value - start) / (end - start));

        case Travel::skewed:
        {
            const auto skew = std::log (0.5f) / std::log ((centre - start) / (end - start));
            return std::pow (juce::jlimit (0.0f, 1.0f, (value - start) / (end - start)), skew);
        }

        case Travel::logFrequency:
            return logPosition (value, start, end);

        case Travel::highPass:
            return value <= 0.0f ? 0.0f : 0.05f + 0.95f * logPosition (value, 20.0f, end);

        case Travel::lowPass:
            return value <= 0.0f ? 1.0f : 0.95f * logPosition (value, start, end);

        case Travel::reversedQ:
            return std::log (end / juce::jlimit (start, end, value)) / std::log (end / start);
    }

    return 0.0f;
}

float knobAngleFor (float proportion)
{
    return juce::degreesToRadians (-0.5f * sweepDegrees + sweepDegrees * juce::jlimit (0.0f, 1.0f, proportion));
}

const KnobScale& knobScaleFor (const juce::String& key)
{
    static const KnobScale plain { "", Travel::linear, 0.0f, 1.0f, 0.0f, {}, 0 };

    for (const auto& scale : allScales())
        if (key == scale.key)
            return scale;

    return plain;
}
} // namespace rwgl7304::artwork
