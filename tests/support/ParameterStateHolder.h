#pragma once

#include "processor/parameters/ParameterLayout.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** A bare processor that owns a parameter state over the real layout, so tests see the parameters a host
    sees without building the whole plug-in; the state records into undoManager when one is given. */
struct ParameterStateHolder : juce::AudioProcessor
{
    explicit ParameterStateHolder (juce::UndoManager* undoManager = nullptr)
        : state (*this, undoManager, "PARAMETERS", rwgl7304::createParameterLayout())
    {
    }

    const juce::String getName() const override { return "ParameterStateHolder"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState state;
};
