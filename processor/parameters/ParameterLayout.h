#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace rwgl7304
{
/** Builds the 51 parameters in host order. Called once by the processor's constructor. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

//==============================================================================
// Range makers. All mappings are single precision.

/** A range whose centre value sits at the middle of the travel; interval 0. */
juce::NormalisableRange<float> makeSkewedRange (float start, float end, float centre);

/** Logarithmic travel from min to max; legal values are whole hertz. */
juce::NormalisableRange<float> makeLogFrequencyRange (float min, float max);

/** 0 = OFF in the bottom 0.05 of the travel, then 20 Hz to max on a log scale. */
juce::NormalisableRange<float> makeHighPassRange (float max);

/** min to max on a log scale over the first 0.95 of the travel, then 0 = OFF. */
juce::NormalisableRange<float> makeLowPassRange (float min, float max);

/** Q falling logarithmically from high (position 0) to low (position 1); not rounded. */
juce::NormalisableRange<float> makeReversedQRange (float low, float high);

//==============================================================================
// Value texts. Any thread; no shared mutable state.

juce::String formatTimeValue (float value, int maximumStringLength);

/** A continuous plain number's text for a value of `range`, with seven decimals of the shortest number
    that sits at the same normalised position: a stored 0.71 that came back from the host as 0.70999992
    reads 0.7100000 and a 3 that came back as 3.0000002 reads 3.0000000. Cut to maximumStringLength
    when that is above 0. */
juce::String formatPlainValue (const juce::NormalisableRange<float>& range, float value, int maximumStringLength);
juce::String formatFrequencyValue (float value, int maximumStringLength);
float parseFrequencyText (const juce::String& text);
juce::String formatFilterFrequencyValue (float value, int maximumStringLength);
float parseFilterFrequencyText (const juce::String& text);
juce::String formatBoolValue (float value, int maximumStringLength);
float parseBoolText (const juce::String& text);
juce::String formatDrivePercent (float value, int maximumStringLength);
float parseDrivePercent (const juce::String& text);
} // namespace rwgl7304
