#include "processor/PluginProcessor.h"

// The skinned editor replaces this; until then hosts get the generic parameter editor.
juce::AudioProcessorEditor* RWGL7304AudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}
