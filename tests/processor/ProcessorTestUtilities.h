#pragma once

#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>
#include <cmath>
#include <memory>

namespace testutil
{
/** Sets a parameter the way a host does: through its normalised value. */
inline void setParameter (RWGL7304AudioProcessor& processor, const char* id, float plainValue)
{
    auto* parameter = processor.parameterState.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

/** A deterministic test signal: a sum of two sines, different per channel. */
inline float signalAt (int channel, int index)
{
    return 0.25f * std::sin (0.031f * (float) index + (float) channel) + 0.1f * std::sin (0.0071f * (float) index);
}

inline void fillSignal (juce::AudioBuffer<float>& buffer, int firstIndex)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, signalAt (ch, firstIndex + i));
}

/** A processor prepared for stereo at the given rate and block size. */
inline std::unique_ptr<RWGL7304AudioProcessor> makePreparedProcessor (double sampleRate = 48000.0, int blockSize = 512)
{
    auto processor = std::make_unique<RWGL7304AudioProcessor>();
    processor->setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}
/** A bus layout: main input and output of one set, and a sidechain set. */
inline juce::AudioProcessor::BusesLayout makeLayout (const juce::AudioChannelSet& main, const juce::AudioChannelSet& sidechain)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (main);
    layout.inputBuses.add (sidechain);
    layout.outputBuses.add (main);
    return layout;
}
} // namespace testutil
