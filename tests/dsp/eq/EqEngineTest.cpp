/*
 * Checks the equaliser engine from outside by running sample vectors through it and comparing with
 * reference results. The reference results are the response curve from computeEqResponse,
 * hand-computed fades, and other engines fed the same input. process wraps slices of a vector in
 * juce::AudioBuffer views, so the engine filters the vector in place. magnitudeDbAt measures the
 * magnitude of a recorded impulse response at one frequency. PreparedEngine prepares an engine and
 * sets its parameters before the first chunk, so that chunk runs at those settings with no ramp.
 * Most comparisons use bitIdentical rather than a tolerance, because equal bits are the property
 * under test.
 */
#include "dsp/eq/EqEngine.h"
#include "dsp/eq/EqResponse.h"
#include "dsp/primitives/LinearRamp.h"
#include "dsp/primitives/SimdPath.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <random>
#include <vector>

namespace rwgl7304
{
namespace
{
constexpr double pi = 3.14159265358979323846;
// The characters are held as int64_t because that is the type assigned to EqSettings::mode;
// allCharacters lets a test repeat its checks for each one.
constexpr int64_t noble = EqCharacter::Noble;
constexpr int64_t console = EqCharacter::Console;
constexpr int64_t pure = EqCharacter::Pure;
constexpr int64_t allCharacters[] { noble, console, pure };

using Signal = std::vector<float>;

using rwgl7304::testing::uniformNoise;

// Bands are filled in order from the first; any band not listed keeps its default EqBandSettings,
// so makeSettings (character, {}) gives every band's defaults.
EqSettings makeSettings (int64_t character, std::initializer_list<EqBandSettings> bands)
{
    EqSettings s;
    s.mode = character;
    int b = 0;

    for (const auto& band : bands)
        s.bands[b++] = band;

    return s;
}

/** Runs one channel through the engine in blocks of blockSize, in place on a copy. */
Signal process (EqEngine& engine, Signal signal, int blockSize = 512)
{
    // The last block is whatever remains: 4000 samples in blocks of 512 run as seven blocks of 512
    // and one of 416.
    for (size_t start = 0; start < signal.size(); start += size_t (blockSize))
    {
        const auto n = int (std::min (size_t (blockSize), signal.size() - start));
        // The buffer refers to this pointer array instead of owning a copy, so the engine writes
        // straight into the vector.
        float* channels[] { signal.data() + start };
        juce::AudioBuffer<float> view (channels, 1, n);
        engine.process (view);
    }

    return signal;
}

Signal impulse (size_t length)
{
    Signal out (length, 0.0f);
    out[0] = 1.0f;
    return out;
}

// Evaluates the discrete-time Fourier transform of the response at one frequency, as the sum of
// h[n]·e^(−jωn); at 48 kHz, 1 kHz gives ω = 2π·1000/48000 ≈ 0.1309 rad per sample. The response is
// cut at its stored length, so it must have decayed by then.
double magnitudeDbAt (const Signal& impulseResponse, double hz, double rate)
{
    std::complex<double> sum;
    const auto w = 2.0 * pi * hz / rate;

    for (size_t n = 0; n < impulseResponse.size(); ++n)
        sum += double (impulseResponse[n]) * std::polar (1.0, -w * double (n));

    return 20.0 * std::log10 (std::abs (sum));
}

/** A prepared mono engine whose first chunk starts at the given settings. */
struct PreparedEngine
{
    // The maximum block size of 8192 matches the largest block any test passes to process.
    PreparedEngine (const EqSettings& s, double rate = 48000.0, int channels = 1)
    {
        engine.prepare (rate, 8192, channels);
        engine.setParameters (s);
    }

    EqEngine engine;
};

// memcmp compares raw bits, so +0 against −0 or two NaNs with different bits count as different;
// == would hide both.
bool bitIdentical (const float* a, const float* b, size_t n)
{
    return std::memcmp (a, b, n * sizeof (float)) == 0;
}
} // namespace

//==============================================================================
struct MagnitudeCase
{
    double rate;
    EqSettings settings;
};

// gtest calls this to print a parameter when a case fails, listing each band as amount, frequency
// and q.
void PrintTo (const MagnitudeCase& c, std::ostream* os)
{
    *os << "character " << c.settings.mode << " at " << c.rate << " Hz:";

    for (const auto& band : c.settings.bands)
        *os << " (" << band.amountDb << " dB, " << band.frequencyHz << " Hz, q " << band.q << ")";
}

class EqEngineMagnitude : public ::testing::TestWithParam<MagnitudeCase>
{
};

TEST_P (EqEngineMagnitude, MeasuredResponseEqualsTheResponseCurve)
{
    // The first chunk after prepare runs at its settings at once, so the impulse response
    // is that of the target design: the curve the editor draws.
    const auto& c = GetParam();
    PreparedEngine e (c.settings, c.rate);
    // A 1.5 s impulse lets even the 20 Hz shelf ring out before the transform is cut off, and
    // blocks of 8192 stay within the prepared maximum.
    const auto response = process (e.engine, impulse (size_t (1.5 * c.rate)), 8192);

    for (int i = 0; i < 28; ++i)
    {
        // 28 log-spaced frequencies run from 20 Hz at i = 0 to 0.49 × rate at i = 27, which is
        // 23520 Hz at 48 kHz, just below Nyquist.
        const auto hz = 20.0 * std::pow (0.49 * c.rate / 20.0, i / 27.0);
        EXPECT_NEAR (magnitudeDbAt (response, hz, c.rate), computeEqResponse (c.settings, c.rate, float (hz)), 5.0e-4)
            << hz << " Hz";
    }
}

std::vector<MagnitudeCase> magnitudeCases()
{
    // Each band is written as {amountDb, frequencyHz, q}. The sets cover ±12 dB, q from 0.42 to 7,
    // a 0 dB band, and bands placed out of frequency order.
    const EqSettings settings[] {
        makeSettings (noble, { { 6.0f, 70.0f, 1.0f }, { -4.0f, 470.0f, 1.0f }, { 3.0f, 2700.0f, 2.0f }, { 5.0f, 10000.0f, 1.0f } }),
        makeSettings (noble, { { 12.0f, 30.0f, 1.0f }, { 12.0f, 2500.0f, 0.42f }, { 12.0f, 7000.0f, 7.0f }, { 12.0f, 18000.0f, 1.0f } }),
        makeSettings (noble, { { -12.0f, 450.0f, 1.0f }, { -12.0f, 200.0f, 7.0f }, { 0.0f, 2700.0f, 1.0f }, { -9.0f, 2000.0f, 1.0f } }),
        makeSettings (console, { { 6.0f, 70.0f, 1.0f }, { -4.0f, 470.0f, 1.0f }, { 3.0f, 2700.0f, 2.0f }, { 5.0f, 10000.0f, 1.0f } }),
        makeSettings (console, { { -12.0f, 30.0f, 1.0f }, { 12.0f, 2500.0f, 0.42f }, { -12.0f, 7000.0f, 7.0f }, { 12.0f, 18000.0f, 1.0f } }),
        makeSettings (pure, { { 6.0f, 70.0f, 1.0f }, { -4.0f, 470.0f, 1.0f }, { 3.0f, 2700.0f, 2.0f }, { 5.0f, 10000.0f, 1.0f } }),
        makeSettings (pure, { { 12.0f, 450.0f, 1.0f }, { -12.0f, 1000.0f, 0.42f }, { 9.0f, 600.0f, 7.0f }, { -12.0f, 2000.0f, 1.0f } }),
    };

    std::vector<MagnitudeCase> cases;

    // Four rates times seven settings give 28 parameter cases.
    for (const auto rate : { 32000.0, 44100.0, 48000.0, 96000.0 })
        for (const auto& s : settings)
            cases.push_back ({ rate, s });

    return cases;
}

INSTANTIATE_TEST_SUITE_P (CharactersAndRates, EqEngineMagnitude, ::testing::ValuesIn (magnitudeCases()));

TEST (EqEngine, AfterARampTheResponseIsThatOfTheNewSettings)
{
    for (const auto character : allCharacters)
    {
        const auto from = makeSettings (character, { { 6.0f, 70.0f, 1.0f }, { -4.0f, 470.0f, 1.0f }, { 3.0f, 2700.0f, 2.0f }, { 5.0f, 10000.0f, 1.0f } });
        const auto to = makeSettings (character, { { -3.0f, 200.0f, 1.0f }, { 8.0f, 1500.0f, 3.0f }, { -6.0f, 900.0f, 0.5f }, { 0.0f, 4000.0f, 1.0f } });

        // 4800 samples (100 ms) at the old settings, then 9600 of silence (200 ms) after the
        // change. Both ramps end inside that silence, and because the input is silent the filters
        // hold no memory when the impulse arrives.
        PreparedEngine e (from);
        process (e.engine, Signal (4800, 0.0f));
        e.engine.setParameters (to);
        process (e.engine, Signal (9600, 0.0f)); // silence: ramps finish, filter memories stay empty

        const auto response = process (e.engine, impulse (72000), 8192);

        for (const auto hz : { 30.0, 200.0, 900.0, 1500.0, 4000.0, 12000.0 })
            EXPECT_NEAR (magnitudeDbAt (response, hz, 48000.0), computeEqResponse (to, 48000.0, float (hz)), 5.0e-4)
                << character << ", " << hz << " Hz";
    }
}

//==============================================================================
TEST (EqEngine, FlatSettingsAreBitExactOnceTheFlatFadeHasFinished)
{
    // A fixed seed makes the noise the same on every run, which the bit comparisons need.
    const auto input = uniformNoise (8000, 0.5f, 1);

    for (const auto character : allCharacters)
    {
        const auto boosted = makeSettings (character, { { 6.0f, 70.0f, 1.0f }, { -4.0f, 470.0f, 1.0f }, { 3.0f, 2700.0f, 2.0f }, { 5.0f, 10000.0f, 1.0f } });
        auto flat = boosted;

        for (auto& band : flat.bands)
            band.amountDb = 0.0f;

        // Flat from the first chunk: untouched from the first sample.
        PreparedEngine fresh (flat);
        const auto untouched = process (fresh.engine, input);
        EXPECT_TRUE (bitIdentical (untouched.data(), input.data(), input.size())) << character;

        // Turned flat while running: the 40 ms fade (1920 samples) ends on sample 1919.
        PreparedEngine running (boosted);
        process (running.engine, uniformNoise (4800, 0.5f, 2));
        running.engine.setParameters (flat);
        const auto out = process (running.engine, input);

        // A sample one step before the fade's end still differs, so the test would fail if the
        // fade ended early.
        EXPECT_NE (out[1918], input[1918]) << character;
        EXPECT_TRUE (bitIdentical (out.data() + 1919, input.data() + 1919, input.size() - 1919)) << character;
    }
}

TEST (EqEngine, BypassFadesOutAndBackInOverTenMilliseconds)
{
    // A constant input through a +12 dB low shelf settles at its DC gain, so the 480-sample
    // bypass ramp shows directly in the output.
    const auto boosted = makeSettings (pure, { { 12.0f, 200.0f, 1.0f } });
    PreparedEngine e (boosted);
    // 48000 samples of a constant are enough for the shelf to reach its DC gain of 10^(12/20) ≈
    // 3.981, so the settled output is about 0.995.
    const auto settled = process (e.engine, Signal (48000, 0.25f)).back();
    ASSERT_NEAR (settled, 0.25f * std::pow (10.0f, 12.0f / 20.0f), 1.0e-3f);

    auto bypassed = boosted;
    bypassed.bypass = true;
    e.engine.setParameters (bypassed);
    const auto out = process (e.engine, Signal (1000, 0.25f));

    // Sample k of the 480-sample bypass fade keeps a weight of 1 − (k+1)/480 of the filtered
    // signal: k = 239 keeps exactly half and k = 479 keeps none. So the first output sample has
    // already moved one step.
    for (const auto k : { 0, 119, 239, 359, 478 })
        EXPECT_NEAR (out[size_t (k)], 0.25f + (settled - 0.25f) * (1.0f - float (k + 1) / 480.0f), 1.0e-5f) << k;

    // From sample 479 the output must be the input exactly, not just close to it.
    for (size_t k = 479; k < out.size(); ++k)
        ASSERT_EQ (out[k], 0.25f) << k;

    // With a constant input the filter's output stays at its settled value, so fading back in is
    // the same straight line in reverse.
    e.engine.setParameters (boosted);
    const auto back = process (e.engine, Signal (1000, 0.25f));
    EXPECT_NEAR (back[239], 0.25f + (settled - 0.25f) * 0.5f, 1.0e-5f);
    EXPECT_NEAR (back[479], settled, 1.0e-5f);
}

//==============================================================================
TEST (EqEngine, CharacterChangeCrossfadesOverTwentyMillisecondsAndQueuesTheNext)
{
    // Three engines that start at each character on the crossfade's first sample stand in
    // for the two cascades the fade runs: the incoming cascade starts from silence.
    const auto bands = { EqBandSettings { 6.0f, 120.0f, 1.0f }, EqBandSettings { -5.0f, 600.0f, 2.0f },
                         EqBandSettings { 7.0f, 3000.0f, 1.5f }, EqBandSettings { 4.0f, 9000.0f, 1.0f } };
    const auto asPure = makeSettings (pure, bands);
    const auto asConsole = makeSettings (console, bands);
    const auto asNoble = makeSettings (noble, bands);
    const auto input = uniformNoise (4000, 0.5f, 3);

    PreparedEngine pureRef (asPure), consoleRef (asConsole);
    const auto yPure = process (pureRef.engine, input);
    const auto yConsole = process (consoleRef.engine, input);

    PreparedEngine e (asPure);
    process (e.engine, Signal (256, 0.0f));
    e.engine.setParameters (asConsole);

    // 300 samples in, a change to Noble arrives during the fade.
    Signal out (input.begin(), input.begin() + 300);
    out = process (e.engine, out);
    e.engine.setParameters (asNoble);
    const auto rest = process (e.engine, Signal (input.begin() + 300, input.end()));
    out.insert (out.end(), rest.begin(), rest.end());

    // A LinearRamp set to 20 ms gives the reference crossfade weights, one per next() call; 0.02 ×
    // 48000 = 960 samples.
    LinearRamp fade;
    fade.setLength (48000.0, 0.02);
    ASSERT_EQ (fade.length, 960);
    fade.setTarget (1.0f);

    // Throughout the first fade, the output mixes the Pure and Console references only. The Noble
    // change that arrived at sample 300 has no effect on these samples yet.
    for (size_t k = 0; k < 960; ++k)
        ASSERT_NEAR (out[k], yPure[k] + (yConsole[k] - yPure[k]) * fade.next(), 1.0e-5f) << k;

    // The queued fade to Noble starts on sample 960 with a silent incoming cascade.
    PreparedEngine nobleRef (asNoble);
    // A fresh engine started at sample 960 stands in for the incoming Noble cascade, which the
    // comment above says starts from silence. That is why yNoble is indexed from k − 960.
    const auto yNoble = process (nobleRef.engine, Signal (input.begin() + 960, input.end()));
    fade.snapTo (0.0f);
    fade.setTarget (1.0f);

    for (size_t k = 960; k < 1920; ++k)
        ASSERT_NEAR (out[k], yConsole[k] + (yNoble[k - 960] - yConsole[k]) * fade.next(), 1.0e-5f) << k;

    // Once the second fade ends at sample 1920, only the Noble cascade is heard.
    for (size_t k = 1920; k < out.size(); ++k)
        ASSERT_NEAR (out[k], yNoble[k - 960], 1.0e-6f) << k;
}

TEST (EqEngine, CharacterChangeBeforeTheFirstChunkAppliesDirectly)
{
    const auto asConsole = makeSettings (console, { { 6.0f, 120.0f, 1.0f }, { -5.0f, 600.0f, 2.0f } });
    const auto input = uniformNoise (3000, 0.5f, 4);

    // Both engines are given Console before any chunk has run, so no crossfade may start and the
    // two outputs must match bit for bit.
    EqEngine reference;
    reference.setParameters (asConsole);
    reference.prepare (48000.0, 512, 1);
    reference.setParameters (asConsole);
    const auto expected = process (reference, input);

    PreparedEngine e (asConsole); // prepared as Noble, then told Console
    const auto out = process (e.engine, input);
    EXPECT_TRUE (bitIdentical (out.data(), expected.data(), out.size()));
}

//==============================================================================
TEST (EqEngine, NonFiniteInputBecomesSilenceWithoutHarmingTheFilters)
{
    const auto s = makeSettings (noble, { { 6.0f, 70.0f, 1.0f }, { -4.0f, 470.0f, 1.0f }, { 3.0f, 2700.0f, 2.0f }, { 5.0f, 10000.0f, 1.0f } });
    auto input = uniformNoise (4000, 0.5f, 5);
    auto cleaned = input;

    // Samples 10, 500 and 2222 become NaN and sample 501 becomes +∞; sample 3000 gets −∞ below.
    // The reference input has zeros in all those places.
    for (const auto k : { 10, 500, 501, 2222 })
    {
        input[size_t (k)] = k % 2 == 0 ? std::nanf ("") : INFINITY;
        cleaned[size_t (k)] = 0.0f;
    }

    input[3000] = -INFINITY;
    cleaned[3000] = 0.0f;

    PreparedEngine a (s), b (s);
    const auto out = process (a.engine, input);
    const auto expected = process (b.engine, cleaned);
    // Equal bits show that each non-finite sample was treated exactly as a zero, with nothing left
    // in the filter memories afterwards.
    EXPECT_TRUE (bitIdentical (out.data(), expected.data(), out.size()));
}

TEST (EqEngine, HugeInputNeverProducesNonFiniteOutput)
{
    const auto s = makeSettings (pure, { { 12.0f, 70.0f, 1.0f }, { 12.0f, 470.0f, 5.0f }, { 12.0f, 2700.0f, 5.0f }, { 12.0f, 10000.0f, 1.0f } });
    PreparedEngine e (s);
    Signal input (60000);

    // The first 2000 samples alternate between ±3e38, near the largest float, and pass through
    // four +12 dB bands; after that the input is a 0.5 amplitude sine.
    for (size_t k = 0; k < input.size(); ++k)
        input[k] = k < 2000 ? (k % 2 == 0 ? 3.0e38f : -3.0e38f) : 0.5f * std::sin (0.01f * float (k));

    const auto out = process (e.engine, input);

    for (size_t k = 0; k < out.size(); ++k)
        ASSERT_TRUE (std::isfinite (out[k])) << k;

    // Once the input is sane again, what is left in the filters dies away.
    for (size_t k = 56000; k < out.size(); ++k)
        ASSERT_LT (std::abs (out[k]), 10.0f) << k;
}

TEST (EqEngine, NonFiniteSettingsCountAsTheirDefaults)
{
    // NaN amounts, an infinite frequency, a NaN q and a mode of 17 must act like the values in
    // sane, bit for bit.
    auto broken = makeSettings (console, { { std::nanf (""), 70.0f, 1.0f }, { 6.0f, INFINITY, std::nanf ("") } });
    broken.mode = 17;
    const auto sane = makeSettings (noble, { { 0.0f, 70.0f, 1.0f }, { 6.0f, 470.0f, 1.0f } });
    const auto input = uniformNoise (3000, 0.5f, 6);

    PreparedEngine a (broken), b (sane);
    const auto out = process (a.engine, input);
    const auto expected = process (b.engine, input);
    EXPECT_TRUE (bitIdentical (out.data(), expected.data(), out.size()));
}

//==============================================================================
/** A stereo run with a change every 1024 samples (gains, a frequency sweep, Q, character
    changes, bypass), in blocks of the given sizes in turn; both channels, one after the other. */
Signal runChangingSettings (const std::vector<int>& blockSizes)
{
    std::vector<EqSettings> changes;
    auto s = makeSettings (noble, { { 6.0f, 70.0f, 1.0f }, { -4.0f, 470.0f, 1.0f }, { 3.0f, 2700.0f, 2.0f }, { 5.0f, 10000.0f, 1.0f } });
    // Eight settings, one per 1024-sample segment. The last two are identical, so setting an
    // unchanged value again is covered too.
    changes.push_back (s);
    s.bands[1].frequencyHz = 2000.0f;
    changes.push_back (s);
    s.bands[2].q = 6.0f;
    s.bands[0].amountDb = -8.0f;
    changes.push_back (s);
    s.mode = console;
    changes.push_back (s);
    s.mode = pure;
    changes.push_back (s);
    s.bypass = true;
    changes.push_back (s);
    s.bypass = false;
    s.bands[3].frequencyHz = 3000.0f;
    changes.push_back (s);
    changes.push_back (s);

    const auto input = uniformNoise (changes.size() * 1024, 0.5f, 7);
    EqEngine engine;
    engine.prepare (48000.0, 8192, 2);
    // The right channel is the input reversed, so the two channels carry different audio.
    Signal left = input, right = input;
    std::reverse (right.begin(), right.end());
    size_t position = 0, next = 0;

    for (size_t i = 0; position < input.size(); ++i)
    {
        // Changes happen only on 1024-sample boundaries, and each block is clipped at the next
        // boundary. So every change lands on the same sample whatever the block sizes: with sizes
        // 1, 7, 64, 333, 2 and 513 the blocks sum to 920, and the 16 that follows is clipped to
        // 104.
        if (position == next * 1024)
            engine.setParameters (changes[next++]);

        const auto untilChange = next * 1024 - position;
        const auto n = std::min ({ size_t (blockSizes[i % blockSizes.size()]), untilChange, input.size() - position });
        float* channels[] { left.data() + position, right.data() + position };
        juce::AudioBuffer<float> view (channels, 2, int (n));
        engine.process (view);
        position += n;
    }

    // Left then right in one vector lets a single comparison cover both channels.
    left.insert (left.end(), right.begin(), right.end());
    return left;
}

TEST (EqEngine, OutputDoesNotDependOnHowTheAudioIsSplitIntoBlocks)
{
    const auto whole = runChangingSettings ({ 1024 });
    const auto split = runChangingSettings ({ 1, 7, 64, 333, 2, 513, 16 });
    EXPECT_TRUE (bitIdentical (whole.data(), split.data(), whole.size()));
}

TEST (EqEngine, EveryInstructionSetPathGivesTheBaselinePathsBits)
{
    const std::vector<int> blockSizes { 1, 7, 64, 333, 2, 513, 16 };
    Signal baseline;
    {
        // The baseline path is forced only inside these braces, so the loop below starts without
        // it.
        const simd::ScopedPath forced (simd::Path::baseline);
        baseline = runChangingSettings (blockSizes);
    }

    for (const auto path : simd::allPaths)
    {
        // Paths that this CPU cannot run are skipped, so the test checks only what the machine
        // supports.
        if (path == simd::Path::baseline || ! simd::canRun (path))
            continue;

        const simd::ScopedPath forced (path);
        const auto wide = runChangingSettings (blockSizes);
        EXPECT_TRUE (bitIdentical (baseline.data(), wide.data(), baseline.size())) << simd::nameOf (path);
    }
}

TEST (EqEngine, FlatBandsLeftOutOfTheStereoPathGiveWhatEveryFilterRunningGives)
{
    // The stereo path leaves out the sections of flat bands whose memory is silent; a mono engine
    // runs every section. Flat, a band raised, flat again while the memories decay, raised again
    // (what the memories held shows), and flat with zeros of both signs in the input, for every
    // character: both must agree bit for bit.
    for (const auto character : allCharacters)
    {
        const auto flat = makeSettings (character, {});
        auto raised = flat;
        raised.bands[1].amountDb = 6.0f;
        raised.bands[3].amountDb = -3.0f;
        const EqSettings phases[] { flat, raised, flat, raised, flat, flat };

        constexpr size_t phaseLength = 4800;
        auto left = uniformNoise (std::size (phases) * phaseLength, 0.5f, 11);
        auto right = uniformNoise (std::size (phases) * phaseLength, 0.5f, 12);

        // In the last phase every third sample becomes a zero: −0 on the left, and +0 or −0 in
        // turn on the right. The stereo path must preserve the sign of zero just as the mono
        // engines do.
        for (size_t i = 5 * phaseLength; i + 1 < left.size(); i += 3)
        {
            left[i] = -0.0f;
            right[i + 1] = i % 2 == 0 ? -0.0f : 0.0f;
        }

        EqEngine stereo, monoLeft, monoRight;
        stereo.prepare (48000.0, 8192, 2);
        monoLeft.prepare (48000.0, 8192, 1);
        monoRight.prepare (48000.0, 8192, 1);
        auto stereoLeft = left, stereoRight = right;

        for (size_t phase = 0; phase < std::size (phases); ++phase)
        {
            for (auto* engine : { &stereo, &monoLeft, &monoRight })
                engine->setParameters (phases[phase]);

            // Each 4800-sample phase runs as ten blocks of 480 in all three engines, so all of
            // them see settings changes at the same samples.
            for (size_t start = phase * phaseLength; start < (phase + 1) * phaseLength; start += 480)
            {
                float* both[] { stereoLeft.data() + start, stereoRight.data() + start };
                juce::AudioBuffer<float> view (both, 2, 480);
                stereo.process (view);

                float* one[] { left.data() + start };
                juce::AudioBuffer<float> leftView (one, 1, 480);
                monoLeft.process (leftView);

                float* other[] { right.data() + start };
                juce::AudioBuffer<float> rightView (other, 1, 480);
                monoRight.process (rightView);
            }
        }

        EXPECT_TRUE (bitIdentical (stereoLeft.data(), left.data(), left.size())) << "character " << character;
        EXPECT_TRUE (bitIdentical (stereoRight.data(), right.data(), right.size())) << "character " << character;
    }
}

TEST (EqEngine, ChannelsBeyondThePreparedCountAndNullPointersAreLeftAlone)
{
    const auto s = makeSettings (pure, { { 6.0f, 70.0f, 1.0f }, { -4.0f, 470.0f, 1.0f } });
    const auto input = uniformNoise (2000, 0.5f, 8);

    PreparedEngine mono (s);
    const auto expected = process (mono.engine, input);

    // Prepared for one channel, given two.
    {
        // A second channel beyond the one prepared must come back exactly as it went in.
        PreparedEngine e (s, 48000.0, 1);
        Signal a = input, b = input;
        float* channels[] { a.data(), b.data() };
        juce::AudioBuffer<float> view (channels, 2, int (a.size()));
        e.engine.process (view);
        EXPECT_TRUE (bitIdentical (a.data(), expected.data(), a.size()));
        EXPECT_TRUE (bitIdentical (b.data(), input.data(), b.size()));
    }

    // Prepared for two, given three, the first one missing.
    {
        PreparedEngine e (s, 48000.0, 2);
        Signal b = input, c = input;
        // With a null first channel, b must still come out as the filtered mono result and c, the
        // third channel, unchanged.
        float* channels[] { nullptr, b.data(), c.data() };
        juce::AudioBuffer<float> view (channels, 3, int (b.size()));
        e.engine.process (view);
        EXPECT_TRUE (bitIdentical (b.data(), expected.data(), b.size()));
        EXPECT_TRUE (bitIdentical (c.data(), input.data(), c.size()));
    }
}

TEST (EqEngine, EmptyCallsChangeNothing)
{
    const auto s = makeSettings (pure, { { 6.0f, 70.0f, 1.0f } });
    const auto input = uniformNoise (1000, 0.5f, 9);

    PreparedEngine reference (s), e (s);
    const auto expected = process (reference.engine, input);

    // A zero-length buffer does not count as the first chunk. So the −6 dB setting below still
    // snaps, and resetting to s leaves the engine as if nothing had happened.
    juce::AudioBuffer<float> empty (1, 0);
    e.engine.process (empty);
    e.engine.setParameters (makeSettings (pure, { { -6.0f, 70.0f, 1.0f } })); // still before the first chunk: snaps
    e.engine.setParameters (s);
    EXPECT_TRUE (bitIdentical (process (e.engine, input).data(), expected.data(), input.size()));
}

//==============================================================================
TEST (EqEngine, ResetSilencesTheFiltersButKeepsRampingFromTheCurrentDesign)
{
    PreparedEngine e (EqSettings {});
    process (e.engine, uniformNoise (2000, 0.5f, 10));
    e.engine.setParameters (makeSettings (pure, { { 12.0f, 70.0f, 1.0f } }));
    auto ringing = process (e.engine, uniformNoise (4800, 0.5f, 11));
    // Sixteen silent samples after the noise show the boosted shelf still ringing, so the reset
    // below has something to clear.
    ringing = process (e.engine, Signal (16, 0.0f));
    EXPECT_NE (ringing.back(), 0.0f);

    // After reset, 256 silent samples must come out exactly zero, so no filter memory remains.
    e.engine.reset();
    const auto silent = process (e.engine, Signal (256, 0.0f));

    for (const auto x : silent)
        ASSERT_EQ (x, 0.0f);

    // After reset a new setting still ramps: a Nyquist tone through a new +12 dB air shelf
    // grows over the 40 ms ramps instead of jumping.
    const auto air = makeSettings (pure, { { 12.0f, 70.0f, 1.0f }, {}, {}, { 12.0f, 10000.0f, 1.0f } });
    e.engine.setParameters (air);
    Signal nyquistTone (6000);

    for (size_t k = 0; k < nyquistTone.size(); ++k)
        nyquistTone[k] = k % 2 == 0 ? 0.1f : -0.1f;

    // The tone alternates between ±0.1, so every sample sits at Nyquist, where the 10 kHz shelf
    // adds most of its gain.
    const auto out = process (e.engine, nyquistTone);
    const auto fullGain = std::pow (10.0f, computeEqResponse (air, 48000.0, 24000.0f) / 20.0f);
    ASSERT_GT (fullGain, 2.5f);
    // 64 samples in, the ramp has barely moved, so the output stays within 20% of the input. By
    // sample 5000 the 1920-sample ramps have long finished and the full gain, which must exceed
    // 2.5, shows.
    EXPECT_LT (std::abs (out[64]), 0.1f * 1.2f);
    EXPECT_NEAR (std::abs (out[5000]), 0.1f * fullGain, 0.01f);
}
} // namespace rwgl7304
