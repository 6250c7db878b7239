/*
 * Tests GateEngine, which works as a hysteresis gate in mode 0 and as a downward expander in any
 * other mode, with optional side-chain high-pass and low-pass filters in its detector. runGate
 * feeds chunks through a juce::AudioBuffer view, calling setParameters before each process. Gains
 * are read as output / input on power-of-two levels, so they come out exact. The tests pin the
 * static curves, hold and attack/release timing, the bypass fade, parameter ramps and the
 * first-chunk snap, along with clamping and defaults, channel linking and non-finite input. Each
 * test prepares its own engines, so no state is shared between them.
 */
#include "dsp/gate/GateEngine.h"
#include "tests/support/ResponseMeasurement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace rwgl7304
{
namespace
{
using namespace rwgl7304::testing;

constexpr float nanF = std::numeric_limits<float>::quiet_NaN();
constexpr float infF = std::numeric_limits<float>::infinity();

// Power-of-two levels, so that output / input is the applied gain exactly.
constexpr float loud = 0.125f;           // -18.06 dBFS
// 2^-15, far below every threshold used, so the gate stays closed on it.
constexpr float probe = 1.0f / 32768.0f; // -90.3 dBFS

// Threshold -40 dB, range 30 dB, 1 ms attack, no hold, 20 ms release, not bypassed: `loud` (-18
// dB) opens it and `probe` (-90 dB) closes it fully.
GateSettings activeSettings (int32_t expanderMode)
{
    GateSettings s;
    s.expanderMode = expanderMode;
    s.thresholdDb = -40.0f;
    s.rangeDb = 30.0f;
    s.attackMs = 1.0f;
    s.holdMs = 0.0f;
    s.releaseMs = 20.0f;
    s.bypass = false;
    return s;
}

/** Runs a mono signal through the engine in chunks, setting the parameters before each chunk. */
std::vector<float> runGate (GateEngine& gate, std::vector<float> signal, const GateSettings& s, int chunk = 512)
{
    for (size_t start = 0; start < signal.size(); start += static_cast<size_t> (chunk))
    {
        float* channels[] = { signal.data() + start };
        const auto n = static_cast<int> (std::min<size_t> (static_cast<size_t> (chunk), signal.size() - start));
        // This JUCE constructor refers to the given channel pointers without copying, so the gate
        // writes straight into `signal`.
        juce::AudioBuffer<float> view (channels, 1, n);
        gate.setParameters (s);
        gate.process (view);
    }

    return signal;
}

std::vector<float> constantSignal (size_t length, float value) { return std::vector<float> (length, value); }

std::vector<float> concat (std::initializer_list<std::vector<float>> parts)
{
    std::vector<float> out;

    for (const auto& p : parts)
        out.insert (out.end(), p.begin(), p.end());

    return out;
}

// Gain per sample as a plain ratio; a zero input sample would give an infinite or NaN ratio, so
// callers use inputs without zeros.
std::vector<double> appliedGains (const std::vector<float>& out, const std::vector<float>& in)
{
    std::vector<double> g (out.size());

    for (size_t i = 0; i < out.size(); ++i)
        g[i] = static_cast<double> (out[i]) / static_cast<double> (in[i]);

    return g;
}

double dbToGain (double db) { return std::pow (10.0, db / 20.0); }
double gainToDb (double g) { return 20.0 * std::log10 (g); }

/** Noise whose level steps through the gate's working range, with a long quiet gap. */
std::vector<float> levelProgram (double sampleRate = 48000.0)
{
    const float levelsDb[] = { -90, -60, -45, -42, -38, -30, -20, -10, 0, 6, 12, -85, -41, -25, -50, -3 };
    std::vector<float> out;
    // Each noise part takes the next seed, so the steps are not copies of one another.
    uint32_t seed = 20;

    for (auto db : levelsDb)
    {
        auto part = uniformNoise (static_cast<size_t> (0.1 * sampleRate), static_cast<float> (dbToGain (db)), seed++);

        for (size_t i = 0; i < part.size(); ++i)
            part[i] += 0.5f * static_cast<float> (dbToGain (db) * std::sin (2.0 * pi * 50.0 * static_cast<double> (i) / sampleRate));

        out.insert (out.end(), part.begin(), part.end());
    }

    const auto gap = uniformNoise (static_cast<size_t> (1.0 * sampleRate), static_cast<float> (dbToGain (-90)), seed++);
    const auto tail = uniformNoise (static_cast<size_t> (0.3 * sampleRate), static_cast<float> (dbToGain (-12)), seed++);
    return concat ({ out, gap, tail, gap });
}

//==============================================================================

TEST (OnePoleCoefficient, MatchesTheFormulaAndGuardsItsInputs)
{
    struct Case
    {
        double rate;
        float ms;
        double usedRate;
        double usedMs;
    };

    // clang-format off
    const Case cases[] = {
        { 48000.0, 1.0f, 48000.0, 1.0 },       { 44100.0, 150.0f, 44100.0, 150.0 },
        { 96000.0, 0.05f, 96000.0, 0.05 },     { 48000.0, 0.0f, 48000.0, 0.001 },
        { 48000.0, -3.0f, 48000.0, 0.001 },    { 48000.0, nanF, 48000.0, 0.001 },
        { 0.0, 10.0f, 44100.0, 10.0 },         { std::numeric_limits<double>::quiet_NaN(), 10.0f, 44100.0, 10.0 },
        { -1.0, 15.0f, 44100.0, 15.0 },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        // Single precision: 1 - exp (-x) loses digits for long times, a fraction of a percent.
        const auto expected = 1.0 - std::exp (-1.0 / (c.usedMs * 0.001 * c.usedRate));
        EXPECT_NEAR (onePoleCoefficient (c.rate, c.ms), expected, 2.0e-7)
            << c.rate << " Hz, " << c.ms << " ms";
    }
}

//==============================================================================

struct BiquadCase
{
    bool highPass;
    float cutoffHz;
    double sampleRate;
    double expectedHz;
    // The 20 Hz high-pass case widens this to 0.15 dB.
    double toleranceDb = 0.01; ///< float recursion loses accuracy as the poles near z = 1
};

class DetectorFilterResponse : public ::testing::TestWithParam<BiquadCase>
{
};

// Ticks a unit impulse through one DetectorSection for 65536 samples and compares its spectrum
// with the float-rounded Butterworth cookbook biquad. The absolute complex error must stay below
// 0.1 x toleranceDb, which is 0.001 in most cases.
TEST_P (DetectorFilterResponse, IsTheButterworthCookbookSection)
{
    const auto& c = GetParam();
    DetectorSection section;
    section.setCoefficients (designDetectorFilter (c.cutoffHz, c.highPass, c.sampleRate));

    std::vector<float> ir (1 << 16);

    for (size_t n = 0; n < ir.size(); ++n)
        ir[n] = section.tick (n == 0 ? 1.0f : 0.0f);

    const auto reference = roundedToFloat (cookbookPass (c.highPass, c.expectedHz, 1.0 / std::sqrt (2.0), c.sampleRate));

    for (auto hz : { 20.0, 50.0, 100.0, 300.0, 1000.0, 3000.0, 3920.0, 8000.0, 15000.0 })
    {
        if (hz >= 0.5 * c.sampleRate)
            continue;

        // Complex error, absolute: float arithmetic in the recursion limits the stop band depth.
        EXPECT_LT (std::abs (spectrumAt (ir, hz, c.sampleRate) - responseOf (reference, hz, c.sampleRate)), 0.1 * c.toleranceDb) << hz << " Hz";
    }

    // The Butterworth section reads -3 dB at its cutoff.
    if (c.expectedHz < 0.45 * c.sampleRate)
    {
        EXPECT_NEAR (toDb (std::abs (spectrumAt (ir, c.expectedHz, c.sampleRate))), -3.0103, c.toleranceDb);
    }
}

INSTANTIATE_TEST_SUITE_P (Table,
                          DetectorFilterResponse,
                          ::testing::Values (BiquadCase { true, 100.0f, 48000.0, 100.0 },
                                             BiquadCase { true, 1000.0f, 44100.0, 1000.0 },
                                             BiquadCase { true, 20.0f, 48000.0, 20.0, 0.15 },
                                             BiquadCase { false, 1000.0f, 48000.0, 1000.0 },
                                             BiquadCase { false, 12000.0f, 96000.0, 12000.0 },
                                             BiquadCase { false, 20000.0f, 8000.0, 3920.0 }));

// A 1000 Hz rate must design as 44100 Hz does, and a 5 Hz high-pass as 10 Hz does.
TEST (DetectorFilterDesign, GuardsItsRateAndCutoff)
{
    const auto sameDesign = [] (const BiquadCoefficients& x, const BiquadCoefficients& y) {
        return x.b0 == y.b0 && x.b1 == y.b1 && x.b2 == y.b2 && x.a1 == y.a1 && x.a2 == y.a2;
    };

    EXPECT_TRUE (sameDesign (designDetectorFilter (3000.0f, false, 1000.0), designDetectorFilter (3000.0f, false, 44100.0)));
    EXPECT_TRUE (sameDesign (designDetectorFilter (5.0f, true, 48000.0), designDetectorFilter (10.0f, true, 48000.0)));
}

//==============================================================================
// Static curves, measured on DC so that the detector sits exactly on the level.

struct StaticCase
{
    int32_t expanderMode;
    float thresholdDb;
    float rangeDb;
    // At 48 kHz each level lasts 24000 samples.
    std::vector<double> levelsDb; ///< held one after the other, 0.5 s each
    double expectedGainDb;
};

class GateStaticCurve : public ::testing::TestWithParam<StaticCase>
{
};

// Fast 0.5 ms attack and 5 ms release let the gain settle within each 0.5 s step; only the last
// sample's gain is compared, within 0.01 dB.
TEST_P (GateStaticCurve, SettlesOnTheCurveGain)
{
    const auto& c = GetParam();
    auto s = activeSettings (c.expanderMode);
    s.thresholdDb = c.thresholdDb;
    s.rangeDb = c.rangeDb;
    s.attackMs = 0.5f;
    s.releaseMs = 5.0f;

    std::vector<float> input;

    for (auto db : c.levelsDb)
    {
        const auto part = constantSignal (24000, static_cast<float> (dbToGain (db)));
        input.insert (input.end(), part.begin(), part.end());
    }

    GateEngine gate;
    gate.prepare (48000.0, 512, 1);
    const auto out = runGate (gate, input, s);

    EXPECT_NEAR (gainToDb ((double) out.back() / (double) input.back()), c.expectedGainDb, 0.01);
}

// The expander cases trace gain = -(threshold + 3 - level)^2 / 4 inside the knee. With threshold
// -40: -39 dB gives -1, -42 gives -6.25. Below the knee the gain is 3 x (level - threshold), so
// -45 gives -15, and the result is limited to -range: -60 gives -24.
INSTANTIATE_TEST_SUITE_P (
    Expander,
    GateStaticCurve,
    ::testing::Values (
        // 1:4 below the knee, a quadratic 6 dB knee around the threshold, unity 3 dB above it.
        StaticCase { 1, -40.0f, 24.0f, { -20.0 }, 0.0 },
        StaticCase { 1, -40.0f, 24.0f, { -37.0 }, 0.0 },
        StaticCase { 1, -40.0f, 24.0f, { -39.0 }, -1.0 },
        StaticCase { 1, -40.0f, 24.0f, { -40.0 }, -2.25 },
        StaticCase { 1, -40.0f, 24.0f, { -41.0 }, -4.0 },
        StaticCase { 1, -40.0f, 24.0f, { -42.0 }, -6.25 },
        StaticCase { 1, -40.0f, 24.0f, { -43.0 }, -9.0 },
        StaticCase { 1, -40.0f, 24.0f, { -45.0 }, -15.0 },
        StaticCase { 1, -40.0f, 24.0f, { -47.0 }, -21.0 },
        StaticCase { 1, -40.0f, 24.0f, { -60.0 }, -24.0 },
        StaticCase { 1, -30.0f, 80.0f, { -40.0 }, -30.0 },
        StaticCase { 1, -30.0f, 80.0f, { -50.0 }, -60.0 },
        StaticCase { 1, -30.0f, 80.0f, { -70.0 }, -80.0 },
        StaticCase { 1, -30.0f, 80.0f, { -10.0, -50.0 }, -60.0 },
        StaticCase { 1, 0.0f, 40.0f, { -3.0 }, -9.0 },
        StaticCase { 1, -40.0f, 0.0f, { -70.0 }, 0.0 },
        // Falling from above settles on the same curve.
        StaticCase { 1, -40.0f, 24.0f, { -10.0, -45.0 }, -15.0 }));

// Gate cases with threshold -40: -42 stays closed from the start but stays open when coming from
// -30; -43.8 still holds it open and -44.3 closes it. After closing, -42 keeps it shut and -39
// reopens it.
INSTANTIATE_TEST_SUITE_P (
    GateHysteresis,
    GateStaticCurve,
    ::testing::Values (
        // Opens above the threshold, closes below threshold - 4 dB, holds its state in between.
        StaticCase { 0, -40.0f, 30.0f, { -45.0 }, -30.0 },
        StaticCase { 0, -40.0f, 30.0f, { -39.0 }, 0.0 },
        StaticCase { 0, -40.0f, 30.0f, { -42.0 }, -30.0 },
        StaticCase { 0, -40.0f, 30.0f, { -30.0, -42.0 }, 0.0 },
        StaticCase { 0, -40.0f, 30.0f, { -30.0, -43.8 }, 0.0 },
        StaticCase { 0, -40.0f, 30.0f, { -30.0, -44.3 }, -30.0 },
        StaticCase { 0, -40.0f, 30.0f, { -46.0, -42.0 }, -30.0 },
        StaticCase { 0, -40.0f, 30.0f, { -30.0, -46.0, -42.0 }, -30.0 },
        StaticCase { 0, -40.0f, 30.0f, { -30.0, -46.0, -39.0 }, 0.0 },
        StaticCase { 0, -20.0f, 80.0f, { -60.0 }, -80.0 },
        StaticCase { 0, -40.0f, 0.0f, { -60.0 }, 0.0 }));

//==============================================================================

/** Index of the first sample at or after `from` whose gain is below `limit`; -1 when none. */
long firstBelow (const std::vector<double>& gains, size_t from, double limit)
{
    for (auto i = from; i < gains.size(); ++i)
        if (gains[i] < limit)
            return static_cast<long> (i);

    return -1;
}

struct HoldCase
{
    double sampleRate;
    float holdMs;
};

class GateHold : public ::testing::TestWithParam<HoldCase>
{
};

// Loud audio for 0.5 s then probe: the first release step must come exactly holdSamples later than
// with no hold. holdSamples = round(holdMs x 0.001 x rate), so 0.5 ms at 44.1 kHz gives 22 and
// 123.4 ms at 96 kHz gives 11846.
TEST_P (GateHold, ReleaseStartsHoldSamplesLaterThanWithoutHold)
{
    const auto& c = GetParam();
    const auto rate = c.sampleRate;
    const auto switchAt = static_cast<size_t> (0.5 * rate);
    const auto input = concat ({ constantSignal (switchAt, loud), constantSignal (static_cast<size_t> (1.5 * rate), probe) });
    const auto holdSamples = static_cast<long> (std::round (c.holdMs * 0.001 * rate));

    const auto dropWith = [&] (int32_t mode, float holdMs) {
        auto s = activeSettings (mode);
        s.holdMs = holdMs;
        GateEngine gate;
        gate.prepare (rate, 512, 1);
        // Just below unity: the first release step itself.
        return firstBelow (appliedGains (runGate (gate, input, s), input), switchAt, 1.0 - 1.0e-4);
    };

    const auto gateWithoutHold = dropWith (0, 0.0f);
    // The gate must still be open at the switch and begin its release only after it.
    ASSERT_GT (gateWithoutHold, static_cast<long> (switchAt));

    EXPECT_EQ (dropWith (0, c.holdMs) - gateWithoutHold, holdSamples);

    // The expander reloads its hold while the level is within 4 dB below the threshold and
    // counts it down from the first sample under that; it starts its release one sample
    // before the gate's would and the gate's release step comes one sample after the close.
    if (holdSamples >= 1)
    {
        // The expander's start relative to the holdless gate is holdSamples - 2: it starts one
        // sample earlier, and the gate's own step lags its close by one.
        EXPECT_EQ (dropWith (1, c.holdMs) - gateWithoutHold, holdSamples - 2);
    }
}

INSTANTIATE_TEST_SUITE_P (Table,
                          GateHold,
                          ::testing::Values (HoldCase { 48000.0, 0.0f },
                                             HoldCase { 48000.0, 1.0f },
                                             HoldCase { 48000.0, 50.0f },
                                             HoldCase { 48000.0, 500.0f },
                                             HoldCase { 44100.0, 0.5f }, // 22.05 samples
                                             HoldCase { 44100.0, 10.0f },
                                             HoldCase { 96000.0, 123.4f }));

struct TimingCase
{
    int32_t expanderMode;
    double sampleRate;
    float attackMs;
    float releaseMs;
};

class GateTiming : public ::testing::TestWithParam<TimingCase>
{
};

// Gains are normalised to an opening of 0 (at the -40 dB floor) to 1 (unity). Attack must reach 1
// - 1/e after ceil(attackMs x 0.001 x rate) samples, for example 48 at 1 ms and 48 kHz, with one
// sample less for the expander.
TEST_P (GateTiming, OpeningFollowsTheAttackAndReleaseTimeConstants)
{
    const auto& c = GetParam();
    const auto rate = c.sampleRate;
    auto s = activeSettings (c.expanderMode);
    s.rangeDb = 40.0f;
    s.attackMs = c.attackMs;
    s.releaseMs = c.releaseMs;

    const auto openAt = static_cast<size_t> (0.2 * rate);
    // Probe for 0.2 s, loud for 0.5 s, then probe again for 4 s so the slowest release can finish.
    const auto closeAt = openAt + static_cast<size_t> (0.5 * rate);
    const auto input = concat ({ constantSignal (openAt, probe), constantSignal (closeAt - openAt, loud),
                                 constantSignal (static_cast<size_t> (4.0 * rate), probe) });

    GateEngine gate;
    gate.prepare (rate, 512, 1);
    const auto gains = appliedGains (runGate (gate, input, s), input);

    const auto floor = dbToGain (-40.0);
    std::vector<double> opening (gains.size());

    for (size_t i = 0; i < gains.size(); ++i)
        opening[i] = (gains[i] - floor) / (1.0 - floor);

    const auto reaches = [&] (size_t from, double level, bool rising) {
        for (auto i = from; i < opening.size(); ++i)
            if (rising ? opening[i] >= level : opening[i] < level)
                return static_cast<long> (i - from);

        return -1L;
    };

    // 1 - 1/e of the way after one time constant: the level crosses the threshold on the
    // first loud sample; the gate steps from idle into attack there, the expander already moves.
    const auto attackTau = std::ceil (c.attackMs * 0.001 * rate);
    const auto attackDelay = c.expanderMode != 0 ? attackTau - 1.0 : attackTau;
    EXPECT_NEAR ((double) reaches (openAt, 1.0 - std::exp (-1.0), true), attackDelay, 1.0);
    // By the last loud sample the gain must be fully open.
    EXPECT_NEAR (opening[closeAt - 1], 1.0, 1.0e-6);

    // Release is timed only for the gate: from its first step below 1 - 1e-5, the opening must
    // fall to 1/e after about releaseTau - 1 samples. The tolerance is the larger of 1 sample and
    // 0.3 %, which is 288 samples for 1000 ms at 96 kHz.
    if (c.expanderMode == 0)
    {
        const auto releaseStart = reaches (closeAt, 1.0 - 1.0e-5, false);
        ASSERT_GT (releaseStart, 0);
        const auto releaseTau = std::ceil (c.releaseMs * 0.001 * rate);
        EXPECT_NEAR ((double) reaches (closeAt + (size_t) releaseStart, std::exp (-1.0), false), releaseTau - 1.0,
                     std::max (1.0, 0.003 * releaseTau));
    }
}

INSTANTIATE_TEST_SUITE_P (Table,
                          GateTiming,
                          ::testing::Values (TimingCase { 0, 48000.0, 1.0f, 20.0f },
                                             TimingCase { 0, 48000.0, 10.0f, 100.0f },
                                             TimingCase { 0, 44100.0, 0.5f, 300.0f },
                                             TimingCase { 0, 96000.0, 25.0f, 1000.0f },
                                             TimingCase { 1, 48000.0, 10.0f, 100.0f },
                                             TimingCase { 1, 44100.0, 3.0f, 50.0f }));

//==============================================================================

TEST (GateEngine, ExpanderOpensWithItsLongestAttackAtHighRates)
{
    // At 192 kHz a 100 ms attack moves the opening by less than 1e-4 per sample; the opening
    // must still rise from zero instead of being snapped shut on every step.
    auto s = activeSettings (1);
    // At 192 kHz one time constant is 19200 samples, so the step per sample is near 5e-5.
    s.attackMs = 100.0f;
    GateEngine gate;
    gate.prepare (192000.0, 512, 1);
    const auto input = constantSignal (192000, loud);
    const auto gains = appliedGains (runGate (gate, input, s), input);

    const auto floor = dbToGain (-30.0);
    // Sample 19199 is one time constant in; the normalised opening must be within 0.01 of 1 - 1/e.
    EXPECT_NEAR ((gains[19199] - floor) / (1.0 - floor), 1.0 - std::exp (-1.0), 0.01);
    EXPECT_NEAR (gains.back(), 1.0, 1.0e-6);
}

// With range 0 both modes must pass audio bit-exactly, except that NaN and +-inf samples come out
// as 0. This holds with a side-chain high-pass on, and the reading must be 0.
TEST (GateEngine, RangeZeroIsIdentityInBothModes)
{
    auto input = levelProgram();
    input[1000] = nanF;
    input[1001] = infF;
    input[1002] = -infF;
    auto expected = input;
    expected[1000] = expected[1001] = expected[1002] = 0.0f;

    for (int32_t mode : { 0, 1 })
    {
        auto s = activeSettings (mode);
        s.rangeDb = 0.0f;
        s.scHpfHz = 100.0f;
        GateEngine gate;
        gate.prepare (48000.0, 512, 1);
        EXPECT_TRUE (bitIdentical (runGate (gate, input, s), expected)) << "mode " << mode;
        EXPECT_EQ (gate.getGainReductionDb(), 0.0f);
    }
}

class GateBypassFade : public ::testing::TestWithParam<double>
{
};

// Fade length is round(0.01 x rate): 441, 480 or 960 samples. On un-bypass the gain moves linearly
// from 1 to the floor, reaching 1 + (floor - 1)(i + 1)/fade at sample i and the floor at sample
// fade - 1.
TEST_P (GateBypassFade, FirstBypassedChunkPassesAndTheFadeTakesTenMilliseconds)
{
    const auto rate = GetParam();
    const auto fade = static_cast<long> (std::round (0.01 * rate));
    auto s = activeSettings (0);
    s.rangeDb = 24.0f;
    s.bypass = true;

    GateEngine gate;
    gate.prepare (rate, 512, 1);
    const auto input = constantSignal (4096, probe);

    // Bypassed from the first chunk: untouched, and the reading is 0.
    EXPECT_TRUE (bitIdentical (runGate (gate, input, s), input));
    EXPECT_EQ (gate.getGainReductionDb(), 0.0f);

    const auto floor = dbToGain (-24.0);
    s.bypass = false;
    // Probe is below the threshold, so the un-bypassed gate is closed and the fade lands on the
    // -24 dB floor.
    const auto fadeIn = appliedGains (runGate (gate, input, s, 4096), input);

    for (long i = 0; i < fade; ++i)
        ASSERT_NEAR (fadeIn[(size_t) i], 1.0 + (floor - 1.0) * (double) (i + 1) / (double) fade, 1.0e-5) << i;

    EXPECT_GT (fadeIn[(size_t) fade - 2], floor + 1.0e-4);
    EXPECT_NEAR (fadeIn[(size_t) fade - 1], floor, 1.0e-7);
    EXPECT_NEAR (gate.getGainReductionDb(), 24.0, 1.0e-3);

    s.bypass = true;
    const auto fadeOut = appliedGains (runGate (gate, input, s, 4096), input);

    // The fade back to bypass stays below unity for fade - 1 samples and is exactly unity from
    // sample fade - 1 on.
    for (long i = 0; i < fade - 1; ++i)
        ASSERT_LT (fadeOut[(size_t) i], 1.0) << i;

    for (auto i = (size_t) fade - 1; i < fadeOut.size(); ++i)
        ASSERT_EQ (fadeOut[i], 1.0) << i;

    // The reading covers the last block, which still held the fade.
    EXPECT_GT (gate.getGainReductionDb(), 20.0f);
    runGate (gate, input, s);
    EXPECT_EQ (gate.getGainReductionDb(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P (Rates, GateBypassFade, ::testing::Values (44100.0, 48000.0, 96000.0));

// The -18 dB level stays below the -10 dB threshold, so the gate sits at -range. The first chunk
// must use range 48 from its first sample, with no ramp from the defaults.
TEST (GateEngine, FirstChunkAfterPrepareOrResetUsesItsSettingsAtOnceAndLaterChangesRamp)
{
    // The engine starts from the record defaults (threshold -40, range 24, bypassed). A -18 dB
    // level would open a gate whose threshold still ramped from -40.
    auto s = activeSettings (0);
    s.thresholdDb = -10.0f;
    s.rangeDb = 48.0f;

    GateEngine gate;
    gate.prepare (48000.0, 512, 1);
    const auto input = constantSignal (2048, loud);
    const auto first = appliedGains (runGate (gate, input, s, 2048), input);

    for (auto g : first)
        ASSERT_NEAR (g, dbToGain (-48.0), 1.0e-7);

    // Range ramps linearly in dB over 20 ms.
    s.rangeDb = 36.0f;
    // Range ramps linearly in dB over 960 samples at 48 kHz: sample 479 is halfway at -42 dB,
    // sample 958 is just above -36 dB and sample 959 is exactly -36 dB.
    const auto ramped = appliedGains (runGate (gate, input, s, 2048), input);
    EXPECT_NEAR (gainToDb (ramped[479]), -42.0, 0.01);
    EXPECT_GT (ramped[958], dbToGain (-36.0) * 0.998);
    EXPECT_LT (ramped[958], dbToGain (-36.0));
    EXPECT_NEAR (ramped[959], dbToGain (-36.0), 1.0e-7);

    // Threshold ramps over 20 ms too: from -10 to -30 dB it passes the -18 dB level after
    // about 8 / 20 of the ramp; the gate enters attack there and opens from the next sample.
    s.thresholdDb = -30.0f;
    const auto opening = appliedGains (runGate (gate, input, s, 2048), input);
    const auto firstOpen = std::find_if (opening.begin(), opening.end(), [] (double g) { return g > dbToGain (-36.0) * 1.001; });
    // The threshold ramps from -10 to -30 over 960 samples and passes -18.06 dB at ceil(8.06 / 20
    // x 960) = 387.
    const auto crossing = std::ceil ((-10.0 - gainToDb (loud)) / 20.0 * 960.0);
    EXPECT_NEAR ((double) std::distance (opening.begin(), firstOpen), crossing, 1.0);

    // After a reset the next first chunk applies its settings without ramps again.
    gate.reset();
    EXPECT_EQ (gate.getGainReductionDb(), 0.0f);
    s.thresholdDb = -10.0f;
    s.rangeDb = 12.0f;
    const auto afterReset = appliedGains (runGate (gate, input, s, 2048), input);

    for (auto g : afterReset)
        ASSERT_NEAR (g, dbToGain (-12.0), 1.0e-7);
}

TEST (GateEngine, EmptyOrNullBlocksChangeNothing)
{
    auto s = activeSettings (0);
    s.rangeDb = 12.0f;
    GateEngine gate;
    gate.prepare (48000.0, 512, 2);

    // A block with nothing to do leaves the first-chunk snap pending.
    juce::AudioBuffer<float> empty (2, 0);
    gate.setParameters (s);
    gate.process (empty);
    gate.process (nullptr, 2, 512);
    float dummy[4] = {};
    float* channels[] = { dummy };
    gate.process (channels, 0, 4);
    gate.process (channels, 1, -4);

    s.rangeDb = 48.0f;
    const auto input = constantSignal (512, probe);
    // The snap is still pending, so range 48 applies on the first sample of the first real chunk.
    EXPECT_NEAR (appliedGains (runGate (gate, input, s), input).front(), dbToGain (-48.0), 1.0e-7);
    EXPECT_NEAR (gate.getGainReductionDb(), 48.0f, 1.0e-3f);

    // Empty or null blocks afterwards must not change the reading either.
    gate.process (empty);
    gate.process (nullptr, 1, 16);
    EXPECT_NEAR (gate.getGainReductionDb(), 48.0f, 1.0e-3f);
}

TEST (GateEngine, ChannelsBeyondThePreparedCountAndNullPointersAreLeftAlone)
{
    const auto noise = levelProgram();
    const auto n = static_cast<int> (noise.size());
    const auto s = activeSettings (0);

    GateEngine mono;
    mono.prepare (48000.0, 512, 1);
    // The reference is a mono engine run in one chunk over the whole program.
    const auto expected = runGate (mono, noise, s, n);

    // Mono buffer into a stereo engine; then a third channel and a null second channel.
    GateEngine stereo;
    stereo.prepare (48000.0, 512, 2);
    auto a = noise;
    float* one[] = { a.data() };
    stereo.setParameters (s);
    // A stereo-prepared engine given only one channel must match the mono engine bit for bit.
    stereo.process (one, 1, n);
    EXPECT_TRUE (bitIdentical (a, expected));

    GateEngine other;
    other.prepare (48000.0, 512, 2);
    auto b = noise, c = noise;
    float* three[] = { b.data(), nullptr, c.data() };
    other.setParameters (s);
    // With three channel pointers, the first is gated, the null one is skipped and the third,
    // beyond the prepared two, is left unchanged.
    other.process (three, 3, n);
    EXPECT_TRUE (bitIdentical (b, expected));
    EXPECT_TRUE (bitIdentical (c, noise));
}

// Stereo channels are gated by one shared gain: the left channel's 0.5 s of loud audio opens both,
// and once both are at probe level they close to the -30 dB floor.
TEST (GateEngine, StereoChannelsShareOneGainFromTheLouderChannel)
{
    const auto loudSide = concat ({ constantSignal (24000, loud), constantSignal (48000, probe) });
    const auto quietSide = constantSignal (loudSide.size(), probe);
    auto left = loudSide, right = quietSide;
    float* channels[] = { left.data(), right.data() };

    GateEngine gate;
    gate.prepare (48000.0, 512, 2);
    gate.setParameters (activeSettings (0));
    gate.process (channels, 2, static_cast<int> (left.size()));

    const auto gl = appliedGains (left, loudSide);
    const auto gr = appliedGains (right, quietSide);

    // The gain must be equal on every sample, not just close.
    for (size_t i = 0; i < gl.size(); ++i)
        ASSERT_EQ (gl[i], gr[i]) << i;

    EXPECT_NEAR (gr[20000], 1.0, 1.0e-6);              // opened by the left channel
    EXPECT_NEAR (gr.back(), dbToGain (-30.0), 1.0e-6); // closed once both are quiet
}

//==============================================================================

struct SanitiseCase
{
    const char* field;
    // Pointer to the GateSettings field being tested, so one test body covers every field.
    float GateSettings::*member;
    float given;
    float equivalent;
    // If this value did not change the output, the field would have no effect and the equivalence
    // check would prove nothing.
    float different; ///< a legal value near the limit, to show the signal is sensitive to it
};

class GateSanitise : public ::testing::TestWithParam<SanitiseCase>
{
};

// The table shows threshold clamped to -80..0 dB with NaN acting as -40, range to 0..80 with
// infinity as 24, and attack to 0.01..100 ms with NaN as 1. Hold is clamped to 0..500 ms with -inf
// as 50, and release to 5..1000 ms with NaN as 150. Side-chain high-pass 5 Hz acts as 20 Hz and
// 5000 Hz as 1000 Hz, while NaN or negative acts as 0. Side-chain low-pass is clamped to
// 1000..20000 Hz, with infinity acting as 0.
TEST_P (GateSanitise, OutOfRangeOrNonFiniteActsAsTheClampedOrDefaultValue)
{
    const auto& c = GetParam();
    const auto input = levelProgram();

    // Each case is checked in both modes, each run on a fresh engine.
    for (int32_t mode : { 0, 1 })
    {
        auto base = activeSettings (mode);
        base.thresholdDb = -30.0f;
        base.rangeDb = 40.0f;
        base.attackMs = 5.0f;
        base.holdMs = 20.0f;
        base.releaseMs = 50.0f;

        const auto run = [&] (float value) {
            auto s = base;
            s.*c.member = value;
            GateEngine gate;
            gate.prepare (48000.0, 512, 1);
            return runGate (gate, input, s);
        };

        const auto expected = run (c.equivalent);
        EXPECT_TRUE (bitIdentical (run (c.given), expected)) << c.field << " mode " << mode;
        EXPECT_FALSE (bitIdentical (run (c.different), expected)) << c.field << " mode " << mode;
    }
}

INSTANTIATE_TEST_SUITE_P (
    Table,
    GateSanitise,
    ::testing::Values (SanitiseCase { "threshold", &GateSettings::thresholdDb, 10.0f, 0.0f, -3.0f },
                       SanitiseCase { "threshold", &GateSettings::thresholdDb, -100.0f, -80.0f, -77.0f },
                       SanitiseCase { "threshold", &GateSettings::thresholdDb, nanF, -40.0f, -37.0f },
                       SanitiseCase { "range", &GateSettings::rangeDb, 100.0f, 80.0f, 77.0f },
                       SanitiseCase { "range", &GateSettings::rangeDb, -5.0f, 0.0f, 3.0f },
                       SanitiseCase { "range", &GateSettings::rangeDb, infF, 24.0f, 27.0f },
                       SanitiseCase { "attack", &GateSettings::attackMs, 0.0f, 0.01f, 0.05f },
                       SanitiseCase { "attack", &GateSettings::attackMs, 500.0f, 100.0f, 90.0f },
                       SanitiseCase { "attack", &GateSettings::attackMs, nanF, 1.0f, 2.0f },
                       SanitiseCase { "hold", &GateSettings::holdMs, -3.0f, 0.0f, 2.0f },
                       SanitiseCase { "hold", &GateSettings::holdMs, 900.0f, 500.0f, 450.0f },
                       SanitiseCase { "hold", &GateSettings::holdMs, -infF, 50.0f, 60.0f },
                       SanitiseCase { "release", &GateSettings::releaseMs, 1.0f, 5.0f, 6.0f },
                       SanitiseCase { "release", &GateSettings::releaseMs, 5000.0f, 1000.0f, 900.0f },
                       SanitiseCase { "release", &GateSettings::releaseMs, nanF, 150.0f, 160.0f },
                       SanitiseCase { "scHpf", &GateSettings::scHpfHz, 5.0f, 20.0f, 25.0f },
                       SanitiseCase { "scHpf", &GateSettings::scHpfHz, 5000.0f, 1000.0f, 900.0f },
                       SanitiseCase { "scHpf", &GateSettings::scHpfHz, nanF, 0.0f, 20.0f },
                       SanitiseCase { "scHpf", &GateSettings::scHpfHz, -3.0f, 0.0f, 20.0f },
                       SanitiseCase { "scLpf", &GateSettings::scLpfHz, 100.0f, 1000.0f, 1100.0f },
                       SanitiseCase { "scLpf", &GateSettings::scLpfHz, 50000.0f, 20000.0f, 18000.0f },
                       SanitiseCase { "scLpf", &GateSettings::scLpfHz, infF, 0.0f, 20000.0f }));

// Modes 7 and -1 must give the same output as mode 1, and mode 0 a different one.
TEST (GateEngine, AnyNonZeroModeIsTheExpander)
{
    const auto input = levelProgram();
    const auto run = [&] (int32_t mode) {
        GateEngine gate;
        gate.prepare (48000.0, 512, 1);
        return runGate (gate, input, activeSettings (mode));
    };

    const auto expander = run (1);
    EXPECT_TRUE (bitIdentical (run (7), expander));
    EXPECT_TRUE (bitIdentical (run (-1), expander));
    EXPECT_FALSE (bitIdentical (run (0), expander));
}

// Rates of 0, 4000, negative, NaN and infinity must run exactly as 44100 Hz does; InputFilter
// falls back to 48 kHz instead.
TEST (GateEngine, InvalidSampleRateRunsAt44k)
{
    const auto input = levelProgram (44100.0);
    const auto s = activeSettings (0);

    GateEngine reference;
    reference.prepare (44100.0, 512, 1);
    const auto expected = runGate (reference, input, s);

    for (auto rate : { 0.0, 4000.0, -48000.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        GateEngine gate;
        gate.prepare (rate, 512, 1);
        EXPECT_TRUE (bitIdentical (runGate (gate, input, s), expected)) << rate;
    }
}

//==============================================================================

struct DetectorFilterCase
{
    float scHpfHz;
    float scLpfHz;
    double toneHz;
    bool staysClosed;
};

class GateDetectorFilters : public ::testing::TestWithParam<DetectorFilterCase>
{
};

// A 0.1-amplitude tone, about -20 dB, opens the -40 dB gate unless a detector filter removes it,
// in which case the reading stays at the 30 dB range. A 1000 Hz high-pass blocks 50 Hz and a 1000
// Hz low-pass blocks 15 kHz. With both filters at 1000 Hz a 1 kHz tone still opens the gate.
TEST_P (GateDetectorFilters, KeepTheirBandOutOfTheDetector)
{
    const auto& c = GetParam();
    std::vector<float> tone (48000);

    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.1f * static_cast<float> (std::sin (2.0 * pi * c.toneHz * static_cast<double> (i) / 48000.0));

    auto s = activeSettings (0);
    s.scHpfHz = c.scHpfHz;
    s.scLpfHz = c.scLpfHz;
    GateEngine gate;
    gate.prepare (48000.0, 512, 1);
    runGate (gate, tone, s);

    EXPECT_NEAR (gate.getGainReductionDb(), c.staysClosed ? 30.0f : 0.0f, 1.0e-3f);
}

INSTANTIATE_TEST_SUITE_P (Table,
                          GateDetectorFilters,
                          ::testing::Values (DetectorFilterCase { 0.0f, 0.0f, 50.0, false },
                                             DetectorFilterCase { 1000.0f, 0.0f, 50.0, true },
                                             DetectorFilterCase { 1000.0f, 0.0f, 5000.0, false },
                                             DetectorFilterCase { 0.0f, 0.0f, 15000.0, false },
                                             DetectorFilterCase { 0.0f, 1000.0f, 15000.0, true },
                                             DetectorFilterCase { 0.0f, 1000.0f, 300.0, false },
                                             DetectorFilterCase { 1000.0f, 1000.0f, 1000.0, false }));

struct CutoffMoveCase
{
    bool highPass;
    float fromHz;
    float toHz;
    bool keepsDesign;
};

class GateDetectorFilterDesign : public ::testing::TestWithParam<CutoffMoveCase>
{
};

TEST_P (GateDetectorFilterDesign, SmallCutoffMovesKeepTheDesign)
{
    const auto& c = GetParam();
    const auto input = levelProgram();
    // The split point is rounded down to a multiple of 512, so both runs place their chunk
    // boundaries alike.
    const auto half = input.size() / 2 / 512 * 512;

    const auto settingsAt = [&] (float hz) {
        auto s = activeSettings (1);
        (c.highPass ? s.scHpfHz : s.scLpfHz) = hz;
        return s;
    };

    GateEngine steady, moved;
    steady.prepare (48000.0, 512, 1);
    moved.prepare (48000.0, 512, 1);
    const auto expected = runGate (steady, input, settingsAt (c.fromHz));

    std::vector<float> head (input.begin(), input.begin() + (long) half), tail (input.begin() + (long) half, input.end());
    const auto out = concat ({ runGate (moved, head, settingsAt (c.fromHz)), runGate (moved, tail, settingsAt (c.toHz)) });

    EXPECT_EQ (bitIdentical (out, expected), c.keepsDesign);
}

INSTANTIATE_TEST_SUITE_P (Table,
                          GateDetectorFilterDesign,
                          ::testing::Values (CutoffMoveCase { true, 500.0f, 500.4f, true },
                                             CutoffMoveCase { true, 500.0f, 501.0f, false },
                                             CutoffMoveCase { true, 20.0f, 20.09f, true },
                                             CutoffMoveCase { true, 20.0f, 20.2f, false },
                                             CutoffMoveCase { false, 5000.0f, 5004.9f, true },
                                             CutoffMoveCase { false, 5000.0f, 5006.0f, false }));

// After 1 s of silence with the filter off, both engines' gate state is equal. Re-enabling the
// high-pass must start its memories clean, so the loud audio it filtered earlier cannot change the
// later output.
TEST (GateEngine, SwitchingADetectorFilterOnStartsItFromACleanState)
{
    // One engine runs its high-pass through loud audio, switches it off and on again; the
    // other has the filter on only from the same point. Their detectors must then agree.
    const auto loudPart = uniformNoise (24000, 0.9f, 40);
    const auto quietPart = constantSignal (48000, 0.0f);
    const auto after = levelProgram();

    auto withFilter = activeSettings (1);
    withFilter.scHpfHz = 300.0f;
    auto without = withFilter;
    without.scHpfHz = 0.0f;

    GateEngine used, unused;
    used.prepare (48000.0, 512, 1);
    unused.prepare (48000.0, 512, 1);
    runGate (used, loudPart, withFilter);
    runGate (unused, loudPart, without);
    runGate (used, quietPart, without);
    runGate (unused, quietPart, without);

    // Both have settled on silence in the same state; only the filter memories can differ.
    EXPECT_TRUE (bitIdentical (runGate (used, after, withFilter), runGate (unused, after, withFilter)));
}

//==============================================================================

TEST (GateEngine, NonFiniteBurstsAreSilencedAndCleanAudioFollows)
{
    // A 400-sample burst cycling NaN, +inf and -inf is compared with the same program with zeros
    // in its place.
    auto dirty = levelProgram();
    auto zeroed = dirty;
    const float bursts[] = { nanF, infF, -infF };

    for (size_t i = 5000; i < 5400; ++i)
    {
        dirty[i] = bursts[i % 3];
        zeroed[i] = 0.0f;
    }

    for (int32_t mode : { 0, 1 })
    {
        // Without detector filters a non-finite sample is a zero in every respect.
        GateEngine a, b;
        a.prepare (48000.0, 512, 1);
        b.prepare (48000.0, 512, 1);
        const auto s = activeSettings (mode);
        // Without detector filters the dirty and zeroed runs must match bit for bit.
        EXPECT_TRUE (bitIdentical (runGate (a, dirty, s), runGate (b, zeroed, s)));

        // With them the burst clears the filter memories; the output stays finite and meets
        // the undisturbed one again once the gate has settled.
        auto filtered = s;
        filtered.scHpfHz = 100.0f;
        filtered.scLpfHz = 5000.0f;
        GateEngine c, d;
        c.prepare (48000.0, 512, 1);
        d.prepare (48000.0, 512, 1);
        const auto outDirty = runGate (c, dirty, filtered);
        const auto outZeroed = runGate (d, zeroed, filtered);

        for (size_t i = 0; i < outDirty.size(); ++i)
            ASSERT_TRUE (std::isfinite (outDirty[i])) << i;

        // With detector filters every burst sample must come out as exactly 0 and every output
        // sample must be finite.
        for (size_t i = 5000; i < 5400; ++i)
            ASSERT_EQ (outDirty[i], 0.0f);

        const auto r = c.getGainReductionDb();
        // The reading must be a finite number between 0 and 120 dB.
        EXPECT_TRUE (r >= 0.0f && r <= 120.0f);

        // The last 24000 samples (0.5 s) must be within 1e-7 of the zeroed run.
        for (auto i = outDirty.size() - 24000; i < outDirty.size(); ++i)
            ASSERT_NEAR (outDirty[i], outZeroed[i], 1.0e-7f) << i;
    }
}
} // namespace
} // namespace rwgl7304
