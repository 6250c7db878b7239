/*
 * Turns four band settings (gain, frequency, Q) and a character into a fixed array of biquad
 * sections. Characters 1 and 2 fill only the main row, one matched section per band. Character 0,
 * which is also used for any value outside 0..2, fills all five rows per band plus two shared
 * phase sections. Its interaction gains depend on every band's gain, and its correction row pulls
 * each band back onto its requested gain at a reference point. Every section goes through
 * section(); with a memo, section() reuses the last result when the builder and all inputs match
 * bit for bit.
 */
#include "EqDesign.h"

#include "EqSectionBuilders.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace rwgl7304
{
namespace
{
/** One anchor row: the anchor frequency and the interaction fields there. */
struct AnchorRow
{
    float anchorHz;
    float interactionHzA;
    float interactionWeightA;
    float interactionHzB;
    float interactionWeightB;
};

// Three anchor rows per band, ascending in anchorHz; getBandAnchors relies on that order to pick
// the bracketing pair.
constexpr AnchorRow anchorTable[4][3] {
    { { 30.0f, 140.0f, 0.42f, 110.0f, 0.10f }, { 70.0f, 230.0f, 0.35f, 1800.0f, 0.10f }, { 130.0f, 300.0f, 0.28f, 1500.0f, 0.08f } },
    { { 220.0f, 120.0f, 0.20f, 1500.0f, 0.10f }, { 470.0f, 250.0f, 0.20f, 900.0f, 0.10f }, { 700.0f, 350.0f, 0.18f, 1500.0f, 0.20f } },
    { { 1200.0f, 3000.0f, 0.30f, 500.0f, 0.05f }, { 2700.0f, 5500.0f, 0.45f, 800.0f, 0.05f }, { 3700.0f, 7000.0f, 0.45f, 1000.0f, 0.05f } },
    { { 8000.0f, 4500.0f, 0.30f, 300.0f, 0.05f }, { 10000.0f, 4800.0f, 0.25f, 280.0f, 0.05f }, { 12000.0f, 5500.0f, 0.20f, 250.0f, 0.05f } },
};

// Q of every interaction A section, interaction B section and phase section, including the
// per-band "own" copies used for the correction.
constexpr float interactionQA = 0.7f;
constexpr float interactionQB = 0.55f;
constexpr float phaseQ = 0.7f;

// Outside a band's anchor range the interaction frequencies scale by sqrt(f / anchor), and the
// weights stay as they are; e.g. band 3 at 18000 Hz against the 12000 Hz row gives k ≈ 1.2247, so
// interaction A sits near 6736 Hz.
EqBandAnchors scaledRow (const AnchorRow& row, float frequencyHz) noexcept
{
    const auto k = std::sqrt (frequencyHz / row.anchorHz);
    return { frequencyHz, row.interactionHzA * k, row.interactionWeightA, row.interactionHzB * k, row.interactionWeightB };
}

// Geometric interpolation with each end floored at 1 Hz so the logs stay finite; lo 230, hi 300, t
// 0.5 gives sqrt(230 x 300) ≈ 262.7 Hz.
float logInterpolateHz (float lo, float hi, float t) noexcept
{
    const auto logLo = std::log (std::max (lo, 1.0f));
    const auto logHi = std::log (std::max (hi, 1.0f));
    return std::exp (logLo + (logHi - logLo) * t);
}

/** Weight of Noble's phase sections by sample rate: off at 32 kHz and below, full from 44.1 kHz. */
double phaseRateWeight (double sampleRate) noexcept
{
    if (! std::isfinite (sampleRate) || sampleRate <= 32000.0)
        return 0.0;

    if (sampleRate >= 44100.0)
        return 1.0;

    // Smoothstep over 32000..44100 Hz; at 38050 Hz t is 0.5, so the weight is 0.5.
    const auto t = (sampleRate - 32000.0) / 12100.0;
    return (3.0 - 2.0 * t) * t * t;
}

// Compares object representations, so -0.0 and 0.0 count as different and NaNs with equal bits
// count as equal; a memo hit therefore returns exactly what a fresh build would.
template <typename T>
bool sameBits (const T& a, const T& b) noexcept
{
    return std::memcmp (&a, &b, sizeof (T)) == 0;
}

// Equal only when all five coefficients match bit for bit; this is the memo key for magnitude
// evaluations.
bool sameSection (const BiquadCoefficients& a, const BiquadCoefficients& b) noexcept
{
    return sameBits (a.b0, b.b0) && sameBits (a.b1, b.b1) && sameBits (a.b2, b.b2) && sameBits (a.a1, b.a1)
           && sameBits (a.a2, b.a2);
}

// The builders the design uses, in the memo's one signature.
BiquadCoefficients peakBuilder (double rate, float f, float q, float g, bool) noexcept { return makePeakSection (rate, f, q, g); }
// The phase builder reads the shape argument as Q and the gain argument as its amount; peak, phase
// and matched bell ignore the flag.
BiquadCoefficients phaseBuilder (double rate, float f, float q, float amount, bool) noexcept { return makePhaseSection (rate, f, q, amount); }
BiquadCoefficients matchedBellBuilder (double rate, float f, float q, float g, bool) noexcept { return makeMatchedBell (rate, f, q, g); }
BiquadCoefficients matchedShelfBuilder (double rate, float f, float q, float g, bool high) noexcept { return makeMatchedShelf (rate, f, q, g, high); }
// Both slope-based shelf builders read the shape argument as a slope, and the flag selects a high
// shelf.
BiquadCoefficients shelfBuilder (double rate, float f, float slope, float g, bool high) noexcept { return makeShelfSection (rate, f, slope, g, high); }
BiquadCoefficients matchedShelfFromSlopeBuilder (double rate, float f, float slope, float g, bool high) noexcept
{
    return makeMatchedShelfFromSlope (rate, f, slope, g, high);
}

/** build (rate, f, shape, g, flag), or what it gave last time at this place for the same inputs. */
BiquadCoefficients section (EqSectionMemo* memo, EqSectionBuilder build, double rate, float f, float shape, float g,
                            bool flag = false) noexcept
{
    // Without a memo every call builds afresh; designEqSections without a memo takes this path
    // throughout.
    if (memo == nullptr)
        return build (rate, f, shape, g, flag);

    // The builder pointer is part of the key, so a memo slot last filled by a different builder is
    // rebuilt even when the numbers match.
    if (! (memo->valid && memo->builder == build && sameBits (memo->sampleRate, rate) && sameBits (memo->frequencyHz, f)
           && sameBits (memo->shape, shape) && sameBits (memo->gainDb, g) && memo->flag == flag))
    {
        memo->result = build (rate, f, shape, g, flag);
        memo->builder = build;
        memo->sampleRate = rate;
        memo->frequencyHz = f;
        memo->shape = shape;
        memo->gainDb = g;
        memo->flag = flag;
        memo->valid = true;
    }

    return memo->result;
}

// Same caching scheme as section(), keyed on the section's coefficients, the rate and the
// evaluation frequency.
float magnitudeDb (EqMagnitudeMemo* memo, const BiquadCoefficients& s, double rate, float f) noexcept
{
    if (memo == nullptr)
        return sectionMagnitudeDb (s, rate, f);

    if (! (memo->valid && sameSection (memo->section, s) && sameBits (memo->sampleRate, rate) && sameBits (memo->frequencyHz, f)))
    {
        memo->result = sectionMagnitudeDb (s, rate, f);
        memo->section = s;
        memo->sampleRate = rate;
        memo->frequencyHz = f;
        memo->valid = true;
    }

    return memo->result;
}

// Values outside 0..2 fall back to 0, the full design.
int sanitiseCharacter (int64_t character) noexcept
{
    return (character >= 0 && character <= 2) ? static_cast<int> (character) : 0;
}

// Sets only the main row; the other rows and the phase sections stay as EqDesign
// default-constructs them, with rowEnabled and phaseEnabled false.
void designPlainBand (EqDesign& design, double rate, int character, int band, float g, float f, float q,
                      EqBandMemo* memo) noexcept
{
    const auto type = eqBandTable[band].type;
    const auto bellQ = std::clamp (q * eqBellQScale, 0.3f, 5.0f);
    // a grows from 0 at 0 dB to 1 at 12 dB; at 6 dB it is 0.5^0.75 ≈ 0.595, so a console bell at
    // engine Q 1 gets Q (1 + 0.55 x 0.595) x 0.71 ≈ 0.94, and a console shelf gets slope ≈ 1.24.
    const auto a = std::pow (std::clamp (std::abs (g) / 12.0f, 0.0f, 1.0f), 0.75f);
    const auto console = character == 1;
    auto& main = design.sections[4 * eqRowMain + band];

    auto* slot = memo != nullptr ? &memo->plainMain : nullptr;

    if (type == EqBandType::bell)
        main = section (slot, matchedBellBuilder, rate, f, console ? std::clamp ((1.0f + 0.55f * a) * bellQ, 0.3f, 5.0f) : bellQ, g);
    else
        main = section (slot, matchedShelfFromSlopeBuilder, rate, f, console ? 1.0f + 0.4f * a : 1.0f, g,
                        type == EqBandType::highShelf);
}

// Fills the main, shape, correction and both interaction rows of one band. It must run after the
// phase decision, because it reads design.phaseEnabled.
void designNobleBand (EqDesign& design, double rate, int band, const float gains[4], const float frequencies[4],
                      float q, const EqInteractionGains& interaction, double phaseWeight, EqBandMemo* memo) noexcept
{
    const auto& spec = eqBandTable[band];
    const auto g = gains[band];
    const auto f = frequencies[band];
    const auto high = spec.type == EqBandType::highShelf;
    const auto isBell = spec.type == EqBandType::bell;
    const auto anchors = getBandAnchors (band, f);

    const auto s = eqSaturatedLevel (g);
    // qn widens with level; body at 6 dB and engine Q 1 gives (0.6 + 0.65) x 1 = 1.25.
    const auto qn = std::clamp ((0.6f * s + spec.nobleWidthWeight) * q, 0.3f, 5.0f);
    // Up to 6 dB the applied gain bends below the request: +3 dB gives 6 x 0.5^1.55 ≈ 2.05 dB, and
    // -3 dB gives -6 x 0.5^1.4 ≈ -2.27 dB. Above 6 dB it follows the saturated level, so 12 dB
    // gives about 7.45 dB.
    const auto magnitude = std::abs (g) <= 6.0f ? 6.0f * std::pow (std::abs (g) / 6.0f, g >= 0.0f ? 1.55f : 1.4f)
                                                : 6.0f * s;
    const auto applied = g < 0.0f ? -magnitude : magnitude;

    auto& main = design.sections[4 * eqRowMain + band];
    auto& shape = design.sections[4 * eqRowShape + band];
    auto& correction = design.sections[4 * eqRowCorrection + band];
    auto& interactionA = design.sections[4 * eqRowInteractionA + band];
    auto& interactionB = design.sections[4 * eqRowInteractionB + band];

    const auto at = [memo] (EqSectionMemo EqBandMemo::*place) { return memo != nullptr ? &(memo->*place) : nullptr; };

    // Boosts use a wider main section than cuts: Q 0.7 x qn for a boosted bell against 1.1 x qn
    // for a cut bell, and 0.85 against 1.05 for shelves.
    if (isBell)
        main = section (at (&EqBandMemo::main), matchedBellBuilder, rate, f, (g >= 0.0f ? 0.7f : 1.1f) * qn, applied);
    else
        main = section (at (&EqBandMemo::main), matchedShelfBuilder, rate, f, (g >= 0.0f ? 0.85f : 1.05f) * qn, applied, high);

    // On a boost, a broad peak at the band frequency adds 30% of the applied magnitude on top of
    // the main section.
    if (g >= 0.0f)
    {
        shape = section (at (&EqBandMemo::shape), peakBuilder, rate, f, std::clamp (0.45f * qn, 0.3f, 5.0f), 0.3f * magnitude);
    }
    else
    {
        // On a cut, a small peak sits away from the band: a tenth of f for the high shelf (10000
        // Hz gives 1000 Hz, never below 200 Hz), otherwise four times f capped at 8000 Hz (70 Hz
        // gives 280 Hz).
        const auto shapeHz = high ? std::max (0.1f * f, 200.0f) : std::min (4.0f * f, 8000.0f);
        shape = section (at (&EqBandMemo::shape), peakBuilder, rate, shapeHz, 0.6f, 0.1f * magnitude);
    }

    // The heard interaction sections take the gains computed from all four bands together.
    interactionA = section (at (&EqBandMemo::interactionA), peakBuilder, rate, anchors.interactionHzA, interactionQA,
                            interaction.bands[band].gainA);
    interactionB = section (at (&EqBandMemo::interactionB), peakBuilder, rate, anchors.interactionHzB, interactionQB,
                            interaction.bands[band].gainB);

    // The correction makes the band alone land on its requested gain at its reference point,
    // measured against what its own sections and its own share of the phase sections give there.
    // The band's own interaction gains depend on its own gain and frequency only (the others are 0).
    EqInteractionPair own;

    if (memo != nullptr && memo->ownValid && sameBits (memo->ownGainDb, g) && sameBits (memo->ownFrequencyHz, f))
    {
        own = memo->own;
    }
    else
    {
        float ownGains[4] {};
        ownGains[band] = g;
        own = computeInteractionGains (ownGains, frequencies).bands[band];

        if (memo != nullptr)
        {
            memo->own = own;
            memo->ownGainDb = g;
            memo->ownFrequencyHz = f;
            memo->ownValid = true;
        }
    }

    // These own copies go only into the correction sum below; they are never written to the
    // design.
    const auto t1 = section (at (&EqBandMemo::ownInteractionA), peakBuilder, rate, anchors.interactionHzA, interactionQA, own.gainA);
    const auto t2 = section (at (&EqBandMemo::ownInteractionB), peakBuilder, rate, anchors.interactionHzB, interactionQB, own.gainB);

    // The band's own share of the phase amount, without the reshaping that makeDesign applies
    // above 0.5 to the shared amount; it is zero when phase is off.
    const auto ownPhaseAmount = design.phaseEnabled
                                    ? static_cast<float> (std::clamp (spec.nobleCouplingWeight * s, 0.0f, 1.0f) * phaseWeight)
                                    : 0.0f;
    const auto t3 = section (at (&EqBandMemo::ownPhase1), phaseBuilder, rate, frequencies[0], phaseQ, ownPhaseAmount);
    const auto t4 = section (at (&EqBandMemo::ownPhase2), phaseBuilder, rate, frequencies[1], phaseQ, ownPhaseAmount);

    // Reference point: a bell is measured at its own frequency, a high shelf at Nyquist and a low
    // shelf at 0 Hz.
    const auto fe = isBell ? f : (high ? static_cast<float> (0.5 * rate) : 0.0f);
    const BiquadCoefficients* terms[6] { &shape, &main, &t1, &t2, &t3, &t4 };
    auto sum = 0.0f;

    for (int k = 0; k < 6; ++k)
        sum += magnitudeDb (memo != nullptr ? &memo->magnitudes[k] : nullptr, *terms[k], rate, fe);

    // Residual in dB after the shape, main, own interaction and own phase terms; if they total 5.2
    // dB at the reference for a 6 dB request, the correction adds 0.8 dB. It is limited to ±12 dB.
    const auto residual = std::clamp (g - sum, -12.0f, 12.0f);

    // Bells correct with a peak at 1.35 x the engine Q, and shelves with a slope-1 shelf of the
    // same type.
    if (isBell)
        correction = section (at (&EqBandMemo::correction), peakBuilder, rate, f, std::clamp (1.35f * q, 0.3f, 5.0f), residual);
    else
        correction = section (at (&EqBandMemo::correction), shelfBuilder, rate, f, 1.0f, residual, high);
}
} // namespace

float sanitiseEqGain (float gainDb) noexcept
{
    return std::isfinite (gainDb) ? std::clamp (gainDb, -12.0f, 12.0f) : 0.0f;
}

float sanitiseEqFrequency (int band, float frequencyHz) noexcept
{
    // The band index is clamped before the table lookup, so any int is accepted.
    const auto& spec = eqBandTable[std::clamp (band, 0, 3)];
    return std::isfinite (frequencyHz) ? std::clamp (frequencyHz, spec.minimumHz, spec.maximumHz) : spec.defaultHz;
}

float sanitiseEqQ (float q) noexcept
{
    return std::isfinite (q) ? std::clamp (q, 0.1f, 10.0f) : 1.0f;
}

float eqSaturatedLevel (float gainDb) noexcept
{
    const auto g = std::abs (gainDb);
    // Continuous at 6 dB, where tanh(0) = 0; 9 dB gives 1 + 0.25 x tanh(1) ≈ 1.19.
    return g <= 6.0f ? g / 6.0f : 1.0f + 0.25f * std::tanh ((g - 6.0f) / 3.0f);
}

float eqInteractionLevel (float gainDb) noexcept
{
    const auto g = std::abs (gainDb);

    if (g <= 6.0f)
        return g / 6.0f;

    // u is clamped, so the level stays at 1.25 from 12 dB up; 9 dB gives u 0.5 and level 1.125.
    const auto u = std::clamp ((g - 6.0f) / 6.0f, 0.0f, 1.0f);
    return 1.0f + 0.25f * (3.0f - 2.0f * u) * u * u;
}

EqBandAnchors getBandAnchors (int band, float frequencyHz) noexcept
{
    // The frequency is sanitised against the clamped band before the anchors are looked up.
    band = std::clamp (band, 0, 3);
    const auto f = sanitiseEqFrequency (band, frequencyHz);
    const auto& rows = anchorTable[band];

    if (f <= rows[0].anchorHz)
        return scaledRow (rows[0], f);

    if (f >= rows[2].anchorHz)
        return scaledRow (rows[2], f);

    const auto& lo = f <= rows[1].anchorHz ? rows[0] : rows[1];
    const auto& hi = f <= rows[1].anchorHz ? rows[1] : rows[2];
    // In this branch f lies between lo and hi, so t is in 0..1 up to rounding. Frequencies use the
    // clamped tc and weights use t. For band 0 at about 45.8 Hz, t ≈ 0.5: interaction A lands near
    // 179 Hz with weight 0.385.
    const auto t = std::log (f / lo.anchorHz) / std::log (hi.anchorHz / lo.anchorHz);
    const auto tc = std::clamp (t, 0.0f, 1.0f);

    EqBandAnchors result;
    result.frequencyHz = f;
    result.interactionHzA = logInterpolateHz (lo.interactionHzA, hi.interactionHzA, tc);
    result.interactionHzB = logInterpolateHz (lo.interactionHzB, hi.interactionHzB, tc);
    result.interactionWeightA = lo.interactionWeightA + (hi.interactionWeightA - lo.interactionWeightA) * t;
    result.interactionWeightB = lo.interactionWeightB + (hi.interactionWeightB - lo.interactionWeightB) * t;
    return result;
}

EqInteractionGains computeInteractionGains (const float gains[4], const float frequencies[4]) noexcept
{
    float g[4], level[4], boost[4];

    for (int b = 0; b < 4; ++b)
    {
        g[b] = sanitiseEqGain (gains[b]);
        level[b] = eqInteractionLevel (g[b]);
        // Only boosts feed boost[]; the body band's cut is taken separately as bodyCut.
        boost[b] = g[b] > 0.0f ? level[b] : 0.0f;
    }

    const auto bodyCut = g[1] < 0.0f ? level[1] : 0.0f;
    // C mixes the two lower bands' boosts and A the two upper bands' boosts; B mixes the air boost
    // and the body cut. U and X then spread these sources to each band.
    const auto C = 0.7f * boost[0] + 0.4f * boost[1];
    const auto A = 0.8f * boost[2] + 0.5f * boost[3];
    const auto B = 0.3f * boost[3] + 0.4f * bodyCut;
    const float U[4] { C, 0.6f * C + 0.2f * A, A, 0.6f * A };
    const float X[4] { 0.5f * B, 0.6f * B, 0.3f * B, 0.4f * B + 0.1f * C };

    EqInteractionGains result;

    for (int b = 0; b < 4; ++b)
    {
        // A flat band has level 0 and so intensity 0, which makes both of its interaction gains 0.
        const auto intensity = std::pow (level[b], 0.7f);
        const auto anchors = getBandAnchors (b, frequencies[b]);
        auto& out = result.bands[b];

        // Example: focus alone at +6 dB gives A = 0.8 and X = 0, so its gainA is -6 x 0.8 x 0.45 ≈
        // -2.16 dB at the 2700 Hz anchor, and gainB is 0.
        if (g[b] >= 0.0f)
        {
            out.gainA = -6.0f * U[b] * anchors.interactionWeightA * intensity;
            out.gainB = 3.0f * X[b] * anchors.interactionWeightB * intensity;
        }
        else
        {
            out.gainA = 2.2f * X[b] * anchors.interactionWeightA * intensity;
            out.gainB = 3.4f * (X[b] + 0.2f * U[b]) * anchors.interactionWeightB * intensity;
        }

        out.gainA = std::clamp (out.gainA, -3.5f, 3.5f);
        out.gainB = std::clamp (out.gainB, -2.0f, 2.0f);
    }

    return result;
}

namespace
{
// Sanitises every input first, so memo keys and section inputs are always in range.
EqDesign makeDesign (double sampleRate, int64_t character, const float gains[4], const float frequencies[4],
                     const float qs[4], EqDesignMemo* memo) noexcept
{
    float g[4], f[4], q[4];

    for (int b = 0; b < 4; ++b)
    {
        g[b] = sanitiseEqGain (gains[b]);
        f[b] = sanitiseEqFrequency (b, frequencies[b]);
        q[b] = sanitiseEqQ (qs[b]);
    }

    const auto mode = sanitiseCharacter (character);
    EqDesign design;

    // Characters 1 and 2 return here with no phase sections and every optional row off.
    if (mode != 0)
    {
        for (int b = 0; b < 4; ++b)
            designPlainBand (design, sampleRate, mode, b, g[b], f[b], q[b], memo != nullptr ? &memo->bands[b] : nullptr);

        return design;
    }

    // Character 0 turns on all four optional rows.
    for (auto& enabled : design.rowEnabled)
        enabled = true;

    const auto phaseWeight = phaseRateWeight (sampleRate);

    if (phaseWeight > 0.0)
    {
        design.phaseEnabled = true;

        // Each band's coupling weight times its saturated level; the weights sum to 1, so the
        // result only needs clamping above.
        auto coupling = 0.0f;

        for (int b = 0; b < 4; ++b)
            coupling += eqBandTable[b].nobleCouplingWeight * eqSaturatedLevel (g[b]);

        auto n = std::clamp (coupling, 0.0f, 1.0f);

        // Above 0.5 the amount is reshaped by a cubic that equals 0.5 at n = 0.5, 0.3125 at n =
        // 0.75 and 0 at n = 1, capped at 0.53.
        if (n > 0.5f)
        {
            const auto o = 2.0f * (n - 0.5f);
            n = std::clamp (1.5f * o * o * o - 2.5f * o * o + 0.5f * o + 0.5f, 0.0f, 0.53f);
        }

        const auto amount = static_cast<float> (n * phaseWeight);
        // Both phase sections sit at the two lowest bands' frequencies and share one amount.
        design.sections[EqDesign::phaseSection1] = section (memo != nullptr ? &memo->phase1 : nullptr, phaseBuilder,
                                                            sampleRate, f[0], phaseQ, amount);
        design.sections[EqDesign::phaseSection2] = section (memo != nullptr ? &memo->phase2 : nullptr, phaseBuilder,
                                                            sampleRate, f[1], phaseQ, amount);
    }

    // Computed once from the sanitised gains and frequencies, then shared by all four band
    // designs.
    const auto interaction = computeInteractionGains (g, f);

    for (int b = 0; b < 4; ++b)
        designNobleBand (design, sampleRate, b, g, f, q[b], interaction, phaseWeight,
                         memo != nullptr ? &memo->bands[b] : nullptr);

    return design;
}
} // namespace

EqDesign designEqSections (double sampleRate, int64_t character, const float gains[4],
                           const float frequencies[4], const float qs[4]) noexcept
{
    // Without a memo every section and magnitude is computed afresh.
    return makeDesign (sampleRate, character, gains, frequencies, qs, nullptr);
}

EqDesign designEqSections (double sampleRate, int64_t character, const float gains[4],
                           const float frequencies[4], const float qs[4], EqDesignMemo& memo) noexcept
{
    // Same result as the overload above; the memo only decides which sub-results are recomputed.
    return makeDesign (sampleRate, character, gains, frequencies, qs, &memo);
}
} // namespace rwgl7304
