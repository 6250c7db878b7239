/*
 * Hosts the built bundle through JUCE and checks its compressor sidechain. One test measures the
 * output level of a quiet main signal under a loud key with the internal key, the external key
 * bus, and the external key without a bus layout. The other sends clicks into a mono key bus with
 * key listen on and checks they leave the main output delayed by exactly the reported latency.
 */
#include "HostedPlugin.h"

#include <gtest/gtest.h>
#include <cmath>

namespace
{
void setByName (juce::AudioPluginInstance& plugin, const char* name, float normalised)
{
    // A missing parameter fails the test and returns from this helper only; the caller keeps
    // running.
    auto* parameter = host::findParameter (plugin, name);
    ASSERT_NE (parameter, nullptr) << name;
    parameter->setValueNotifyingHost (normalised);
}

/** RMS of the main output over the last second of three, with a quiet main signal and a loud key. */
float outputLevelWithLoudKey (bool externalKey, bool enableBus)
{
    auto plugin = host::loadBundle();

    if (enableBus)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::stereo());
        layout.inputBuses.add (juce::AudioChannelSet::stereo());
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        EXPECT_TRUE (plugin->setBusesLayout (layout));
    }

    plugin->prepareToPlay (48000.0, 512);
    setByName (*plugin, "Compressor Bypass", 0.0f);
    setByName (*plugin, "External Sidechain", externalKey ? 1.0f : 0.0f);
    auto* threshold = host::findParameter (*plugin, "Compressor Threshold");
    // The threshold is set by its display text, so the plug-in maps "-30" to its own normalised
    // value.
    threshold->setValueNotifyingHost (threshold->getValueForText ("-30"));

    // Channels 0 and 1 are the main signal; any channel from 2 up carries the key, so a layout
    // with only two channels sends no key at all.
    const int channels = juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (channels, 512);
    juce::MidiBuffer midi;
    double sum = 0.0;
    int counted = 0;

    // 281 blocks of 512 are 143872 samples, about 3.0 s at 48 kHz.
    for (int block = 0; block < 281; ++block) // three seconds
    {
        for (int i = 0; i < 512; ++i)
        {
            const float t = (float) (block * 512 + i);
            for (int ch = 0; ch < channels; ++ch)
                buffer.setSample (ch, i, ch < 2 ? 0.02f * std::sin (0.03f * t) : 0.9f * std::sin (0.011f * t));
        }

        plugin->processBlock (buffer, midi);

        // Blocks 187 to 280 are 94 blocks, 48128 samples, about the last second, after the
        // compressor has settled.
        if (block >= 187)
            for (int i = 0; i < 512; ++i, ++counted)
                sum += (double) buffer.getSample (0, i) * buffer.getSample (0, i);
    }

    plugin->releaseResources();
    return (float) std::sqrt (sum / counted);
}

TEST (HostedSidechain, TheKeyBusDrivesTheCompressorOnlyWhenSelected)
{
    // The quiet main signal sits far below the threshold: only the loud key can pull it down.
    const float internalKey = outputLevelWithLoudKey (false, true);
    const float externalKey = outputLevelWithLoudKey (true, true);
    const float externalWithoutBus = outputLevelWithLoudKey (true, false);

    // A sine of amplitude 0.02 has an RMS of 0.02 / sqrt(2), about 0.0141, so the internal key
    // leaves it untouched.
    EXPECT_NEAR (internalKey, 0.02f / std::sqrt (2.0f), 0.002f);
    EXPECT_LT (externalKey, internalKey * 0.5f) << "a loud key should compress by more than 6 dB";
    EXPECT_NEAR (externalWithoutBus, internalKey, 0.001f) << "no key bus: the internal key is used";
}
TEST (HostedSidechain, KeyListenOutputsTheKeyDelayedByTheLatency)
{
    auto plugin = host::loadBundle();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (plugin->setBusesLayout (layout));
    plugin->prepareToPlay (48000.0, 512);
    setByName (*plugin, "Compressor Bypass", 0.0f);
    setByName (*plugin, "External Sidechain", 1.0f);
    setByName (*plugin, "Key Listen", 1.0f);

    const int latency = plugin->getLatencySamples();
    juce::AudioBuffer<float> buffer (3, 512);
    juce::MidiBuffer midi;
    // One click of 0.5 every 1000 samples, starting at sample 0.
    const auto key = [] (int n) { return n < 0 ? 0.0f : (n % 1000 == 0 ? 0.5f : 0.0f); };
    int firstClick = -1;

    // Twenty blocks are 10240 samples, about ten clicks; the loop ends once a click is found.
    for (int block = 0; block < 20 && firstClick < 0; ++block)
    {
        for (int i = 0; i < 512; ++i)
        {
            buffer.setSample (0, i, 0.0f);
            buffer.setSample (1, i, 0.0f);
            buffer.setSample (2, i, key (block * 512 + i));
        }

        plugin->processBlock (buffer, midi);

        // After the key-listen fade, the first key click seen at the output.
        for (int i = 0; i < 512 && block > 2; ++i)
            if (std::abs (buffer.getSample (0, i)) > 0.1f && firstClick < 0)
                firstClick = block * 512 + i;
    }

    ASSERT_GE (firstClick, 0);
    // This holds only for a latency under 1000 samples. Example: a latency of 64 shows the click
    // at 2000 as sample 2064, and 2064 % 1000 is 64.
    EXPECT_EQ (firstClick % 1000, latency) << "the key should reach the output exactly one latency later";
    plugin->releaseResources();
}
} // namespace
