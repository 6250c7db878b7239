/*
 * Exercises the processor from construction through preparation, release and block processing. The
 * checks cover its identity and defaults, which bus layouts it accepts, and the rate, chunk and
 * fade values it derives in prepareToPlay. They also cover how it handles blocks while released or
 * after an unprepared layout change, its trim law, and that it reports the tone and compressor
 * latency so that bypassed output lines up with the input.
 */
#include "ProcessorTestUtilities.h"
#include "processor/parameters/ParameterIds.h"
#include "tests/support/ProcessorTestAccess.h"
#include "tests/support/TestSignals.h"

#include <limits>

namespace
{
using Layout = juce::AudioProcessor::BusesLayout;

// Bus 0 is the main input, input bus 1 the sidechain and the single output bus the main output.
// Unlike testutil::makeLayout, input and output may differ here, which the mono-in, stereo-out
// case needs.
Layout makeLayout (juce::AudioChannelSet in, juce::AudioChannelSet out, juce::AudioChannelSet sidechain)
{
    Layout layout;
    layout.inputBuses.add (in);
    layout.inputBuses.add (sidechain);
    layout.outputBuses.add (out);
    return layout;
}

// A freshly built processor starts on factory preset 0 with snapshot A active at 100 % scale. It
// has no tail, no MIDI and an editor.
TEST (ProcessorLifecycle, ConstructionStateAndIdentity)
{
    RWGL7304AudioProcessor processor;
    EXPECT_EQ (processor.getName(), "RW-GLIDE04");
    EXPECT_EQ (processor.factoryPresetIndex.load(), 0);
    EXPECT_TRUE (processor.snapshotAActive.load());
    EXPECT_EQ (processor.uiScalePercent.load(), 100);
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    // No chunk size exists until prepareToPlay runs.
    EXPECT_EQ (ProcessorTestAccess::maxChunkSize (processor), 0);

    // The host sees the latency of a 48 kHz preparation before its first prepareToPlay.
    const int primedLatency = processor.getLatencySamples();
    // The host's channel and rate details come first, as a host would set them before preparing.
    processor.setPlayConfigDetails (2, 2, 48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (processor.getLatencySamples(), primedLatency);
    // The reported figure includes the compressor's latency and may add more on top of it.
    EXPECT_GE (primedLatency, processor.compressorEngine.getLatencySamples());

    ASSERT_EQ (processor.getBusCount (true), 2);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (true, 1)->getName(), "Sidechain");
    // The sidechain bus exists but starts disabled.
    EXPECT_FALSE (processor.getBus (true, 1)->isEnabled());
}

// Mono and stereo pass only when input matches output. A sidechain may be off, mono or stereo
// whatever the main set is. Surround anywhere, or every bus off, is rejected.
TEST (ProcessorLifecycle, BusLayouts)
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto off = juce::AudioChannelSet::disabled();
    const auto surround = juce::AudioChannelSet::create5point1();

    struct Case
    {
        juce::AudioChannelSet in, out, sidechain;
        bool accepted;
    };

    // clang-format off
    const Case cases[] = {
        { mono, mono, off, true },        { stereo, stereo, off, true },     { mono, stereo, off, false },
        { surround, surround, off, false }, { stereo, stereo, mono, true },  { stereo, stereo, stereo, true },
        { stereo, stereo, surround, false }, { mono, mono, stereo, true },   { off, off, off, false },
    };
    // clang-format on

    RWGL7304AudioProcessor processor;

    for (const auto& c : cases)
        EXPECT_EQ (processor.isBusesLayoutSupported (makeLayout (c.in, c.out, c.sidechain)), c.accepted)
            << c.in.getDescription() << " / " << c.out.getDescription() << " / " << c.sidechain.getDescription();

    // A layout that omits the sidechain bus entirely is also accepted.
    Layout withoutSidechain;
    withoutSidechain.inputBuses.add (stereo);
    withoutSidechain.outputBuses.add (stereo);
    EXPECT_TRUE (processor.isBusesLayoutSupported (withoutSidechain));
}

// Rates are clamped to the range 8000 to 384000 Hz, so 4000 becomes 8000 and 1e6 becomes 384000.
// The chunk is 8192 unless the block is larger, as 16384 shows. The fade is 5 ms of the prepared
// rate: 48000 × 0.005 = 240 and 384000 × 0.005 = 1920.
TEST (ProcessorLifecycle, PrepareBookkeeping)
{
    struct Case
    {
        double rate;
        int block;
        double preparedRate;
        int chunk;
        int fade;
    };

    const Case cases[] = {
        { 4000.0, 64, 8000.0, 8192, 40 },
        { 44100.0, 16384, 44100.0, 16384, 220 }, // 220.5 ties to the even 220
        { 48000.0, 512, 48000.0, 8192, 240 },
        { 1.0e6, 512, 384000.0, 8192, 1920 },
    };

    // Each case gets its own processor, so nothing prepared earlier carries over.
    for (const auto& c : cases)
    {
        auto processor = testutil::makePreparedProcessor (c.rate, c.block);
        EXPECT_EQ (ProcessorTestAccess::sampleRate (*processor), c.preparedRate) << c.rate;
        EXPECT_EQ (ProcessorTestAccess::maxChunkSize (*processor), c.chunk) << c.rate;
        EXPECT_EQ (ProcessorTestAccess::orderFadeLength (*processor), c.fade) << c.rate;
        // The analyser is told the clamped rate, not the host's.
        EXPECT_EQ (processor->analyserSampleRate.load(), c.preparedRate);
    }

    // Hosts don't send NaN, but if one does the ramps behave as at 48 kHz.
    auto processor = testutil::makePreparedProcessor (std::numeric_limits<double>::quiet_NaN(), 512);
    // 240 is the fade length at 48 kHz.
    EXPECT_EQ (ProcessorTestAccess::orderFadeLength (*processor), 240);
    EXPECT_EQ (processor->analyserSampleRate.load(), 48000.0);
}

// Releasing bumps the prepare generation and drops the chunk size back to 0, which is what marks
// the processor as unprepared.
TEST (ProcessorLifecycle, ReleaseStopsProcessingUntilPreparedAgain)
{
    auto processor = testutil::makePreparedProcessor();
    const auto generation = processor->prepareGeneration.load();

    processor->releaseResources();
    EXPECT_EQ (processor->prepareGeneration.load(), generation + 1);
    EXPECT_EQ (ProcessorTestAccess::maxChunkSize (*processor), 0);

    // A block while released passes untouched and is not counted.
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    testutil::fillSignal (buffer, 0);
    const juce::AudioBuffer<float> before (buffer);
    // The trim changes while released, so the later check can show that no ramp starts from the
    // old value.
    testutil::setParameter (*processor, "input.trimDb", -12.0f);
    processor->processBlock (buffer, midi);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), before.getSample (ch, i));

    // Blocks passed through while released are not counted.
    EXPECT_EQ (processor->processedBlockCount.load(), 0);

    // Prepared again, the first block starts at the trim of that moment: a constant input comes
    // out trimmed as soon as the latency has passed, with no ramp from the old trim.
    testutil::setParameter (*processor, "comp.bypass", 1.0f);
    processor->prepareToPlay (48000.0, 512);
    // Preparing again bumps the generation once more.
    EXPECT_EQ (processor->prepareGeneration.load(), generation + 2);

    juce::AudioBuffer<float> constant (2, 512);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (constant.getWritePointer (ch), 0.25f, 512);
    processor->processBlock (constant, midi);
    EXPECT_EQ (processor->processedBlockCount.load(), 1);

    const int latency = processor->getLatencySamples();
    // The sample read below must fall inside the 512-sample block.
    ASSERT_LT (latency, 500);
    // A -12 dB trim is a gain of 10^(-12/20) = 10^-0.6 ≈ 0.251, so 0.25 comes out as about 0.0631.
    EXPECT_NEAR (constant.getSample (0, latency + 1), 0.25f * std::pow (10.0f, -0.6f), 1.0e-6f);
}

// The processor is prepared for mono, then switched to stereo without being prepared again. The
// two-channel block that follows must pass through unchanged.
TEST (ProcessorLifecycle, BlockWithMoreChannelsThanPreparedIsLeftAlone)
{
    RWGL7304AudioProcessor processor;
    ASSERT_TRUE (processor.setBusesLayout (testutil::makeLayout (juce::AudioChannelSet::mono(), juce::AudioChannelSet::disabled())));
    processor.prepareToPlay (48000.0, 256);

    ASSERT_TRUE (processor.setBusesLayout (makeLayout (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(),
                                                       juce::AudioChannelSet::disabled())));
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    testutil::fillSignal (buffer, 0);
    const juce::AudioBuffer<float> before (buffer);
    processor.processBlock (buffer, midi);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), before.getSample (ch, i));
}

// The gain is 10^(dB/20), so -24 dB gives about 0.0631 and 0 dB gives exactly 1. At -100 dB, and
// at minus infinity, the result is exactly 0 rather than a tiny value.
TEST (ProcessorLifecycle, TrimGain)
{
    EXPECT_NEAR (rwgl7304::SignalChain::trimDbToGain (-24.0f), 0.0630957f, 1.0e-6f);
    EXPECT_FLOAT_EQ (rwgl7304::SignalChain::trimDbToGain (0.0f), 1.0f);
    EXPECT_EQ (rwgl7304::SignalChain::trimDbToGain (-100.0f), 0.0f);
    EXPECT_EQ (rwgl7304::SignalChain::trimDbToGain (-std::numeric_limits<float>::infinity()), 0.0f);
}

//==============================================================================
// The processor reports the tone engine's latency (with the compressor's) to the host,
// and its bypassed output is the input delayed by exactly that.
TEST (ProcessorLatency, ReportedLatencyIncludesTheToneEngineAndBypassLinesUp)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int expectedLatency = 49; // JUCE 7.0.5's 2x equiripple FIR stage with integer latency
    // Initialises JUCE's GUI support for the lifetime of the test.
    juce::ScopedJuceInitialiser_GUI juce;

    RWGL7304AudioProcessor processor;

    // Primed at construction, so a host asking before prepareToPlay hears the same.
    rwgl7304::ToneSaturationEngine primedTone;
    // Stand-alone engines prepared at 48 kHz, one sample per block and two channels, reproduce the
    // latency the processor reports at construction.
    primedTone.prepare (48000.0, 1, 2);
    rwgl7304::CompressorEngine primedCompressor;
    primedCompressor.prepare (48000.0, 1, 2);
    EXPECT_EQ (processor.getLatencySamples(), primedTone.getLatencySamples() + primedCompressor.getLatencySamples());

    processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    rwgl7304::ToneSaturationEngine tone;
    // Engines prepared like the processor's own, with its chunk size, give the latency expected
    // after prepareToPlay.
    tone.prepare (sampleRate, ProcessorTestAccess::maxChunkSize (processor), 2);
    rwgl7304::CompressorEngine compressor;
    compressor.prepare (sampleRate, ProcessorTestAccess::maxChunkSize (processor), 2);

    EXPECT_EQ (tone.getLatencySamples(), expectedLatency);
    EXPECT_EQ (processor.getLatencySamples(), tone.getLatencySamples() + compressor.getLatencySamples());

    auto* bypass = processor.parameterState.getParameter ("global.bypass");
    ASSERT_NE (bypass, nullptr);
    // The global bypass is switched fully on.
    bypass->setValueNotifyingHost (1.0f);
    auto* tilt = processor.parameterState.getParameter ("tone.tiltDb");
    ASSERT_NE (tilt, nullptr);
    // Tilt is set to the top of its range, so any audio that leaked past the bypass would differ
    // audibly from the input.
    tilt->setValueNotifyingHost (1.0f);

    const int latency = processor.getLatencySamples();
    // Four blocks of seeded noise at amplitude 0.5 per channel, compared across block boundaries.
    const auto input = rwgl7304::testing::uniformNoiseChannels (2, 4 * blockSize, 0.5f, 41);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < 4 * blockSize; start += blockSize)
    {
        for (int ch = 0; ch < 2; ++ch)
            std::copy_n (input[(size_t) ch].data() + start, blockSize, buffer.getWritePointer (ch));

        processor.processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
            {
                // Output sample n must equal input sample n − latency. Before the first input
                // sample reaches the output, the expected value is silence.
                const int source = start + i - latency;
                const float expected = source < 0 ? 0.0f : input[(size_t) ch][(size_t) source];
                ASSERT_NEAR (buffer.getSample (ch, i), expected, 1.0e-6f) << ch << " " << start + i;
            }
    }
}
} // namespace
