/*
 * Tests the two compressor colour stages and their per-channel models. For the FET model it checks
 * that the precomputed control and correction tables split 30 dB over 512 steps, that the divider
 * gain curve falls with the control, the settled attenuation of a sine, bit-exact pass-through at
 * zero reduction and non-finite input treated as silence. The tube model must follow small-signal
 * reductions and compress hot peaks further. A typed suite then runs the same stage checks on
 * FetColourStage and TubeColourStage: 49 samples of latency, zero reduction giving the delayed
 * input, silence when unprepared, without a reduction array or given an oversized block, the
 * control landing on its own sample, and bounded finite output.
 */
#include "CompressorTestSignals.h"
#include "dsp/compressor/CompressorGainComputers.h"
#include "dsp/compressor/FetColourStage.h"
#include "dsp/compressor/TubeColourStage.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>

namespace rwgl7304
{
namespace
{
using namespace compressortest;

TEST (FetChannelModel, TablesSpanThirtyDbAtFortyEightKilohertz)
{
    FetChannelModel model;
    // Prepared at 96 kHz, the rate of a 48 kHz engine's oversampled path.
    model.prepare (96000.0);

    EXPECT_NEAR (model.getControl (0), 0.0000019f, 1.0e-7f);
    EXPECT_NEAR (model.getCorrection (0), 1.00013f, 2.0e-5f);
    // At entry 512 the target is 10^-1.5 ≈ 0.0316. A correction of 0.377 there means the divider
    // alone gives about 0.0316 / 0.377 ≈ 0.084 at full control.
    EXPECT_NEAR (model.getControl (512), 0.9999981f, 1.0e-7f);
    EXPECT_NEAR (model.getCorrection (512), 0.37675f, 2.0e-5f);

    // Each entry's control, corrected, gives exactly its share of the 30 dB.
    for (int i = 0; i < FetChannelModel::tableSize; ++i)
    {
        // 1.5 = 30 / 20, so entry i asks for 30 × i / 512 dB of reduction, about 0.0586 dB per
        // entry.
        const auto wanted = std::pow (10.0, -1.5 * i / 512.0);
        EXPECT_NEAR (fetDividerGain (model.getControl (i)) * model.getCorrection (i), wanted, wanted * 1.0e-5) << i;

        if (i > 0)
        {
            // The control must never decrease along the table.
            EXPECT_GE (model.getControl (i), model.getControl (i - 1)) << i;
        }
    }
}

TEST (FetChannelModel, DividerGainIsOneAtRestAndFallsWithTheControl)
{
    // At rest the divider is 1 within 2e-4. Controls below 0 and above 1 give exactly the gain at
    // 0 and at 1, and between them each 0.05 step must lower the gain.
    EXPECT_NEAR (fetDividerGain (0.0f), 1.0f, 2.0e-4f);
    EXPECT_NEAR (fetDividerGain (-1.0f), fetDividerGain (0.0f), 0.0f);
    EXPECT_EQ (fetDividerGain (2.0f), fetDividerGain (1.0f));

    for (float control = 0.05f; control <= 1.0f; control += 0.05f)
        EXPECT_LT (fetDividerGain (control), fetDividerGain (control - 0.05f)) << control;
}

struct FetAttenuationCase
{
    float controlDb, peak, expectedDb, toleranceDb;
};

class FetModelAttenuation : public ::testing::TestWithParam<FetAttenuationCase>
{
};

// The model at 96 kHz (a 48 kHz engine) on a settled 1 kHz sine: small signals get the table's
// exact gain, large ones a little less reduction.
TEST_P (FetModelAttenuation, MatchesItsControl)
{
    const auto c = GetParam();
    FetChannelModel model;
    model.prepare (96000.0);

    // One second of 1 kHz sine. Only the second half (from sample 48000) is measured, so the model
    // has settled.
    const auto input = sine (96000, 1000.0, 96000.0, c.peak);
    float peak = 0.0f;

    for (int i = 0; i < (int) input.size(); ++i)
    {
        const auto y = model.processSample (input[(size_t) i], c.controlDb);

        if (i >= 48000)
            peak = std::max (peak, std::abs (y));
    }

    EXPECT_NEAR (toDb (peak / c.peak), -c.expectedDb, c.toleranceDb);
}

// At peak 0.01 the attenuation matches the control within 0.05 dB. At peak 0.5 a 6 dB control
// gives about 5.96 dB, and 0 dB passes within 1e-6 dB.
INSTANTIATE_TEST_SUITE_P (FetChannelModel, FetModelAttenuation,
                          ::testing::Values (FetAttenuationCase { 30.0f, 0.01f, 30.0f, 0.05f },
                                             FetAttenuationCase { 10.0f, 0.01f, 10.0f, 0.05f },
                                             FetAttenuationCase { 6.0f, 0.5f, 5.96f, 0.05f },
                                             FetAttenuationCase { 0.0f, 0.5f, 0.0f, 1.0e-6f }));

TEST (FetChannelModel, ZeroReductionPassesTheSampleUnchanged)
{
    FetChannelModel model;
    model.prepare (96000.0);

    for (const auto x : noise (1000, 2.0f, 3))
        EXPECT_EQ (model.processSample (x, 0.0f), x);

    // 100 comes out as 64: the output limit applies even with no reduction.
    EXPECT_EQ (model.processSample (100.0f, 0.0f), 64.0f);

    // A non-finite sample is taken as silence, memories and all.
    auto twin = model;
    EXPECT_EQ (model.processSample (std::numeric_limits<float>::quiet_NaN(), 12.0f), twin.processSample (0.0f, 12.0f));
    EXPECT_EQ (model.processSample (0.3f, 12.0f), twin.processSample (0.3f, 12.0f));
}

TEST (TubeChannelState, SmallSignalsFollowTheReductionAndLargeOnesSaturate)
{
    // Runs a fresh tube model on one second of a 1 kHz sine and returns the settled peak gain in
    // dB.
    auto settledGainDb = [] (float controlDb, float peak) {
        TubeChannelState state;
        state.prepare (96000.0);
        const auto input = sine (96000, 1000.0, 96000.0, peak);
        float out = 0.0f;

        for (int i = 0; i < (int) input.size(); ++i)
        {
            const auto y = state.processSample (input[(size_t) i], controlDb);

            if (i >= 48000)
                out = std::max (out, std::abs (y));
        }

        return toDb (out / peak);
    };

    // At peak 0.001 the gain follows the control within 0.05 dB. At 0 dB a 0.5 peak passes within
    // 1e-6 dB.
    EXPECT_NEAR (settledGainDb (10.0f, 0.001f), -10.0, 0.05);
    EXPECT_NEAR (settledGainDb (24.0f, 0.001f), -24.0, 0.05);
    EXPECT_NEAR (settledGainDb (0.0f, 0.5f), 0.0, 1.0e-6);
    EXPECT_LT (settledGainDb (24.0f, 40.0f), -24.2); // the tanh stage compresses hot peaks further
}

//==============================================================================
template <typename Stage>
class ColourStageTest : public ::testing::Test
{
};

using ColourStageTypes = ::testing::Types<FetColourStage, TubeColourStage>;
// Each typed test below runs once for FetColourStage and once for TubeColourStage.
TYPED_TEST_SUITE (ColourStageTest, ColourStageTypes);

TYPED_TEST (ColourStageTest, ReportsFortyNineSamplesAtAnyRate)
{
    for (const auto rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        TypeParam stage;
        // The latency reads 0 until prepare, then 49 at every rate.
        EXPECT_EQ (stage.getLatencyInSamples(), 0.0f);
        stage.prepare (rate, 512, 2);
        EXPECT_FLOAT_EQ (stage.getLatencyInSamples(), 49.0f) << rate;
    }
}

TYPED_TEST (ColourStageTest, ZeroReductionIsTheInputDelayedThroughTheFilters)
{
    // 4096 samples in 512-sample blocks. Only samples from 1024 on are checked, after the filters'
    // start-up, within 2e-3 of a 0.5-peak sine delayed by 49.
    constexpr int length = 4096;
    constexpr int latency = 49;
    TypeParam stage;
    stage.prepare (48000.0, 512, 2);

    const auto input = bufferOf (sine (length, 1000.0, 48000.0, 0.5f), 2);
    juce::AudioBuffer<float> output (2, length);
    juce::AudioBuffer<float> inBlock (2, 512);
    juce::AudioBuffer<float> outBlock (2, 512);
    const std::vector<float> noReduction (512, 0.0f);

    for (int offset = 0; offset < length; offset += 512)
    {
        for (int ch = 0; ch < 2; ++ch)
            inBlock.copyFrom (ch, 0, input, ch, offset, 512);

        // The reduction is passed as one dB value per sample, all 0 here, together with the
        // channel and sample counts.
        stage.process (inBlock, outBlock, noReduction.data(), 2, 512);

        for (int ch = 0; ch < 2; ++ch)
            output.copyFrom (ch, offset, outBlock, ch, 0, 512);
    }

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 1024; i < length; ++i)
            ASSERT_NEAR (output.getSample (ch, i), input.getSample (ch, i - latency), 2.0e-3f) << ch << " " << i;
}

TYPED_TEST (ColourStageTest, SilentWhenUnpreparedWithoutControlOrOverlong)
{
    const auto input = bufferOf (noise (64, 0.5f, 9), 2);
    const std::vector<float> reduction (128, 6.0f);
    juce::AudioBuffer<float> output (2, 128);

    TypeParam unprepared;
    // The output is zeroed and then marked with a 1, so the check sees the stage writing silence
    // rather than leaving the buffer alone.
    output.applyGain (0.0f);
    output.setSample (0, 0, 1.0f);
    unprepared.process (input, output, reduction.data(), 2, 64);
    EXPECT_EQ (peakOf (output, 0, 0, 64), 0.0f);

    TypeParam stage;
    stage.prepare (48000.0, 64, 2);
    output.setSample (1, 3, 1.0f);
    // Prepared, but with a null reduction pointer: channel 1, marked at sample 3, must come back
    // silent.
    stage.process (input, output, nullptr, 2, 64);
    EXPECT_EQ (peakOf (output, 1, 0, 64), 0.0f);

    // A block beyond the prepared size would overrun the oversampler: the stage refuses it.
    juce::AudioBuffer<float> longInput (2, 128);
    longInput.clear();
    longInput.setSample (0, 10, 1.0f);
    output.setSample (0, 5, 1.0f);
    // 128 samples against a preparation of 64: the whole output is silenced, the marker at 5
    // included, even though the input has an impulse at 10.
    stage.process (longInput, output, reduction.data(), 2, 128);
    EXPECT_EQ (peakOf (output, 0, 0, 128), 0.0f);
}

TYPED_TEST (ColourStageTest, ControlReachesTheSignalItWasComputedFrom)
{
    // A reduction step at input sample s attenuates the output from s + 49 on, the latency of
    // the signal path: the control delay makes up for the up-sampling filter.
    constexpr int length = 2048;
    constexpr int step = 1000;
    TypeParam stage;
    stage.prepare (48000.0, length, 1);

    // A 0.01-peak 750 Hz sine keeps the models in their small-signal range, where the reduction is
    // exact. The 20 dB step from sample 1000 means a gain of 0.1.
    const auto input = bufferOf (sine (length, 750.0, 48000.0, 0.01f), 1);
    std::vector<float> reduction (length, 0.0f);
    std::fill (reduction.begin() + step, reduction.end(), 20.0f);
    juce::AudioBuffer<float> output (1, length);
    stage.process (input, output, reduction.data(), 1, length);

    // Halfway to the 20 dB step (the filters smear it symmetrically) at the step plus latency.
    auto attenuationAt = [&] (int i) {
        double sumIn = 0.0, sumOut = 0.0;

        for (int k = i - 8; k <= i + 8; ++k)
        {
            sumIn += std::abs ((double) input.getSample (0, k - 49));
            sumOut += std::abs ((double) output.getSample (0, k));
        }

        return sumOut / sumIn;
    };

    // 40 samples before step + 49 (1009) the gain is still 1; 40 samples after (1089) it is 0.1.
    EXPECT_NEAR (attenuationAt (step + 49 - 40), 1.0, 0.02);
    EXPECT_NEAR (attenuationAt (step + 49 + 40), 0.1, 0.01);

    int crossing = 0;

    // The first output sample from the step on that falls below half its delayed input marks the
    // step. Inputs below 0.005 near zero crossings are skipped, and the sample must lie within 3
    // of 1049.
    for (int i = step; i < step + 120; ++i)
    {
        const auto expected = std::abs (input.getSample (0, i - 49));

        if (expected > 0.005f && std::abs (output.getSample (0, i)) < 0.5f * expected)
        {
            crossing = i;
            break;
        }
    }

    EXPECT_NEAR (crossing, step + 49, 3);
}

TYPED_TEST (ColourStageTest, OutputIsFiniteAndHeldUnderBadInput)
{
    TypeParam stage;
    stage.prepare (48000.0, 256, 2);
    juce::AudioBuffer<float> input (2, 256);
    juce::AudioBuffer<float> output (2, 256);
    std::vector<float> reduction (256, 12.0f);

    for (int i = 0; i < 256; ++i)
    {
        // Channel 0 is NaN on every 7th sample and 1e6 otherwise. Channel 1 is -inf on every 5th
        // and -1e6 otherwise. The reduction is NaN on every 3rd and 1e9 otherwise.
        input.setSample (0, i, i % 7 == 0 ? std::numeric_limits<float>::quiet_NaN() : 1.0e6f);
        input.setSample (1, i, i % 5 == 0 ? -std::numeric_limits<float>::infinity() : -1.0e6f);
        reduction[(size_t) i] = i % 3 == 0 ? std::numeric_limits<float>::quiet_NaN() : 1.0e9f;
    }

    // Four blocks, so any bad value carried in the filter state would show up in a later block.
    // Every output must be finite and within ±64.
    for (int block = 0; block < 4; ++block)
    {
        stage.process (input, output, reduction.data(), 2, 256);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
            {
                ASSERT_TRUE (std::isfinite (output.getSample (ch, i)));
                ASSERT_LE (std::abs (output.getSample (ch, i)), 64.0f);
            }
    }
}
} // namespace
} // namespace rwgl7304
