/*
 * Computes two things for the analyser: the input filters' response at one frequency, and the band
 * gain that shifts the EQ curve by a requested amount. The filter response multiplies each active
 * section's transfer function, evaluated at z⁻¹ = e^(−jω), into one complex gain and converts its
 * magnitude to dB. solveBandGain first scans the gain in 24 steps for an interval whose responses
 * straddle the target. It then bisects that interval, recomputing the whole EQ response at the
 * band's frequency for each trial gain.
 */
#include "AnalyserResponse.h"
#include "dsp/eq/EqResponse.h"
#include "dsp/filter/InputFilterCoefficients.h"

#include <cmath>
#include <complex>
#include <utility>

namespace rwgl7304::ui
{
float inputFilterResponseDb (const InputFilterCurveSettings& filters, double sampleRate, float hz) noexcept
{
    if (filters.globalBypass)
        return 0.0f;

    using Complex = std::complex<double>;
    constexpr double twoPi = 2.0 * 3.14159265358979323846;

    // A sample rate that is not finite or is below 8 kHz falls back to 48 kHz, so the frequency
    // mapping below always has a usable divisor.
    const double fs = std::isfinite (sampleRate) && sampleRate >= 8000.0 ? sampleRate : 48000.0;
    // Frequencies are clamped to 5 Hz … 0.49·fs before mapping to radians per sample; at 48 kHz
    // the top is 23520 Hz, which keeps every evaluation below Nyquist.
    const auto angularFrequency = [fs] (double f) { return juce::jlimit (5.0, 0.49 * fs, f) * twoPi / fs; };
    const double f = std::isfinite (hz) ? (double) hz : 5.0;
    // z holds e^(−jω), that is z⁻¹, so the polynomials in z below are in powers of the delay.
    const auto z = std::polar (1.0, -angularFrequency (f));
    // For the 18 slope, a Q = 1 biquad plus a one-pole gives the third-order Butterworth split;
    // otherwise a single Q = 1/√2 biquad gives 12 dB per octave.
    const auto q = filters.slope18 ? 1.0f : 0.70710677f;
    Complex h { 1.0, 0.0 };

    const auto applyFilter = [&] (float cutoff, bool highPass) {
        // A cutoff of zero, a negative cutoff or a non-finite cutoff leaves the response
        // unchanged, so that filter counts as off.
        if (! std::isfinite (cutoff) || cutoff <= 0.0f)
            return;

        // Cutoffs are held to 20–400 Hz for the high-pass and 3–20 kHz for the low-pass; an HPF
        // set to 10 Hz is drawn at 20 Hz.
        const auto fc = highPass ? juce::jlimit (20.0f, 400.0f, cutoff) : juce::jlimit (3000.0f, 20000.0f, cutoff);
        const auto c = makeInputFilterCoefficients (fc, highPass, q, fs);
        h *= ((double) c.b0 + (double) c.b1 * z + (double) c.b2 * z * z) / (1.0 + (double) c.a1 * z + (double) c.a2 * z * z);

        if (filters.slope18)
        {
            // The one-pole coefficient a = 1 − e^(−ω_c) gives the low-pass a / (1 − (1 − a)z⁻¹);
            // its complement 1 − LP is the matching high-pass.
            const auto a = 1.0 - std::exp (-angularFrequency (fc));
            const auto onePole = a / (1.0 - (1.0 - a) * z);
            h *= highPass ? 1.0 - onePole : onePole;
        }
    };

    applyFilter (filters.hpfHz, true);
    applyFilter (filters.lpfHz, false);

    // The magnitude is floored at 1e-12, so the result never drops below −240 dB and log10 never
    // sees zero.
    return (float) (20.0 * std::log10 (juce::jmax (std::abs (h), 1.0e-12)));
}

float solveBandGain (const EqSettings& settings, int band, float changeDb, double sampleRate, float topFrequency,
                     juce::Range<float> gainRange) noexcept
{
    // Out-of-range band indices are clamped to the four bands instead of being rejected.
    band = juce::jlimit (0, 3, band);
    auto trial = settings;
    auto& gain = trial.bands[band].amountDb;
    const auto g0 = gain;
    // The response is measured at the band's own frequency, capped at topFrequency so the point
    // stays on the drawn axis.
    const auto at = juce::jmin (topFrequency, settings.bands[band].frequencyHz);
    // Each call writes its gain into the shared trial copy, so every evaluation sees only that one
    // band changed.
    const auto responseWith = [&] (float g) {
        gain = g;
        return computeEqResponse (trial, sampleRate, at);
    };

    // A change that is not finite or is below 1e-6 dB returns the current gain untouched.
    if (! std::isfinite (changeDb) || std::abs (changeDb) < 1.0e-6f)
        return g0;

    const auto target = responseWith (g0) + changeDb;
    // The search reaches four times the change, clipped to gainRange. Example: g0 = 3, change 2,
    // range ±18 gives limit 11 and span 8, so each scan step is 1/3 dB.
    const auto limit = gainRange.clipValue (g0 + 4.0f * changeDb);
    const auto span = limit - g0;

    float previousGain = g0, previousResponse = responseWith (g0);
    float low = 0.0f, high = 0.0f;
    bool bracketed = false;

    for (int n = 1; n <= 24 && ! bracketed; ++n)
    {
        const auto g = g0 + (float) n * span / 24.0f;
        const auto r = responseWith (g);
        const auto lower = juce::jmin (r, previousResponse), upper = juce::jmax (r, previousResponse);

        // A step only counts when its two responses enclose the target and actually differ; steps
        // with flat response are passed over.
        if (target >= lower && target <= upper && std::abs (r - previousResponse) > 1.0e-7f)
        {
            low = previousGain;
            high = g;
            bracketed = true;
        }
        else
        {
            previousGain = g;
            previousResponse = r;
        }
    }

    if (! bracketed)
    {
        const auto shelf = band == 0 || band == 3;
        // When no step brackets the target, the gain moves by the change itself, doubled for the
        // shelf bands 0 and 3, then clipped to gainRange.
        return gainRange.clipValue (g0 + changeDb * (shelf ? 2.0f : 1.0f));
    }

    // In gain order: the response rises or falls with the gain across the bracket.
    if (low > high)
        std::swap (low, high);

    // The bracket's direction decides which half to keep, so falling responses are bisected
    // correctly too.
    const bool rising = responseWith (high) > responseWith (low);

    // Twelve halvings shrink the bracket 4096-fold; a 1/3 dB step ends about 0.00008 dB wide.
    for (int step = 0; step < 12; ++step)
    {
        const auto mid = 0.5f * (low + high);
        const bool targetAtOrBelow = target <= responseWith (mid);

        if (targetAtOrBelow == rising)
            high = mid;
        else
            low = mid;
    }

    return 0.5f * (low + high);
}
} // namespace rwgl7304::ui
