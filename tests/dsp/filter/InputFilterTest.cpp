/*
 * Tests InputFilter, a per-channel high-pass and low-pass stage that is set up with prepare and
 * then fed chunks, with setParameters called before each process call as runMono does. Impulse
 * responses are compared with a double-precision model of the same cascade, built from the
 * ResponseMeasurement helpers. Further tests pin how frequencies and sample rates are clamped,
 * bit-exact pass-through when both sections are off, the 10 ms fade-in in 32-sample steps and the
 * glide between slopes. They also cover non-finite and overflowing input, reset, and which
 * channels are touched.
 */
#include "dsp/filter/InputFilter.h"
#include "tests/support/ResponseMeasurement.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

namespace rwgl7304
{
namespace
{
using namespace rwgl7304::testing;

// Values handed straight to setParameters; the tables treat 0 as "section off" and slope18dB as
// the choice between the 12 and 18 dB/oct structures.
struct FilterSettings
{
    float hpfHz = 0.0f;
    float lpfHz = 0.0f;
    bool slope18dB = false;
};

/** Runs a mono signal through the filter in chunks, setting the parameters before each chunk
    as the processor does. */
void runMono (InputFilter& filter, std::vector<float>& signal, FilterSettings s, int chunk = 512, size_t from = 0)
{
    // Steps through the signal from `from` in chunk-sized pieces, and the last piece is shortened
    // to what remains: 1000 samples in 512-sample chunks run as 512 then 488.
    for (auto start = from; start < signal.size(); start += static_cast<size_t> (chunk))
    {
        // The single channel pointer aims into the signal itself, so the filter works in place.
        float* channels[] = { signal.data() + start };
        // Parameters are set again before every chunk, so repeating the same settings must leave
        // the state alone.
        filter.setParameters (s.hpfHz, s.lpfHz, s.slope18dB);
        filter.process (channels, 1, static_cast<int> (std::min<size_t> (static_cast<size_t> (chunk), signal.size() - start)));
    }
}

// Unit impulse; after filtering it holds the impulse response whose spectrum the response tests
// measure.
std::vector<float> impulse (size_t length)
{
    std::vector<float> x (length, 0.0f);
    x[0] = 1.0f;
    return x;
}

//==============================================================================
// Magnitude responses against the structure computed here in double precision: the cookbook
// section and, at 18 dB/oct, a Q 1 section followed by the first-order stage built on the
// one-pole smoother.

struct ResponseCase
{
    const char* name;
    double sampleRate;
    FilterSettings settings;
    double expectedHpfHz; ///< 0 = HPF off
    double expectedLpfHz; ///< 0 = LPF off
};

// Multiplies the complex responses of the enabled sections at `hz`. Each biquad's coefficients are
// rounded to float before they are evaluated, so the model shares the filter's coefficient
// quantisation.
Complex expectedResponse (const ResponseCase& c, double hz)
{
    // 12 dB/oct is a single Butterworth section (Q 1/sqrt 2); 18 dB/oct uses Q 1 plus a
    // first-order stage.
    const auto q = c.settings.slope18dB ? 1.0 : 1.0 / std::sqrt (2.0);
    Complex h = 1.0;

    if (c.expectedHpfHz > 0.0)
    {
        h *= responseOf (roundedToFloat (cookbookPass (true, c.expectedHpfHz, q, c.sampleRate)), hz, c.sampleRate);

        // The first-order high-pass is modelled as 1 minus the one-pole low-pass response at the
        // same cutoff.
        if (c.settings.slope18dB)
            h *= 1.0 - onePoleLowPass (c.expectedHpfHz, hz, c.sampleRate);
    }

    if (c.expectedLpfHz > 0.0)
    {
        h *= responseOf (roundedToFloat (cookbookPass (false, c.expectedLpfHz, q, c.sampleRate)), hz, c.sampleRate);

        if (c.settings.slope18dB)
            h *= onePoleLowPass (c.expectedLpfHz, hz, c.sampleRate);
    }

    return h;
}

class InputFilterResponse : public ::testing::TestWithParam<ResponseCase>
{
};

// The impulse runs through in 512-sample chunks with the settings given from the first one, so any
// fade-in on the first chunk would show up as a response error.
TEST_P (InputFilterResponse, MatchesTheDoublePrecisionStructureFromTheFirstChunk)
{
    const auto& c = GetParam();
    InputFilter filter;
    // Prepared for two channels although only one is fed, so a larger prepare must not change the
    // mono result.
    filter.prepare (c.sampleRate, 2);

    auto ir = impulse (1 << 16);
    runMono (filter, ir, c.settings);

    const double probes[] = { 10.0, 20.0, 40.0, 80.0, 100.0, 200.0, 400.0, 1000.0, 2000.0, 3000.0,
                              3920.0, 6000.0, 10000.0, 15000.0, 20000.0 };

    for (auto hz : probes)
    {
        // Probes at or above Nyquist are skipped: at 8 kHz only 10 to 3920 Hz are checked.
        if (hz >= 0.5 * c.sampleRate)
            continue;

        // Complex error, absolute: float arithmetic in the recursion limits the stop band depth,
        // so a dB comparison there would only measure rounding.
        const auto expected = expectedResponse (c, hz);
        const auto measured = spectrumAt (ir, hz, c.sampleRate);
        EXPECT_LT (std::abs (measured - expected), 1.0e-3) << c.name << " at " << hz << " Hz";

        // The dB check applies only where the expected magnitude exceeds 0.1 (-20 dB), because in
        // the stop band small absolute errors are large in dB.
        if (std::abs (expected) > 0.1)
        {
            EXPECT_NEAR (toDb (std::abs (measured)), toDb (std::abs (expected)), 0.05) << c.name << " at " << hz << " Hz";
        }
    }
}

// Expected cutoffs equal the settings except above Nyquist: a 20 kHz low-pass at 8 kHz is designed
// at 0.49 x 8000 = 3920 Hz, which is why 3920 Hz is one of the probes.
INSTANTIATE_TEST_SUITE_P (
    Table,
    InputFilterResponse,
    ::testing::Values (
        ResponseCase { "hpf100_12", 48000.0, { 100.0f, 0.0f, false }, 100.0, 0.0 },
        ResponseCase { "hpf100_18", 48000.0, { 100.0f, 0.0f, true }, 100.0, 0.0 },
        ResponseCase { "hpf20_18_at44k", 44100.0, { 20.0f, 0.0f, true }, 20.0, 0.0 },
        ResponseCase { "hpf400_12_at96k", 96000.0, { 400.0f, 0.0f, false }, 400.0, 0.0 },
        ResponseCase { "lpf5000_12", 48000.0, { 0.0f, 5000.0f, false }, 0.0, 5000.0 },
        ResponseCase { "lpf20000_18_at44k", 44100.0, { 0.0f, 20000.0f, true }, 0.0, 20000.0 },
        ResponseCase { "lpf20000_18_at48k", 48000.0, { 0.0f, 20000.0f, true }, 0.0, 20000.0 },
        ResponseCase { "both_18", 48000.0, { 150.0f, 8000.0f, true }, 150.0, 8000.0 },
        ResponseCase { "both_12_at8k", 8000.0, { 60.0f, 3500.0f, false }, 60.0, 3500.0 },
        // The low-pass range reaches 20 kHz; at 8 kHz the design stops at 0.49 x rate.
        ResponseCase { "lpfAboveNyquist_at8k", 8000.0, { 0.0f, 20000.0f, false }, 0.0, 0.49 * 8000.0 },
        ResponseCase { "lpfAboveNyquist_18_at8k", 8000.0, { 0.0f, 20000.0f, true }, 0.0, 0.49 * 8000.0 }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (InputFilter, EighteenDbLowPassNearTheTopOfTheBandIsNotAButterworth)
{
    // The first-order stage is a one-pole smoother, not a bilinear pole: at 20 kHz and 44.1 kHz
    // the cascade does not read -3 dB at its cutoff. This pins the structure, not an ideal filter.
    ResponseCase c { "lpf20000_18_at44k", 44100.0, { 0.0f, 20000.0f, true }, 0.0, 20000.0 };
    InputFilter filter;
    filter.prepare (c.sampleRate, 1);
    auto ir = impulse (1 << 14);
    runMono (filter, ir, c.settings);

    const auto atCutoffDb = toDb (std::abs (spectrumAt (ir, 20000.0, c.sampleRate)));
    // Must read more than 0.5 dB away from -3 dB at its cutoff, yet within 0.02 dB of the modelled
    // structure.
    EXPECT_GT (std::abs (atCutoffDb + 3.0), 0.5);
    EXPECT_NEAR (atCutoffDb, toDb (std::abs (expectedResponse (c, 20000.0))), 0.02);
}

//==============================================================================

struct ClampCase
{
    // The filter run with `given` must produce exactly the same samples as one run with
    // `equivalent`.
    FilterSettings given;
    FilterSettings equivalent;
};

class InputFilterClamp : public ::testing::TestWithParam<ClampCase>
{
};

// Bit-identical output shows that the out-of-range value behaves as the limit, and the output must
// also differ from the input, so neither run may pass audio through unchanged.
TEST_P (InputFilterClamp, OutOfRangeFrequencyActsAsTheLimit)
{
    const auto& c = GetParam();
    const auto noise = uniformNoise (8192, 0.5f, 3);

    InputFilter a, b;
    a.prepare (48000.0, 1);
    b.prepare (48000.0, 1);
    auto outA = noise, outB = noise;
    runMono (a, outA, c.given);
    runMono (b, outB, c.equivalent);

    EXPECT_TRUE (bitIdentical (outA, outB));
    EXPECT_FALSE (bitIdentical (outA, noise));
}

// Limits shown here: high-pass 10 Hz acts as 20 Hz and 1000 Hz as 400 Hz; low-pass 1000 Hz acts as
// 3000 Hz and 30000 Hz as 20000 Hz.
INSTANTIATE_TEST_SUITE_P (Table,
                          InputFilterClamp,
                          ::testing::Values (ClampCase { { 10.0f, 0.0f, false }, { 20.0f, 0.0f, false } },
                                             ClampCase { { 1000.0f, 0.0f, true }, { 400.0f, 0.0f, true } },
                                             ClampCase { { 0.0f, 1000.0f, false }, { 0.0f, 3000.0f, false } },
                                             ClampCase { { 0.0f, 30000.0f, true }, { 0.0f, 20000.0f, true } }));

// Rates of 0, negative, 7999 (just under 8 kHz), NaN and infinity must all give output
// bit-identical to a 48 kHz prepare with the same settings.
TEST (InputFilter, InvalidSampleRatesFallBackTo48k)
{
    const auto noise = uniformNoise (4096, 0.5f, 4);
    InputFilter reference;
    reference.prepare (48000.0, 1);
    auto expected = noise;
    runMono (reference, expected, { 100.0f, 5000.0f, true });

    // Each rate gets a fresh filter, so no state carries over from the previous rate.
    for (auto rate : { 0.0, -44100.0, 7999.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        InputFilter filter;
        filter.prepare (rate, 1);
        auto out = noise;
        runMono (filter, out, { 100.0f, 5000.0f, true });
        EXPECT_TRUE (bitIdentical (out, expected)) << "rate " << rate;
    }
}

// The coefficient builders must give finite numbers when called with rate 0, a NaN rate, a NaN or
// infinite cutoff, or Q 0.
TEST (InputFilter, CoefficientsStayFiniteForUnpreparedCallers)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const BasicBiquadCoefficients<float> cases[] = {
        makeInputFilterCoefficients (1000.0f, true, 0.7071f, 0.0),
        makeInputFilterCoefficients (1000.0f, false, 0.7071f, std::numeric_limits<double>::quiet_NaN()),
        makeInputFilterCoefficients (nan, true, 0.7071f, 48000.0),
        makeInputFilterCoefficients (1000.0f, false, 0.0f, 48000.0),
        makeInputFilterCoefficients (std::numeric_limits<float>::infinity(), false, 1.0f, 48000.0),
    };

    for (const auto& k : cases)
        for (auto v : { k.b0, k.b1, k.b2, k.a1, k.a2 })
            EXPECT_TRUE (std::isfinite (v));

    EXPECT_TRUE (std::isfinite (makeInputFilterOnePoleCoefficient (nan, 0.0)));
}

//==============================================================================

TEST (InputFilter, BothFiltersOffLeavesAudioBitExact)
{
    auto noise = uniformNoise (48000, 1.0f, 5);
    // FLT_MIN / 4 is a subnormal float and -0.0f has its sign bit set; the off path must return
    // both exactly.
    noise[100] = FLT_MIN / 4.0f; // a denormal must pass untouched too
    noise[101] = -0.0f;

    // Zero, negative, NaN and infinite cutoffs all count as "off", with either slope.
    for (auto settings : { FilterSettings { 0.0f, 0.0f, false }, FilterSettings { 0.0f, 0.0f, true },
                           FilterSettings { -5.0f, std::numeric_limits<float>::quiet_NaN(), true },
                           FilterSettings { std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), false } })
    {
        InputFilter filter;
        filter.prepare (48000.0, 2);
        auto left = noise, right = noise;

        // 480-sample chunks divide the 48000 samples evenly into 100 stereo blocks.
        for (size_t start = 0; start < noise.size(); start += 480)
        {
            float* channels[] = { left.data() + start, right.data() + start };
            filter.setParameters (settings.hpfHz, settings.lpfHz, settings.slope18dB);
            filter.process (channels, 2, 480);
        }

        EXPECT_TRUE (bitIdentical (left, noise));
        EXPECT_TRUE (bitIdentical (right, noise));
    }
}

// Switching on after idling blends the wet signal in: sub-block k of 32 samples gets min(1, 32(k +
// 1) / fade) of it. At 48 kHz the fade is 480 samples, so the first sub-block is 1/15 wet and the
// 15th is fully wet.
TEST (InputFilter, SwitchingOnLaterFadesInOverTenMillisecondsInSubBlockSteps)
{
    for (auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        // Fade lengths are floor(0.01 x rate): 441, 480 and 960 samples.
        const auto fadeSamples = static_cast<int> (std::floor (0.01 * rate));
        const auto noise = uniformNoise (8192, 0.5f, 6);

        // The fully filtered signal, started from clear memories at the switch.
        InputFilter wet;
        wet.prepare (rate, 1);
        auto h = noise;
        runMono (wet, h, { 300.0f, 0.0f, false });

        // On at 300 Hz for one chunk, then off until faded out and idle.
        InputFilter filter;
        filter.prepare (rate, 1);
        // One chunk with the filter on, then 2048 samples off; at the rates tested this is enough
        // for the fade-out to end and the filter to idle.
        auto lead = uniformNoise (512, 0.5f, 7);
        runMono (filter, lead, { 300.0f, 0.0f, false });
        auto off = uniformNoise (2048, 0.5f, 7);
        runMono (filter, off, { 0.0f, 0.0f, false });

        auto out = noise;
        runMono (filter, out, { 300.0f, 0.0f, false });

        for (int i = 0; i < static_cast<int> (noise.size()); ++i)
        {
            const auto subBlock = i / 32;
            const auto wetAmount = std::min (1.0, 32.0 * (subBlock + 1) / fadeSamples);
            // Output = dry + wet x (filtered - dry), using the reference filter's output as the
            // filtered signal.
            const auto expected = noise[(size_t) i] + wetAmount * (h[(size_t) i] - noise[(size_t) i]);
            ASSERT_NEAR (out[(size_t) i], expected, 2.0e-6) << "rate " << rate << " sample " << i;
        }
    }
}

// Changing only the slope must glide over 480 samples, not jump, and in time the output must match
// a filter that was steep from the start.
TEST (InputFilter, SlopeChangeGlidesWithoutAJumpAndSettlesOnTheSteepStructure)
{
    const auto noise = uniformNoise (48000, 0.5f, 8);
    constexpr size_t switchAt = 9600;
    const FilterSettings shallow { 200.0f, 6000.0f, false }, steep { 200.0f, 6000.0f, true };

    InputFilter gliding, stayShallow, alwaysSteep;

    for (auto* f : { &gliding, &stayShallow, &alwaysSteep })
        f->prepare (48000.0, 1);

    auto g = noise, s = noise, t = noise;
    std::vector<float> head (switchAt);

    // Chunks of 480 so that the switch falls on a chunk start.
    for (size_t start = 0; start < switchAt; start += 480)
    {
        // Both filters get identical shallow chunks up to the switch, so their states and outputs
        // are equal there.
        for (auto [filter, data] : { std::pair { &gliding, &g }, std::pair { &stayShallow, &s } })
        {
            float* ch[] = { data->data() + start };
            filter->setParameters (shallow.hpfHz, shallow.lpfHz, false);
            filter->process (ch, 1, 480);
        }
    }

    // From the switch, gliding runs steep while stayShallow stays shallow; alwaysSteep has been
    // steep from sample 0.
    runMono (gliding, g, steep, 480, switchAt);
    runMono (stayShallow, s, shallow, 480, switchAt);
    runMono (alwaysSteep, t, steep, 480, 0);

    // First sub-block: the blend has moved by 32 / 480 of the way.
    double firstGlide = 0.0, firstSpread = 0.0;

    // The first 32-sample sub-block after the switch: the gliding output may differ from the
    // shallow one by less than a fifth of the full shallow-to-steep spread.
    for (size_t i = switchAt; i < switchAt + 32; ++i)
    {
        firstGlide = std::max (firstGlide, (double) std::abs (g[i] - s[i]));
        firstSpread = std::max (firstSpread, (double) std::abs (t[i] - s[i]));
    }

    EXPECT_GT (firstGlide, 0.0);
    EXPECT_LT (firstGlide, 0.2 * firstSpread);

    // After the glide the filter is the steep one; only the memories differ, and they decay.
    double lateDifference = 0.0;

    // From 200 ms (9600 samples) after the switch the glider must be within 1e-5 of the steep
    // filter, because only its memories still differ.
    for (size_t i = switchAt + 9600; i < noise.size(); ++i)
        lateDifference = std::max (lateDifference, (double) std::abs (g[i] - t[i]));

    EXPECT_LT (lateDifference, 1.0e-5);
}

// A 300-sample burst cycling NaN, +inf and -inf must be processed exactly as zeros: output is
// bit-identical both during the burst and after it.
TEST (InputFilter, NonFiniteInputIsFilteredAsZeroAndTheFilterRecovers)
{
    const auto clean = uniformNoise (16384, 0.5f, 9);
    auto dirty = clean, zeroed = clean;
    const float bursts[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity() };

    for (size_t i = 3000; i < 3300; ++i)
    {
        dirty[i] = bursts[i % 3];
        zeroed[i] = 0.0f;
    }

    InputFilter a, b;
    a.prepare (48000.0, 1);
    b.prepare (48000.0, 1);
    runMono (a, dirty, { 120.0f, 9000.0f, true });
    runMono (b, zeroed, { 120.0f, 9000.0f, true });

    EXPECT_TRUE (bitIdentical (dirty, zeroed));
}

// Alternating +-FLT_MAX drives the recursion past float range. The output must stay finite, and
// from sample 40000 it must be within 1e-4 of a fresh filter fed the clean signal.
TEST (InputFilter, OverflowingInputClearsTheMemoriesAndCleanAudioFollows)
{
    auto signal = uniformNoise (48000, 0.5f, 10);
    const auto tail = signal;

    for (size_t i = 1000; i < 1064; ++i)
        signal[i] = (i % 2 == 0) ? FLT_MAX : -FLT_MAX;

    InputFilter filter, fresh;
    filter.prepare (48000.0, 1);
    fresh.prepare (48000.0, 1);
    runMono (filter, signal, { 40.0f, 4000.0f, true });

    for (auto x : signal)
        ASSERT_TRUE (std::isfinite (x));

    // Once the burst has decayed the output is that of an undisturbed filter.
    auto reference = tail;
    runMono (fresh, reference, { 40.0f, 4000.0f, true });

    for (size_t i = 40000; i < signal.size(); ++i)
        ASSERT_NEAR (signal[i], reference[i], 1.0e-4) << i;
}

// One filter sees loud noise and the other silence before both switch off. After idling, switching
// on must give bit-identical output, so idle must clear the memories and the design must be
// rebuilt.
TEST (InputFilter, IdleThenSwitchOnStartsFromClearedMemoriesAndAFreshDesign)
{
    // Two filters run the same settings; one has seen loud audio before going idle, the other
    // silence. After the switch-on both must produce the very same samples.
    const auto noise = uniformNoise (24000, 0.9f, 11);
    std::vector<float> silence (noise.size(), 0.0f);

    InputFilter busy, quiet;
    busy.prepare (48000.0, 1);
    quiet.prepare (48000.0, 1);

    auto busyHead = noise, quietHead = silence;
    runMono (busy, busyHead, { 250.0f, 5000.0f, true });
    runMono (quiet, quietHead, { 250.0f, 5000.0f, true });

    // Off: the fade-out runs, then the filter idles and passes audio untouched.
    auto busyIdle = noise, quietIdle = noise;
    runMono (busy, busyIdle, { 0.0f, 0.0f, true });
    runMono (quiet, quietIdle, { 0.0f, 0.0f, true });
    // From sample 1024 on, long after the 480-sample fade-out at 48 kHz, the idle filter must pass
    // audio unchanged.
    EXPECT_TRUE (std::equal (busyIdle.begin() + 1024, busyIdle.end(), noise.begin() + 1024));

    auto busyOut = noise, quietOut = noise;
    runMono (busy, busyOut, { 250.0f, 5000.0f, true });
    runMono (quiet, quietOut, { 250.0f, 5000.0f, true });
    EXPECT_TRUE (bitIdentical (busyOut, quietOut));
    EXPECT_FALSE (bitIdentical (busyOut, noise));
}

// After reset, the first chunk must apply its new settings at once with no fade or glide from the
// old 300/3000 Hz design, matching a fresh filter bit for bit.
TEST (InputFilter, FirstChunkAfterResetUsesItsSettingsAtOnce)
{
    const auto noise = uniformNoise (8192, 0.5f, 12);

    InputFilter reused, fresh;
    reused.prepare (48000.0, 1);
    auto before = noise;
    runMono (reused, before, { 300.0f, 3000.0f, false });
    reused.reset();

    fresh.prepare (48000.0, 1);
    auto a = noise, b = noise;
    runMono (reused, a, { 80.0f, 12000.0f, true });
    runMono (fresh, b, { 80.0f, 12000.0f, true });

    EXPECT_TRUE (bitIdentical (a, b));
}

// Only the prepared number of channels is filtered; null channel pointers are skipped and channels
// beyond the count are left untouched.
TEST (InputFilter, ProcessesOnlyThePreparedChannelsAndSkipsNullPointers)
{
    const auto noise = uniformNoise (2048, 0.5f, 13);

    InputFilter mono;
    mono.prepare (48000.0, 1);
    auto expected = noise;
    runMono (mono, expected, { 200.0f, 0.0f, false });

    InputFilter stereo;
    stereo.prepare (48000.0, 2);
    auto first = noise, third = noise;
    float* channels[] = { first.data(), nullptr, third.data() };
    stereo.setParameters (200.0f, 0.0f, false);
    // One 2048-sample call must equal the mono reference, which ran in 512-sample chunks, so with
    // constant settings the chunk size does not change the output.
    stereo.process (channels, 3, 2048);

    EXPECT_TRUE (bitIdentical (first, expected));
    EXPECT_TRUE (bitIdentical (third, noise));

    // A mono prepare never touches a second channel.
    auto left = noise, right = noise;
    float* pair[] = { left.data(), right.data() };
    InputFilter narrow;
    narrow.prepare (48000.0, 1);
    narrow.setParameters (200.0f, 0.0f, false);
    narrow.process (pair, 2, 2048);
    EXPECT_TRUE (bitIdentical (left, expected));
    EXPECT_TRUE (bitIdentical (right, noise));
}
} // namespace
} // namespace rwgl7304
