#include "ProcessorTestUtilities.h"

#include <limits>
#include <thread>

namespace
{
using testutil::setParameter;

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
    EXPECT_NEAR (frame.samples[0][4095], (float) (6143 - latency) * 1.0e-6f, 1.0e-9f);
    EXPECT_NEAR (frame.samples[1][0], -(float) (2048 - latency) * 1.0e-6f, 1.0e-9f);
}

TEST_F (AnalyserFixture, LargeBlockPushesAtWindowPositionsAndKeepsTheRest)
{
    processor->setAnalyserEnabled (true);
    processRamp (10000); // frames after 4096, 6144 and 8192 samples; 2048 + 1808 wait
    ASSERT_EQ (countFrames(), 3);

    processRamp (2048 - 1808 - 1);
    EXPECT_EQ (countFrames(), 0);
    processRamp (1);
    EXPECT_EQ (countFrames(), 1);
}

TEST_F (AnalyserFixture, FullFifoDropsNewFramesAndKeepsFour)
{
    processor->setAnalyserEnabled (true);
    processRamp (4096 + 2048 * 10);
    EXPECT_EQ (countFrames(), 4);
}

TEST_F (AnalyserFixture, SwitchingRestartsTheWindowAndFramesKeepTheirStamps)
{
    processor->setAnalyserEnabled (true);
    processRamp (4096);
    const auto oldGeneration = processor->prepareGeneration.load();

    processor->prepareToPlay (48000.0, 512);
    processRamp (3000);
    processor->setAnalyserEnabled (false);
    processor->setAnalyserEnabled (true);
    processRamp (3000); // the window restarted at the switch: no frame yet

    ASSERT_TRUE (processor->popAnalyserFrame (frame));
    EXPECT_EQ (frame.prepareGeneration, oldGeneration);
    EXPECT_EQ (frame.enableWord, 3);
    EXPECT_FALSE (processor->popAnalyserFrame (frame));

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
        const bool finished = done.load();

        while (processor->popAnalyserFrame (frame))
        {
            ++popped;
            for (int i = 1; i < 4096; ++i)
            {
                if (frame.samples[0][i - 1] > 0.0f) // the latency's leading silence aside
                {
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
} // namespace
