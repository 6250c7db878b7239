/*
 * Gives the host a new editor bound to this processor.
 */
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"

juce::AudioProcessorEditor* RWGL7304AudioProcessor::createEditor()
{
    return new RWGL7304AudioProcessorEditor (*this);
}
