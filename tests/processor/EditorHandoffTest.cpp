/*
 * Tests the editor hand-off, both through RWGL7304AudioProcessor and on EditorHandoff alone. Meter
 * peaks are published per block and zeroed by the read that returns them. While the analyser is
 * on, a 4096-sample window per channel is pushed every 2048 samples into a FIFO that keeps four
 * frames. Each frame carries its sample rate, the prepare generation and the enable word. Ramp
 * inputs make every sample tell its stream position, so a frame's contents show the window it
 * holds. With the compressor bypassed, the output is the input delayed by the latency.
 */
#include "ProcessorTestUtilities.h"
#include "processor/EditorHandoff.h"

#include <limits>
#include <thread>
#include <vector>

namespace
{
using testutil::setParameter;

// Channel ch is filled with value * (ch + 1), so 0.25 gives 0.25 on channel 0 and 0.5 on channel
// 1.
void processConstant (RWGL7304AudioProcessor& processor, int channels, int samples, float value)
{
    juce::AudioBuffer<float> buffer (channels, samples);

    for (int ch = 0; ch < channels; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value * (float) (ch + 1), samples);

    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}

TEST (Meters, PeaksAreReadAndZeroedWithChannelClamping)
{
    auto processor = testutil::makePreparedProcessor();
    setParameter (*processor, "comp.bypass", 1.0f);
    processConstant (*processor, 2, 512, 0.25f);

    // An out-of-range channel is clamped: -3 reads channel 0 and 7 reads channel 1. Each read
    // zeroes its peak, so reading again gives 0.
    EXPECT_NEAR (processor->getInputPeakAndReset (-3), 0.25f, 1.0e-6f);
    EXPECT_EQ (processor->getInputPeakAndReset (0), 0.0f);
    EXPECT_NEAR (processor->getInputPeakAndReset (7), 0.5f, 1.0e-6f);
    EXPECT_EQ (processor->getInputPeakAndReset (1), 0.0f);

    // The output is the input delayed by the latency; a 512-sample block still reaches full level
    // when the latency is shorter than the block.
    ASSERT_LT (processor->getLatencySamples(), 512);
    EXPECT_NEAR (processor->getOutputPeakAndReset (1), 0.5f, 1.0e-5f);

    EXPECT_EQ (processor->getOutputPeakAndReset (1), 0.0f);
}

TEST (Meters, MonoBlocksPublishChannelZeroOnly)
{
    RWGL7304AudioProcessor processor;
    ASSERT_TRUE (processor.setBusesLayout (testutil::makeLayout (juce::AudioChannelSet::mono(), juce::AudioChannelSet::disabled())));
    processor.prepareToPlay (48000.0, 512);

    processConstant (processor, 1, 512, 0.125f);
    EXPECT_NEAR (processor.getInputPeakAndReset (0), 0.125f, 1.0e-6f);
    // A mono block never writes channel 1, so its peak stays 0.
    EXPECT_EQ (processor.getInputPeakAndReset (1), 0.0f);
}

TEST (Meters, SidechainAvailabilityFollowsTheBus)
{
    RWGL7304AudioProcessor processor;
    EXPECT_FALSE (processor.isSidechainInputAvailable());

    ASSERT_TRUE (processor.setBusesLayout (testutil::makeLayout (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono())));
    EXPECT_TRUE (processor.isSidechainInputAvailable());
}

TEST (Analyser, EnableWordSequence)
{
    RWGL7304AudioProcessor processor;
    // Each real switch changes the word and a repeated call leaves it alone; the word is odd while
    // on and even while off.
    const std::pair<bool, int> steps[] = { { true, 3 }, { false, 4 }, { true, 7 }, { true, 7 }, { false, 8 }, { false, 8 } };

    for (const auto& [enabled, word] : steps)
    {
        processor.setAnalyserEnabled (enabled);
        EXPECT_EQ (processor.analyserEnableWord.load(), word);
    }
}

struct AnalyserFixture : public ::testing::Test
{
    void SetUp() override
    {
        processor = testutil::makePreparedProcessor();
        setParameter (*processor, "comp.bypass", 1.0f);
    }

    /** Processes a ramp so that every sample tells its position in the stream. */
    void processRamp (int samples)
    {
        juce::AudioBuffer<float> buffer (2, samples);

        for (int i = 0; i < samples; ++i)
        {
            // Channel 0 carries n * 1e-6 for stream sample n, and channel 1 the negative; position
            // carries the count across calls.
            buffer.setSample (0, i, (float) (position + i) * 1.0e-6f);
            buffer.setSample (1, i, -(float) (position + i) * 1.0e-6f);
        }

        position += samples;
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    }

    int countFrames()
    {
        int frames = 0;
        // Drains the FIFO, leaving frame holding the last one popped.
        while (processor->popAnalyserFrame (frame))
            ++frames;
        return frames;
    }

    std::unique_ptr<RWGL7304AudioProcessor> processor;
    AnalyserFrame frame;
    int position = 0;
};

TEST_F (AnalyserFixture, NothingIsPushedWhileOff)
{
    processRamp (20000);
    EXPECT_FALSE (processor->popAnalyserFrame (frame));
}

TEST_F (AnalyserFixture, FirstFrameAfterAWindowThenOnePerHop)
{
    processor->setAnalyserEnabled (true);
    // One sample short of a full window.
    processRamp (4095);
    EXPECT_EQ (countFrames(), 0);
    processRamp (1);
    ASSERT_EQ (countFrames(), 1);
    EXPECT_EQ (frame.enableWord, 3);
    EXPECT_EQ (frame.prepareGeneration, processor->prepareGeneration.load());
    EXPECT_EQ (frame.numChannels, 2);
    EXPECT_EQ (frame.sampleRate, 48000.0);

    processRamp (2047);
    EXPECT_EQ (countFrames(), 0);
    processRamp (1);
    ASSERT_EQ (countFrames(), 1);

    // The second frame holds the last 4096 output samples: it overlaps the first by half.
    const int latency = processor->getLatencySamples();
    // After 6144 samples the frame holds output samples 2048 to 6143, and output sample k carries
    // input k - latency.
    EXPECT_NEAR (frame.samples[0][4095], (float) (6143 - latency) * 1.0e-6f, 1.0e-9f);
    EXPECT_NEAR (frame.samples[1][0], -(float) (2048 - latency) * 1.0e-6f, 1.0e-9f);
}

TEST_F (AnalyserFixture, LargeBlockPushesAtWindowPositionsAndKeepsTheRest)
{
    processor->setAnalyserEnabled (true);
    processRamp (10000); // frames after 4096, 6144 and 8192 samples; 2048 + 1808 wait
    ASSERT_EQ (countFrames(), 3);

    // 239 samples leave the window one short of the next hop.
    processRamp (2048 - 1808 - 1);
    EXPECT_EQ (countFrames(), 0);
    processRamp (1);
    EXPECT_EQ (countFrames(), 1);
}

TEST_F (AnalyserFixture, FullFifoDropsNewFramesAndKeepsFour)
{
    processor->setAnalyserEnabled (true);
    // 24576 samples complete 1 + 10 = 11 windows, and only four fit in the FIFO.
    processRamp (4096 + 2048 * 10);
    EXPECT_EQ (countFrames(), 4);
}

TEST_F (AnalyserFixture, SwitchingRestartsTheWindowAndFramesKeepTheirStamps)
{
    processor->setAnalyserEnabled (true);
    processRamp (4096);
    const auto oldGeneration = processor->prepareGeneration.load();

    // prepareToPlay restarts the window and raises the generation; the frame pushed before it
    // stays in the FIFO.
    processor->prepareToPlay (48000.0, 512);
    processRamp (3000);
    processor->setAnalyserEnabled (false);
    processor->setAnalyserEnabled (true);
    processRamp (3000); // the window restarted at the switch: no frame yet

    ASSERT_TRUE (processor->popAnalyserFrame (frame));
    EXPECT_EQ (frame.prepareGeneration, oldGeneration);
    EXPECT_EQ (frame.enableWord, 3);
    EXPECT_FALSE (processor->popAnalyserFrame (frame));

    // 3000 + 1096 makes 4096 samples since the switch, enough for a frame with the new word and
    // generation.
    processRamp (1096);
    ASSERT_TRUE (processor->popAnalyserFrame (frame));
    EXPECT_EQ (frame.enableWord, 7);
    EXPECT_EQ (frame.prepareGeneration, oldGeneration + 1);
}

TEST_F (AnalyserFixture, AudioThreadPushesWhileMessageThreadPops)
{
    processor->setAnalyserEnabled (true);
    std::atomic<bool> done { false };
    int popped = 0;

    std::thread audio ([&] {
        for (int block = 0; block < 2000; ++block)
            processRamp (256);
        done = true;
    });

    // Every frame seen must be a contiguous ramp: a torn copy would break it.
    for (;;)
    {
        // done is read before draining, so frames pushed before the audio thread finished are
        // still checked.
        const bool finished = done.load();

        while (processor->popAnalyserFrame (frame))
        {
            ++popped;
            for (int i = 1; i < 4096; ++i)
            {
                if (frame.samples[0][i - 1] > 0.0f) // the latency's leading silence aside
                {
                    // Neighbouring ramp samples differ by 1e-6, so any jump means the copy mixed
                    // two windows.
                    ASSERT_NEAR (frame.samples[0][i] - frame.samples[0][i - 1], 1.0e-6f, 1.0e-7f) << i;
                }
            }
        }

        if (finished)
            break;
    }

    audio.join();
    EXPECT_GT (popped, 10);
}
//==============================================================================
// The hand-off on its own, fed the way the chain feeds it.

/** A block whose samples tell their channel and their position in the stream. */
juce::AudioBuffer<float> rampBlock (int channels, int samples, int firstIndex)
{
    // Sample i of channel ch holds 1000 * ch + firstIndex + i; channel 1 at stream index 4096
    // reads 5096.
    juce::AudioBuffer<float> block (channels, samples);

    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            block.setSample (ch, i, (float) (1000 * ch + firstIndex + i));

    return block;
}

TEST (EditorHandoffAlone, PeaksAreTheLargestOfEveryChunkSinceTheLastRead)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();

    struct Chunk
    {
        float input[2], output[2];
    };

    struct Case
    {
        const char* name;
        std::vector<Chunk> chunks;
        float input[2], output[2];
    };

    // Every chunk raises each peak to the larger value, and NaN or infinite values count as 0.
    const Case cases[] = {
        { "one chunk", { { { 0.5f, 0.25f }, { 0.1f, 0.7f } } }, { 0.5f, 0.25f }, { 0.1f, 0.7f } },
        { "a smaller chunk keeps the peak", { { { 0.5f, 0.25f }, { 0.1f, 0.7f } }, { { 0.3f, 0.2f }, { 0.05f, 0.6f } } }, { 0.5f, 0.25f }, { 0.1f, 0.7f } },
        { "a larger chunk raises it", { { { 0.5f, 0.25f }, { 0.1f, 0.7f } }, { { 0.6f, 0.2f }, { 0.05f, 0.9f } } }, { 0.6f, 0.25f }, { 0.1f, 0.9f } },
        { "values that are not finite count as silence", { { { nan, inf }, { -inf, 0.2f } } }, { 0.0f, 0.0f }, { 0.0f, 0.2f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        rwgl7304::EditorHandoff handoff;

        for (const auto& chunk : c.chunks)
            handoff.publishPeaks (chunk.input, chunk.output);

        for (int ch = 0; ch < 2; ++ch)
        {
            EXPECT_EQ (handoff.getInputPeakAndReset (ch), c.input[ch]) << ch;
            EXPECT_EQ (handoff.getOutputPeakAndReset (ch), c.output[ch]) << ch;
            EXPECT_EQ (handoff.getInputPeakAndReset (ch), 0.0f) << ch;
            EXPECT_EQ (handoff.getOutputPeakAndReset (ch), 0.0f) << ch;
        }
    }

    rwgl7304::EditorHandoff handoff;
    const float loud[2] { 0.9f, 0.8f };
    handoff.publishPeaks (loud, loud);
    // clearPeaks drops what was published before any read.
    handoff.clearPeaks();
    EXPECT_EQ (handoff.getInputPeakAndReset (0), 0.0f);
    EXPECT_EQ (handoff.getOutputPeakAndReset (1), 0.0f);
}

TEST (EditorHandoffAlone, FramesHoldTheLastWindowOfSamplesWithTheirStamps)
{
    rwgl7304::EditorHandoff handoff;
    // The first prepare makes generation 1.
    handoff.prepare (44100.0);
    handoff.setAnalyserEnabled (true);
    AnalyserFrame frame;

    // Mono: channel 0 only, and the frame says so.
    handoff.pushAnalyserSamples (rampBlock (1, 4096, 0));
    ASSERT_TRUE (handoff.popAnalyserFrame (frame));
    EXPECT_EQ (frame.numChannels, 1);
    EXPECT_EQ (frame.sampleRate, 44100.0);
    EXPECT_EQ (frame.prepareGeneration, 1);
    EXPECT_EQ (frame.enableWord, 3);
    EXPECT_EQ (frame.samples[0][0], 0.0f);
    EXPECT_EQ (frame.samples[0][4095], 4095.0f);

    // More than two channels: the first two. The window moved on by half.
    handoff.pushAnalyserSamples (rampBlock (3, 2048, 4096));
    ASSERT_TRUE (handoff.popAnalyserFrame (frame));
    EXPECT_EQ (frame.numChannels, 2);
    EXPECT_EQ (frame.samples[0][0], 2048.0f);
    EXPECT_EQ (frame.samples[0][4095], 6143.0f);
    // The window starts at stream index 2048, so its position 2048 is stream index 4096 on channel
    // 1, which reads 1000 + 4096.
    EXPECT_EQ (frame.samples[1][2048], 1000.0f + 4096.0f);
    EXPECT_FALSE (handoff.popAnalyserFrame (frame));

    // A rate that is not a number is stamped as 48 kHz.
    handoff.prepare (std::numeric_limits<double>::quiet_NaN());
    handoff.pushAnalyserSamples (rampBlock (2, 4096, 0));
    ASSERT_TRUE (handoff.popAnalyserFrame (frame));
    EXPECT_EQ (frame.sampleRate, 48000.0);
    // Each prepare raises the generation, so this frame carries 2.
    EXPECT_EQ (frame.prepareGeneration, 2);
}

TEST (EditorHandoffAlone, WhatRestartsTheWindowDropsItsPartialFill)
{
    struct Case
    {
        const char* name;
        void (*between) (rwgl7304::EditorHandoff&);
        bool restarts;
        int64_t generation;
        int32_t enableWord;
    };

    // prepare and release raise the generation and restart the window; switching off and on
    // changes the word and restarts it; switching on again changes nothing.
    const Case cases[] = {
        { "nothing", [] (rwgl7304::EditorHandoff&) {}, false, 1, 3 },
        { "prepare", [] (rwgl7304::EditorHandoff& h) { h.prepare (48000.0); }, true, 2, 3 },
        { "release", [] (rwgl7304::EditorHandoff& h) { h.release(); }, true, 2, 3 },
        { "off and on", [] (rwgl7304::EditorHandoff& h) { h.setAnalyserEnabled (false); h.setAnalyserEnabled (true); }, true, 1, 7 },
        { "on again", [] (rwgl7304::EditorHandoff& h) { h.setAnalyserEnabled (true); }, false, 1, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        rwgl7304::EditorHandoff handoff;
        handoff.prepare (48000.0);
        handoff.setAnalyserEnabled (true);
        AnalyserFrame frame;

        handoff.pushAnalyserSamples (rampBlock (2, 3000, 0));
        c.between (handoff);
        // 3000 + 1096 completes the window only if nothing restarted it.
        handoff.pushAnalyserSamples (rampBlock (2, 1096, 3000));
        ASSERT_EQ (handoff.popAnalyserFrame (frame), ! c.restarts);

        if (c.restarts)
        {
            // After a restart the window holds 1096 samples, so 3000 more make 4096 and the frame
            // starts at stream index 3000.
            handoff.pushAnalyserSamples (rampBlock (2, 3000, 4096));
            ASSERT_TRUE (handoff.popAnalyserFrame (frame));
            EXPECT_EQ (frame.samples[0][0], 3000.0f); // the window started after the restart
        }

        EXPECT_EQ (frame.prepareGeneration, c.generation);
        EXPECT_EQ (frame.enableWord, c.enableWord);
        EXPECT_FALSE (handoff.popAnalyserFrame (frame));
    }
}

TEST (EditorHandoffAlone, AFullFifoKeepsTheOldestFrames)
{
    rwgl7304::EditorHandoff handoff;
    handoff.setAnalyserEnabled (true);
    handoff.pushAnalyserSamples (rampBlock (2, 4096 + 5 * 2048, 0)); // six frames, room for four

    AnalyserFrame frame;

    for (int k = 0; k < 4; ++k)
    {
        ASSERT_TRUE (handoff.popAnalyserFrame (frame)) << k;
        // The frames kept end at 4095 + 2048k for k = 0 to 3, so the two newest were dropped.
        EXPECT_EQ (frame.samples[0][4095], (float) (4095 + 2048 * k)) << k;
    }

    EXPECT_FALSE (handoff.popAnalyserFrame (frame));

    // Once read, the FIFO takes frames again.
    handoff.pushAnalyserSamples (rampBlock (2, 2048, 4096 + 5 * 2048));
    ASSERT_TRUE (handoff.popAnalyserFrame (frame));
    EXPECT_EQ (frame.samples[0][4095], (float) (4095 + 2048 * 6));
}
} // namespace
