/*
 * Checks computeEqResponse, which gives the dB magnitude of a whole EqSettings at one probe
 * frequency, and the design layer behind it. That layer covers band defaults and sanitisers, the
 * two level curves, anchor-table lookup, interaction gains and designEqSections with its row and
 * phase flags. Most response tests build settings with oneBand and compare the curve against a
 * known gain or against settings that should clamp to the same values. Design tests check flags
 * and coefficients directly, and use largestPoleRadius to require every section's poles to lie
 * strictly inside the unit circle. The last test drives a random walk of settings through
 * designEqSections with and without an EqDesignMemo and requires bit-identical results.
 */
#include "dsp/eq/EqDesign.h"
#include "dsp/eq/EqResponse.h"
#include "dsp/eq/EqSectionBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <random>
#include <vector>

namespace rwgl7304
{
namespace
{
// The character values are held as int64_t so they can be assigned to EqSettings::mode and
// streamed into failure messages.
constexpr int64_t noble = EqCharacter::Noble;
constexpr int64_t console = EqCharacter::Console;
constexpr int64_t pure = EqCharacter::Pure;
constexpr int64_t allCharacters[] { noble, console, pure };

// Probes run from exactly 0 Hz up to 24000 Hz, the Nyquist frequency at 48 kHz, and include 22050
// Hz, the Nyquist frequency at 44.1 kHz.
const float probeHz[] { 0.0f, 10.0f, 30.0f, 70.0f, 200.0f, 470.0f, 1000.0f, 2700.0f, 6000.0f, 10000.0f, 16000.0f, 22050.0f, 24000.0f };

/** Settings with one band set and the others flat at their defaults. */
EqSettings oneBand (int64_t character, int band, float gainDb, float hz, float q = 1.0f)
{
    // The tests rely on a default EqSettings being flat, since FlatOrBypassedReadsZeroEverywhere
    // expects 0 dB at every probe from it.
    EqSettings s;
    s.mode = character;
    // The brace order fills the band's gain (amountDb), then its frequency, then its q.
    s.bands[band] = { gainDb, hz, q };
    return s;
}

// The comparisons are exact: builders that skip a section are expected to return bit-exact
// pass-through coefficients, not ones that are merely close.
bool isUnity (const BiquadCoefficients& s)
{
    return s.b0 == 1.0 && s.b1 == 0.0 && s.b2 == 0.0 && s.a1 == 0.0 && s.a2 == 0.0;
}

// Solves z^2 + a1 z + a2 = 0 in complex arithmetic so that conjugate pairs get a modulus too, e.g.
// a1 = 0, a2 = 0.25 gives root = sqrt(-1) = i, poles at +-0.5i and a radius of 0.5.
double largestPoleRadius (const BiquadCoefficients& s)
{
    const auto root = std::sqrt (std::complex<double> (s.a1 * s.a1 - 4.0 * s.a2));
    return std::max (std::abs ((-s.a1 + root) / 2.0), std::abs ((-s.a1 - root) / 2.0));
}
} // namespace

//==============================================================================
TEST (EqResponse, FlatOrBypassedReadsZeroEverywhere)
{
    for (const auto character : allCharacters)
    {
        EqSettings flat;
        flat.mode = character;
        // A band gain of 5e-8 dB must still count as flat and read exactly 0 dB.
        flat.bands[1].amountDb = 5.0e-8f; // within the flat threshold

        // Bypass has to zero the curve even with a 12 dB bell active.
        auto bypassed = oneBand (character, 2, 12.0f, 2700.0f);
        bypassed.bypass = true;

        for (const auto hz : probeHz)
        {
            // EXPECT_EQ rather than EXPECT_NEAR: flat and bypassed settings must give exactly 0,
            // not a tiny residue.
            EXPECT_EQ (computeEqResponse (flat, 48000.0, hz), 0.0f) << character << ", " << hz;
            EXPECT_EQ (computeEqResponse (bypassed, 48000.0, hz), 0.0f) << character << ", " << hz;
        }
    }
}

TEST (EqResponse, FrequenciesThatCannotBeEvaluatedReadZero)
{
    const auto s = oneBand (pure, 1, 6.0f, 1000.0f);

    // Zero, negative, NaN and infinite frequencies all give exactly 0 dB rather than a computed
    // value.
    for (const auto hz : { 0.0f, -100.0f, std::nanf (""), INFINITY })
        EXPECT_EQ (computeEqResponse (s, 48000.0, hz), 0.0f) << hz;

    // Above Nyquist the curve reads its Nyquist value.
    const auto air = oneBand (pure, 3, 6.0f, 10000.0f);
    // Exact equality shows the probe is clamped to 24000 Hz before evaluation, not extrapolated.
    EXPECT_EQ (computeEqResponse (air, 48000.0, 40000.0f), computeEqResponse (air, 48000.0, 24000.0f));
}

TEST (EqResponse, PureBellReadsItsGainAtItsCentre)
{
    const auto s = oneBand (pure, 1, 6.0f, 1000.0f); // Q parameter 0.71
    EXPECT_NEAR (computeEqResponse (s, 48000.0, 1000.0f), 6.0f, 1.0e-4f);
    // A probe of 1e-3 Hz stands in for DC, where a bell must be flat.
    EXPECT_NEAR (computeEqResponse (s, 48000.0, 1.0e-3f), 0.0f, 1.0e-4f);
}

TEST (EqResponse, SingleBandsHitTheirGainsPerCharacter)
{
    // Bells reach their gain at their centre in every character, low shelves at DC;
    // Noble's correction also puts the air shelf on its gain at Nyquist.
    struct Case
    {
        int64_t character;
        int band;
        float hz;
        bool atNyquist;
    };

    // clang-format off
    const Case cases[] {
        { noble, 0, 70.0f, false },     { noble, 0, 30.0f, false },   { noble, 0, 450.0f, false },
        { noble, 1, 470.0f, false },    { noble, 1, 2500.0f, false }, { noble, 2, 600.0f, false },
        { noble, 2, 7000.0f, false },   { noble, 3, 2000.0f, true },  { noble, 3, 10000.0f, true },
        { noble, 3, 18000.0f, true },   { console, 0, 70.0f, false }, { console, 1, 470.0f, false },
        { console, 2, 7000.0f, false }, { pure, 0, 200.0f, false },   { pure, 1, 2500.0f, false },
        { pure, 2, 2700.0f, false },
    };
    // clang-format on

    for (const auto rate : { 32000.0, 38000.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (const auto& c : cases)
        {
            // Bands 1 and 2 are treated as bells; band 0 is checked near DC and band 3 at Nyquist,
            // so the cases include each band's range ends, e.g. 30 and 450 Hz for band 0 and 2000
            // Hz for band 3.
            const auto isBell = c.band == 1 || c.band == 2;
            // The curve reads 0 dB at 0 Hz itself, so DC is probed just above it.
            const auto probe = isBell ? c.hz : (c.atNyquist ? float (rate / 2) : 1.0e-3f);

            for (const auto gain : { -12.0f, -7.0f, -1.0f, 0.5f, 6.0f, 12.0f })
            {
                // The outer q values are written as divisions by 0.71, so a 0.71 scaling of the
                // parameter lands them at 0.3 and 5.
                for (const auto q : { 0.3f / 0.71f, 1.0f, 5.0f / 0.71f })
                {
                    // Only bells vary q; shelves keep q at 1.0 so the loop checks their gain
                    // alone.
                    const auto s = oneBand (c.character, c.band, gain, c.hz, isBell ? q : 1.0f);
                    // A 1e-3 dB tolerance across six rates, six gains and three q values means the
                    // target gain is met by design, not by chance.
                    EXPECT_NEAR (computeEqResponse (s, rate, probe), gain, 1.0e-3f)
                        << "character " << c.character << ", band " << c.band << " at " << c.hz << " Hz, rate " << rate
                        << ", " << gain << " dB, q " << q;
                }
            }
        }
    }
}

// skirt is the response one octave above a 1000 Hz bell divided by its gain, so 0.5 means the
// skirt carries half the gain.
TEST (EqResponse, ConsoleBellsNarrowAsTheGainGrows)
{
    // The bell's skirt an octave above its centre, as a share of its gain.
    // clang-format off
    const auto skirt = [] (int64_t character, float gainDb)
    { return computeEqResponse (oneBand (character, 1, gainDb, 1000.0f), 48000.0, 2000.0f) / gainDb; };
    // clang-format on

    EXPECT_NEAR (skirt (pure, 9.0f), skirt (pure, 3.0f), 0.01f);
    // Console is narrower than Pure even at 3 dB.
    EXPECT_LT (skirt (console, 3.0f), skirt (pure, 3.0f));
    // Console's share must fall by more than 0.05 as the gain rises from 3 to 9 dB, while Pure's
    // stays within 0.01.
    EXPECT_LT (skirt (console, 9.0f), skirt (console, 3.0f) - 0.05f);
}

// Each case pairs an out-of-range setting with the clamped setting it should equal. Exact equality
// at every probe means clamping happens before any design arithmetic: a NaN frequency takes the
// band default (470 Hz), a NaN q becomes 1.0, and characters 7 and -1 fall back to Noble.
TEST (EqResponse, SettingsAreClampedAndSanitised)
{
    struct Case
    {
        EqSettings given, equivalent;
    };

    const Case cases[] {
        { oneBand (pure, 0, 6.0f, 600.0f), oneBand (pure, 0, 6.0f, 450.0f) },
        { oneBand (noble, 3, 6.0f, 500.0f), oneBand (noble, 3, 6.0f, 2000.0f) },
        { oneBand (console, 1, 20.0f, 1000.0f), oneBand (console, 1, 12.0f, 1000.0f) },
        { oneBand (noble, 2, -40.0f, 3000.0f), oneBand (noble, 2, -12.0f, 3000.0f) },
        { oneBand (pure, 1, 6.0f, 1000.0f, 50.0f), oneBand (pure, 1, 6.0f, 1000.0f, 10.0f) },
        { oneBand (noble, 1, 6.0f, 1000.0f, 0.01f), oneBand (noble, 1, 6.0f, 1000.0f, 0.1f) },
        { oneBand (pure, 1, 6.0f, std::nanf ("")), oneBand (pure, 1, 6.0f, 470.0f) },
        { oneBand (noble, 2, 6.0f, 3000.0f, std::nanf ("")), oneBand (noble, 2, 6.0f, 3000.0f, 1.0f) },
        { oneBand (7, 1, 6.0f, 1000.0f), oneBand (noble, 1, 6.0f, 1000.0f) },
        { oneBand (-1, 1, 6.0f, 1000.0f), oneBand (noble, 1, 6.0f, 1000.0f) },
    };

    for (const auto& c : cases)
        for (const auto hz : probeHz)
            EXPECT_EQ (computeEqResponse (c.given, 48000.0, hz), computeEqResponse (c.equivalent, 48000.0, hz)) << hz;

    // A NaN gain is treated as flat, reading exactly 0 dB even at the band centre.
    auto nanGain = oneBand (pure, 1, std::nanf (""), 1000.0f);
    EXPECT_EQ (computeEqResponse (nanGain, 48000.0, 1000.0f), 0.0f);

    // An unusable rate counts as 44.1 kHz.
    const auto s = oneBand (noble, 3, 6.0f, 10000.0f);
    // A NaN rate designs as 44.1 kHz.
    EXPECT_EQ (computeEqResponse (s, std::nan (""), 5000.0f), computeEqResponse (s, 44100.0, 5000.0f));
    // So does an implausibly low rate such as 1000 Hz.
    EXPECT_EQ (computeEqResponse (s, 1000.0, 5000.0f), computeEqResponse (s, 44100.0, 5000.0f));
}

//==============================================================================
TEST (EqDesign, BandDefaultsAndRanges)
{
    // Band indices are clamped: -3 reads band 0's default and 9 reads band 3's.
    EXPECT_EQ (EqEngine::getBandDefaultFrequency (-3), 70.0f);
    EXPECT_EQ (EqEngine::getBandDefaultFrequency (0), 70.0f);
    EXPECT_EQ (EqEngine::getBandDefaultFrequency (1), 470.0f);
    EXPECT_EQ (EqEngine::getBandDefaultFrequency (2), 2700.0f);
    EXPECT_EQ (EqEngine::getBandDefaultFrequency (9), 10000.0f);

    // Out-of-range frequencies clamp to the band limits (600 to 450 Hz for band 0, 100 to 2000 Hz
    // for band 3), while an infinite one falls back to the band default.
    EXPECT_EQ (sanitiseEqFrequency (0, 600.0f), 450.0f);
    EXPECT_EQ (sanitiseEqFrequency (3, 100.0f), 2000.0f);
    EXPECT_EQ (sanitiseEqFrequency (2, INFINITY), 2700.0f);
    // A non-finite gain becomes 0 dB, and a finite one clamps to 12 dB; q clamps up to 0.1.
    EXPECT_EQ (sanitiseEqGain (-INFINITY), 0.0f);
    EXPECT_EQ (sanitiseEqGain (13.0f), 12.0f);
    EXPECT_EQ (sanitiseEqQ (0.0f), 0.1f);
}

// Both curves map |gain| / 6 below 6 dB (-3 dB gives 0.5) and reach exactly 1 at 6 dB.
TEST (EqDesign, LevelCurvesRunToOneAtSixDbAndSaturate)
{
    for (const auto level : { eqSaturatedLevel, eqInteractionLevel })
    {
        EXPECT_EQ (level (0.0f), 0.0f);
        EXPECT_FLOAT_EQ (level (-3.0f), 0.5f);
        EXPECT_FLOAT_EQ (level (6.0f), 1.0f);
        EXPECT_GT (level (9.0f), 1.0f);
        EXPECT_LE (level (12.0f), 1.25f);
    }

    // The interaction curve grows linearly beyond 6 dB, by 0.125 per 3 dB: 1.125 at 9 dB and 1.25
    // at 12 dB.
    EXPECT_FLOAT_EQ (eqInteractionLevel (12.0f), 1.25f);
    EXPECT_FLOAT_EQ (eqInteractionLevel (9.0f), 1.125f);
    // The saturated curve bends instead: 1 + 0.25 tanh(1) is about 1.19 at 9 dB, and it stays at
    // or below 1.25 at 12 dB.
    EXPECT_FLOAT_EQ (eqSaturatedLevel (9.0f), 1.0f + 0.25f * std::tanh (1.0f));
}

TEST (EqDesign, AnchorsScaleOutsideTheTableAndInterpolateOnALogScaleInside)
{
    // Band 3 at its 2000 Hz floor reads its anchor values unchanged, including both weights.
    const auto airLow = getBandAnchors (3, 2000.0f);
    EXPECT_EQ (airLow.frequencyHz, 2000.0f);
    EXPECT_FLOAT_EQ (airLow.interactionHzA, 2250.0f);
    EXPECT_FLOAT_EQ (airLow.interactionHzB, 150.0f);
    EXPECT_FLOAT_EQ (airLow.interactionWeightA, 0.30f);
    EXPECT_FLOAT_EQ (airLow.interactionWeightB, 0.05f);

    const auto atAnchor = getBandAnchors (0, 70.0f);
    EXPECT_FLOAT_EQ (atAnchor.interactionHzA, 230.0f);
    EXPECT_FLOAT_EQ (atAnchor.interactionHzB, 1800.0f);
    EXPECT_FLOAT_EQ (atAnchor.interactionWeightA, 0.35f);

    // Halfway between 220 and 470 Hz on a log scale: geometric mean of the Hz, mean of the weights.
    const auto between = getBandAnchors (1, std::sqrt (220.0f * 470.0f));
    // Inside the table the Hz anchors interpolate geometrically, e.g. sqrt(120 * 250) is about
    // 173.2 Hz, while the weights interpolate linearly.
    EXPECT_NEAR (between.interactionHzA, std::sqrt (120.0f * 250.0f), 0.01f);
    EXPECT_NEAR (between.interactionHzB, std::sqrt (1500.0f * 900.0f), 0.01f);
    EXPECT_NEAR (between.interactionWeightB, 0.10f, 1.0e-6f);

    const auto focusHigh = getBandAnchors (2, 7000.0f);
    // Above the table's last point the expected interactionHzA is 7000 * sqrt(7000 / 3700), about
    // 9628 Hz.
    EXPECT_NEAR (focusHigh.interactionHzA, 7000.0f * std::sqrt (7000.0f / 3700.0f), 0.01f);

    // Out-of-range bands and frequencies are clamped.
    EXPECT_EQ (getBandAnchors (9, 900.0f).interactionHzA, getBandAnchors (3, 2000.0f).interactionHzA);
    EXPECT_EQ (getBandAnchors (-2, 20.0f).interactionHzA, getBandAnchors (0, 30.0f).interactionHzA);
}

TEST (EqDesign, InteractionGains)
{
    const float frequencies[4] { 70.0f, 470.0f, 2700.0f, 10000.0f };

    const float none[4] {};
    // With all gains at zero, no band gets any A or B pull.
    for (const auto& pair : computeInteractionGains (none, frequencies).bands)
    {
        EXPECT_EQ (pair.gainA, 0.0f);
        EXPECT_EQ (pair.gainB, 0.0f);
    }

    // Foundation +12 dB alone: C = 0.7 x 1.25, I = 1.25^0.7, weight A 0.35 at 70 Hz; nothing for B.
    const float foundation[4] { 12.0f, 0.0f, 0.0f, 0.0f };
    const auto alone = computeInteractionGains (foundation, frequencies);
    // Worked through: 1.25^0.7 is about 1.169, so the pull is -6 * 0.875 * 0.35 * 1.169, about
    // -2.15 dB.
    EXPECT_NEAR (alone.bands[0].gainA, -6.0f * 0.875f * 0.35f * std::pow (1.25f, 0.7f), 1.0e-5f);
    EXPECT_EQ (alone.bands[0].gainB, 0.0f);
    EXPECT_EQ (alone.bands[1].gainA, 0.0f); // a flat band does not pull

    // Everything boosted hard: the pulls are clamped.
    const float all[4] { 12.0f, 12.0f, 12.0f, 12.0f };
    const auto clamped = computeInteractionGains (all, frequencies);
    // Band 2's A pull hits the -3.5 dB floor exactly.
    EXPECT_EQ (clamped.bands[2].gainA, -3.5f);

    for (const auto& pair : clamped.bands)
    {
        // Across all bands, A pulls stay at or above -3.5 dB and B pulls at or below 2 dB.
        EXPECT_GE (pair.gainA, -3.5f);
        EXPECT_LE (pair.gainB, 2.0f);
    }

    // A body cut feeds the B pulls of a cut focus band.
    const float cuts[4] { 0.0f, -6.0f, -6.0f, 0.0f };
    // Cuts pull the other way: both of band 2's pulls come out positive.
    const auto cutPull = computeInteractionGains (cuts, frequencies);
    EXPECT_GT (cutPull.bands[2].gainA, 0.0f);
    EXPECT_GT (cutPull.bands[2].gainB, 0.0f);
}

TEST (EqDesign, NobleBandsPullOnEachOther)
{
    EqSettings both;
    both.mode = noble;
    both.bands[1] = { 6.0f, 470.0f, 1.0f };
    both.bands[2] = { 6.0f, 2700.0f, 1.0f };

    // Each boosted alone lands on its gain; together the interaction rows move the centres.
    EXPECT_NEAR (computeEqResponse (oneBand (noble, 1, 6.0f, 470.0f), 48000.0, 470.0f), 6.0f, 1.0e-3f);
    const auto together = computeEqResponse (both, 48000.0, 470.0f);
    const auto sumOfSingles = computeEqResponse (oneBand (noble, 1, 6.0f, 470.0f), 48000.0, 470.0f)
                              + computeEqResponse (oneBand (noble, 2, 6.0f, 2700.0f), 48000.0, 470.0f);
    // Under Noble the two bells interact, so their joint curve at 470 Hz must differ from the sum
    // of the single-band curves by more than 0.05 dB.
    EXPECT_GT (std::abs (together - sumOfSingles), 0.05f);

    // Pure has no interaction: bands simply add in dB.
    auto pureBoth = both;
    pureBoth.mode = pure;
    // Pure is additive in dB to within 1e-4 dB.
    EXPECT_NEAR (computeEqResponse (pureBoth, 48000.0, 470.0f),
                 computeEqResponse (oneBand (pure, 1, 6.0f, 470.0f), 48000.0, 470.0f)
                     + computeEqResponse (oneBand (pure, 2, 6.0f, 2700.0f), 48000.0, 470.0f),
                 1.0e-4f);
}

TEST (EqDesign, RowsAndPhaseSectionsByCharacterAndRate)
{
    const float gains[4] { 6.0f, 3.0f, 0.0f, 0.0f };
    const float frequencies[4] { 70.0f, 470.0f, 2700.0f, 10000.0f };
    const float qs[4] { 1.0f, 1.0f, 1.0f, 1.0f };

    for (const auto character : { console, pure })
    {
        // Console and Pure enable no interaction rows and no phase sections, and sections from
        // index 4 up stay exact unity.
        const auto d = designEqSections (48000.0, character, gains, frequencies, qs);
        EXPECT_FALSE (d.phaseEnabled);

        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE (d.rowEnabled[i]);

        for (int i = 4; i < EqDesign::numSections; ++i)
            EXPECT_TRUE (isUnity (d.sections[i])) << i;
    }

    // Noble's phase sections are off at 32 kHz and at a NaN rate.
    EXPECT_FALSE (designEqSections (32000.0, noble, gains, frequencies, qs).phaseEnabled);
    EXPECT_FALSE (designEqSections (std::nan (""), noble, gains, frequencies, qs).phaseEnabled);

    // R = 0.35 x 1 + 0.30 x 0.5 = 0.5: the amount is 0.5, at full weight from 44.1 kHz.
    for (const auto rate : { 44100.0, 48000.0, 192000.0 })
    {
        const auto d = designEqSections (rate, noble, gains, frequencies, qs);
        ASSERT_TRUE (d.phaseEnabled);

        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE (d.rowEnabled[i]);

        // Both phase sections share q 0.7 and amount 0.5; the first sits at band 0's frequency and
        // the second at band 1's.
        const auto expected = makePhaseSection (rate, 70.0f, 0.7f, 0.5f);
        EXPECT_NEAR (d.sections[EqDesign::phaseSection1].a2, expected.a2, 1.0e-6);
        EXPECT_NEAR (d.sections[EqDesign::phaseSection2].a2, makePhaseSection (rate, 470.0f, 0.7f, 0.5f).a2, 1.0e-6);
    }

    // Between 32 and 44.1 kHz the amount follows a smoothstep of the rate.
    const auto partial = designEqSections (38050.0, noble, gains, frequencies, qs);
    ASSERT_TRUE (partial.phaseEnabled);
    EXPECT_NEAR (partial.sections[EqDesign::phaseSection1].a2, makePhaseSection (38050.0, 70.0f, 0.7f, 0.25f).a2, 1.0e-7);
}

TEST (EqDesign, NoblePhaseAmountPeaksAndFallsAsTheCouplingSaturates)
{
    const float frequencies[4] { 70.0f, 470.0f, 2700.0f, 10000.0f };
    const float qs[4] { 1.0f, 1.0f, 1.0f, 1.0f };
    const auto amountFor = [&] (const float (&gains)[4]) {
        // The section's a2 is amount x c2, and c2 is fixed by frequency and Q.
        const auto d = designEqSections (48000.0, noble, gains, frequencies, qs);
        // Dividing by the a2 of a full-amount section at the same frequency and q recovers the
        // amount itself.
        return d.sections[EqDesign::phaseSection1].a2 / makePhaseSection (48000.0, 70.0f, 0.7f, 1.0f).a2;
    };

    const float quiet[4] { 2.0f, 0.0f, 0.0f, 0.0f };
    const float loud[4] { 12.0f, 12.0f, 12.0f, 12.0f };
    // A lone 2 dB band 0 has level 2 / 6, so the amount is 0.35 / 3, about 0.117.
    EXPECT_NEAR (amountFor (quiet), 0.35 / 3.0, 1.0e-6);
    // With every band at 12 dB the amount stays at or below 0.53, and also below the 0.5 that
    // moderate settings reach.
    EXPECT_LE (amountFor (loud), 0.53 + 1.0e-6);
    EXPECT_LT (amountFor (loud), 0.5);
}

TEST (EqDesign, EverySectionIsStableAtEveryRate)
{
    // A fixed seed makes the 11 rates x 3 characters x 150 trials (4950 designs) repeat
    // identically on every run.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);

    for (const auto rate : { 8000.0, 11025.0, 22050.0, 32000.0, 38000.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 384000.0 })
    {
        for (const auto character : allCharacters)
        {
            for (int trial = 0; trial < 150; ++trial)
            {
                float gains[4], frequencies[4], qs[4];

                for (int b = 0; b < 4; ++b)
                {
                    const auto& spec = eqBandTable[b];
                    gains[b] = -12.0f + 24.0f * unit (random);
                    // Frequencies are log-uniform over each band's table range, gains uniform in
                    // +-12 dB and q log-uniform from 0.1 to 10.
                    frequencies[b] = spec.minimumHz * std::pow (spec.maximumHz / spec.minimumHz, unit (random));
                    qs[b] = 0.1f * std::pow (100.0f, unit (random));
                }

                // The rates run from 8 kHz to 384 kHz, so designs both below and above the
                // phase-section threshold are covered.
                const auto d = designEqSections (rate, character, gains, frequencies, qs);

                for (int i = 0; i < EqDesign::numSections; ++i)
                    ASSERT_LT (largestPoleRadius (d.sections[i]), 1.0 - 1.0e-9)
                        << "section " << i << ", rate " << rate << ", character " << character;
            }
        }
    }
}

// A design made with a memo of earlier designs must equal one made afresh, bit for bit, along
// the paths the engine takes: one band sweeping while the others hold, several moving at once,
// character and rate changes, exact zero gains and out-of-range or non-finite values.
TEST (EqDesign, DesignWithAMemoEqualsAFreshDesignBitForBit)
{
    std::mt19937 random (4242);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    const double rates[] { 48000.0, 44100.0, 96000.0, 38050.0, 22050.0 };
    // A single memo lives across all 60000 steps, so each reused design can draw on state left by
    // the steps before it.
    EqDesignMemo memo;
    float gains[4] {}, frequencies[4], qs[4] { 1.0f, 1.0f, 1.0f, 1.0f };
    int64_t character = noble;
    double rate = 48000.0;

    for (int b = 0; b < 4; ++b)
        frequencies[b] = eqBandTable[b].defaultHz;

    // memcmp compares object bytes, which is stricter than ==: -0.0 against 0.0 or two differently
    // encoded NaNs count as different.
    const auto sameBits = [] (const auto& a, const auto& b) { return std::memcmp (&a, &b, sizeof (a)) == 0; };
    int compared = 0;

    for (int step = 0; step < 60000; ++step)
    {
        // The roll picks the kind of change: 55% nudge a frequency by up to +-1% (1.01^[-1, 1]),
        // 20% step a gain by up to +-0.5 dB, 8% draw a new q, 5% set a gain to 0 or a random
        // value, 4% change the character, 2% change the rate, and the rest set unusual or fresh
        // in-range frequencies.
        const auto what = std::uniform_int_distribution<int> (0, 99) (random);
        const auto band = std::uniform_int_distribution<int> (0, 3) (random);
        const auto& spec = eqBandTable[band];

        if (what < 55)
            frequencies[band] *= std::pow (1.01f, unit (random) * 2.0f - 1.0f);
        else if (what < 75)
            gains[band] = std::clamp (gains[band] + unit (random) - 0.5f, -12.0f, 12.0f);
        else if (what < 83)
            qs[band] = 0.1f * std::pow (100.0f, unit (random));
        else if (what < 88)
            gains[band] = what % 2 == 0 ? 0.0f : -12.0f + 24.0f * unit (random);
        else if (what < 92)
            character = std::uniform_int_distribution<int> (0, 3) (random);
        else if (what < 94)
            rate = rates[std::uniform_int_distribution<int> (0, 4) (random)];
        else if (what < 95)
            frequencies[band] = what % 2 == 0 ? std::nanf ("") : 1.0e6f;
        else
            frequencies[band] = spec.minimumHz * std::pow (spec.maximumHz / spec.minimumHz, unit (random));

        // The same inputs are designed twice, once without a memo and once with the shared memo.
        const auto fresh = designEqSections (rate, character, gains, frequencies, qs);
        const auto reused = designEqSections (rate, character, gains, frequencies, qs, memo);

        for (int i = 0; i < EqDesign::numSections; ++i)
            ASSERT_TRUE (sameBits (fresh.sections[i], reused.sections[i])) << "section " << i << " at step " << step;

        for (int r = 0; r < 4; ++r)
            ASSERT_EQ (fresh.rowEnabled[r], reused.rowEnabled[r]);

        ASSERT_EQ (fresh.phaseEnabled, reused.phaseEnabled);
        ++compared;

        // A frequency left non-finite or out of range, including one that drifted there by
        // nudging, is designed once and then reset to its default, so the walk does not stay stuck
        // on it.
        if (! std::isfinite (frequencies[band]) || frequencies[band] > spec.maximumHz || frequencies[band] < spec.minimumHz)
            frequencies[band] = spec.defaultHz;
    }

    // ASSERT failures return early, so reaching 60000 shows that every step was compared.
    EXPECT_EQ (compared, 60000);
}
} // namespace rwgl7304
