/*
 * Builds the texts that knobs show for parameter values. Main-panel texts are the parameter's own
 * text joined with its label. EQ-workspace texts rewrite gain and Q values before adding the unit.
 * The functions that take a parameter convert the value to 0..1 and pass strings to the functions
 * that take only strings.
 */
#include "ui/widgets/KnobValueText.h"

namespace rwgl7304::ui
{
juce::String joinValueAndLabel (const juce::String& text, const juce::String& label)
{
    const auto trimmedText = text.trim();
    const auto trimmedLabel = label.trim();

    if (trimmedLabel.isEmpty() || trimmedText.equalsIgnoreCase ("OFF") || trimmedText.contains (trimmedLabel))
        return trimmedText;

    // The label "%" and labels starting with ':' attach with no blank. For example, "4.0" and ":1"
    // give "4.0:1", while "-10.0" and "dB" give "-10.0 dB".
    const bool joinsDirectly = trimmedLabel == "%" || trimmedLabel.startsWithChar (':');
    return trimmedText + (joinsDirectly ? "" : " ") + trimmedLabel;
}

juce::String formatKnobValueText (const juce::RangedAudioParameter& parameter, double value)
{
    const auto normalised = parameter.convertTo0to1 (static_cast<float> (value));
    // A maximum length of INT_MAX asks for the parameter's full text, with nothing cut.
    return joinValueAndLabel (parameter.getText (normalised, std::numeric_limits<int>::max()), parameter.getLabel());
}

juce::String formatWorkspaceValueText (const juce::String& parameterText, const juce::String& shortLabel,
                                       const juce::String& unitLabel, double value)
{
    auto text = parameterText;

    if (shortLabel == "Q")
        text = juce::String (value, 2);

    if (shortLabel == "Gain")
    {
        // Values within 0.025 of zero become exactly 0, so a small negative like -0.02 shows as
        // "0.0" rather than a signed zero. A value of 3.46 gives "+3.5".
        if (std::abs (value) < 0.025)
            value = 0.0;

        text = (value > 0.0 ? "+" : "") + juce::String (value, 1);
    }

    // The unit is added only when the text lacks it, so a parameter text that already ends in "dB"
    // is left alone.
    if (unitLabel.isNotEmpty() && ! text.contains (unitLabel))
        text << " " << unitLabel;

    return text;
}

juce::String workspaceValueText (const juce::RangedAudioParameter& parameter, const juce::String& shortLabel, double value)
{
    const auto parameterText = parameter.getText (parameter.convertTo0to1 (static_cast<float> (value)), 64);
    return formatWorkspaceValueText (parameterText, shortLabel, parameter.getLabel(), value);
}
} // namespace rwgl7304::ui
