#include "InputFilterCoefficients.h"
#include "dsp/primitives/PassFilterDesign.h"
#include "dsp/primitives/SampleGuards.h"

#include <algorithm>
#include <cmath>

namespace rwgl7304
{
namespace
{
// A caller without a prepared rate (the editor before playback) still gets a usable curve.
double usableSampleRate (double sampleRate) noexcept
{
    return cleanSampleRate (sampleRate, sample_rate_rules::positiveElse48k);
}

double designFrequency (float cutoffHz, double sampleRate) noexcept
{
    // Written so that a NaN cutoff lands on the lower limit.
    if (! (cutoffHz >= 5.0f))
        return 5.0;

    return std::min (static_cast<double> (cutoffHz), 0.49 * sampleRate);
}
} // namespace

BasicBiquadCoefficients<float> makeInputFilterCoefficients (float cutoffHz, bool highPass, float q, double sampleRate) noexcept
{
    const auto rate = usableSampleRate (sampleRate);
    const auto sectionQ = std::isfinite (q) && q > 0.0f ? static_cast<double> (q) : 0.7071067811865476;
    const auto d = designPassFilter (designFrequency (cutoffHz, rate), rate, sectionQ, highPass);
    return BasicBiquadCoefficients<float>::roundedFrom (d);
}

float makeInputFilterOnePoleCoefficient (float cutoffHz, double sampleRate) noexcept
{
    constexpr double twoPi = 6.283185307179586476925286766559;
    const auto rate = usableSampleRate (sampleRate);
    return static_cast<float> (1.0 - std::exp (-twoPi * designFrequency (cutoffHz, rate) / rate));
}
} // namespace rwgl7304
