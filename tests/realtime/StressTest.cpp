/*
 * Feeds the processor random parameter values, random block lengths up to 3000 and bursts of NaN,
 * infinite and huge samples, in four bus layouts, and checks that every output sample is finite
 * and within the bound the tone stage and output trim allow. After each round all parameters
 * return to their defaults with the compressor bypassed, and a sine's output level shows whether
 * the chain has recovered.
 */
#include "tests/support/ChainScenarios.h"
#include "processor/parameters/ParameterCatalogue.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <random>

namespace
{
// The tone stage holds its output within +-8 and the output trim adds at most 24 dB.
const float outputLimit = 8.0f * std::pow (10.0f, 24.0f / 20.0f) * 1.0001f;

struct StressRun
{
    bool mono;
    bool sidechain;
    unsigned seed;
};

// RMS over every channel and sample of the buffer; jmax keeps an empty buffer from dividing by
// zero, giving 0.
float rmsOf (const juce::AudioBuffer<float>& buffer)
{
    double sum = 0.0;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            sum += (double) buffer.getSample (ch, i) * buffer.getSample (ch, i);
    return (float) std::sqrt (sum / juce::jmax (1, buffer.getNumChannels() * buffer.getNumSamples()));
}

void stress (const StressRun& run)
{
    RWGL7304AudioProcessor processor;
    const auto main = run.mono ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (main);
    layout.inputBuses.add (run.sidechain ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::disabled());
    layout.outputBuses.add (main);
    ASSERT_TRUE (processor.setBusesLayout (layout));
    // Announces 1024 samples while the blocks below reach 3000, so blocks larger than announced
    // are part of the stress.
    processor.prepareToPlay (48000.0, 1024);

    const int channels = processor.getTotalNumInputChannels();
    // Input channels include the key bus, e.g. 3 for mono with key, but only the main output
    // channels are checked.
    const int outputs = processor.getMainBusNumOutputChannels();
    std::mt19937 random (run.seed);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    std::uniform_int_distribution<int> blockSizes (1, 3000);
    chain::Stimulus stimulus;
    juce::AudioBuffer<float> buffer (channels, 3000);
    juce::MidiBuffer midi;
    const float hostile[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), 1.0e6f, -1.0e6f };

    for (int round = 0; round < 12; ++round)
    {
        // Random automation of every parameter but the bypass, whose dry path passes input through.
        for (const auto* id : ParameterIds::all)
            if (juce::String (id) != ParameterIds::globalBypass)
                processor.parameterState.getParameter (id)->setValueNotifyingHost (unit (random));

        for (int block = 0; block < 40; ++block)
        {
            const int n = blockSizes (random);
            buffer.setSize (channels, n, false, false, true);
            stimulus.fill (buffer, chain::Scenario::working);

            const bool burst = block >= 10 && block < 14;
            if (burst)
                for (int ch = 0; ch < channels; ++ch)
                    for (int i = 0; i < n; i += 1 + (int) (unit (random) * 4.0f))
                        buffer.setSample (ch, i, hostile[(size_t) (unit (random) * 4.999f)]);

            processor.processBlock (buffer, midi);

            for (int ch = 0; ch < outputs; ++ch)
                for (int i = 0; i < n; ++i)
                {
                    const float y = buffer.getSample (ch, i);
                    // An ASSERT leaves stress at the first bad sample, ending this layout's
                    // remaining rounds; the trace set by the test names the layout.
                    ASSERT_TRUE (std::isfinite (y)) << "round " << round << " block " << block;
                    ASSERT_LE (std::abs (y), outputLimit) << "round " << round << " block " << block;
                }
        }

        // After the burst and the random settings: normal settings, normal signal, normal output.
        for (const auto* id : ParameterIds::all)
        {
            auto* parameter = processor.parameterState.getParameter (id);
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
        }
        // Every parameter, the global bypass included, is back at its default before the
        // compressor is switched out.
        chain::set (processor, "comp.bypass", 1.0f);

        // At the defaults with the compressor out the chain is a pure delay: a 0.25 sine comes out at
        // its own RMS of about 0.177 once the ramps have settled.
        juce::AudioBuffer<float> settled (channels, 4800);
        for (int block = 0; block < 20; ++block)
        {
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < 4800; ++i)
                    settled.setSample (ch, i, 0.25f * std::sin (0.05f * (float) (block * 4800 + i)));

            processor.processBlock (settled, midi);
        }

        // Measured over every channel of the buffer, key channels included, on only the last of
        // the 20 blocks, about 2 s in at 48 kHz.
        const float level = rmsOf (settled);
        // 0.25 / √2 ≈ 0.1768 is the RMS of a sine of amplitude 0.25.
        EXPECT_NEAR (level, 0.25f / std::sqrt (2.0f), 0.01f) << "round " << round;
    }
}

TEST (Stress, RandomAutomationBurstsAndBlockSizes)
{
    // The four combinations of mono or stereo and with or without key, each with its own fixed
    // seed so a failure repeats exactly.
    const StressRun runs[] = { { false, false, 1u }, { false, true, 2u }, { true, false, 3u }, { true, true, 4u } };

    for (const auto& run : runs)
    {
        SCOPED_TRACE (juce::String (run.mono ? "mono" : "stereo") + (run.sidechain ? " with key" : ""));
        stress (run);
    }
}
} // namespace
