#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace rwgl7304::ui
{
/** A value text with its unit: the text alone when the label is empty, the text is "OFF" (any case)
    or already holds the label; else joined by a blank, or directly for "%" and ":"-labels
    ("4.0:1", "100.0%", "-10.0 dB"). Both are trimmed first. */
juce::String joinValueAndLabel (const juce::String& text, const juce::String& label);

/** The text a main-panel knob shows for a value of its parameter (in the parameter's units). */
juce::String formatKnobValueText (const juce::RangedAudioParameter& parameter, double value);

/** The text an EQ-workspace knob shows: gains signed with one decimal ("+3.5 dB", "0.0 dB" within
    0.025 of zero), Q with two decimals ("0.71"), anything else the parameter's own text, each with
    the unit label appended when the text lacks it. `parameterText` is the parameter's own text for
    the value. */
juce::String formatWorkspaceValueText (const juce::String& parameterText, const juce::String& shortLabel,
                                       const juce::String& unitLabel, double value);

/** formatWorkspaceValueText for a parameter and a value in its units. */
juce::String workspaceValueText (const juce::RangedAudioParameter& parameter, const juce::String& shortLabel, double value);
} // namespace rwgl7304::ui
