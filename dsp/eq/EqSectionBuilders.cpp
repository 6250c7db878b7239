/*
 * Builds the equaliser's second-order sections: cookbook peaks and shelves, a partial allpass, and
 * matched bells and shelves whose numerators are fitted in squared magnitude to an analog
 * prototype over poles taken from it. The matched designs work with the squared-magnitude terms
 * B0, B1, B2 and A0, A1, A2, and turn fitted terms back into coefficients through
 * factoriseNumerator. Only cuts are designed; makeMatched builds each boost by inverting the cut
 * of opposite gain. The builders that return BiquadCoefficients fall back to the default section
 * when a design fails or is not finite.
 */
#include "EqSectionBuilders.h"
#include "dsp/primitives/SampleGuards.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace rwgl7304
{
namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr float negligibleGainDb = 1.0e-7f;
constexpr double maxGainDb = 36.0;

double guardRate (double sampleRate) noexcept
{
    return cleanSampleRate (sampleRate, sample_rate_rules::from8kElse44k1);
}

/** NaN counts as negligible, so a broken gain never reaches the maths. */
bool isNegligibleGain (float gainDb) noexcept
{
    // A NaN fails the >= test, so the negation reports it as negligible.
    return ! (std::abs (gainDb) >= negligibleGainDb);
}

double clampGain (float gainDb) noexcept
{
    return std::clamp (static_cast<double> (gainDb), -maxGainDb, maxGainDb);
}

double clampQ (float q) noexcept
{
    return std::clamp (static_cast<double> (q), 0.1, 5.0);
}

bool allFinite (const BiquadCoefficients& s) noexcept
{
    return std::isfinite (s.b0) && std::isfinite (s.b1) && std::isfinite (s.b2)
           && std::isfinite (s.a1) && std::isfinite (s.a2);
}

/** The squared-magnitude basis at w radians per sample. */
struct MagnitudeBasis
{
    double phi0, phi1, phi2;
};

// For b0 + b1 z^-1 + b2 z^-2 the squared magnitude at w is B0 phi0 + B1 phi1 + B2 phi2 with B0 =
// (b0+b1+b2)², B1 = (b0-b1+b2)², B2 = -4 b0 b2, so only B0 counts at DC and only B1 at Nyquist; at
// w = pi/2 the basis is 0.5, 0.5, 1.
MagnitudeBasis basisAt (double w) noexcept
{
    const auto s = std::sin (0.5 * w);
    const auto phi1 = s * s;
    const auto phi0 = 1.0 - phi1;
    return { phi0, phi1, 4.0 * phi0 * phi1 };
}

/** Denominator terms A0, A1, A2 of the basis. */
struct DenominatorTerms
{
    double A0, A1, A2;

    double at (const MagnitudeBasis& p) const noexcept { return A0 * p.phi0 + A1 * p.phi1 + A2 * p.phi2; }
};

// The same basis for 1 + a1 z^-1 + a2 z^-2: A0 and A1 are the squared denominator at DC and
// Nyquist, and A2 is -4 a2 because a0 is 1.
DenominatorTerms denominatorTerms (const EqPolePair& poles) noexcept
{
    const auto sum = 1.0 + poles.a1 + poles.a2;
    const auto diff = 1.0 - poles.a1 + poles.a2;
    return { sum * sum, diff * diff, -4.0 * poles.a2 };
}

/** The boost as the exact inverse of a cut, renormalised by the cut's b0. The cut's zeros become
    the boost's poles: a cut whose fit put a zero on the unit circle (its Nyquist term clamped to 0)
    would give a boost that never decays, so that boost fails instead. */
EqSectionResult invertCut (const EqSectionResult& cut) noexcept
{
    if (! cut.ok)
        return {};

    // Swapping numerator and denominator inverts the magnitude everywhere, so a -6 dB cut becomes
    // a +6 dB boost; dividing by the cut's b0, positive whenever ok is set, brings the new a0 to
    // 1.
    const auto k = 1.0 / cut.section.b0;
    const BiquadCoefficients boost { k, cut.section.a1 * k, cut.section.a2 * k, cut.section.b1 * k, cut.section.b2 * k };

    constexpr double margin = 1.0e-12;
    // The stability triangle of a second-order denominator, |a2| < 1 and 1 ± a1 + a2 > 0, each
    // kept 1e-12 off its edge.
    const auto stable = 1.0 - std::abs (boost.a2) > margin
                        && 1.0 + boost.a1 + boost.a2 > margin
                        && 1.0 - boost.a1 + boost.a2 > margin;
    return { boost, stable };
}

/** A cut's result: the minimum-phase numerator of the fitted terms over the given poles. */
EqSectionResult numeratorOverPoles (double B0, double B1, double B2, const EqPolePair& poles) noexcept
{
    EqSectionResult result;
    auto& s = result.section;
    // A slightly negative Nyquist term is raised to 0 so it still factorises, which places a zero
    // at Nyquist.
    result.ok = factoriseNumerator (B0, std::max (B1, 0.0), B2, s.b0, s.b1, s.b2);
    s.a1 = poles.a1;
    s.a2 = poles.a2;
    return result;
}

/** Peak-matched base: unity at DC, gain g at the centre with a flat top. */
EqSectionResult makeMatchedPeakBase (double sampleRate, double frequencyHz, double q, double g) noexcept
{
    // For a cut g < 1, so the poles get a lower q than asked: at -12 dB g is about 0.25 and the
    // pole q is halved.
    const auto poles = matchedPoles (frequencyHz, q * std::sqrt (g), sampleRate);
    const auto den = denominatorTerms (poles);
    const auto p = basisAt (2.0 * pi * frequencyHz / sampleRate);

    const auto g2 = g * g;
    // R1 is the squared numerator needed at the centre, g² times the denominator; R2 is g² times
    // the denominator's slope in phi1 (with phi0 = 1 - phi1), so matching it gives the ratio zero
    // slope there, a flat top.
    const auto R1 = den.at (p) * g2;
    const auto R2 = (-den.A0 + den.A1 + 4.0 * (p.phi0 - p.phi1) * den.A2) * g2;

    // B0 = A0 makes the numerator equal the denominator at DC, hence unity; the centre value and
    // slope then solve for B2 and B1, with the 5 Hz frequency floor keeping phi1 above 0 in that
    // division.
    const auto B0 = den.A0;
    const auto B2 = (R1 - R2 * p.phi1 - B0) / (4.0 * p.phi1 * p.phi1);
    const auto B1 = R2 + B0 + 4.0 * (p.phi1 - p.phi0) * B2;

    // Fails here on a negative Nyquist term instead of letting numeratorOverPoles raise it to 0.
    if (den.A0 < 0.0 || B1 < 0.0)
        return {};

    return numeratorOverPoles (B0, B1, B2, poles);
}

/** The common frame of the matched designs: cuts directly, boosts as the inverse of the mirrored cut. */
template <typename DesignCut>
BiquadCoefficients makeMatched (double sampleRate, float frequencyHz, float q, float gainDb, DesignCut designCut) noexcept
{
    // Tested before any clamp, so a NaN gain returns the default section at once.
    if (isNegligibleGain (gainDb))
        return {};

    const auto rate = guardRate (sampleRate);
    const auto f = clampSectionFrequency (rate, frequencyHz);
    const auto qc = clampQ (q);
    const auto gain = clampGain (gainDb);

    // A +9 dB boost is the -9 dB cut inverted, so boosts and cuts of equal size mirror exactly in
    // dB.
    if (gain < 0.0)
        return validateSection (designCut (rate, f, qc, gain));

    return validateSection (invertCut (designCut (rate, f, qc, -gain)));
}
} // namespace

double clampSectionFrequency (double sampleRate, float frequencyHz) noexcept
{
    // At 48000 Hz the range is 5..23520 Hz.
    const auto f = std::isfinite (frequencyHz) ? static_cast<double> (frequencyHz) : 1000.0;
    return std::clamp (f, 5.0, 0.49 * guardRate (sampleRate));
}

BiquadCoefficients normaliseSection (double b0, double b1, double b2, double a0, double a1, double a2) noexcept
{
    if (! std::isfinite (a0) || std::abs (a0) <= 1.0e-12)
        return {};

    const BiquadCoefficients s { b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0 };
    return allFinite (s) ? s : BiquadCoefficients {};
}

BiquadCoefficients validateSection (const EqSectionResult& design) noexcept
{
    return (design.ok && allFinite (design.section)) ? design.section : BiquadCoefficients {};
}

bool factoriseNumerator (double B0, double B1, double B2, double& b0, double& b1, double& b2) noexcept
{
    if (! (B0 >= 0.0) || ! (B1 >= 0.0) || ! std::isfinite (B2))
        return false;

    // r0 and r1 are |b0+b1+b2| and |b0-b1+b2|, so v = b0 + b2 and b1 = (r0 - r1)/2; b0 is the
    // larger root of x² - v x - B2/4, which keeps |b2| <= b0 and |b1| <= b0 + b2, so both zeros
    // lie on or inside the unit circle. Example: B0 = 16, B1 = 0, B2 = -4 gives v = 2, a zero
    // discriminant and b = (1, 2, 1).
    const auto r0 = std::sqrt (B0);
    const auto r1 = std::sqrt (B1);
    const auto v = 0.5 * (r0 + r1);
    const auto discriminant = v * v + B2;

    if (! (discriminant >= 0.0))
        return false;

    b0 = 0.5 * (v + std::sqrt (discriminant));

    // b0 is 0 only for an all-zero numerator, which has no minimum-phase factor.
    if (! (b0 > 0.0))
        return false;

    b1 = 0.5 * (r0 - r1);
    b2 = -B2 / (4.0 * b0);
    return std::isfinite (b0) && std::isfinite (b1) && std::isfinite (b2);
}

BiquadCoefficients makePeakSection (double sampleRate, float frequencyHz, float q, float gainDb) noexcept
{
    if (isNegligibleGain (gainDb))
        return {};

    const auto rate = guardRate (sampleRate);
    const auto w0 = 2.0 * pi * clampSectionFrequency (rate, frequencyHz) / rate;
    const auto alpha = std::sin (w0) / (2.0 * clampQ (q));
    // A = 10^(gainDb/40) is the square root of the linear gain; the peak reaches A² at its centre.
    const auto A = std::pow (10.0, clampGain (gainDb) / 40.0);
    const auto c = std::cos (w0);

    return normaliseSection (1.0 + alpha * A, -2.0 * c, 1.0 - alpha * A,
                             1.0 + alpha / A, -2.0 * c, 1.0 - alpha / A);
}

BiquadCoefficients makeShelfSection (double sampleRate, float frequencyHz, float slope, float gainDb, bool highShelf) noexcept
{
    if (isNegligibleGain (gainDb))
        return {};

    const auto rate = guardRate (sampleRate);
    const auto w0 = 2.0 * pi * clampSectionFrequency (rate, frequencyHz) / rate;
    const auto c = std::cos (w0);
    const auto A = std::pow (10.0, clampGain (gainDb) / 40.0);
    const auto S = std::clamp (static_cast<double> (slope), 0.1, 1.4);
    // At 36 dB A is about 7.94, so slope 1.4 gives 8.07 x (-0.286) + 2, about -0.31, and the shelf
    // is refused.
    const auto slopeTerm = (A + 1.0 / A) * (1.0 / S - 1.0) + 2.0;

    // Beyond the steepest slope this gain allows there is no real shelf, only poles on the unit circle.
    if (! (slopeTerm > 1.0e-12))
        return {};

    const auto alpha = std::sin (w0) / 2.0 * std::sqrt (slopeTerm);
    const auto k = 2.0 * std::sqrt (A) * alpha;

    if (highShelf)
        return normaliseSection (A * ((A + 1.0) + (A - 1.0) * c + k),
                                 -2.0 * A * ((A - 1.0) + (A + 1.0) * c),
                                 A * ((A + 1.0) + (A - 1.0) * c - k),
                                 (A + 1.0) - (A - 1.0) * c + k,
                                 2.0 * ((A - 1.0) - (A + 1.0) * c),
                                 (A + 1.0) - (A - 1.0) * c - k);

    return normaliseSection (A * ((A + 1.0) - (A - 1.0) * c + k),
                             2.0 * A * ((A - 1.0) - (A + 1.0) * c),
                             A * ((A + 1.0) - (A - 1.0) * c - k),
                             (A + 1.0) + (A - 1.0) * c + k,
                             -2.0 * ((A - 1.0) + (A + 1.0) * c),
                             (A + 1.0) + (A - 1.0) * c - k);
}

BiquadCoefficients makePhaseSection (double sampleRate, float frequencyHz, float q, float amount) noexcept
{
    const auto rate = guardRate (sampleRate);
    const auto f = clampSectionFrequency (rate, frequencyHz);
    const auto qc = clampQ (q);
    const auto h = std::isfinite (amount) ? std::clamp (static_cast<double> (amount), 0.0, 1.0) : 0.0;

    // m = cot(pi f / rate) is the bilinear prewarp; c1 and c2 are the full allpass's a1 and a2,
    // whose numerator is (c2, c1, 1).
    const auto m = 1.0 / std::tan (pi * f / rate);
    const auto d = 1.0 / (1.0 + m / qc + m * m);
    const auto c2 = (1.0 - m / qc + m * m) * d;
    const auto c1 = 2.0 * (1.0 - m * m) * d;

    // Blending every coefficient between unity (h = 0) and that allpass (h = 1) keeps numerator
    // and denominator equal at z = 1 and z = -1 for any h.
    const BiquadCoefficients s { 1.0 + h * (c2 - 1.0), h * c1, h, h * c1, h * c2 };
    return allFinite (s) ? s : BiquadCoefficients {};
}

EqPolePair matchedPoles (double frequencyHz, double q, double sampleRate) noexcept
{
    // Analog poles at w0 (-zeta ± sqrt(zeta² - 1)) are mapped by exp per sample: a2 is the squared
    // radius, and a1 uses cos for a complex pair (q >= 0.5) or cosh for two real poles; at q = 0.5
    // both give -2 exp(-w0).
    const auto zeta = 1.0 / (2.0 * q);
    const auto w0 = 2.0 * pi * frequencyHz / sampleRate;
    const auto decay = std::exp (-zeta * w0);

    EqPolePair poles;
    poles.a2 = std::exp (-2.0 * zeta * w0);
    poles.a1 = zeta <= 1.0 ? -2.0 * decay * std::cos (w0 * std::sqrt (std::max (0.0, 1.0 - zeta * zeta)))
                           : -2.0 * decay * std::cosh (w0 * std::sqrt (zeta * zeta - 1.0));
    return poles;
}

double matchedBellNyquistWeight (double sampleRate, double frequencyHz, double q) noexcept
{
    // upperEdge is the upper band edge of quality q as a multiple of the centre, and t that edge
    // as a fraction of Nyquist; the weight rises linearly from 0 at t = 0.18 to 0.6 from t = 0.85.
    // Example: 48000 Hz, q 1, 4000 Hz gives upperEdge 1.618, t 0.27, weight 0.08.
    const auto upperEdge = std::sqrt (1.0 + 1.0 / (4.0 * q * q)) + 1.0 / (2.0 * q);
    const auto t = upperEdge * frequencyHz / (0.5 * sampleRate);
    return 0.6 * std::clamp ((std::min (t, 1.0) - 0.18) / (0.85 - 0.18), 0.0, 1.0);
}

EqSectionResult makeMatchedBellCut (double sampleRate, double frequencyHz, double q, double gainDb) noexcept
{
    const auto f = std::min (frequencyHz, 0.49 * sampleRate);
    const auto g = std::pow (10.0, gainDb / 20.0);
    const auto A = std::pow (10.0, gainDb / 40.0);

    const auto base = makeMatchedPeakBase (sampleRate, f, q, g);

    if (! base.ok)
        return {};

    const auto W = matchedBellNyquistWeight (sampleRate, f, q);
    const auto& b = base.section;

    // The analog prototype's squared magnitude at Nyquist.
    const auto W0 = 2.0 * pi * f;
    const auto WN = pi * sampleRate;
    const auto span = W0 * W0 - WN * WN;
    const auto numN = A * W0 * WN / q;
    const auto denN = W0 * WN / (A * q);
    // Evaluates (s² + s W0 A/q + W0²) / (s² + s W0/(A q) + W0²) at s = j WN.
    const auto hn2 = (span * span + numN * numN) / (span * span + denN * denN);

    const auto den = denominatorTerms ({ b.a1, b.a2 });
    const auto p = basisAt (2.0 * pi * f / sampleRate);

    const auto sum = b.b0 + b.b1 + b.b2;
    const auto diff = b.b0 - b.b1 + b.b2;
    const auto B0 = sum * sum;
    // B1 moves the Nyquist term a share W of the way from the base's value to A1 x hn2, where the
    // digital squared magnitude would equal the analog one; B2 gets the same share of a value
    // re-solved for the centre, so with B0 kept DC stays unity and the centre stays g for any W.
    const auto B1 = W * den.A1 * hn2 + (1.0 - W) * diff * diff;
    const auto B2 = W * (g * g * den.at (p) - den.A0 * p.phi0 - den.A1 * hn2 * p.phi1) / p.phi2
                    + (1.0 - W) * (-4.0 * b.b0 * b.b2);

    return numeratorOverPoles (B0, B1, B2, { b.a1, b.a2 });
}

BiquadCoefficients makeMatchedBell (double sampleRate, float frequencyHz, float q, float gainDb) noexcept
{
    // clang-format off
    return makeMatched (sampleRate, frequencyHz, q, gainDb, [] (double rate, double f, double qc, double gain)
                        { return makeMatchedBellCut (rate, f, qc, gain); });
    // clang-format on
}

EqSectionResult makeMatchedShelfCut (double sampleRate, double frequencyHz, double q, double gainDb, bool highShelf) noexcept
{
    const auto A = std::pow (10.0, gainDb / 40.0);
    const auto sqrtA = std::sqrt (A);
    const auto f = std::min (frequencyHz, 0.49 * sampleRate);
    const auto w = 2.0 * pi * f;

    // Analog prototype N(s) = n2 s^2 + u s + n0 over D(s) = m s^2 + v s + T.
    const auto v = sqrtA * w / q;
    // A low shelf has N(0)/D(0) = n0/T = A² and limit n2/m = 1; a high shelf has 1 and A², so its
    // far side reaches A² = 10^(gainDb/20).
    const auto u = A * sqrtA * w / q;
    const auto n2 = highShelf ? A * A : A;
    const auto n0 = highShelf ? A * w * w : A * A * w * w;
    const auto m = highShelf ? 1.0 : A;
    const auto T = highShelf ? A * w * w : w * w;

    const auto analogSquared = [&] (double P) {
        const auto nr = n0 - n2 * P * P;
        const auto dr = T - m * P * P;
        return (nr * nr + (u * P) * (u * P)) / (dr * dr + (v * P) * (v * P));
    };

    // wp and qp are the natural frequency and quality of D(s); these poles are kept and only the
    // numerator is fitted.
    const auto wp = std::sqrt (T / m);
    const auto qp = wp * m / v;
    const auto poles = matchedPoles (wp / (2.0 * pi), qp, sampleRate);
    const auto den = denominatorTerms (poles);

    // Sampled at 0.001 Hz, so the DC gain follows the prototype.
    const auto B0 = den.A0 * analogSquared (2.0 * pi * 0.001);

    struct FitPoint
    {
        double hz, weight;
    };

    const auto nyquist = 0.5 * sampleRate;
    // At most 3 + 2 + 5 = 10 points, the array's size; the two above the centre are kept only
    // below 0.99 of Nyquist.
    FitPoint points[10];
    int numPoints = 0;
    points[numPoints++] = { f, 20.0 };
    points[numPoints++] = { 0.5 * f, 4.0 };
    points[numPoints++] = { 0.707 * f, 4.0 };

    for (const auto above : { 1.414 * f, 2.0 * f })
        if (0.99 * nyquist > above)
            points[numPoints++] = { above, 4.0 };

    for (const auto point : { FitPoint { 0.6 * nyquist, 2.0 }, FitPoint { 0.816 * nyquist, 2.0 },
                              FitPoint { 0.884 * nyquist, 2.0 }, FitPoint { 0.95 * nyquist, 2.0 },
                              FitPoint { 0.999 * nyquist, 3.0 } })
        points[numPoints++] = point;

    double s11 = 0.0, s22 = 0.0, s12 = 0.0, r1 = 0.0, r2 = 0.0;

    for (int i = 0; i < numPoints; ++i)
    {
        const auto wt = points[i].weight;
        const auto p = basisAt (2.0 * pi * points[i].hz / sampleRate);
        const auto target = analogSquared (2.0 * pi * points[i].hz);
        // The target times the denominator term is the numerator term wanted, so r is the weighted
        // share B1 phi1 + B2 phi2 must supply; the sums form the 2x2 normal equations of that
        // least-squares fit.
        const auto r = wt * (target * den.at (p) - B0 * p.phi0);

        s11 += wt * p.phi1 * p.phi1;
        s22 += wt * p.phi2 * p.phi2;
        s12 += wt * p.phi1 * p.phi2;
        r1 += r * p.phi1;
        r2 += r * p.phi2;
    }

    const auto det = s11 * s22 - s12 * s12;
    double B1 = 0.0, B2 = 0.0;

    // Cramer's rule; a vanishing determinant leaves B1 and B2 at 0.
    if (std::abs (det) > 1.0e-300)
    {
        B1 = (r1 * s22 - r2 * s12) / det;
        B2 = (r2 * s11 - r1 * s12) / det;
    }

    return numeratorOverPoles (B0, B1, B2, poles);
}

BiquadCoefficients makeMatchedShelf (double sampleRate, float frequencyHz, float q, float gainDb, bool highShelf) noexcept
{
    // clang-format off
    return makeMatched (sampleRate, frequencyHz, q, gainDb, [highShelf] (double rate, double f, double qc, double gain)
                        { return makeMatchedShelfCut (rate, f, qc, gain, highShelf); });
    // clang-format on
}

float matchedShelfQFromSlope (float slope, float gainDb) noexcept
{
    const auto A = std::pow (10.0, clampGain (gainDb) / 40.0);
    const auto S = std::clamp (static_cast<double> (slope), 0.1, 1.4);
    // q = 1/sqrt(slopeTerm) with makeShelfSection's slopeTerm; the 1e-12 floor keeps the root
    // finite where no real shelf exists, giving a huge q that makeMatched clamps to 5.
    return static_cast<float> (1.0 / std::sqrt (std::max ((1.0 / S - 1.0) * (1.0 / A + A) + 2.0, 1.0e-12)));
}

BiquadCoefficients makeMatchedShelfFromSlope (double sampleRate, float frequencyHz, float slope, float gainDb, bool highShelf) noexcept
{
    if (isNegligibleGain (gainDb))
        return {};

    return makeMatchedShelf (sampleRate, frequencyHz, matchedShelfQFromSlope (slope, gainDb), gainDb, highShelf);
}

float sectionMagnitudeDb (const BiquadCoefficients& section, double sampleRate, float frequencyHz) noexcept
{
    const auto rate = guardRate (sampleRate);
    // Frequencies above Nyquist read the Nyquist value; NaN reads 1000 Hz.
    const auto f = std::clamp (std::isfinite (frequencyHz) ? static_cast<double> (frequencyHz) : 1000.0, 0.0, 0.5 * rate);
    const auto w = 2.0 * pi * f / rate;

    // Evaluated at z = e^{jw}: each z^-k adds cos(kw) - j sin(kw).
    const auto c1 = std::cos (w), s1 = std::sin (w);
    const auto c2 = std::cos (2.0 * w), s2 = std::sin (2.0 * w);

    const auto nr = section.b0 + section.b1 * c1 + section.b2 * c2;
    const auto ni = -(section.b1 * s1 + section.b2 * s2);
    const auto dr = 1.0 + section.a1 * c1 + section.a2 * c2;
    const auto di = -(section.a1 * s1 + section.a2 * s2);

    const auto num = nr * nr + ni * ni;
    const auto den = dr * dr + di * di;

    // A near-zero denominator or non-finite ratio reads 0 dB; the 1e-12 floor caps the result at
    // -240 dB.
    auto magnitude = 1.0;

    if (std::isfinite (num) && std::isfinite (den) && den > 1.0e-24)
        magnitude = std::sqrt (std::max (num / den, 0.0));

    return static_cast<float> (20.0 * std::log10 (std::max (magnitude, 1.0e-12)));
}
} // namespace rwgl7304
