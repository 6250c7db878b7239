/*
 * Loads the plug-in bundle the way a host would and checks the audio it produces: that both kinds
 * of bypass settle on the input delayed by the reported latency, that non-finite input never leaks
 * into the output, and that Input Trim applies its gain. HostedRun feeds a fixed sine that
 * continues across blocks, so the expected value of any output sample can be recomputed from
 * signalAt at its absolute position minus the latency.
 */
#include "HostedPlugin.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
// A negative index stands for the silence before the run began, which is what a delayed comparison
// reaches while index minus latency is below 0. The frequency grows with channel + 1 so that the
// two channels differ.
float signalAt (int channel, int index)
{
    return index < 0 ? 0.0f : 0.3f * std::sin (0.013f * (float) index * (float) (channel + 1));
}

struct HostedRun
{
    explicit HostedRun (juce::AudioPluginInstance& p) : plugin (p) {}

    /** Processes one block of the test signal and returns it. */
    juce::AudioBuffer<float> next (int blockSize)
    {
        // The buffer is as wide as the larger of the input and output channel counts; channels
        // beyond the first two stay cleared.
        juce::AudioBuffer<float> buffer (juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), blockSize);
        buffer.clear();

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, signalAt (ch, position + i));

        // Position is the absolute index of the block's first sample, so the next block carries
        // the sine on without a jump.
        position += blockSize;
        juce::MidiBuffer midi;
        plugin.processBlock (buffer, midi);
        return buffer;
    }

    juce::AudioPluginInstance& plugin;
    int position = 0;
};

void setByName (juce::AudioPluginInstance& plugin, const char* name, float normalised)
{
    auto* parameter = host::findParameter (plugin, name);
    // A fatal assertion inside a helper returns only from the helper, so the test goes on after a
    // missing parameter has been reported.
    ASSERT_NE (parameter, nullptr) << name;
    parameter->setValueNotifyingHost (normalised);
}

TEST (HostedAudio, BypassCrossfadeLinesUpWithTheReportedLatency)
{
    // Global Bypass and the host's own bypass must both end on the dry input, delayed by exactly the latency.
    for (const bool useHostBypass : { false, true })
    {
        SCOPED_TRACE (useHostBypass ? "host bypass" : "Global Bypass");
        auto plugin = host::loadBundle();
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (48000.0, 512);
        setByName (*plugin, "Input Trim", 0.75f);

        HostedRun run (*plugin);
        // The first block runs unbypassed with the trim at 0.75.
        run.next (512);

        if (useHostBypass)
        {
            auto* bypass = plugin->getBypassParameter();
            ASSERT_NE (bypass, nullptr);
            bypass->setValueNotifyingHost (1.0f);
        }
        else
        {
            setByName (*plugin, "Global Bypass", 1.0f);
        }

        run.next (512);
        const int latency = plugin->getLatencySamples();
        // This third block covers absolute samples 1024 to 1535. With a latency of 64, for
        // example, sample 0 must match signalAt(ch, 960). The tight tolerance means the trim is no
        // longer applied at all.
        auto settled = run.next (512);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_NEAR (settled.getSample (ch, i), signalAt (ch, 1024 + i - latency), 1.0e-6f) << ch << ", " << i;

        plugin->releaseResources();
    }
}

TEST (HostedAudio, NonFiniteInputGivesFiniteOutput)
{
    auto plugin = host::loadBundle();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (44100.0, 256);

    juce::MidiBuffer midi;
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() };

    // The first five blocks replace every third sample with NaN, +inf, -inf in turn (i = 0, 3, 6,
    // 9 give NaN, inf, -inf, NaN). The fifteen clean blocks after them check that no non-finite
    // value stays in the plug-in's state.
    for (int block = 0; block < 20; ++block)
    {
        juce::AudioBuffer<float> buffer (2, 256);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                buffer.setSample (ch, i, block < 5 && i % 3 == 0 ? bad[(i / 3) % 3] : signalAt (ch, block * 256 + i));

        plugin->processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << block << ", " << ch << ", " << i;
    }

    plugin->releaseResources();
}

TEST (HostedAudio, InputTrimScalesTheSignal)
{
    auto plugin = host::loadBundle();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);
    setByName (*plugin, "Compressor Bypass", 1.0f);
    // The comment's -12 dB gives a gain of 10^(-12/20) = 10^-0.6, about 0.251, which is the gain
    // used below; the compressor is bypassed so that only the trim changes the level.
    setByName (*plugin, "Input Trim", 0.25f); // -12 dB

    HostedRun run (*plugin);
    const int latency = plugin->getLatencySamples();
    std::vector<float> out;

    for (int block = 0; block < 4; ++block)
    {
        auto buffer = run.next (512);
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 512);
    }

    const float gain = std::pow (10.0f, -0.6f);

    // Only the last two blocks, samples 1024 to 2047, are compared; the first 1024 samples are not
    // checked.
    for (int i = 1024; i < 2048; ++i)
        ASSERT_NEAR (out[(size_t) i], gain * signalAt (0, i - latency), 1.0e-5f) << i;

    plugin->releaseResources();
}
} // namespace
