#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>

namespace host
{
/** The description the VST3 format reads from the built bundle. */
juce::PluginDescription describeBundle();

/** A new instance of the built bundle, loaded as a DAW loads it. */
std::unique_ptr<juce::AudioPluginInstance> loadBundle (double sampleRate = 48000.0, int blockSize = 512);

/** The hosted parameter with this host-visible name, or nullptr. */
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name);
} // namespace host
