/*
 * Checks the processor's signal chain by pushing a deterministic test signal through processBlock
 * and comparing each output sample with the input delayed by getLatencySamples and scaled by the
 * gain the parameters imply. Runner carries an absolute sample position across calls, so
 * successive blocks continue one signal, and inputAt (channel, position - latency) gives the
 * expected sample, which is zero before the start. Every processor test first applies
 * makeChainTransparent, so only trims, polarity, bypass and the order switch shape the output. The
 * last test builds rwgl7304::SignalChain alone over a bare parameter state and checks which buffer
 * shapes it accepts after each kind of preparation.
 */
#include "ProcessorTestUtilities.h"
#include "processor/SignalChain.h"
#include "tests/support/ParameterStateHolder.h"

#include <limits>
#include <string>
#include <vector>

namespace
{
using testutil::setParameter;

/** Runs `total` samples of the test signal through in blocks and returns channel 0 and 1 interleaved per call. */
struct Runner
{
    explicit Runner (RWGL7304AudioProcessor& p, int channels = 2) : processor (p), numChannels (channels) {}

    juce::AudioBuffer<float> run (int blockSize, bool bypassed = false)
    {
        // A new buffer per call, numChannels by blockSize; fillSignal overwrites all of it, so
        // nothing from an earlier block carries over.
        juce::AudioBuffer<float> buffer (numChannels, blockSize);
        // Starting at position keeps the signal continuous: after run (256) twice, the third block
        // begins at sample 512.
        testutil::fillSignal (buffer, position);
        position += blockSize;
        juce::MidiBuffer midi;

        // The flag goes through processBlockBypassed, the host's own bypass entry point, not
        // through the global.bypass parameter.
        if (bypassed)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);

        return buffer;
    }

    RWGL7304AudioProcessor& processor;
    int numChannels;
    // Absolute index of the next sample to generate; it is never reset, so one Runner belongs to
    // one processor's stream.
    int position = 0;
};

/** The chain reduced to a pure delay: every engine idle or out of circuit. */
void makeChainTransparent (RWGL7304AudioProcessor& processor)
{
    // Only the compressor is switched out; the other parameters keep their defaults, which every
    // test here expects to leave the output equal to the delayed, trimmed input.
    setParameter (processor, "comp.bypass", 1.0f);
}

// Indices before zero stand for the silence the latency line starts with: with a latency of 64,
// output sample 10 expects inputAt (0, -54), which is 0.
float inputAt (int channel, int index) { return index < 0 ? 0.0f : testutil::signalAt (channel, index); }

TEST (SignalChain, EmptyBlocksAreLeftAlone)
{
    auto processor = testutil::makePreparedProcessor();
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    processor->processBlock (empty, midi);
    // A zero-length block must return before it is counted, while the 16-sample block below counts
    // once.
    EXPECT_EQ (processor->processedBlockCount.load(), 0);

    juce::AudioBuffer<float> block (2, 16);
    processor->processBlock (block, midi);
    EXPECT_EQ (processor->processedBlockCount.load(), 1);
}

TEST (SignalChain, FirstChunkStartsAtCurrentTrimPolarityAndBypass)
{
    auto processor = testutil::makePreparedProcessor();
    makeChainTransparent (*processor);

    // Changed after prepareToPlay: the first block must not ramp from the prepared values.
    setParameter (*processor, "input.trimDb", -24.0f);
    setParameter (*processor, "input.polarityInvert", 1.0f);
    setParameter (*processor, "output.trimDb", 6.0f);

    const int latency = processor->getLatencySamples();
    // −24 dB is 10^−1.2 and +6 dB is 10^0.3, and the inversion flips the sign, so every sample
    // must be about −0.126 times the delayed input.
    const float gain = -std::pow (10.0f, -1.2f) * std::pow (10.0f, 0.3f);
    Runner runner (*processor);
    std::vector<float> out;

    for (int block = 0; block < 4; ++block)
    {
        auto buffer = runner.run (256);
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 256);
    }

    // Every index is checked from 0, so a ramp from the values prepareToPlay saw would show up as
    // a mismatch in the first block.
    for (int i = 0; i < (int) out.size(); ++i)
        ASSERT_NEAR (out[(size_t) i], gain * inputAt (0, i - latency), 2.0e-6f) << i;
}

TEST (SignalChain, BypassCrossfadesToTheDelayedDryInputWithoutTrims)
{
    for (const bool hostBypass : { true, false })
    {
        SCOPED_TRACE (hostBypass ? "host bypass" : "global.bypass");
        auto processor = testutil::makePreparedProcessor();
        makeChainTransparent (*processor);
        setParameter (*processor, "input.trimDb", 6.0f);
        setParameter (*processor, "output.trimDb", -6.0f);

        const int latency = processor->getLatencySamples();
        // +6 dB and then −6 dB multiply to 1 within float rounding, so the processed path is the
        // delayed input itself.
        const float trims = std::pow (10.0f, 0.3f) * std::pow (10.0f, -0.3f);
        Runner runner (*processor);
        // One block runs unbypassed first, so the fade starts from steady processing.
        runner.run (512);

        if (! hostBypass)
            setParameter (*processor, "global.bypass", 1.0f);

        // 10 ms = 480 steps at 48 kHz, then exactly the dry input delayed by the latency.
        auto fading = runner.run (1024, hostBypass);

        for (int i = 0; i < 1024; ++i)
        {
            const int index = 512 + i;
            // b is the blend toward dry: i = 239 gives 0.5, and from i = 479 it stays at 1, so the
            // rest of the block must be exactly the dry signal.
            const float b = juce::jmin (1.0f, (float) (i + 1) / 480.0f);
            const float d = inputAt (0, index - latency);
            const float w = trims * inputAt (0, index - latency);
            // w + (d − w)·b moves from the processed signal w at b = 0 to the dry signal d at b =
            // 1.
            ASSERT_NEAR (fading.getSample (0, i), (d - w) * b + w, 2.0e-6f) << i;
        }

        auto bypassedBlock = runner.run (512, hostBypass);

        for (int i = 0; i < 512; ++i)
            ASSERT_NEAR (bypassedBlock.getSample (1, i), inputAt (1, 1536 + i - latency), 1.0e-6f);
    }
}

TEST (SignalChain, NonFiniteInputBecomesSilenceInBothPaths)
{
    for (const bool bypassed : { false, true })
    {
        auto processor = testutil::makePreparedProcessor();
        makeChainTransparent (*processor);
        setParameter (*processor, "global.bypass", bypassed ? 1.0f : 0.0f);
        const int latency = processor->getLatencySamples();

        juce::AudioBuffer<float> buffer (2, 256);
        buffer.clear();
        // NaN, +inf and −inf sit on both channels; the finite 0.5 on channel 1 at sample 6 must
        // still come through.
        buffer.setSample (0, 3, std::numeric_limits<float>::quiet_NaN());
        buffer.setSample (1, 4, std::numeric_limits<float>::infinity());
        buffer.setSample (0, 5, -std::numeric_limits<float>::infinity());
        buffer.setSample (1, 6, 0.5f);
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
            {
                // Only the finite sample survives, delayed by the latency; every other sample,
                // including the neighbours of the non-finite ones, must be silence.
                const float expected = (ch == 1 && i == 6 + latency) ? 0.5f : 0.0f;
                ASSERT_NEAR (buffer.getSample (ch, i), expected, 1.0e-6f) << ch << ", " << i;
            }
    }
}

TEST (SignalChain, OrderChangeFadesOutAndInAt240SamplesEach)
{
    auto reference = testutil::makePreparedProcessor();
    auto switching = testutil::makePreparedProcessor();
    makeChainTransparent (*reference);
    makeChainTransparent (*switching);

    Runner referenceRunner (*reference);
    Runner switchingRunner (*switching);
    // Both processors get the same warm-up, so their outputs agree sample for sample until the
    // switch.
    referenceRunner.run (512);
    switchingRunner.run (512);

    // The switching processor differs from the reference only in this parameter, so the ratio of
    // their outputs is the fade gain.
    setParameter (*switching, "comp.preEq", 0.0f);
    const auto expected = referenceRunner.run (1024);
    const auto faded = switchingRunner.run (1024);

    // Find the sample where the fade touches zero; it is preceded by 239 falling and followed by 240 rising steps.
    int zero = -1;
    // The first sample that is exactly zero where the reference is not marks the bottom of the
    // fade; the loop stops there.
    for (int i = 0; i < 1024 && zero < 0; ++i)
        if (faded.getSample (0, i) == 0.0f && expected.getSample (0, i) != 0.0f)
            zero = i;

    // The whole fade must lie inside the block: 239 falling samples before the zero and 240 rising
    // ones after it.
    ASSERT_GE (zero, 239);
    ASSERT_LT (zero + 240, 1024);

    // The fade stage sits before the tone stage, so it reaches the output later by that stage's latency only.
    EXPECT_LE (zero - 239, switching->getLatencySamples());

    for (int i = 0; i < 1024; ++i)
    {
        // With the zero at 300, sample 61 is scaled by 239/240, sample 300 by 0, sample 420 by 0.5
        // and sample 540 by 1 again.
        float gain = 1.0f;
        if (i >= zero - 239 && i <= zero)
            gain = (float) (zero - i) / 240.0f;
        else if (i > zero && i <= zero + 240)
            gain = (float) (i - zero) / 240.0f;

        for (int ch = 0; ch < 2; ++ch)
            ASSERT_NEAR (faded.getSample (ch, i), expected.getSample (ch, i) * gain, 1.0e-5f) << i;
    }
}

TEST (SignalChain, MonoMainWithStereoSidechain)
{
    RWGL7304AudioProcessor processor;
    // The main bus is mono and the sidechain stereo, so the buffer has three channels; the layout
    // must be set before prepareToPlay.
    ASSERT_TRUE (processor.setBusesLayout (testutil::makeLayout (juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo())));
    processor.prepareToPlay (48000.0, 512);
    makeChainTransparent (processor);

    // Main input on channel 0, the key on channels 1 and 2.
    juce::AudioBuffer<float> buffer (3, 512);
    testutil::fillSignal (buffer, 0);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    EXPECT_EQ (processor.processedBlockCount.load(), 1);
    const int latency = processor.getLatencySamples();

    // Only channel 0 is main output; it must be the delayed main input, and the key channels have
    // no effect while the compressor is bypassed.
    for (int i = 0; i < 512; ++i)
        ASSERT_NEAR (buffer.getSample (0, i), inputAt (0, i - latency), 1.0e-6f);
}

TEST (SignalChain, LongBlocksAreProcessedInChunks)
{
    // Prepared for blocks of 512 and then handed 20000 samples in one call, which is about 39
    // chunks.
    auto processor = testutil::makePreparedProcessor (48000.0, 512);
    makeChainTransparent (*processor);
    setParameter (*processor, "input.trimDb", -6.0f);
    const int latency = processor->getLatencySamples();

    // A host that sends more than it announced still gets every sample processed.
    Runner runner (*processor);
    auto buffer = runner.run (20000);
    // −6 dB is 10^−0.3, about 0.501.
    const float gain = std::pow (10.0f, -0.3f);

    // Every seventh sample of channel 1 spans all chunks, including the seams between them.
    for (int i = 0; i < 20000; i += 7)
        ASSERT_NEAR (buffer.getSample (1, i), gain * inputAt (1, i - latency), 2.0e-6f) << i;
}
//==============================================================================
// The chain on its own, over a bare parameter state.

TEST (SignalChainAlone, TakesOnlyBlocksItIsPreparedFor)
{
    enum class Preparation
    {
        none,
        mono,
        stereo,
        released
    };

    struct Case
    {
        Preparation preparation;
        int channels, samples;
        bool accepted;
    };

    // clang-format off
    const Case cases[] = {
        { Preparation::none, 2, 64, false },
        { Preparation::stereo, 2, 64, true },   { Preparation::stereo, 1, 64, true },  { Preparation::stereo, 3, 64, true },
        { Preparation::stereo, 2, 0, false },   { Preparation::stereo, 0, 64, false },
        { Preparation::mono, 1, 64, true },     { Preparation::mono, 2, 64, false },
        { Preparation::released, 2, 64, false },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string ((int) c.preparation) + ": " + std::to_string (c.channels) + " x " + std::to_string (c.samples));
        ParameterStateHolder holder;
        rwgl7304::EditorHandoff handoff;
        rwgl7304::SignalChain chain (holder.state, handoff);

        // Mono prepares one channel, stereo and released prepare two, and none leaves the chain
        // unprepared.
        if (c.preparation != Preparation::none)
            chain.prepare (48000.0, 512, c.preparation == Preparation::mono ? 1 : 2);

        if (c.preparation == Preparation::released)
            chain.release();

        const juce::AudioBuffer<float> block (c.channels, c.samples);
        // From the cases: a stereo preparation accepts 1, 2 or 3 channels and a mono one rejects
        // 2, zero channels or zero samples are rejected, and an unprepared or released chain
        // accepts nothing.
        EXPECT_EQ (chain.accepts (block), c.accepted);
    }
}
} // namespace
