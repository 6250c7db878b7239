/*
 * Tests the single-section biquad builders, the cookbook peak and shelf, the pole-matched bell and
 * shelves, and the phase section, together with the guards and helpers they share. Those helpers
 * are frequency clamping, normalisation, validation, numerator factorisation and
 * sectionMagnitudeDb. Cookbook sections are compared against a local reference implementation,
 * matched poles against sampled analog poles, and matched designs by their gains at DC, centre and
 * Nyquist and by boost-times-cut reciprocity. Local helpers evaluate a section's complex response
 * directly, find its largest pole radius and generate log-spaced sweeps for the stability tests.
 */
#include "dsp/eq/EqSectionBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

namespace rwgl7304
{
namespace
{
// Kept in double so the local reference and response evaluation do not lose precision against the
// 1e-12 tolerances.
constexpr double pi = 3.14159265358979323846;
using Complex = std::complex<double>;

// The rates span 8 kHz to 384 kHz, so clamping near Nyquist is exercised at both low and high
// rates.
const std::vector<double> allRates { 8000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0 };

bool isUnity (const BiquadCoefficients& s)
{
    return s.b0 == 1.0 && s.b1 == 0.0 && s.b2 == 0.0 && s.a1 == 0.0 && s.a2 == 0.0;
}

// z1 is z^-1 = e^(-j 2 pi f / rate), and the ratio evaluates the biquad with a0 taken as 1, so the
// result keeps the phase as well as the magnitude.
Complex responseAt (const BiquadCoefficients& s, double hz, double rate)
{
    const auto z1 = std::polar (1.0, -2.0 * pi * hz / rate);
    return (s.b0 + s.b1 * z1 + s.b2 * z1 * z1) / (1.0 + s.a1 * z1 + s.a2 * z1 * z1);
}

/** Largest pole radius of 1 + a1 z^-1 + a2 z^-2. */
double largestPoleRadius (const BiquadCoefficients& s)
{
    // Example: a1 = -1.2, a2 = 0.5 gives a discriminant of -0.56, a conjugate pair whose product
    // is a2, and so a radius of sqrt(0.5), about 0.707.
    const auto root = std::sqrt (Complex (s.a1 * s.a1 - 4.0 * s.a2));
    return std::max (std::abs ((-s.a1 + root) / 2.0), std::abs ((-s.a1 - root) / 2.0));
}

/** Log-spaced frequencies from lo to hi. */
std::vector<double> logSpaced (double lo, double hi, int count)
{
    std::vector<double> out;

    // The first point is lo and the last is hi, e.g. 1, 10, 100 for lo 1, hi 100, count 3. count
    // must be at least 2, or the exponent divides by zero.
    for (int i = 0; i < count; ++i)
        out.push_back (lo * std::pow (hi / lo, i / double (count - 1)));

    return out;
}

/** The audio-EQ cookbook (R. Bristow-Johnson) as published: unnormalised b and a, then divided by a0. */
BiquadCoefficients cookbook (const char* type, double rate, double f0, double Q, double S, double gainDb)
{
    // A is the square root of the linear gain, 10^(dB / 40); w0 is the centre in radians per
    // sample.
    const auto A = std::pow (10.0, gainDb / 40.0);
    const auto w0 = 2.0 * pi * f0 / rate;
    const auto cw = std::cos (w0);
    const auto sw = std::sin (w0);
    double b[3], a[3];

    // Only the peak branch uses Q and only the shelf branches use the slope S, so callers pass 0
    // for the unused one.
    if (std::string (type) == "peak")
    {
        const auto alpha = sw / (2.0 * Q);
        b[0] = 1.0 + alpha * A;
        b[1] = -2.0 * cw;
        b[2] = 1.0 - alpha * A;
        a[0] = 1.0 + alpha / A;
        a[1] = -2.0 * cw;
        a[2] = 1.0 - alpha / A;
    }
    else
    {
        // When the slope is too steep for the gain the square root's argument goes negative and
        // alpha becomes NaN.
        const auto alpha = sw / 2.0 * std::sqrt ((A + 1.0 / A) * (1.0 / S - 1.0) + 2.0);
        const auto k = 2.0 * std::sqrt (A) * alpha;

        if (std::string (type) == "lowShelf")
        {
            b[0] = A * ((A + 1.0) - (A - 1.0) * cw + k);
            b[1] = 2.0 * A * ((A - 1.0) - (A + 1.0) * cw);
            b[2] = A * ((A + 1.0) - (A - 1.0) * cw - k);
            a[0] = (A + 1.0) + (A - 1.0) * cw + k;
            a[1] = -2.0 * ((A - 1.0) + (A + 1.0) * cw);
            a[2] = (A + 1.0) + (A - 1.0) * cw - k;
        }
        else
        {
            b[0] = A * ((A + 1.0) + (A - 1.0) * cw + k);
            b[1] = -2.0 * A * ((A - 1.0) + (A + 1.0) * cw);
            b[2] = A * ((A + 1.0) + (A - 1.0) * cw - k);
            a[0] = (A + 1.0) - (A - 1.0) * cw + k;
            a[1] = 2.0 * ((A - 1.0) - (A + 1.0) * cw);
            a[2] = (A + 1.0) - (A - 1.0) * cw - k;
        }
    }

    // Dividing through by a[0] makes a0 implicitly 1 and yields the order b0, b1, b2, a1, a2 that
    // BiquadCoefficients' brace order expects.
    return { b[0] / a[0], b[1] / a[0], b[2] / a[0], a[1] / a[0], a[2] / a[0] };
}

void expectSameSection (const BiquadCoefficients& actual, const BiquadCoefficients& expected, double tolerance)
{
    // The tolerance is absolute on each coefficient.
    EXPECT_NEAR (actual.b0, expected.b0, tolerance);
    EXPECT_NEAR (actual.b1, expected.b1, tolerance);
    EXPECT_NEAR (actual.b2, expected.b2, tolerance);
    EXPECT_NEAR (actual.a1, expected.a1, tolerance);
    EXPECT_NEAR (actual.a2, expected.a2, tolerance);
}
} // namespace

//==============================================================================
TEST (EqSectionBuilders, NegligibleOrBrokenGainGivesExactUnity)
{
    // Gains of +-1e-8 dB, 0 and NaN must all yield exact unity from each builder, not a near-flat
    // filter.
    for (const auto gain : { 1.0e-8f, -1.0e-8f, 0.0f, std::nanf ("") })
    {
        EXPECT_TRUE (isUnity (makePeakSection (48000.0, 1000.0f, 1.0f, gain)));
        EXPECT_TRUE (isUnity (makeShelfSection (48000.0, 1000.0f, 1.0f, gain, false)));
        EXPECT_TRUE (isUnity (makeShelfSection (48000.0, 1000.0f, 1.0f, gain, true)));
        EXPECT_TRUE (isUnity (makeMatchedBell (48000.0, 1000.0f, 1.0f, gain)));
        EXPECT_TRUE (isUnity (makeMatchedShelf (48000.0, 100.0f, 1.0f, gain, false)));
        EXPECT_TRUE (isUnity (makeMatchedShelfFromSlope (48000.0, 8000.0f, 1.0f, gain, true)));
    }

    // An amount of zero turns the phase section off entirely.
    EXPECT_TRUE (isUnity (makePhaseSection (48000.0, 470.0f, 0.7f, 0.0f)));
}

TEST (EqSectionBuilders, CookbookSectionsEqualThePublishedFormulas)
{
    struct Case
    {
        double rate;
        float hz, q, slope, gainDb;
    };

    // clang-format off
    const Case cases[] {
        { 44100.0, 1000.0f, 0.71f, 1.0f, 6.0f },  { 48000.0, 70.0f, 2.0f, 0.5f, -12.0f },
        { 96000.0, 12000.0f, 0.3f, 1.4f, 9.5f },  { 8000.0, 3000.0f, 5.0f, 0.1f, -3.0f },
        { 384000.0, 30.0f, 1.0f, 1.0f, 36.0f },   { 22050.0, 10000.0f, 0.1f, 0.8f, -36.0f },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz rate, " << c.hz << " Hz, q " << c.q << ", " << c.gainDb << " dB");
        // A 1e-12 tolerance means the builders follow the same arithmetic as the reference, not
        // just a close approximation.
        expectSameSection (makePeakSection (c.rate, c.hz, c.q, c.gainDb), cookbook ("peak", c.rate, c.hz, c.q, 0.0, c.gainDb), 1.0e-12);
        expectSameSection (makeShelfSection (c.rate, c.hz, c.slope, c.gainDb, false),
                           cookbook ("lowShelf", c.rate, c.hz, 0.0, c.slope, c.gainDb), 1.0e-12);
        expectSameSection (makeShelfSection (c.rate, c.hz, c.slope, c.gainDb, true),
                           cookbook ("highShelf", c.rate, c.hz, 0.0, c.slope, c.gainDb), 1.0e-12);
    }
}

TEST (EqSectionBuilders, CookbookSectionsClampTheirInputs)
{
    // Gain to +-36 dB, q to 0.1..5, slope to 0.1..1.4, frequency to 5 Hz..0.49 x rate.
    expectSameSection (makePeakSection (48000.0, 1000.0f, 1.0f, 60.0f), cookbook ("peak", 48000.0, 1000.0, 1.0, 0.0, 36.0), 1.0e-12);
    // q 20 clamps to 5 and 1 Hz clamps up to 5 Hz.
    expectSameSection (makePeakSection (48000.0, 1000.0f, 20.0f, 6.0f), cookbook ("peak", 48000.0, 1000.0, 5.0, 0.0, 6.0), 1.0e-12);
    expectSameSection (makePeakSection (48000.0, 1.0f, 1.0f, 6.0f), cookbook ("peak", 48000.0, 5.0, 1.0, 0.0, 6.0), 1.0e-12);
    // 30000 Hz clamps to 0.49 * 48000 = 23520 Hz; the tolerance is looser because the coefficients
    // change sharply this near Nyquist.
    expectSameSection (makePeakSection (48000.0, 30000.0f, 1.0f, 6.0f), cookbook ("peak", 48000.0, 23520.0, 1.0, 0.0, 6.0), 1.0e-9);
    // A NaN frequency designs at 1000 Hz.
    expectSameSection (makePeakSection (48000.0, std::nanf (""), 1.0f, 6.0f), cookbook ("peak", 48000.0, 1000.0, 1.0, 0.0, 6.0), 1.0e-12);
    // Slope 3 clamps to 1.4.
    expectSameSection (makeShelfSection (48000.0, 200.0f, 3.0f, 6.0f, false), cookbook ("lowShelf", 48000.0, 200.0, 0.0, 1.4, 6.0), 1.0e-12);

    // A slope steeper than the gain allows has no real shelf: unity, not poles on the unit circle.
    EXPECT_TRUE (isUnity (makeShelfSection (48000.0, 200.0f, 1.4f, -36.0f, false)));
    // At -12 dB the same argument is about +1.29, so the shelf exists.
    EXPECT_FALSE (isUnity (makeShelfSection (48000.0, 200.0f, 1.4f, -12.0f, false)));
}

TEST (EqSectionBuilders, CookbookSectionsReachTheirGainWhereTheyShould)
{
    for (const auto rate : allRates)
    {
        // Each section is checked where it reaches its full gain: the peak at its centre, the low
        // shelf at 0 Hz and the high shelf at Nyquist, for all seven rates.
        EXPECT_NEAR (sectionMagnitudeDb (makePeakSection (rate, 1000.0f, 0.7f, 7.5f), rate, 1000.0f), 7.5f, 1.0e-4f);
        EXPECT_NEAR (sectionMagnitudeDb (makeShelfSection (rate, 200.0f, 1.0f, -9.0f, false), rate, 0.0f), -9.0f, 1.0e-4f);
        EXPECT_NEAR (sectionMagnitudeDb (makeShelfSection (rate, 3000.0f, 1.0f, 4.0f, true), rate, float (rate / 2)), 4.0f, 1.0e-4f);
    }
}

//==============================================================================
TEST (EqSectionBuilders, MatchedPolesAreTheSampledAnalogPoles)
{
    // z = exp (s / rate) for the analog poles s = 2 pi f (-zeta +- sqrt (zeta^2 - 1)).
    for (const auto q : { 0.1, 0.3, 0.5, 0.71, 1.0, 5.0 })
    {
        for (const auto hz : { 20.0, 1000.0, 15000.0 })
        {
            const auto rate = 48000.0;
            // zeta = 1 / (2q), so q 0.1 and 0.3 give real pole pairs, q 0.5 a double pole and the
            // rest conjugate pairs; the complex square root covers all three cases.
            const auto zeta = 1.0 / (2.0 * q);
            const auto w = 2.0 * pi * hz;
            const auto root = std::sqrt (Complex (zeta * zeta - 1.0));
            const auto p1 = std::exp (w * (-zeta + root) / rate);
            const auto p2 = std::exp (w * (-zeta - root) / rate);
            const auto poles = matchedPoles (hz, q, rate);

            // a1 = -(p1 + p2) and a2 = p1 p2 expand (1 - p1 z^-1)(1 - p2 z^-1); the imaginary
            // parts cancel in both cases.
            EXPECT_NEAR (poles.a1, -(p1 + p2).real(), 1.0e-12) << hz << " Hz, q " << q;
            EXPECT_NEAR (poles.a2, (p1 * p2).real(), 1.0e-12) << hz << " Hz, q " << q;
        }
    }
}

TEST (EqSectionBuilders, FactoriseNumeratorRebuildsTheSquaredMagnitudeTerms)
{
    const BiquadCoefficients numerators[] { { 1.0, -1.2, 0.5, 0, 0 }, { 0.8, 0.3, -0.2, 0, 0 }, { 2.0, -3.9, 1.95, 0, 0 } };

    for (const auto& n : numerators)
    {
        // B0 and B1 are the squared numerator values at DC (z = 1) and at Nyquist (z = -1), and B2
        // is -4 b0 b2.
        const auto B0 = (n.b0 + n.b1 + n.b2) * (n.b0 + n.b1 + n.b2);
        const auto B1 = (n.b0 - n.b1 + n.b2) * (n.b0 - n.b1 + n.b2);
        const auto B2 = -4.0 * n.b0 * n.b2;
        double b0 = 0, b1 = 0, b2 = 0;

        // Success means the rebuilt b0, b1, b2 reproduce all three terms and give the root pair
        // with |b2| < b0.
        ASSERT_TRUE (factoriseNumerator (B0, B1, B2, b0, b1, b2));
        EXPECT_NEAR ((b0 + b1 + b2) * (b0 + b1 + b2), B0, 1.0e-12);
        EXPECT_NEAR ((b0 - b1 + b2) * (b0 - b1 + b2), B1, 1.0e-12);
        EXPECT_NEAR (-4.0 * b0 * b2, B2, 1.0e-12);
        EXPECT_LT (std::abs (b2), b0); // minimum phase
    }

    double b0 = 0, b1 = 0, b2 = 0;
    EXPECT_FALSE (factoriseNumerator (1.0, 1.0, -2.0, b0, b1, b2)); // V^2 + B2 < 0
    // A negative B0 cannot be a squared magnitude, so factorisation fails.
    EXPECT_FALSE (factoriseNumerator (-1.0, 1.0, 0.0, b0, b1, b2));
    // So does an all-zero numerator.
    EXPECT_FALSE (factoriseNumerator (0.0, 0.0, 0.0, b0, b1, b2));
}

TEST (EqSectionBuilders, GuardsReplaceBrokenValuesAndFailuresWithUnity)
{
    // A NaN frequency becomes 1000 Hz and 1 Hz rises to 5 Hz.
    EXPECT_EQ (clampSectionFrequency (48000.0, std::nanf ("")), 1000.0);
    EXPECT_EQ (clampSectionFrequency (48000.0, 1.0f), 5.0);
    // The upper limit is 0.49 * rate; a NaN rate or one as low as 4000 Hz counts as 44.1 kHz,
    // giving 21609 Hz.
    EXPECT_NEAR (clampSectionFrequency (48000.0, 1.0e6f), 23520.0, 1.0e-9);
    EXPECT_NEAR (clampSectionFrequency (std::nan (""), 1.0e6f), 0.49 * 44100.0, 1.0e-9);
    EXPECT_NEAR (clampSectionFrequency (4000.0, 1.0e6f), 0.49 * 44100.0, 1.0e-9);

    // An a0 near zero or NaN, or a non-finite coefficient, falls back to unity instead of
    // dividing.
    EXPECT_TRUE (isUnity (normaliseSection (1, 2, 3, 1.0e-13, 1, 1)));
    EXPECT_TRUE (isUnity (normaliseSection (1, 2, 3, std::nan (""), 1, 1)));
    EXPECT_TRUE (isUnity (normaliseSection (1, INFINITY, 3, 2.0, 1, 1)));
    // Every coefficient is divided by a0 = 2: (2, 4, 6, 8, 1) becomes (1, 2, 3, 4, 0.5).
    expectSameSection (normaliseSection (2, 4, 6, 2, 8, 1), { 1, 2, 3, 4, 0.5 }, 0.0);

    // A design whose ok flag is false becomes unity whatever its coefficients, and so does one
    // holding a NaN.
    EXPECT_TRUE (isUnity (validateSection ({ { 2, 0, 0, 0, 0 }, false })));
    EXPECT_TRUE (isUnity (validateSection ({ { 2, std::nan (""), 0, 0, 0 }, true })));
    // A valid, flagged section passes through unchanged; validateSection does not renormalise, so
    // b0 stays 2.
    EXPECT_EQ (validateSection ({ { 2, 0, 0, 0, 0 }, true }).b0, 2.0);
}

//==============================================================================
TEST (EqSectionBuilders, MatchedBellMeetsItsGainAtItsCentreAndUnityAtDc)
{
    // 7 rates x 25 frequencies x 9 q values x 6 gains gives 9450 designs, stopping at the first
    // failure.
    for (const auto rate : allRates)
    {
        for (const auto hz : logSpaced (5.0, 0.49 * rate, 25))
        {
            for (const auto q : logSpaced (0.1, 5.0, 9))
            {
                for (const auto gain : { -12.0f, -6.0f, -0.5f, 0.25f, 3.0f, 12.0f })
                {
                    const auto s = makeMatchedBell (rate, float (hz), float (q), gain);
                    // The centre is probed at the clamped frequency, because sweeps up to 0.49 *
                    // rate can pass the builder's limit after float rounding.
                    const auto centre = float (clampSectionFrequency (rate, float (hz)));
                    ASSERT_FALSE (isUnity (s));
                    ASSERT_NEAR (sectionMagnitudeDb (s, rate, centre), gain, 2.0e-4f)
                        << rate << " Hz rate, " << hz << " Hz, q " << q;
                    // The bell must be exactly flat at DC to within 1e-4 dB while still hitting
                    // its gain at the centre to within 2e-4 dB.
                    ASSERT_NEAR (sectionMagnitudeDb (s, rate, 0.0f), 0.0f, 1.0e-4f)
                        << rate << " Hz rate, " << hz << " Hz, q " << q << ", " << gain << " dB";
                }
            }
        }
    }
}

TEST (EqSectionBuilders, MatchedBoostIsTheExactInverseOfTheMatchingCut)
{
    for (const auto rate : { 44100.0, 96000.0 })
    {
        for (const auto gain : { 0.5f, 6.0f, 12.0f, 30.0f })
        {
            // The pairs include 30 dB, beyond the +-12 dB used elsewhere, and a 15 kHz bell close
            // to Nyquist at 44.1 kHz.
            const BiquadCoefficients pairs[][2] {
                { makeMatchedBell (rate, 1000.0f, 0.71f, gain), makeMatchedBell (rate, 1000.0f, 0.71f, -gain) },
                { makeMatchedBell (rate, 15000.0f, 0.3f, gain), makeMatchedBell (rate, 15000.0f, 0.3f, -gain) },
                { makeMatchedShelf (rate, 70.0f, 0.71f, gain, false), makeMatchedShelf (rate, 70.0f, 0.71f, -gain, false) },
                { makeMatchedShelf (rate, 10000.0f, 1.0f, gain, true), makeMatchedShelf (rate, 10000.0f, 1.0f, -gain, true) },
            };

            for (const auto& pair : pairs)
            {
                ASSERT_FALSE (isUnity (pair[0]));

                for (const auto hz : logSpaced (1.0, rate / 2, 40))
                {
                    // A product of 1 + 0j at 40 frequencies means the boost's transfer function is
                    // the reciprocal of the cut's, in phase as well as in magnitude.
                    const auto product = responseAt (pair[0], hz, rate) * responseAt (pair[1], hz, rate);
                    EXPECT_NEAR (product.real(), 1.0, 1.0e-9) << hz << " Hz, " << gain << " dB";
                    EXPECT_NEAR (product.imag(), 0.0, 1.0e-9) << hz << " Hz, " << gain << " dB";
                }
            }
        }
    }
}

TEST (EqSectionBuilders, MatchedBellNyquistWeightFollowsTheUpperBandEdge)
{
    EXPECT_EQ (matchedBellNyquistWeight (48000.0, 100.0, 1.0), 0.0);  // edge at 0.0067 of Nyquist
    EXPECT_EQ (matchedBellNyquistWeight (48000.0, 7000.0, 0.3), 0.6); // edge beyond Nyquist: the cap
    const auto mid = matchedBellNyquistWeight (48000.0, 5000.0, 1.0);
    // Between the two extremes the weight lies strictly inside (0, 0.6).
    EXPECT_GT (mid, 0.0);
    EXPECT_LT (mid, 0.6);
}

TEST (EqSectionBuilders, LowMatchedBellIsFlatTopped)
{
    // With no Nyquist weight the centre is the extreme of the curve.
    const auto s = makeMatchedBell (48000.0, 1000.0f, 1.0f, 9.0f);
    // Probes 10 Hz either side both read below 9 dB, so the centre is a peak and not a point on a
    // slope.
    EXPECT_LT (sectionMagnitudeDb (s, 48000.0, 990.0f), 9.0f);
    EXPECT_LT (sectionMagnitudeDb (s, 48000.0, 1010.0f), 9.0f);
}

TEST (EqSectionBuilders, MatchedShelvesReachTheirGainAtTheirFlatEnd)
{
    for (const auto rate : allRates)
    {
        for (const auto gain : { -12.0f, -3.0f, 4.5f, 12.0f })
        {
            const auto low = makeMatchedShelf (rate, 100.0f, 0.71f, gain, false);
            // The low shelf is met at DC to within 1e-3 dB.
            EXPECT_NEAR (sectionMagnitudeDb (low, rate, 0.0f), gain, 1.0e-3f) << rate;
            // At Nyquist it only has to come within 0.05 dB of flat.
            EXPECT_NEAR (sectionMagnitudeDb (low, rate, float (rate / 2)), 0.0f, 0.05f) << rate;

            // The high shelf sits at 0.1 * rate so that its flat DC end is well clear of the
            // transition at every rate.
            const auto high = makeMatchedShelf (rate, 0.1f * float (rate), 0.71f, gain, true);
            EXPECT_NEAR (sectionMagnitudeDb (high, rate, 0.0f), 0.0f, 1.0e-3f) << rate;
        }
    }
}

TEST (EqSectionBuilders, ShelfQFromSlope)
{
    // Slope 1 gives q = 1 / sqrt(2) whatever the gain, whether +6 or -11 dB.
    EXPECT_NEAR (matchedShelfQFromSlope (1.0f, 6.0f), 0.70710678f, 1.0e-6f);
    EXPECT_NEAR (matchedShelfQFromSlope (1.0f, -11.0f), 0.70710678f, 1.0e-6f);
    EXPECT_GT (matchedShelfQFromSlope (1.4f, 6.0f), 0.71f);
    // A slope of 9 clamps to 1.4.
    EXPECT_EQ (matchedShelfQFromSlope (9.0f, 6.0f), matchedShelfQFromSlope (1.4f, 6.0f));

    const auto fromSlope = makeMatchedShelfFromSlope (48000.0, 200.0f, 1.4f, 6.0f, false);
    // The slope-based builder must equal the plain builder fed that q, bit for bit.
    expectSameSection (fromSlope, makeMatchedShelf (48000.0, 200.0f, matchedShelfQFromSlope (1.4f, 6.0f), 6.0f, false), 0.0);
}

//==============================================================================
TEST (EqSectionBuilders, EveryDesignIsStableOverTheParameterRanges)
{
    for (const auto rate : allRates)
    {
        for (const auto hz : logSpaced (5.0, 0.49 * rate, 30))
        {
            for (const auto q : logSpaced (0.1, 5.0, 8))
            {
                for (const auto gain : { -36.0f, -12.0f, -4.0f, -0.1f, 0.1f, 4.0f, 12.0f, 36.0f })
                {
                    // Shelf slopes are derived as q / 3.5, spanning about 0.029 to 1.43, past both
                    // ends of the slope range; the phase amount is |gain| / 36, from about 0.003
                    // to 1.
                    const auto f = float (hz);
                    const auto fq = float (q);
                    const BiquadCoefficients designs[] {
                        makePeakSection (rate, f, fq, gain),
                        makeShelfSection (rate, f, fq / 3.5f, gain, false),
                        makeShelfSection (rate, f, fq / 3.5f, gain, true),
                        makePhaseSection (rate, f, fq, std::abs (gain) / 36.0f),
                        makeMatchedBell (rate, f, fq, gain),
                        makeMatchedShelf (rate, f, fq, gain, false),
                        makeMatchedShelf (rate, f, fq, gain, true),
                        makeMatchedShelfFromSlope (rate, f, fq / 3.5f, gain, false),
                        makeMatchedShelfFromSlope (rate, f, fq / 3.5f, gain, true),
                    };

                    // 7 x 30 x 8 x 8 gain values x 9 designs gives 120960 sections, each required
                    // to have a pole radius below 1 - 1e-9.
                    for (const auto& s : designs)
                        ASSERT_LT (largestPoleRadius (s), 1.0 - 1.0e-9)
                            << rate << " Hz rate, " << hz << " Hz, q " << q << ", " << gain << " dB";
                }
            }
        }
    }
}

TEST (EqSectionBuilders, ShelfBoostWhoseCutHasANyquistZeroFailsToUnity)
{
    // This cut's fit clamps its Nyquist term to 0, a zero at z = -1; inverted, that zero
    // would be an undamped pole.
    const auto cut = makeMatchedShelfCut (44100.0, 17908.6, 5.0, -6.0, true);
    ASSERT_TRUE (cut.ok);
    // b0 - b1 + b2 is the numerator at z = -1, so zero here puts a zero exactly at Nyquist.
    ASSERT_NEAR (cut.section.b0 - cut.section.b1 + cut.section.b2, 0.0, 1.0e-12);

    // The boost therefore fails to unity, while the cut itself is still built.
    EXPECT_TRUE (isUnity (makeMatchedShelf (44100.0, 17908.6f, 5.0f, 6.0f, true)));
    EXPECT_FALSE (isUnity (makeMatchedShelf (44100.0, 17908.6f, 5.0f, -6.0f, true)));
}

//==============================================================================
TEST (EqSectionBuilders, PhaseSectionKeepsDcAndNyquistAndDipsBetween)
{
    // At amount 1 the section is all-pass: flat to within 1e-5 dB from 1 Hz to Nyquist.
    const auto full = makePhaseSection (48000.0, 470.0f, 0.7f, 1.0f);

    for (const auto hz : logSpaced (1.0, 24000.0, 30))
        EXPECT_NEAR (sectionMagnitudeDb (full, 48000.0, float (hz)), 0.0f, 1.0e-5f) << hz;

    const auto half = makePhaseSection (48000.0, 470.0f, 0.7f, 0.5f);
    // At half amount DC and Nyquist stay at 0 dB, with a dip of about -0.28 dB at 3000 Hz.
    EXPECT_NEAR (sectionMagnitudeDb (half, 48000.0, 0.0f), 0.0f, 1.0e-6f);
    EXPECT_NEAR (sectionMagnitudeDb (half, 48000.0, 24000.0f), 0.0f, 1.0e-6f);
    EXPECT_NEAR (sectionMagnitudeDb (half, 48000.0, 3000.0f), -0.28f, 0.01f);

    // A negative amount gives unity, and an amount of 7 gives exactly the amount-1 section.
    EXPECT_TRUE (isUnity (makePhaseSection (48000.0, 470.0f, 0.7f, -1.0f)));
    expectSameSection (makePhaseSection (48000.0, 470.0f, 0.7f, 7.0f), full, 0.0);
}

TEST (EqSectionBuilders, SectionMagnitude)
{
    // A default BiquadCoefficients is unity, which reads exactly 0 dB even at negative, NaN and
    // above-Nyquist probes.
    const BiquadCoefficients unity;

    for (const auto hz : { 0.0f, 1.0f, 1000.0f, 24000.0f, 1.0e6f, -5.0f, std::nanf ("") })
        EXPECT_EQ (sectionMagnitudeDb (unity, 48000.0, hz), 0.0f);

    const auto peak = makePeakSection (48000.0, 20000.0f, 1.0f, 6.0f);
    // Probes above Nyquist are clamped to Nyquist, a NaN probe reads as 1000 Hz and a NaN rate as
    // 44.1 kHz.
    EXPECT_EQ (sectionMagnitudeDb (peak, 48000.0, 30000.0f), sectionMagnitudeDb (peak, 48000.0, 24000.0f));
    EXPECT_EQ (sectionMagnitudeDb (peak, 48000.0, std::nanf ("")), sectionMagnitudeDb (peak, 48000.0, 1000.0f));
    EXPECT_EQ (sectionMagnitudeDb (peak, std::nan (""), 1000.0f), sectionMagnitudeDb (peak, 44100.0, 1000.0f));

    // A zero on the unit circle reads the -240 dB floor; a pole there reads as not evaluable.
    EXPECT_EQ (sectionMagnitudeDb ({ 1.0, 2.0, 1.0, 0.0, 0.0 }, 48000.0, 24000.0f), -240.0f);
    // The same polynomial as the denominator puts a double pole at Nyquist, which reads as 0 dB.
    EXPECT_EQ (sectionMagnitudeDb ({ 1.0, 0.0, 0.0, 2.0, 1.0 }, 48000.0, 24000.0f), 0.0f);
}
} // namespace rwgl7304
