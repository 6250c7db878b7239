/*
 * Checks the built plug-in bundle as an external host loads it, through the host helpers, rather
 * than through in-process classes. The first test reads only the bundle's description. The others
 * each load a fresh instance and query its buses, its parameters or its latency. Bus layouts are
 * built main input first, then sidechain, then the single output. This matches the bus counts
 * asserted before the layout cases run.
 */
#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
TEST (HostedBundle, IdentityAsTheHostSeesIt)
{
    const auto description = host::describeBundle();
    EXPECT_EQ (description.name, "RW-GLIDE04");
    EXPECT_EQ (description.manufacturerName, "Brindlow");
    EXPECT_EQ (description.version, "1.0.0");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    // Category is checked by substring, so the order and separators of the category entries do not
    // matter, only that each of the three words appears.
    EXPECT_TRUE (description.category.contains ("Fx")) << description.category;
    EXPECT_TRUE (description.category.contains ("Dynamics")) << description.category;
    EXPECT_TRUE (description.category.contains ("EQ")) << description.category;
    EXPECT_FALSE (description.isInstrument);
}

TEST (HostedBundle, BusLayouts)
{
    auto plugin = host::loadBundle();
    ASSERT_NE (plugin, nullptr);
    // Two inputs (main and sidechain) and one output; the layouts below add exactly that many
    // buses, so a different count would make every case meaningless.
    ASSERT_EQ (plugin->getBusCount (true), 2);
    ASSERT_EQ (plugin->getBusCount (false), 1);

    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto off = juce::AudioChannelSet::disabled();

    // One layout to try: main input, main output, sidechain input, and whether the plug-in is
    // expected to accept it. For example, mono in with stereo out is rejected.
    struct Case
    {
        juce::AudioChannelSet in, out, sidechain;
        bool accepted;
    };

    // clang-format off
    const Case cases[] = {
        { stereo, stereo, off, true },  { mono, mono, off, true },      { stereo, stereo, stereo, true },
        { stereo, stereo, mono, true }, { mono, mono, stereo, true },   { mono, stereo, off, false },
        { juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::create5point1(), off, false },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        // Input buses are added in host order, main then sidechain; swapping the two adds would
        // test the sidechain as the main input.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.inputBuses.add (c.sidechain);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " / " << c.out.getDescription() << " / " << c.sidechain.getDescription();
    }
}

// A row per host parameter. A null defaultText means the default's text is not compared as a
// string.
struct ParameterRow
{
    const char* name;
    const char* defaultText;
};

// Host order with the texts of the defaults.
// clang-format off
const ParameterRow parameterRows[] = {
    { "Global Bypass", "Off" }, { "Polarity Invert", "Off" }, { "Input HPF", "OFF" }, { "Input LPF", "OFF" },
    { "Filter Slope", "-12dB/oct" }, { "Input Trim", "0.0" }, { "Output Trim", "0.0" }, { "Gate Bypass", "On" },
    { "Gate Mode", "EXPAND" }, { "Gate Threshold", "-40.0" }, { "Gate Range", "24.0" }, { "Gate Attack", "1.0" },
    { "Gate Hold", "50.0" }, { "Gate Release", "150.0" }, { "Gate SC HPF", "OFF" }, { "Gate SC LPF", "OFF" },
    { "EQ Bypass", "Off" }, { "Foundation Amount", "0.00" }, { "Foundation Frequency", "70 Hz" },
    { "Body Amount", "0.00" }, { "Body Frequency", "470 Hz" }, { "Body Q", nullptr }, { "Focus Amount", "0.00" },
    { "Focus Frequency", "2.70 kHz" }, { "Focus Q", nullptr }, { "Air Amount", "0.00" }, { "Air Frequency", "10.0 kHz" },
    { "Compressor Bypass", "Off" }, { "Compressor Mode", "VCA" }, { "Compressor Threshold", "-10.0" },
    { "Compressor Makeup", "0.0" }, { "Compressor Mix", "100.0" }, { "Compressor SC HPF", "OFF" },
    { "Sidechain Gain", "0.0" }, { "VCA Auto Release", "Off" }, { "External Sidechain", "Off" }, { "Key Listen", "Off" },
    { "FET Ratio", "4.0000000" }, { "FET Attack", "0.20" }, { "FET Release", "250.0" }, { "TUBE Ratio", nullptr },
    { "TUBE Attack", "10.0" }, { "TUBE Release", "350.0" }, { "VCA Ratio", nullptr }, { "VCA Attack", "18.0" },
    { "VCA Release", "180.0" }, { "Tone Tilt", "0.00" }, { "Sat Drive", "0" }, { "Sat Character", "35.0" },
    { "Comp Pre EQ", "On" }, { "EQ Mode", "NOBLE" },
};
// clang-format on

TEST (HostedBundle, FiftyOneParametersInOrderWithDefaultTexts)
{
    auto plugin = host::loadBundle();
    ASSERT_NE (plugin, nullptr);
    const auto& parameters = plugin->getParameters();

    // The VST3 client adds the host's bypass (and, with programs, a program parameter) after ours.
    ASSERT_GE (parameters.size(), 51);

    // Only the first 51 are compared, since the parameters the host appends sit after them.
    for (int i = 0; i < 51; ++i)
    {
        const auto& row = parameterRows[i];
        auto* parameter = parameters[i];
        EXPECT_EQ (parameter->getName (256), row.name) << i;
        EXPECT_TRUE (parameter->isAutomatable()) << row.name;

        // Rows with null texts (the Q and ratio rows) are skipped here; Body Q is checked
        // numerically below instead.
        if (row.defaultText != nullptr)
            EXPECT_EQ (parameter->getText (parameter->getDefaultValue(), 256), row.defaultText) << row.name;
    }

    auto* bodyQ = host::findParameter (*plugin, "Body Q");
    ASSERT_NE (bodyQ, nullptr);
    // The displayed default is parsed and compared as a number, so formatting differences such as
    // trailing digits do not fail the test.
    EXPECT_NEAR (bodyQ->getText (bodyQ->getDefaultValue(), 256).getDoubleValue(), 0.71, 1.0e-6);
    // The normalized default (about 0.6938) is not the displayed Q of 0.71, so the test pins both
    // the text and the position within the normalized range.
    EXPECT_NEAR (bodyQ->getDefaultValue(), 0.6938f, 1.0e-4f);
    // Booleans reach the host as two-step parameters.
    EXPECT_EQ (host::findParameter (*plugin, "Gate Bypass")->getNumSteps(), 2);
}

TEST (HostedBundle, ReportsTheLatencyOfBothOversampledStages)
{
    auto plugin = host::loadBundle();
    ASSERT_NE (plugin, nullptr);
    // Two 2x oversampled stages (compressor colour, saturation) of 49 samples each. JUCE's host
    // reads the latency only once processing is set up; the in-process tests cover the constructor.
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        plugin->prepareToPlay (rate, 256);
        // The expected 98 is two stages of 49 samples each, the same at every rate tried.
        EXPECT_EQ (plugin->getLatencySamples(), 98) << rate;
        // Resources are released before preparing again at the next rate, so each rate is a fresh
        // prepare rather than a second one stacked on the first.
        plugin->releaseResources();
    }
}
} // namespace
