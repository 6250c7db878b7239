/*
 * Loads the built VST3 bundle through JUCE's VST3 format as a DAW would and finds its parameters
 * by the names a host sees.
 */
#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace host
{
juce::PluginDescription describeBundle()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, RWGL_BUNDLE_PATH);

    if (types.isEmpty())
    {
        ADD_FAILURE() << "no plug-in found in " << RWGL_BUNDLE_PATH;
        // The failure is recorded but the test goes on with an empty description, so the load that
        // follows fails too.
        return {};
    }

    return *types.getFirst();
}

std::unique_ptr<juce::AudioPluginInstance> loadBundle (double sampleRate, int blockSize)
{
    juce::VST3PluginFormat format;
    juce::String error;
    auto instance = format.createInstanceFromDescription (describeBundle(), sampleRate, blockSize, error);
    // A failed load is recorded and null is returned, so callers still need their own check.
    EXPECT_NE (instance, nullptr) << error;
    return instance;
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
{
    // The first parameter whose name, read up to 256 characters, matches exactly wins.
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (256) == name)
            return parameter;

    return nullptr;
}
} // namespace host
