#include "HostedPlugin.h"
#include "tests/support/EventWaits.h"

#include <gtest/gtest.h>
#include <functional>

namespace
{
// "Default" and the 28 base presets, as a DAW lists the programs.
const char* const programNames[] = {
    "Default",
    "Vocal - Level Control",
    "Vocal - Peak Tamer",
    "Vocal - Low Mid Cleanup",
    "Vocal - Gentle Top",
    "Vocal - Presence Lift",
    "Vocal - Radio Tone",
    "Backing - Vocal Space",
    "Guitar - Smooth Edge",
    "Acoustic - Mix Fit",
    "Piano - Body & Clarity",
    "Piano - Light Comping",
    "Keys - Soft Top",
    "Strings & Keys - Warm Body",
    "Piano - Steady Touch",
    "Bass - Sub Companion",
    "Low End - Weight & Definition",
    "Bass - Driven Presence",
    "Percussion - Even Hits",
    "Drum Bus - Gentle Glue",
    "Drums - Parallel Punch",
    "Drum Bus - Punch & Glue",
    "Drums - Saturation Punch",
    "Loops - Filtered Breaks",
    "Mix Bus - Console Finish",
    "Reverb - Clean Return",
    "Bass - Kick Duck",
    "Synth - Kick Pump",
    "Reverb - Ducking Space",
};

/** The bundle carries its own copy of JUCE with its own message thread, where it loads a host
    program. Keeps this thread's messages flowing until the plug-in shows the result. */
bool waitFor (const std::function<bool()>& condition)
{
    return testwait::runUntil (condition);
}

juce::String textOf (juce::AudioPluginInstance& plugin, const char* name)
{
    auto* parameter = host::findParameter (plugin, name);
    return parameter != nullptr ? parameter->getText (parameter->getValue(), 256) : juce::String();
}

/** The plug-in's own 51 parameters, without the ones the VST3 client adds after them. */
juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& plugin)
{
    juce::Array<juce::AudioProcessorParameter*> parameters;

    for (int i = 0; i < juce::jmin (51, plugin.getParameters().size()); ++i)
        parameters.add (plugin.getParameters()[i]);

    return parameters;
}

TEST (HostedState, TwentyNineProgramsInOrder)
{
    auto plugin = host::loadBundle();
    ASSERT_NE (plugin, nullptr);
    ASSERT_EQ (plugin->getNumPrograms(), (int) std::size (programNames));

    for (int i = 0; i < (int) std::size (programNames); ++i)
        EXPECT_EQ (plugin->getProgramName (i), programNames[i]) << i;
}

TEST (HostedState, StateRestoresParametersAndProgramOnAFreshInstance)
{
    auto source = host::loadBundle();
    ASSERT_NE (source, nullptr);

    // Program 5 runs the EQ in PURE mode with the compressor bypassed.
    source->setCurrentProgram (5);
    ASSERT_TRUE (waitFor ([&] { return textOf (*source, "EQ Mode") == "PURE" && textOf (*source, "Compressor Bypass") == "On"; }))
        << "program 5 did not load";
    ASSERT_EQ (source->getCurrentProgram(), 5);

    // JUCE's host queues the values the plug-in reports from its own thread and hands them back to it
    // on a timer; a state request hands them over at once, so they cannot land on the edits below.
    juce::MemoryBlock handOver;
    source->getStateInformation (handOver);

    // Edits on top of the program, the trims included.
    // clang-format off
    const std::pair<const char*, float> edits[] = {
        { "Input Trim", 0.75f }, { "Output Trim", 0.3f }, { "Compressor Threshold", 0.25f }, { "Body Q", 0.4f },
        { "Sat Drive", 0.6f },   { "Comp Pre EQ", 0.0f }, { "Gate Mode", 1.0f },
    };
    // clang-format on

    for (const auto& [name, value] : edits)
    {
        auto* parameter = host::findParameter (*source, name);
        ASSERT_NE (parameter, nullptr) << name;
        parameter->setValueNotifyingHost (value);
    }

    juce::MemoryBlock state;
    source->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto restored = host::loadBundle();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());

    const auto expected = ownParameters (*source);
    const auto actual = ownParameters (*restored);
    ASSERT_EQ (expected.size(), 51);
    ASSERT_EQ (actual.size(), 51);

    for (int i = 0; i < 51; ++i)
    {
        EXPECT_EQ (actual[i]->getName (256), expected[i]->getName (256));
        EXPECT_NEAR (actual[i]->getValue(), expected[i]->getValue(), 1.0e-5f) << expected[i]->getName (256);
    }

    EXPECT_EQ (restored->getCurrentProgram(), 5);
}
} // namespace
