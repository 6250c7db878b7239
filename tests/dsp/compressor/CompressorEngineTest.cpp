/*
 * Tests the whole compressor engine. It counts heap allocations through replaced global new and
 * delete, and feeds signals through in blocks with an optional sidechain, recording the current
 * and peak gain-reduction readings after each block. The checks cover latency, the bit-exact dry
 * path, make-up on the wet part only, aligned mixing, key listening and its fade, external keys,
 * where the reduction lands in time for two characters, the character crossfade, what each reading
 * covers, sanitising of odd settings, non-finite samples, the ±64 output bound, reset, extra
 * channels, oversized blocks and allocation-free processing.
 */
#include "CompressorTestSignals.h"
#include "dsp/compressor/CompressorEngine.h"
#include "dsp/compressor/CompressorGainComputers.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <new>
#include <vector>

// Counts heap allocations so the tests can show that processing makes none. GCC cannot see
// that the replaced operators pair malloc with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace
{
// A global relaxed atomic, since only the running total matters and the replaced operators are
// global. It counts every allocation in the program, including the test framework's.
std::atomic<long> allocationCount { 0 };
}

// A zero-size request is turned into 1 byte, because malloc(0) may return null, which here would
// throw for a valid request.
void* operator new (std::size_t size)
{
    allocationCount.fetch_add (1, std::memory_order_relaxed);

    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)
{
    // Array new goes through the counting scalar new, so it is counted too.
    return operator new (size);
}

// Every delete form frees with std::free to match the malloc in new. The sized forms ignore the
// size.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

namespace rwgl7304
{
namespace
{
using namespace compressortest;

constexpr double rate = 48000.0;
// The engine's latency, expected at every rate.
constexpr int latency = 49;
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

CompressorSettings enabledSettings (int mode)
{
    CompressorSettings s;
    s.mode = mode;
    s.enabled = true;
    return s;
}

/** Runs a whole signal through an engine in blocks; returns the output and per-block readings. */
struct EngineRun
{
    juce::AudioBuffer<float> output;
    std::vector<float> lastReadings;
    std::vector<float> peakReadings;
};

// Copies each blockSize slice, the last one possibly shorter, into a fresh buffer, processes it in
// place and copies it back, taking both readings after each block. The matching key slice is
// passed while the sidechain lasts: a sidechain ending mid-block gives a shorter key, and blocks
// past its end get null.
EngineRun runEngine (CompressorEngine& engine, const juce::AudioBuffer<float>& input, const CompressorSettings& settings,
                     int blockSize, const juce::AudioBuffer<float>* sidechain = nullptr)
{
    EngineRun run { juce::AudioBuffer<float> (input.getNumChannels(), input.getNumSamples()), {}, {} };

    for (int offset = 0; offset < input.getNumSamples(); offset += blockSize)
    {
        const auto length = std::min (blockSize, input.getNumSamples() - offset);
        juce::AudioBuffer<float> block (input.getNumChannels(), length);

        for (int ch = 0; ch < input.getNumChannels(); ++ch)
            block.copyFrom (ch, 0, input, ch, offset, length);

        std::unique_ptr<juce::AudioBuffer<float>> key;

        if (sidechain != nullptr && offset < sidechain->getNumSamples())
        {
            // For example, a 2900-sample sidechain with 3000-sample blocks gives a key of 2900
            // samples for the first block.
            const auto keyLength = std::min (length, sidechain->getNumSamples() - offset);
            key = std::make_unique<juce::AudioBuffer<float>> (sidechain->getNumChannels(), keyLength);

            for (int ch = 0; ch < sidechain->getNumChannels(); ++ch)
                key->copyFrom (ch, 0, *sidechain, ch, offset, keyLength);
        }

        engine.process (block, key.get(), settings);

        for (int ch = 0; ch < input.getNumChannels(); ++ch)
            run.output.copyFrom (ch, offset, block, ch, 0, length);

        run.lastReadings.push_back (engine.getGainReductionDb());
        run.peakReadings.push_back (engine.getPeakGainReductionDb());
    }

    return run;
}

// Output sample i must equal input sample i - delay, and 0 for the first delay samples. A zero
// tolerance demands exact equality.
void expectDelayedCopy (const juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& input, int delay,
                        float tolerance = 0.0f)
{
    for (int ch = 0; ch < output.getNumChannels(); ++ch)
        for (int i = 0; i < output.getNumSamples(); ++i)
        {
            const auto expected = i >= delay ? input.getSample (ch, i - delay) : 0.0f;

            if (tolerance == 0.0f)
                ASSERT_EQ (output.getSample (ch, i), expected) << "channel " << ch << " sample " << i;
            else
                ASSERT_NEAR (output.getSample (ch, i), expected, tolerance) << "channel " << ch << " sample " << i;
        }
}

/** Amplitude at hz of a signal over [start, end), by correlation with a sine and a cosine. */
double amplitudeAt (const juce::AudioBuffer<float>& buffer, int channel, double hz, int start, int end)
{
    double re = 0.0, im = 0.0;

    for (int i = start; i < end; ++i)
    {
        const auto phase = twoPi * hz * (double) i / rate;
        re += buffer.getSample (channel, i) * std::cos (phase);
        im += buffer.getSample (channel, i) * std::sin (phase);
    }

    return 2.0 * std::sqrt (re * re + im * im) / (double) (end - start);
}

//==============================================================================
TEST (CompressorEngine, ReportsItsLatencyOnlyAfterPrepare)
{
    CompressorEngine engine;
    EXPECT_EQ (engine.getLatencySamples(), 0);

    // 8000 Hz is included: the latency is 49 there too.
    for (const auto r : { 44100.0, 48000.0, 96000.0, 8000.0 })
    {
        engine.prepare (r, 1, 2);
        EXPECT_EQ (engine.getLatencySamples(), latency) << r;
    }
}

TEST (CompressorEngine, UnpreparedLeavesTheBufferAndZeroesThePeak)
{
    CompressorEngine engine;
    auto buffer = bufferOf (noise (256, 0.9f, 1), 2);
    const auto original = buffer;
    // Unprepared, process leaves the buffer untouched (delay 0) and both readings at 0.
    engine.process (buffer, nullptr, enabledSettings (Vca));
    expectDelayedCopy (buffer, original, 0);
    EXPECT_EQ (engine.getPeakGainReductionDb(), 0.0f);
    EXPECT_EQ (engine.getGainReductionDb(), 0.0f);
}

struct DryPathCase
{
    const char* name;
    bool enabled;
    float mix;
    float makeupDb;
    int mode;
};

class CompressorDryPath : public ::testing::TestWithParam<DryPathCase>
{
};

// Out of circuit, or at mix 0 even with make-up and heavy compression, the output is the input
// delayed by the latency, bit for bit.
TEST_P (CompressorDryPath, IsTheInputDelayedByTheLatency)
{
    const auto c = GetParam();
    CompressorEngine engine;
    engine.prepare (rate, 512, 2);

    auto settings = enabledSettings (c.mode);
    settings.enabled = c.enabled;
    settings.mix = c.mix;
    settings.makeupDb = c.makeupDb;
    // At -50 dB the 0.9-peak noise would be compressed hard, yet the output must still be the
    // input delayed by 49, exactly.
    settings.thresholdDb = -50.0f;

    const auto input = bufferOf (noise (4000, 0.9f, 2), 2);
    const auto run = runEngine (engine, input, settings, 512);
    expectDelayedCopy (run.output, input, latency);
}

INSTANTIATE_TEST_SUITE_P (CompressorEngine, CompressorDryPath,
                          ::testing::Values (DryPathCase { "disabledFet", false, 1.0f, 12.0f, Fet },
                                             DryPathCase { "disabledVca", false, 1.0f, 0.0f, Vca },
                                             DryPathCase { "mixZeroFet", true, 0.0f, 18.0f, Fet },
                                             DryPathCase { "mixZeroTube", true, 0.0f, 18.0f, Tube },
                                             DryPathCase { "mixZeroVca", true, 0.0f, 18.0f, Vca }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (CompressorEngine, DisabledStillReadsNoGainReduction)
{
    CompressorEngine engine;
    engine.prepare (rate, 512, 2);
    auto settings = enabledSettings (Vca);
    settings.enabled = false;
    settings.thresholdDb = -60.0f;
    // Even far over a -60 dB threshold, a disabled engine reads 0 for both meters.
    const auto run = runEngine (engine, bufferOf (noise (4096, 0.9f, 4), 2), settings, 512);
    EXPECT_EQ (run.peakReadings.back(), 0.0f);
    EXPECT_EQ (run.lastReadings.back(), 0.0f);
}

TEST (CompressorEngine, MakeupRaisesTheWetSignalOnly)
{
    struct Case
    {
        int mode;
        float mix;
        float tolerance;
    };

    for (const auto c : { Case { Vca, 1.0f, 1.0e-6f }, Case { Vca, 0.5f, 1.0e-6f }, Case { Fet, 1.0f, 2.0e-3f }, Case { Tube, 1.0f, 2.0e-3f } })
    {
        CompressorEngine engine;
        engine.prepare (rate, 512, 1);
        auto settings = enabledSettings (c.mode);
        // The 0.01 peak is -40 dB, below a 0 dB threshold.
        settings.thresholdDb = 0.0f; // a -40 dB signal is far below: no reduction
        settings.makeupDb = 6.0f;
        settings.mix = c.mix;

        const auto input = bufferOf (sine (8192, 1000.0, rate, 0.01f), 1);
        const auto run = runEngine (engine, input, settings, 512);
        // +6 dB is 10^0.3 ≈ 1.995. Make-up scales only the wet part, so at mix 0.5 the gain is 1 +
        // 0.995 × 0.5 ≈ 1.498. The tolerances are scaled by the 0.01 amplitude.
        const auto expectedGain = 1.0 + ((double) std::pow (10.0f, 0.3f) - 1.0) * c.mix;

        for (int i = 4096; i < 8192; ++i)
            ASSERT_NEAR (run.output.getSample (0, i), expectedGain * input.getSample (0, i - latency), c.tolerance * 0.01)
                << "mode " << c.mode << " mix " << c.mix << " sample " << i;

        // A zero peak reading confirms that nothing was reduced.
        EXPECT_EQ (run.peakReadings.back(), 0.0f);
    }
}

TEST (CompressorEngine, HalfMixAtZeroReductionIsFlat)
{
    // Dry and wet must be aligned, or half mix would comb-filter.
    for (const auto mode : { Fet, Tube, Vca })
        for (const auto hz : { 60.0, 1000.0, 5000.0, 12000.0, 18000.0 })
        {
            CompressorEngine engine;
            engine.prepare (rate, 1024, 1);
            auto settings = enabledSettings (mode);
            settings.thresholdDb = 0.0f;
            settings.mix = 0.5f;

            const auto input = bufferOf (sine (16384, hz, rate, 0.01f), 1);
            const auto run = runEngine (engine, input, settings, 1024);
            // Half mix must be within 0.05 dB of flat at each test frequency for each character.
            // The amplitudes are measured from sample 4096 on.
            const auto gain = amplitudeAt (run.output, 0, hz, 4096, 16384) / amplitudeAt (input, 0, hz, 4096, 16384);
            EXPECT_NEAR (toDb (gain), 0.0, 0.05) << "mode " << mode << " at " << hz << " Hz";
        }
}

TEST (CompressorEngine, KeyListenOutputsTheDelayedFilteredKey)
{
    CompressorEngine engine;
    engine.prepare (rate, 512, 2);
    auto settings = enabledSettings (Fet);
    settings.keyListen = true;
    settings.scHpfHz = 150.0f;
    settings.scGainDb = 6.0f;
    settings.thresholdDb = -40.0f;

    const auto input = bufferOf (noise (4096, 0.4f, 5), 2);
    const auto run = runEngine (engine, input, settings, 512);

    // Reference: the key gain, then a one-pole high-pass at the cutoff.
    const auto keyGain = std::pow (10.0, 6.0 / 20.0);
    // 1 − e^(−2π × 150 / 48000) ≈ 0.0194 is the one-pole low-pass coefficient. The high-pass is
    // the gained key minus its low-passed copy.
    const auto smoothing = 1.0 - std::exp (-twoPi * 150.0 / rate);

    for (int ch = 0; ch < 2; ++ch)
    {
        double low = 0.0;

        for (int i = 0; i + latency < 4096; ++i)
        {
            const auto key = keyGain * input.getSample (ch, i);
            low += (key - low) * smoothing;
            // The key is raised by 10^0.3 ≈ 1.995, and reference sample i must appear at output i
            // + 49 within 1e-4.
            ASSERT_NEAR (run.output.getSample (ch, i + latency), key - low, 1.0e-4) << ch << " " << i;
        }
    }
}

TEST (CompressorEngine, KeyListenFadesInOverEightMilliseconds)
{
    CompressorEngine engine;
    engine.prepare (rate, 4096, 1);
    auto settings = enabledSettings (Vca);
    settings.mix = 0.0f;
    settings.scGainDb = -20.0f; // the key is the main input 20 dB down
    const auto input = bufferOf (std::vector<float> (4096, 0.25f), 1);
    // A first run with key listening off settles the engine. At mix 0 its output is the delayed
    // constant 0.25.
    runEngine (engine, input, settings, 4096);

    settings.keyListen = true;
    const auto run = runEngine (engine, input, settings, 4096);
    // 8 ms at 48 kHz is 384 samples. Output i moves (i + 1) / 384 of the way from 0.25 to the key
    // level 0.025 (20 dB down). At i = 192 that is 0.25 − 0.225 × 193 / 384 ≈ 0.137, and the key
    // level is reached at i = 383.
    const auto fadeLength = 384.0f; // 8 ms

    for (const auto i : { 0, 96, 192, 300, 383, 384, 2000 })
    {
        const auto amount = std::min ((float) (i + 1) / fadeLength, 1.0f);
        EXPECT_NEAR (run.output.getSample (0, i), 0.25f + (0.025f - 0.25f) * amount, 1.0e-5f) << i;
    }
}

TEST (CompressorEngine, ExternalKeyOnlyWhenSelectedAndSupplied)
{
    const auto main = bufferOf (sine (4096, 500.0, rate, 0.05f), 2);
    const auto key = bufferOf (noise (4096, 0.7f, 6), 2);

    struct Case
    {
        const char* name;
        bool externalSc;
        bool supplyKey;
        bool expectExternal;
    };

    // Key listening plays the external key only when it is both selected and supplied; otherwise
    // it plays the main input. Either way the output is expected to be the delayed signal within
    // 1e-6.
    for (const auto c : { Case { "selected and supplied", true, true, true }, Case { "not selected", false, true, false },
                          Case { "selected without a key", true, false, false } })
    {
        CompressorEngine engine;
        engine.prepare (rate, 512, 2);
        auto settings = enabledSettings (Vca);
        settings.externalSc = c.externalSc;
        settings.keyListen = true;

        SCOPED_TRACE (c.name);
        const auto run = runEngine (engine, main, settings, 512, c.supplyKey ? &key : nullptr);
        expectDelayedCopy (run.output, c.expectExternal ? key : main, latency, 1.0e-6f);
    }
}

TEST (CompressorEngine, ExternalKeyDrivesTheGainReduction)
{
    const auto quietMain = bufferOf (sine (9600, 500.0, rate, 0.01f), 2);
    // A 0.9-peak mono key at 200 Hz against a 0.01 stereo main with a -30 dB threshold.
    const auto loudKey = bufferOf (sine (9600, 200.0, rate, 0.9f), 1); // mono key on a stereo main

    for (const auto mode : { Fet, Tube, Vca })
    {
        auto settings = enabledSettings (mode);
        settings.thresholdDb = -30.0f;
        settings.externalSc = true;

        CompressorEngine keyed;
        keyed.prepare (rate, 512, 2);
        const auto keyedRun = runEngine (keyed, quietMain, settings, 512, &loudKey);
        // The key must produce more than 10 dB of reduction. Channel 1 must end more than 6 dB
        // down, so the mono key reduces both channels.
        EXPECT_GT (keyedRun.peakReadings.back(), 10.0f) << mode;
        EXPECT_LT (peakOf (keyedRun.output, 1, 8000, 9600), 0.01f * 0.5f) << mode;

        CompressorEngine unkeyed;
        unkeyed.prepare (rate, 512, 2);
        // Without the key, the -40 dB main stays below the threshold and the peak reading is 0.
        EXPECT_EQ (runEngine (unkeyed, quietMain, settings, 512).peakReadings.back(), 0.0f) << mode;
    }
}

TEST (CompressorEngine, ShortSidechainGivesSilenceBeyondItsEnd)
{
    CompressorEngine engine;
    engine.prepare (rate, 512, 1);
    auto settings = enabledSettings (Vca);
    settings.externalSc = true;
    settings.keyListen = true;

    const auto main = bufferOf (std::vector<float> (512, 0.3f), 1);
    // A 100-sample key against a 512-sample block.
    const auto key = bufferOf (std::vector<float> (100, -0.6f), 1);

    // Prime with a full-length key so the ramps are settled on the external key.
    auto fullKey = bufferOf (std::vector<float> (512, -0.6f), 1);
    runEngine (engine, main, settings, 512, &fullKey);

    auto block = main;
    engine.process (block, &key, settings);

    for (int i = 0; i < 512; ++i)
    {
        // This block is samples 512 to 1023 of the stream, so output i shows key position i − 49 +
        // 512. The key covers 512 to 611, so samples up to 148 carry −0.6 (0 to 48 from the primed
        // key) and samples from 149 on are silent.
        const auto keyIndex = i - latency + 512; // position in the key stream
        const auto expected = keyIndex < 512 + 100 ? -0.6f : 0.0f;
        ASSERT_NEAR (block.getSample (0, i), expected, 1.0e-6f) << i;
    }
}

TEST (CompressorEngine, ReductionStepLandsOnTheSameSampleForVcaAndFet)
{
    // A key step computes the same reduction in each character's own time; what must agree is
    // where the reduction computed for input sample i is applied: output sample i + latency.
    constexpr int length = 9600;
    constexpr int keyStart = 4800;

    // A quarter-rate sine at 45 degrees: every sample has the same magnitude, so the output
    // shows the gain of each sample.
    std::vector<float> mainSignal (length);

    for (int i = 0; i < length; ++i)
        mainSignal[(size_t) i] = 0.01f * (float) std::sin (0.5 * 3.141592653589793 * (i + 0.5));

    const auto main = bufferOf (mainSignal, 1);
    std::vector<float> keySignal (length, 0.0f);
    std::fill (keySignal.begin() + keyStart, keySignal.end(), 0.5f);
    const auto key = bufferOf (keySignal, 1);

    std::vector<int> appliedDelays;

    for (const auto mode : { Vca, Fet })
    {
        CompressorEngine engine;
        // Prepared for and run at one sample per call, so lastReadings[n] is the reduction after
        // input sample n.
        engine.prepare (rate, 1, 1);
        auto settings = enabledSettings (mode);
        settings.thresholdDb = -40.0f;
        settings.externalSc = true;
        settings.fet = { 20.0f, 0.8f, 250.0f };
        settings.vca = { 20.0f, 0.1f, 180.0f };

        const auto run = runEngine (engine, main, settings, 1, &key); // one reading per sample

        // computed is the first input sample whose reading passes 6.5 dB; applied is the first
        // output sample from the key start that falls below half its delayed dry level. The
        // difference must be about 49 for the VCA, and the FET's within 2 of the VCA's.
        const auto computed = (int) (std::find_if (run.lastReadings.begin(), run.lastReadings.end(),
                                                   [] (float g) { return g > 6.5f; })
                                     - run.lastReadings.begin());
        int applied = length;

        for (int i = keyStart; i < length; ++i)
        {
            const auto dry = std::abs (main.getSample (0, i - latency));

            if (std::abs (run.output.getSample (0, i)) < 0.5f * dry)
            {
                applied = i;
                break;
            }
        }

        ASSERT_LT (computed, length) << mode;
        appliedDelays.push_back (applied - computed);
    }

    EXPECT_NEAR (appliedDelays[0], latency, 2);
    EXPECT_NEAR (appliedDelays[1], appliedDelays[0], 2);
}

TEST (CompressorEngine, CharacterChangeCrossfadesTheReadingWithSmoothstep)
{
    // Only the VCA reduces (FET at ratio 1), so the reading shows the VCA weight.
    CompressorEngine engine;
    engine.prepare (rate, 1, 1);
    auto settings = enabledSettings (Fet);
    settings.thresholdDb = -30.0f;
    // At ratio 1 the FET reduces nothing, so every dB read comes from the VCA's weight in the mix.
    settings.fet.ratio = 1.0f;
    settings.vca.ratio = 4.0f;

    const auto level = bufferOf (std::vector<float> (48000, 0.5f), 1);
    const auto settled = runEngine (engine, level, settings, 4800);
    EXPECT_NEAR (settled.lastReadings.back(), 0.0f, 1.0e-6f);

    settings.mode = Vca;
    const auto fade = runEngine (engine, bufferOf (std::vector<float> (1200, 0.5f), 1), settings, 1);
    const auto vcaReduction = fade.lastReadings.back();
    // 0.5 is −6.0206 dB, which is 23.98 dB over −30. At ratio 4 that is 23.98 × 0.75 ≈ 17.98 dB.
    EXPECT_NEAR (vcaReduction, (-6.0206f + 30.0f) * 0.75f, 0.01f);

    for (const auto position : { 0, 240, 480, 720, 959 })
    {
        // The fade takes 960 samples (20 ms). The VCA weight at p = position / 960 is the
        // smoothstep (3 − 2p)p²: for example 0.15625 at 240 and 0.5 at 480.
        const auto p = (float) position / 960.0f;
        EXPECT_NEAR (fade.lastReadings[(size_t) position], vcaReduction * (3.0f - 2.0f * p) * p * p, 0.01f) << position;
    }

    // Back to FET halfway through a fade: the new fade starts from the weights reached.
    CompressorEngine turning;
    turning.prepare (rate, 1, 1);
    settings.mode = Fet;
    runEngine (turning, level, settings, 4800);
    settings.mode = Vca;
    // 480 samples in, halfway, the smoothstep is 0.5, so the VCA weight reached is about 0.5.
    const auto firstHalf = runEngine (turning, bufferOf (std::vector<float> (480, 0.5f), 1), settings, 1);
    settings.mode = Fet;
    const auto back = runEngine (turning, bufferOf (std::vector<float> (1200, 0.5f), 1), settings, 1);

    const auto reached = firstHalf.lastReadings.back() / vcaReduction;
    EXPECT_NEAR (reached, 0.5f, 0.01f);
    EXPECT_NEAR (back.lastReadings[0], firstHalf.lastReadings.back(), 0.01f); // no jump
    // The fade back starts from that weight, so halfway back the VCA weight is 0.5 × 0.5 = 0.25 of
    // full, and after 1200 samples it is 0.
    EXPECT_NEAR (back.lastReadings[480], vcaReduction * reached * 0.5f, 0.02f);
    EXPECT_NEAR (back.lastReadings.back(), 0.0f, 1.0e-6f);
}

TEST (CompressorEngine, PeakReadingCoversTheBlockAndLastReadingItsEnd)
{
    CompressorEngine engine;
    engine.prepare (rate, 24000, 1);
    auto settings = enabledSettings (Vca);
    settings.thresholdDb = -30.0f;
    settings.vca = { 4.0f, 1.0f, 20.0f };

    std::vector<float> burst (24000, 0.0f);
    // 2400 samples (50 ms) at full scale, then silence, all in one 24000-sample block.
    std::fill (burst.begin(), burst.begin() + 2400, 1.0f);
    const auto run = runEngine (engine, bufferOf (burst, 1), settings, 24000);
    // Full scale is 30 dB over the threshold; × 0.75 gives the 22.5 dB peak reached during the
    // burst. By the block's end the reduction has fallen under 1 dB.
    EXPECT_NEAR (run.peakReadings[0], 30.0f * 0.75f, 0.1f);
    EXPECT_LT (run.lastReadings[0], 1.0f);
}

//==============================================================================
struct EquivalentSettingsCase
{
    const char* name;
    CompressorSettings odd;
    CompressorSettings plain;
};

// Builds enabled VCA settings at −30 dB, then applies the case's change.
CompressorSettings with (std::function<void (CompressorSettings&)> change)
{
    auto s = enabledSettings (Vca);
    s.thresholdDb = -30.0f;
    change (s);
    return s;
}

class CompressorSanitising : public ::testing::TestWithParam<EquivalentSettingsCase>
{
};

TEST_P (CompressorSanitising, OddSettingsActLikeTheirSaneValues)
{
    const auto& c = GetParam();
    const auto input = bufferOf (noise (6000, 0.8f, 8), 2);
    CompressorEngine odd, plain;
    odd.prepare (rate, 512, 2);
    plain.prepare (rate, 512, 2);

    const auto oddRun = runEngine (odd, input, c.odd, 512);
    const auto plainRun = runEngine (plain, input, c.plain, 512);
    // The odd and plain settings must give bit-identical outputs and identical readings block by
    // block.
    expectDelayedCopy (oddRun.output, plainRun.output, 0);
    EXPECT_EQ (oddRun.lastReadings, plainRun.lastReadings);
}

// What the cases pin down: a NaN threshold acts as −18 and −90 as −60. Mix is held to 0..1, with
// infinity as 1. A tiny high-pass is off, and a negative one is 20 Hz. Key gain is capped at 20 dB
// and NaN make-up is 0. Modes out of range go to the nearest end. Non-finite VCA settings and
// out-of-range FET settings take the values shown.
INSTANTIATE_TEST_SUITE_P (
    CompressorEngine, CompressorSanitising,
    ::testing::Values (
        EquivalentSettingsCase { "nanThreshold", with ([] (auto& s) { s.thresholdDb = nan; }), with ([] (auto& s) { s.thresholdDb = -18.0f; }) },
        EquivalentSettingsCase { "lowThreshold", with ([] (auto& s) { s.thresholdDb = -90.0f; }), with ([] (auto& s) { s.thresholdDb = -60.0f; }) },
        EquivalentSettingsCase { "infiniteMix", with ([] (auto& s) { s.mix = inf; }), with ([] (auto& s) { s.mix = 1.0f; }) },
        EquivalentSettingsCase { "negativeMix", with ([] (auto& s) { s.mix = -2.0f; }), with ([] (auto& s) { s.mix = 0.0f; }) },
        EquivalentSettingsCase { "tinyHpfIsOff", with ([] (auto& s) { s.keyListen = true; s.scHpfHz = 0.00000001f; }),
                                 with ([] (auto& s) { s.keyListen = true; s.scHpfHz = 0.0f; }) },
        EquivalentSettingsCase { "negativeHpf", with ([] (auto& s) { s.keyListen = true; s.scHpfHz = -5.0f; }),
                                 with ([] (auto& s) { s.keyListen = true; s.scHpfHz = 20.0f; }) },
        EquivalentSettingsCase { "hugeKeyGain", with ([] (auto& s) { s.scGainDb = 300.0f; }), with ([] (auto& s) { s.scGainDb = 20.0f; }) },
        EquivalentSettingsCase { "nanMakeup", with ([] (auto& s) { s.makeupDb = nan; }), with ([] (auto& s) { s.makeupDb = 0.0f; }) },
        EquivalentSettingsCase { "modeAbove", with ([] (auto& s) { s.mode = 7; }), with ([] (auto& s) { s.mode = Vca; }) },
        EquivalentSettingsCase { "modeBelow", with ([] (auto& s) { s.mode = -3; }), with ([] (auto& s) { s.mode = Fet; }) },
        EquivalentSettingsCase { "nanCharacter", with ([] (auto& s) { s.vca = { nan, inf, -inf }; }),
                                 with ([] (auto& s) { s.vca = { 2.0f, 18.0f, 180.0f }; }) },
        EquivalentSettingsCase { "fetOutOfRange", with ([] (auto& s) { s.mode = Fet; s.fet = { 50.0f, 5.0f, 1.0f }; }),
                                 with ([] (auto& s) { s.mode = Fet; s.fet = { 20.0f, 0.8f, 50.0f }; }) }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
TEST (CompressorEngine, NonFiniteSamplesActAsSilence)
{
    for (const auto mode : { Fet, Tube, Vca })
    {
        auto signal = noise (6000, 0.8f, 10);
        auto keySignal = noise (6000, 0.8f, 11);
        auto cleaned = signal;
        auto cleanedKey = keySignal;

        for (const auto i : { 100, 101, 2000, 3001, 4500 })
        {
            // Five samples (100 and 101 adjacent) are NaN or −inf in the main and +inf 50 samples
            // later in the key. The clean copies hold 0 there, and the outputs must match exactly.
            signal[(size_t) i] = i % 2 == 0 ? nan : -inf;
            cleaned[(size_t) i] = 0.0f;
            keySignal[(size_t) i + 50] = inf;
            cleanedKey[(size_t) i + 50] = 0.0f;
        }

        auto settings = enabledSettings (mode);
        settings.thresholdDb = -30.0f;
        settings.externalSc = true;
        settings.mix = 0.7f;

        CompressorEngine dirty, clean;
        dirty.prepare (rate, 512, 2);
        clean.prepare (rate, 512, 2);
        const auto dirtyKey = bufferOf (keySignal, 2);
        const auto cleanKey = bufferOf (cleanedKey, 2);
        const auto dirtyRun = runEngine (dirty, bufferOf (signal, 2), settings, 512, &dirtyKey);
        const auto cleanRun = runEngine (clean, bufferOf (cleaned, 2), settings, 512, &cleanKey);
        expectDelayedCopy (dirtyRun.output, cleanRun.output, 0);
        SCOPED_TRACE (mode);
    }
}

TEST (CompressorEngine, HoldsEveryOutputWithinSixtyFour)
{
    for (const auto mode : { Fet, Tube, Vca })
        for (const auto keyListen : { false, true })
        {
            CompressorEngine engine;
            engine.prepare (rate, 512, 2);
            auto settings = enabledSettings (mode);
            settings.makeupDb = 18.0f;
            settings.scGainDb = 20.0f;
            settings.thresholdDb = 0.0f;
            settings.keyListen = keyListen;

            // ±1e7 noise with +18 dB make-up and +20 dB key gain. Every output must be finite and
            // within ±64, yet above 1, and the peak reading must not exceed 30 dB.
            auto signal = noise (4096, 1.0e7f, 12);
            const auto run = runEngine (engine, bufferOf (signal, 2), settings, 512);
            float peak = 0.0f;

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 4096; ++i)
                {
                    ASSERT_TRUE (std::isfinite (run.output.getSample (ch, i)));
                    peak = std::max (peak, std::abs (run.output.getSample (ch, i)));
                }

            EXPECT_LE (peak, 64.0f) << mode << " " << keyListen;
            EXPECT_GT (peak, 1.0f) << mode << " " << keyListen;
            EXPECT_LE (run.peakReadings.back(), 30.0f);
        }
}

TEST (CompressorEngine, FirstCallAfterPrepareOrResetAppliesSettingsAtOnce)
{
    const auto input = bufferOf (noise (2048, 0.01f, 13), 2); // far below every threshold here
    auto settings = enabledSettings (Vca);
    settings.mix = 0.0f;
    settings.makeupDb = 12.0f;

    CompressorEngine engine;
    engine.prepare (rate, 512, 2);

    // The prepare values are mix 1 and enable 0; the first call jumps to the settings, so mix 0
    // holds from the first sample.
    expectDelayedCopy (runEngine (engine, input, settings, 512).output, input, latency);

    // A later change glides: mix 0 -> 1 with +12 dB takes 20 ms, so it is not there at once.
    settings.mix = 1.0f;
    settings.thresholdDb = 0.0f;
    auto block = bufferOf (std::vector<float> (2048, 0.01f), 2);
    engine.process (block, nullptr, settings);
    const auto gainAt = [&] (int i) { return block.getSample (0, i) / 0.01f; };
    const auto makeup = std::pow (10.0f, 0.6f);
    // The mix 0 → 1 glide, with +12 dB (10^0.6 ≈ 3.981), takes 960 samples. Output 59 is the 60th
    // step: 1 + 2.981 × 60 / 960 ≈ 1.186.
    EXPECT_NEAR (gainAt (latency + 10), 1.0f + (makeup - 1.0f) * (float) (latency + 11) / 960.0f, 1.0e-3f);
    // From sample 960 + 59 on, the full make-up applies.
    EXPECT_NEAR (gainAt (latency + 960 + 10), makeup, 1.0e-3f);

    // After reset the engine behaves exactly like a freshly prepared one, whatever came before.
    const auto loud = bufferOf (noise (4096, 0.8f, 19), 2);
    settings.thresholdDb = -40.0f;
    runEngine (engine, loud, settings, 512);
    settings.mode = Fet;
    runEngine (engine, loud, settings, 512);

    auto other = enabledSettings (Tube);
    other.thresholdDb = -40.0f;
    // Reset follows FET and VCA runs with reductions under way. A fresh engine running Tube must
    // compress by more than 10 dB, so the match is not a comparison of untouched signals.
    engine.reset();
    CompressorEngine fresh;
    fresh.prepare (rate, 512, 2);
    const auto afterReset = runEngine (engine, loud, other, 512);
    const auto freshRun = runEngine (fresh, loud, other, 512);
    EXPECT_GT (freshRun.peakReadings.back(), 10.0f);
    expectDelayedCopy (afterReset.output, freshRun.output, 0);
    EXPECT_EQ (afterReset.lastReadings, freshRun.lastReadings);
}

TEST (CompressorEngine, ResetKeepsTheLastReadingAndZeroesThePeak)
{
    CompressorEngine engine;
    engine.prepare (rate, 512, 1);
    auto settings = enabledSettings (Vca);
    settings.thresholdDb = -40.0f;
    // 100 ms of 0.5 (−6 dB) over a −40 dB threshold, so the reading is well above 5 dB.
    runEngine (engine, bufferOf (std::vector<float> (4800, 0.5f), 1), settings, 512);
    const auto last = engine.getGainReductionDb();
    EXPECT_GT (last, 5.0f);
    engine.reset();
    EXPECT_EQ (engine.getGainReductionDb(), last);
    EXPECT_EQ (engine.getPeakGainReductionDb(), 0.0f);
}

TEST (CompressorEngine, ExtraChannelsAreCleared)
{
    CompressorEngine engine;
    engine.prepare (rate, 512, 1);
    auto buffer = bufferOf (noise (512, 0.5f, 14), 2);
    // Prepared for one channel, given two: channel 1 is cleared, and channel 0 is silent for 49
    // samples before the delayed signal appears.
    engine.process (buffer, nullptr, enabledSettings (Vca));
    EXPECT_EQ (peakOf (buffer, 1, 0, 512), 0.0f);
    EXPECT_EQ (peakOf (buffer, 0, 0, latency), 0.0f);
    EXPECT_GT (peakOf (buffer, 0, latency, 512), 0.1f);
}

TEST (CompressorEngine, BlocksLongerThanPreparedAreWorkedInPieces)
{
    // A block longer than the prepared size gives the same result as a large preparation.
    const auto input = bufferOf (noise (3000, 0.8f, 15), 2);
    // The key is 100 samples shorter than the input, so the last samples of the 3000-sample block
    // come without a key.
    const auto key = bufferOf (noise (2900, 0.8f, 16), 1);

    for (const auto mode : { Fet, Tube, Vca })
    {
        auto settings = enabledSettings (mode);
        settings.thresholdDb = -30.0f;
        settings.externalSc = true;

        CompressorEngine small, large;
        small.prepare (rate, 64, 2);
        large.prepare (rate, 4096, 2);
        // The same 3000-sample block goes into an engine prepared for 64 and one prepared for
        // 4096. Outputs within 1e-6 and equal readings show the split into pieces changes nothing.
        const auto smallRun = runEngine (small, input, settings, 3000, &key);
        const auto largeRun = runEngine (large, input, settings, 3000, &key);
        expectDelayedCopy (smallRun.output, largeRun.output, 0, 1.0e-6f);
        EXPECT_EQ (smallRun.lastReadings, largeRun.lastReadings) << mode;
        EXPECT_EQ (smallRun.peakReadings, largeRun.peakReadings) << mode;
    }
}

TEST (CompressorEngine, ProcessingAllocatesNothing)
{
    CompressorEngine engine;
    engine.prepare (rate, 8192, 2);
    auto buffer = bufferOf (noise (8192, 0.8f, 17), 2);
    const auto key = bufferOf (noise (8192, 0.8f, 18), 2);
    auto settings = enabledSettings (Fet);
    settings.thresholdDb = -30.0f;
    settings.externalSc = true;

    // Everything allocated before this read, the engine's preparation and the buffers included, is
    // left out of the count. process works on the buffer in place.
    const auto before = allocationCount.load();

    for (const auto mode : { Fet, Tube, Vca, Fet })
    {
        // Changing the mode on each pass keeps character fades running, so both colour stages are
        // exercised, with and without a key.
        settings.mode = mode; // character fades run both colour stages
        engine.process (buffer, &key, settings);
        engine.process (buffer, nullptr, settings);
    }

    // reset and the call after it must not allocate either.
    engine.reset();
    engine.process (buffer, &key, settings);
    EXPECT_EQ (allocationCount.load() - before, 0);
}
} // namespace
} // namespace rwgl7304
