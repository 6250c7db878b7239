/*
 * Exercises the tone-and-saturation engine through prepare, setParameters, process, reset and
 * getLatencySamples: reported latency, bit-exact delayed copies under neutral settings, fades into
 * and out of idle, the tilt against an analytic bilinear reference, clamping of bad settings,
 * rates and block sizes, non-finite and extreme input, heap use while processing, and equal bits
 * on every instruction-set path. The run helper pushes a per-channel signal through a JUCE
 * AudioBuffer in chunks; results are checked bitwise, against bounds, or by single DFT bins.
 * Replacement malloc functions count heap allocations while a flag is set.
 */
#include "dsp/primitives/SimdPath.h"
#include "dsp/tone/ToneSaturationEngine.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

//==============================================================================
// Counts heap allocations while a test has switched counting on. malloc itself is
// interposed, so JUCE's HeapBlock and operator new are both seen.
extern "C"
{
// The C library's own allocators, declared so the replacements below can hand each request on
// without calling back into themselves.
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
}

namespace
{
// Counting is off except inside the window a test opens; both are atomics because any thread may
// allocate, and relaxed order suffices since only the final count is read.
std::atomic<bool> countAllocations { false };
std::atomic<long> allocationCount { 0 };

void noteAllocation() noexcept
{
    if (countAllocations.load (std::memory_order_relaxed))
        allocationCount.fetch_add (1, std::memory_order_relaxed);
}
} // namespace

extern "C"
{
// Each call to these five functions is counted first and then forwarded; a realloc counts once
// even when it shrinks the block.
void* malloc (std::size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* p, std::size_t size)
{
    noteAllocation();
    return __libc_realloc (p, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    noteAllocation();
    *result = __libc_memalign (alignment, size);
    // POSIX has this function report failure through its return value, so a null result maps to
    // ENOMEM instead of setting errno.
    return *result != nullptr ? 0 : ENOMEM;
}
}

using rwgl7304::ToneSaturationEngine;
using rwgl7304::ToneSettings;

namespace
{
constexpr double sampleRate = 48000.0;
// Block size handed to prepare; run uses it as the default chunk, and a chunk longer than it is
// left untouched by the engine, as BlocksItCannotProcessAreLeftUntouched checks.
constexpr int blockSize = 512;
constexpr int expectedLatency = 49; // JUCE 7.0.5's 2x equiripple FIR stage with integer latency
constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

using Signal = std::vector<std::vector<float>>; // [channel][sample]

Signal makeNoise (int channels, int length, float amplitude, unsigned seed)
{
    return rwgl7304::testing::uniformNoiseChannels (channels, (size_t) length, amplitude, seed);
}

// Every channel gets the same sine; the rate defaults to the 48 kHz that toneMagnitude also
// assumes.
Signal makeSine (int channels, int length, double frequency, float amplitude, double rate = sampleRate)
{
    return Signal ((size_t) channels, rwgl7304::testing::sine ((size_t) length, frequency, rate, amplitude));
}

/** Runs a signal through the engine in blocks of the given size (the last one shorter). */
Signal run (ToneSaturationEngine& engine, const Signal& input, int chunk = blockSize)
{
    // Length comes from channel 0, so every channel must be as long and at least one must exist.
    const int channels = (int) input.size();
    const int length = (int) input[0].size();
    // Output starts as a copy so its sizes match the input; every sample is then overwritten by a
    // processed chunk.
    Signal output = input;
    juce::AudioBuffer<float> buffer (channels, chunk);

    for (int start = 0; start < length; start += chunk)
    {
        const int n = std::min (chunk, length - start);
        // Resizing with avoidReallocating keeps the last, shorter chunk in the same storage: 600
        // samples in chunks of 512 go as 512 then 88.
        buffer.setSize (channels, n, false, false, true);

        for (int ch = 0; ch < channels; ++ch)
            std::copy_n (input[(size_t) ch].data() + start, n, buffer.getWritePointer (ch));

        engine.process (buffer);

        for (int ch = 0; ch < channels; ++ch)
            std::copy_n (buffer.getReadPointer (ch), n, output[(size_t) ch].data() + start);
    }

    return output;
}

void prepareWith (ToneSaturationEngine& engine, const ToneSettings& settings, double rate = sampleRate, int channels = 2)
{
    // Parameters are set after prepare here; FirstChunkAfterPrepareOrResetAppliesSettingsAtOnce
    // shows the other order gives the same bits.
    engine.prepare (rate, blockSize, channels);
    engine.setParameters (settings);
}

/** Magnitude of the DFT bin at frequency over [start, start + length); length must hold whole periods. */
double toneMagnitude (const std::vector<float>& x, double frequency, int start, int length)
{
    // One DFT bin evaluated directly, with phase from the absolute index at the fixed 48 kHz rate;
    // scaling by 2 / length makes a sine of amplitude A read A, e.g. 500 Hz over 24000 samples
    // spans exactly 250 periods.
    std::complex<double> sum;

    for (int i = start; i < start + length; ++i)
        sum += (double) x[(size_t) i] * std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * frequency * (double) i / sampleRate);

    return std::abs (sum) * 2.0 / (double) length;
}

/** Gain in dB at f of the analogue tilt K (s + W J) / (s + W / J), J = 1/K, mapped to
    the z-plane by the bilinear transform pre-warped at W = 2 pi 700. */
double referenceTiltGainDb (double tiltDb, double f, double rate)
{
    const double pi = juce::MathConstants<double>::pi;
    const double K = std::pow (10.0, tiltDb / 20.0);
    const double J = 1.0 / K;
    const double W = 2.0 * pi * 700.0;
    // C pre-warps the transform so 700 Hz lands exactly on s = jW: with z = e^(jW/rate), C(z -
    // 1)/(z + 1) = jC tan(W / (2 rate)) = jW.
    const double C = W / std::tan (W / (2.0 * rate));
    const auto z = std::polar (1.0, 2.0 * pi * f / rate);
    const auto s = C * (z - 1.0) / (z + 1.0);
    // At DC s = 0 and the gain is K J^2 = 1/K; toward Nyquist s grows without bound and the gain
    // tends to K; at s = jW the magnitude is |1 + jK| / |K + j| = 1, so a 6 dB tilt gives -6, +6
    // and 0 dB.
    return 20.0 * std::log10 (std::abs (K * (s + W * J) / (s + W / J)));
}

void expectSameSignal (const Signal& a, const Signal& b)
{
    // Comparison is by value, so +0 and -0 match and a NaN never matches; FAIL returns at the
    // first differing sample.
    ASSERT_EQ (a.size(), b.size());

    for (size_t ch = 0; ch < a.size(); ++ch)
        for (size_t i = 0; i < a[ch].size(); ++i)
            if (a[ch][i] != b[ch][i])
                FAIL() << "channel " << ch << " sample " << i << ": " << a[ch][i] << " vs " << b[ch][i];
}

void expectFiniteWithin (const Signal& s, float limit)
{
    for (size_t ch = 0; ch < s.size(); ++ch)
        for (size_t i = 0; i < s[ch].size(); ++i)
            if (! std::isfinite (s[ch][i]) || std::abs (s[ch][i]) > limit)
                FAIL() << "channel " << ch << " sample " << i << ": " << s[ch][i];
}

/** The input delayed by the engine's latency must come out exactly. */
void expectExactDelayedCopy (const Signal& input, const Signal& output, int latency)
{
    for (size_t ch = 0; ch < input.size(); ++ch)
        for (size_t i = 0; i < input[ch].size(); ++i)
        {
            // The first latency samples must be exact zeros: a freshly prepared engine's output
            // before the input arrives.
            const float expected = i < (size_t) latency ? 0.0f : input[ch][i - (size_t) latency];

            if (output[ch][i] != expected)
                FAIL() << "channel " << ch << " sample " << i << ": " << output[ch][i] << " vs " << expected;
        }
}

// Tilt 3.5 dB, drive 16 dB, character 0.7: inside every clamp range the settings test uses and far
// from neutral, so the engine processes.
const ToneSettings workingSettings { 3.5f, 16.0f, 0.7f };
} // namespace

//==============================================================================
TEST (ToneSaturationLatency, IsZeroBeforePrepareAndTheOversamplerLatencyAtEveryRate)
{
    ToneSaturationEngine engine;
    // Zero before prepare; after it, the same fixed latency at every rate, including the invalid
    // rate 0.
    EXPECT_EQ (engine.getLatencySamples(), 0);

    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0, 0.0 })
    {
        engine.prepare (rate, blockSize, 2);
        EXPECT_EQ (engine.getLatencySamples(), expectedLatency) << rate;
    }

    engine.prepare (48000.0, 1, 2); // the processor's priming call
    EXPECT_EQ (engine.getLatencySamples(), expectedLatency);
}

//==============================================================================
// Settings that count as "no tone, no drive" after sanitising: the engine must
// output the input delayed by its latency, bit for bit.
TEST (ToneSaturationIdle, NeutralSettingsGiveAnExactDelayedCopy)
{
    // Tilt and drive up to 0.009 dB in size, negative or minus-infinite drive and NaN all count as
    // neutral, for each character given here, NaN included.
    const ToneSettings neutral[] = {
        { 0.0f, 0.0f, 0.35f },
        { 0.009f, 0.009f, 1.0f },
        { -0.009f, -5.0f, notANumber },
        { notANumber, notANumber, 0.0f },
        { 0.0f, -infinity, 0.35f },
    };

    for (const auto& settings : neutral)
    {
        SCOPED_TRACE (testing::Message() << settings.tiltDb << " / " << settings.driveDb);

        // Chunks of 512, 37 and 1 move the block boundaries, so the delay must hold across any
        // split.
        for (const int chunk : { 512, 37, 1 })
        {
            ToneSaturationEngine engine;
            prepareWith (engine, settings);
            const auto input = makeNoise (2, 3000, 0.9f, 7);
            expectExactDelayedCopy (input, run (engine, input, chunk), engine.getLatencySamples());
        }
    }
}

TEST (ToneSaturationIdle, ReturnsToAnExactCopyAfterTheFadeOut)
{
    ToneSaturationEngine engine;
    prepareWith (engine, workingSettings);
    const auto input = makeNoise (2, 8192, 0.5f, 3);
    juce::AudioBuffer<float> buffer (2, blockSize);
    const int L = engine.getLatencySamples();

    // Active for a while, then neutral: after the 15 ms fade the output is a clean copy again.
    auto feed = [&] (int start) {
        for (int ch = 0; ch < 2; ++ch)
            std::copy_n (input[(size_t) ch].data() + start, blockSize, buffer.getWritePointer (ch));

        engine.process (buffer);
    };

    for (int start = 0; start < 4096; start += blockSize)
        feed (start);

    // Default settings count as neutral, so this starts the fade to idle at sample 4096.
    engine.setParameters ({});
    feed (4096);
    feed (4608); // the fade of 720 samples ends within these two blocks

    // 720 samples from 4096 end at 4816, before 5120, so from here each block must equal the input
    // delayed by L; start + i - L stays non-negative.
    for (int start = 5120; start < 8192; start += blockSize)
    {
        feed (start);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (buffer.getSample (ch, i), input[(size_t) ch][(size_t) (start + i - L)]) << ch << " " << start + i;
    }
}

// The fade to idle lasts floor (0.015 x rate) samples: the last of them is the dry copy.
TEST (ToneSaturationIdle, FadeOutLastsFifteenMilliseconds)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        // floor (0.015 x rate) gives 661 at 44.1 kHz, 720 at 48 kHz and 1440 at 96 kHz, all
        // shorter than the 4096-sample block, so the whole fade lies in the second block.
        const int fadeLength = (int) std::floor (0.015 * rate);
        const int length = 4096;

        ToneSaturationEngine engine;
        engine.prepare (rate, length, 2);
        // Tilt alone at 6 dB on a 5 kHz sine makes processed and dry clearly differ, so the fade's
        // progress is visible.
        engine.setParameters ({ 6.0f, 0.0f, 0.35f });
        const auto input = makeSine (2, 2 * length, 5000.0, 0.5f, rate);
        juce::AudioBuffer<float> buffer (2, length);

        for (int ch = 0; ch < 2; ++ch)
            std::copy_n (input[(size_t) ch].data(), length, buffer.getWritePointer (ch));

        engine.process (buffer);
        engine.setParameters ({});

        for (int ch = 0; ch < 2; ++ch)
            std::copy_n (input[(size_t) ch].data() + length, length, buffer.getWritePointer (ch));

        engine.process (buffer);
        const int L = engine.getLatencySamples();
        const auto dryAt = [&] (int i) { return input[0][(size_t) (length + i - L)]; };

        // Fade index fadeLength - 2 must still carry some processed signal; from fadeLength - 1
        // on, the output is the dry copy exactly.
        EXPECT_NE (buffer.getSample (0, fadeLength - 2), dryAt (fadeLength - 2));

        for (int i = fadeLength - 1; i < length; ++i)
            ASSERT_EQ (buffer.getSample (0, i), dryAt (i)) << i;
    }
}

TEST (ToneSaturationIdle, LeavingIdleFadesInFromTheDelayedInput)
{
    ToneSaturationEngine engine;
    // With default settings the engine idles, so the first 1024 samples pass as a pure delayed
    // copy.
    prepareWith (engine, {});
    const auto input = makeSine (2, 4096, 5000.0, 0.5f);
    juce::AudioBuffer<float> buffer (2, blockSize);
    const int L = engine.getLatencySamples();

    for (int start = 0; start < 1024; start += blockSize)
    {
        for (int ch = 0; ch < 2; ++ch)
            std::copy_n (input[(size_t) ch].data() + start, blockSize, buffer.getWritePointer (ch));

        engine.process (buffer);
    }

    engine.setParameters ({ 6.0f, 0.0f, 0.35f });

    for (int ch = 0; ch < 2; ++ch)
        std::copy_n (input[(size_t) ch].data() + 1024, blockSize, buffer.getWritePointer (ch));

    engine.process (buffer);

    // 6 dB of tilt at 5 kHz moves the sine by about 0.4; the fade starts within a few hundredths.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR (buffer.getSample (0, i), input[0][(size_t) (1024 + i - L)], 0.02f) << i;
}

//==============================================================================
// The tilt at drive 0 against the analytic bilinear response. The saturator is
// transparent at 0 dB drive, and the 2x filters are flat to well above 16 kHz.
TEST (ToneSaturationTilt, MatchesTheBilinearTiltAtDriveZero)
{
    struct Case
    {
        float tiltDb;
        double frequency;
    };

    // clang-format off
    const Case cases[] = {
        { 6.0f, 20.0 },    { 6.0f, 700.0 },    { 6.0f, 16000.0 },  { 6.0f, 3000.0 },
        { -6.0f, 20.0 },   { -6.0f, 700.0 },   { -6.0f, 16000.0 }, { 2.5f, 200.0 },
        { 10.0f, 20.0 },   { 10.0f, 16000.0 }, { -40.0f, 16000.0 }, // clamped to +-6
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.tiltDb << " dB at " << c.frequency << " Hz");

        ToneSaturationEngine engine;
        prepareWith (engine, { c.tiltDb, 0.0f, 0.35f });
        // 48000 samples let the filters settle; the second half, 24000 samples or half a second,
        // holds whole periods of every listed frequency, e.g. 10 of 20 Hz.
        const auto input = makeSine (2, 48000, c.frequency, 0.5f);
        const auto output = run (engine, input);

        // clang-format off
        const double measuredDb = 20.0 * std::log10 (toneMagnitude (output[1], c.frequency, 24000, 24000)
                                                     / toneMagnitude (input[1], c.frequency, 24000, 24000));
        // clang-format on
        const double expectedDb = referenceTiltGainDb (juce::jlimit (-6.0, 6.0, (double) c.tiltDb), c.frequency, sampleRate);
        // Tolerance is 0.01 dB; the expected value uses the tilt clamped to 6 dB either way, so 10
        // and -40 dB are measured against the clamped response.
        EXPECT_NEAR (measuredDb, expectedDb, 0.01);
    }

    // The reference itself: 0 dB at the pivot, the full tilt at the ends of the band.
    EXPECT_NEAR (referenceTiltGainDb (6.0, 700.0, sampleRate), 0.0, 1.0e-9);
    // 1e-3 Hz and 23999.999 Hz stand in for DC and Nyquist, where the reference reaches -6 and +6
    // dB.
    EXPECT_NEAR (referenceTiltGainDb (6.0, 1.0e-3, sampleRate), -6.0, 1.0e-6);
    EXPECT_NEAR (referenceTiltGainDb (6.0, 23999.999, sampleRate), 6.0, 1.0e-6);
}

// The processed path must line up with the dry copy it crossfades against: with
// an almost flat tilt the output is the input delayed by the reported latency.
TEST (ToneSaturationTilt, ProcessedPathHasTheReportedLatency)
{
    for (const double frequency : { 200.0, 2000.0, 9000.0 })
    {
        ToneSaturationEngine engine;
        // Tilt 0.011 dB lies just past the 0.009 that counts as neutral, and here the test expects
        // the processed path; its gain is near enough to 1 that the output must track the delayed
        // input within 2e-3 once 4096 samples have passed.
        prepareWith (engine, { 0.011f, 0.0f, 0.35f });
        const auto input = makeSine (1, 8192, frequency, 0.5f);
        const auto output = run (engine, input);
        const int L = engine.getLatencySamples();

        for (size_t i = 4096; i < 8192; ++i)
            ASSERT_NEAR (output[0][i], input[0][i - (size_t) L], 2.0e-3f) << frequency << " Hz, sample " << i;
    }
}

//==============================================================================
// Out-of-range or non-finite settings must behave exactly like their clamped values.
TEST (ToneSaturationSettings, OutOfRangeValuesBehaveLikeTheirClampedValues)
{
    struct Case
    {
        ToneSettings given, equivalent;
    };

    // Tilt clamps to 6 dB either way and drive to 0 through 24 dB, but a non-finite tilt or drive,
    // plus infinity included, falls back to 0; character clamps to 0 through 1 and NaN gives 0.35.
    const Case cases[] = {
        { { 10.0f, 6.0f, 0.5f }, { 6.0f, 6.0f, 0.5f } },
        { { -9.0f, 6.0f, 0.5f }, { -6.0f, 6.0f, 0.5f } },
        { { notANumber, 6.0f, 0.5f }, { 0.0f, 6.0f, 0.5f } },
        { { -infinity, 6.0f, 0.5f }, { 0.0f, 6.0f, 0.5f } },
        { { 3.0f, -4.0f, 0.5f }, { 3.0f, 0.0f, 0.5f } },
        { { 3.0f, 40.0f, 0.5f }, { 3.0f, 24.0f, 0.5f } },
        { { 3.0f, infinity, 0.5f }, { 3.0f, 0.0f, 0.5f } },
        { { 3.0f, notANumber, 0.5f }, { 3.0f, 0.0f, 0.5f } },
        { { 3.0f, 12.0f, notANumber }, { 3.0f, 12.0f, 0.35f } },
        { { 3.0f, 12.0f, -0.5f }, { 3.0f, 12.0f, 0.0f } },
        { { 3.0f, 12.0f, 7.0f }, { 3.0f, 12.0f, 1.0f } },
    };

    const auto input = makeNoise (2, 4096, 0.8f, 11);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.given.tiltDb << " / " << c.given.driveDb << " / " << c.given.character);
        ToneSaturationEngine given, equivalent;
        prepareWith (given, c.given);
        prepareWith (equivalent, c.equivalent);
        expectSameSignal (run (given, input), run (equivalent, input));
    }
}

// Settings given before prepare, on the first chunk after prepare, or after a
// reset that follows other processing all take effect at once, without ramps.
TEST (ToneSaturationSettings, FirstChunkAfterPrepareOrResetAppliesSettingsAtOnce)
{
    const auto input = makeNoise (2, 4096, 0.7f, 5);

    ToneSaturationEngine reference;
    reference.setParameters (workingSettings);
    reference.prepare (sampleRate, blockSize, 2);
    const auto expected = run (reference, input);

    ToneSaturationEngine afterPrepare;
    afterPrepare.prepare (sampleRate, blockSize, 2);
    afterPrepare.setParameters (workingSettings);
    expectSameSignal (run (afterPrepare, input), expected);

    ToneSaturationEngine afterReset;
    prepareWith (afterReset, { -6.0f, 24.0f, 0.0f });
    // Extreme settings and noise of amplitude 2 leave state behind that reset must clear
    // completely.
    run (afterReset, makeNoise (2, 3000, 2.0f, 9));
    afterReset.reset();
    afterReset.setParameters (workingSettings);
    expectSameSignal (run (afterReset, input), expected);

    // Once primed, a change ramps instead: the first block differs from a fresh start.
    ToneSaturationEngine ramping;
    prepareWith (ramping, { 0.5f, 0.0f, 0.35f });
    // Noise of amplitude 0 is silence; processing 1024 samples of it primes the engine, so the
    // next change ramps and sample 256 of the first block differs from the fresh start.
    run (ramping, makeNoise (2, 1024, 0.0f, 1));
    ramping.setParameters (workingSettings);
    const auto ramped = run (ramping, input);
    EXPECT_NE (ramped[0][blockSize / 2], expected[0][blockSize / 2]);
}

//==============================================================================
TEST (ToneSaturationGuards, InvalidRatesRunAsTheDefaultAndTooLowRatesAsTheLowest)
{
    const auto input = makeNoise (2, 4096, 0.8f, 13);

    const auto outputAt = [&] (double rate) {
        ToneSaturationEngine engine;
        prepareWith (engine, workingSettings, rate);
        return run (engine, input);
    };

    const auto at48k = outputAt (48000.0);

    // Zero, negative and non-finite rates all give the 48 kHz output bit for bit.
    for (const double rate : { 0.0, -44100.0, (double) notANumber, (double) infinity, -(double) infinity })
    {
        SCOPED_TRACE (rate);
        expectSameSignal (outputAt (rate), at48k);
    }

    // Below about 1.4 kHz the pivot would pass Nyquist and the tilt filter would be unstable.
    const auto at8k = outputAt (8000.0);
    // Rates of 1000 Hz and 0.001 Hz give exactly the 8 kHz output, which itself stays finite and
    // within 8.
    expectSameSignal (outputAt (1000.0), at8k);
    expectSameSignal (outputAt (1.0e-3), at8k);
    expectFiniteWithin (at8k, 8.0f);
}

TEST (ToneSaturationGuards, BlocksItCannotProcessAreLeftUntouched)
{
    const auto input = makeNoise (2, 600, 0.5f, 17);

    ToneSaturationEngine unprepared;
    unprepared.setParameters (workingSettings);
    expectSameSignal (run (unprepared, input), input);

    ToneSaturationEngine engine;
    prepareWith (engine, workingSettings);
    // The single chunk of 600 samples exceeds the prepared 512, so nothing is processed.
    expectSameSignal (run (engine, input, blockSize + 88), input); // longer than prepared

    ToneSaturationEngine tiny;
    // A block size of -5 becomes 1: chunks of 2 pass untouched while chunks of 1 are processed.
    tiny.prepare (sampleRate, -5, 2); // at least one sample
    tiny.setParameters (workingSettings);
    expectSameSignal (run (tiny, input, 2), input);
    EXPECT_NE (run (tiny, input, 1)[0][300], input[0][300]);

    juce::AudioBuffer<float> empty (2, 0);
    // Zero samples and zero channels must simply return; nothing is asserted beyond that.
    engine.process (empty);
    juce::AudioBuffer<float> noChannels (0, 64);
    engine.process (noChannels);
}

TEST (ToneSaturationGuards, MonoUsesItsOneChannelForBothAnalysisInputs)
{
    const auto mono = makeNoise (1, 4096, 0.8f, 19);
    const Signal stereo { mono[0], mono[0] };

    // Prepared channel counts of 1, 2, 0 and 7 all make the mono result equal the left output of a
    // stereo engine fed the same signal on both channels.
    for (const int preparedChannels : { 1, 2, 0, 7 })
    {
        ToneSaturationEngine monoEngine, stereoEngine;
        prepareWith (monoEngine, workingSettings, sampleRate, preparedChannels);
        prepareWith (stereoEngine, workingSettings);
        const auto stereoOut = run (stereoEngine, stereo);
        expectSameSignal (run (monoEngine, mono), Signal { stereoOut[0] });
    }

    // A third channel is not the engine's: it stays as it was.
    ToneSaturationEngine engine;
    prepareWith (engine, workingSettings);
    const auto three = makeNoise (3, 1024, 0.8f, 23);
    EXPECT_EQ (run (engine, three)[2], three[2]);
}

//==============================================================================
// Non-finite input is treated as silence everywhere: the output equals the output
// for the same signal with zeros in place of the bad samples, during and after the burst.
TEST (ToneSaturationRobustness, NonFiniteBurstsActLikeSilence)
{
    for (const auto& settings : { workingSettings, ToneSettings { 0.0f, 0.0f, 0.35f }, ToneSettings { -6.0f, 24.0f, 1.0f } })
    {
        auto withBursts = makeNoise (2, 6000, 0.9f, 29);
        auto withZeros = withBursts;

        for (int i = 1000; i < 1300; ++i)
        {
            // Bad values cycle through NaN, +inf and -inf and alternate channels by index parity
            // over samples 1000 to 1299.
            const float bad = i % 3 == 0 ? notANumber : (i % 3 == 1 ? infinity : -infinity);
            withBursts[(size_t) (i % 2)][(size_t) i] = bad;
            withZeros[(size_t) (i % 2)][(size_t) i] = 0.0f;
        }

        withBursts[0][2500] = notANumber;
        withZeros[0][2500] = 0.0f;

        ToneSaturationEngine bursts, zeros;
        prepareWith (bursts, settings);
        prepareWith (zeros, settings);
        // Chunks of 300 split the burst across the blocks starting at 900 and 1200.
        const auto output = run (bursts, withBursts, 300);
        expectFiniteWithin (output, 8.0f);
        // Bitwise equality with the zeroed run shows no trace of the bad values survives, during
        // or after the burst.
        expectSameSignal (output, run (zeros, withZeros, 300));
    }
}

TEST (ToneSaturationRobustness, OutputStaysWithinEightAtExtremeDriveAndRecovers)
{
    ToneSaturationEngine engine;
    prepareWith (engine, { 6.0f, 24.0f, 1.0f });

    auto loud = makeNoise (2, 8192, 8.0f, 31);
    const auto sine = makeSine (2, 8192, 60.0, 7.5f);

    for (size_t ch = 0; ch < 2; ++ch)
        for (size_t i = 0; i < 8192; ++i)
            loud[ch][i] += sine[ch][i];

    for (size_t i = 3000; i < 3100; ++i)
        loud[0][i] = (i % 2 == 0 ? 1.0f : -1.0f) * 3.0e38f;

    expectFiniteWithin (run (engine, loud), 8.0f);

    // Memories are not stuck: ordinary audio afterwards sounds like a fresh start's.
    const auto quiet = makeSine (2, 96000, 440.0, 0.25f);
    ToneSaturationEngine fresh;
    prepareWith (fresh, { 6.0f, 24.0f, 1.0f });
    const auto recovered = run (engine, quiet);
    const auto reference = run (fresh, quiet);
    expectFiniteWithin (recovered, 8.0f);

    // Harmonics are read over the second second, 48000 samples holding whole periods of 440, 880
    // and 1320 Hz; each must lie within 0.1 dB of the fresh engine's.
    for (const double harmonic : { 440.0, 880.0, 1320.0 })
    {
        const auto r = toneMagnitude (recovered[0], harmonic, 48000, 48000);
        const auto f = toneMagnitude (reference[0], harmonic, 48000, 48000);
        EXPECT_NEAR (20.0 * std::log10 (r / f), 0.0, 0.1) << harmonic;
    }
}

// At full drive the soft limit holds even a hot input near full scale (the 2x
// filters let a little overshoot through), and the drive adds harmonics.
TEST (ToneSaturationRobustness, FullDriveSoftLimitsHotInputAndAddsHarmonics)
{
    for (const float amplitude : { 1.0f, 2.0f, 4.0f, 8.0f })
    {
        ToneSaturationEngine engine;
        prepareWith (engine, { 0.0f, 24.0f, 0.35f });
        const auto input = makeSine (2, 48000, 500.0, amplitude);
        const auto output = run (engine, input);

        float peak = 0.0f;

        for (size_t i = 24000; i < 48000; ++i)
            peak = std::max (peak, std::abs (output[0][i]));

        EXPECT_LT (peak, 1.2f) << amplitude;
        // The third harmonic at 1500 Hz must exceed 1 percent of the input amplitude.
        EXPECT_GT (toneMagnitude (output[0], 1500.0, 24000, 24000), 0.01 * amplitude) << amplitude;
    }
}

//==============================================================================
TEST (ToneSaturationRealtime, ProcessAndSetParametersDoNotAllocate)
{
    ToneSaturationEngine engine;
    prepareWith (engine, workingSettings);
    juce::AudioBuffer<float> buffer (2, blockSize);
    const auto input = makeNoise (2, blockSize, 0.9f, 37);
    // Two neutral settings in a row cover entering idle and staying there, followed by full drive
    // and a tilt-only change.
    const ToneSettings sequence[] = { workingSettings, {}, {}, { -6.0f, 24.0f, 1.0f }, { 2.0f, 0.0f, 0.0f } };

    // Counting covers only setParameters and process; the engine, buffer and input were all set up
    // before.
    allocationCount = 0;
    countAllocations = true;

    for (const int n : { blockSize, 1, 17, 256, blockSize, 333 })
        for (const auto& settings : sequence)
        {
            engine.setParameters (settings);
            // The view borrows buffer's channel pointers with a shorter length, so each block size
            // is tried without resizing buffer.
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, n);

            for (int ch = 0; ch < 2; ++ch)
                std::copy_n (input[(size_t) ch].data(), n, view.getWritePointer (ch));

            engine.process (view);
        }

    countAllocations = false;
    EXPECT_EQ (allocationCount.load(), 0);
}

//==============================================================================
namespace
{
/** Loud noise with a hot sine, a 1e6 spike and a stretch of denormal-range values. */
Signal hostileMaterial (int channels, int length, unsigned seed)
{
    auto signal = makeNoise (channels, length, 0.9f, seed);
    const auto sine = makeSine (1, length, 997.0, 3.0f);

    for (auto& channel : signal)
    {
        for (int i = length / 4; i < length / 2; ++i)
            channel[(size_t) i] += sine[0][(size_t) i];

        channel[(size_t) length / 3] = 1.0e6f;

        // The sine ends at length / 2, so scaling by 1e-39 brings these noise samples, below 0.9
        // in size, under the smallest normal float of about 1.18e-38, making them denormals.
        for (int i = 2 * length / 3; i < 2 * length / 3 + 300; ++i)
            channel[(size_t) i] *= 1.0e-39f;
    }

    return signal;
}
} // namespace

TEST (ToneSaturationPaths, EveryPathGivesTheBaselinePathsBits)
{
    const struct
    {
        ToneSettings settings;
        int channels, chunk;
    } cases[] = {
        { workingSettings, 2, blockSize },
        { { 6.0f, 24.0f, 1.0f }, 2, 37 },
        { { -4.0f, 18.0f, 0.3f }, 1, blockSize },
        { { 3.0f, 0.0f, 0.0f }, 2, 1 },
        { { -6.0f, 9.0f, 0.8f }, 2, 5 },
    };

    for (const auto path : rwgl7304::simd::allPaths)
    {
        if (path == rwgl7304::simd::Path::baseline || ! rwgl7304::simd::canRun (path))
            continue;

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << rwgl7304::simd::nameOf (path) << " path, drive " << c.settings.driveDb
                                             << " dB, " << c.channels << " channels, blocks of " << c.chunk);
            const auto input = hostileMaterial (c.channels, 24000, 91);
            ToneSaturationEngine baseline, wide;
            {
                // Each engine is prepared while its path is forced; both then process after the
                // scopes have closed.
                const rwgl7304::simd::ScopedPath forced (rwgl7304::simd::Path::baseline);
                prepareWith (baseline, c.settings, sampleRate, c.channels);
            }
            {
                const rwgl7304::simd::ScopedPath forced (path);
                prepareWith (wide, c.settings, sampleRate, c.channels);
            }

            const auto want = run (baseline, input, c.chunk);
            const auto got = run (wide, input, c.chunk);

            for (int ch = 0; ch < c.channels; ++ch)
                ASSERT_EQ (std::memcmp (want[(size_t) ch].data(), got[(size_t) ch].data(), want[(size_t) ch].size() * sizeof (float)), 0)
                    << "channel " << ch;
        }
    }
}
