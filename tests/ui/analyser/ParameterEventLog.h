#pragma once

// Writes down what the host hears of a processor's parameters: gestures and value changes.

#include <juce_audio_processors/juce_audio_processors.h>

namespace analysertest
{
struct ParameterEventLog final : juce::AudioProcessorListener
{
    explicit ParameterEventLog (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~ParameterEventLog() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { changes.add (idOf (index)); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { gestures.add ("begin " + idOf (index)); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { gestures.add ("end " + idOf (index)); }

    juce::String idOf (int index) const
    {
        if (auto* parameter = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index]))
            return parameter->paramID;

        return juce::String (index);
    }

    void clear()
    {
        changes.clear();
        gestures.clear();
    }

    juce::AudioProcessor& processor;
    juce::StringArray changes;  ///< the ID of each value change
    juce::StringArray gestures; ///< "begin <ID>" or "end <ID>"
};

/** What the log holds after one gesture over these parameters: each opened in order, then each closed. */
inline juce::StringArray gestureOver (const juce::StringArray& ids)
{
    juce::StringArray events;

    for (const auto* prefix : { "begin ", "end " })
        for (const auto& parameterId : ids)
            events.add (prefix + parameterId);

    return events;
}
} // namespace analysertest
