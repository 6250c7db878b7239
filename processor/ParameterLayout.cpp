/*
 * Builds the plugin's parameter layout together with the value ranges and text conversions its
 * parameters use. Small factory helpers wrap JUCE parameter types with a ParameterID version hint
 * and display attributes. Custom NormalisableRange lambdas give log frequency knobs, filter ranges
 * whose outer 5 % of travel is an "off" value of 0 Hz, and a Q range that falls as the knob rises.
 * The format and parse pairs turn values into text and back for times, frequencies, filter off
 * states, booleans, and drive shown as a percent of knob travel. createParameterLayout appends
 * every parameter in one fixed order and checks the total against ParameterIds::count.
 */
#include "ParameterLayout.h"
#include "ParameterIds.h"

#include <array>
#include <cmath>

namespace rwgl7304
{
namespace
{
/** A float parameter over 0..1 that hosts see as a two-step boolean. The range stays
    continuous so that a host value such as 0.3 is stored as it is and read as off. */
class StateCoherentBoolParameter final : public juce::AudioParameterFloat
{
public:
    // A default of true stores 1 and false stores 0. Display and typing go through formatBoolValue
    // and parseBoolText, so the text reads On/Off.
    StateCoherentBoolParameter (const juce::ParameterID& parameterId, const juce::String& parameterName, bool defaultValue)
        : juce::AudioParameterFloat (parameterId,
                                     parameterName,
                                     juce::NormalisableRange<float> (0.0f, 1.0f),
                                     defaultValue ? 1.0f : 0.0f,
                                     juce::AudioParameterFloatAttributes()
                                         .withStringFromValueFunction (formatBoolValue)
                                         .withValueFromStringFunction (parseBoolText))
    {
    }

    ~StateCoherentBoolParameter() override = default;

    // Two steps make hosts draw a switch, while the stored value stays continuous.
    int getNumSteps() const override { return 2; }
    bool isDiscrete() const override { return true; }
    bool isBoolean() const override { return true; }
};

// std::round sends halves away from zero, so 440.5 Hz snaps to 441 and -2.5 to -3.
float roundHalfAwayFromZero (float v) { return std::round (v); }

/** The number at the start of a text, white space skipped; 0 when there is none.
    JUCE's parser reads with the "C" locale, whatever the host's locale is. */
double leadingNumber (const juce::String& text) { return text.getDoubleValue(); }

using ParameterPtr = std::unique_ptr<juce::RangedAudioParameter>;

// The last argument of each factory is the ParameterID version hint.
ParameterPtr makeBoolParameter (const char* id, const char* name, bool defaultValue, int versionHint)
{
    return std::make_unique<StateCoherentBoolParameter> (juce::ParameterID { id, versionHint }, name, defaultValue);
}

ParameterPtr makeChoiceParameter (const char* id, const char* name, const juce::StringArray& choices,
                                  int defaultIndex, int versionHint)
{
    return std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, versionHint }, name, choices, defaultIndex);
}

ParameterPtr makeFloatParameter (const char* id, const char* name, juce::NormalisableRange<float> range,
                                 float defaultValue, const char* label, int versionHint)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, versionHint }, name, range, defaultValue,
                                                        juce::AudioParameterFloatAttributes().withLabel (label));
}

ParameterPtr makeTimeParameter (const char* id, const char* name, juce::NormalisableRange<float> range,
                                float defaultValue, int versionHint)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, versionHint }, name, range, defaultValue,
                                                        juce::AudioParameterFloatAttributes()
                                                            .withLabel ("ms")
                                                            .withStringFromValueFunction (formatTimeValue));
}

// Frequency knobs always use version hint 1 and the log range, which snaps to whole hertz.
ParameterPtr makeFrequencyParameter (const char* id, const char* name, float min, float max, float defaultValue)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name,
                                                        makeLogFrequencyRange (min, max), defaultValue,
                                                        juce::AudioParameterFloatAttributes()
                                                            .withLabel ("Hz")
                                                            .withStringFromValueFunction (formatFrequencyValue)
                                                            .withValueFromStringFunction (parseFrequencyText));
}

// Shared by the high-pass and low-pass knobs, so 0 Hz shows "OFF" and typing "off" stores 0.
juce::AudioParameterFloatAttributes filterFrequencyAttributes()
{
    return juce::AudioParameterFloatAttributes()
        .withLabel ("Hz")
        .withStringFromValueFunction (formatFilterFrequencyValue)
        .withValueFromStringFunction (parseFilterFrequencyText);
}

// The default of 0 is the off value, which sits at the bottom of the high-pass knob.
ParameterPtr makeHighPassParameter (const char* id, const char* name, float max, int versionHint)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, versionHint }, name,
                                                        makeHighPassRange (max), 0.0f, filterFrequencyAttributes());
}

ParameterPtr makeLowPassParameter (const char* id, const char* name, float min, float max, int versionHint)
{
    // The default of 0 is the off value, which the low-pass range places at the top of the knob,
    // normalised 1.
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, versionHint }, name,
                                                        makeLowPassRange (min, max), 0.0f, filterFrequencyAttributes());
}

// Drive is stored in dB over 0..24, with 9 dB at the middle of the knob.
juce::NormalisableRange<float> makeDriveRange() { return makeSkewedRange (0.0f, 24.0f, 9.0f); }

ParameterPtr makeDriveParameter()
{
    // Drive is shown and typed as a percent of knob travel, not in dB.
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { ParameterIds::satDriveDb, 2 }, "Sat Drive",
                                                        makeDriveRange(), 0.0f,
                                                        juce::AudioParameterFloatAttributes()
                                                            .withLabel ("%")
                                                            .withStringFromValueFunction (formatDrivePercent)
                                                            .withValueFromStringFunction (parseDrivePercent));
}

// The interval snaps stored values, e.g. 0.1 dB steps for the trims.
juce::NormalisableRange<float> linear (float start, float end, float interval) { return { start, end, interval }; }
} // namespace

//==============================================================================
juce::NormalisableRange<float> makeSkewedRange (float start, float end, float centre)
{
    juce::NormalisableRange<float> range (start, end);
    // The centre lands at normalised 0.5, e.g. 50 ms at mid travel on the 0..500 ms gate hold.
    range.setSkewForCentre (centre);
    return range;
}

juce::NormalisableRange<float> makeLogFrequencyRange (float min, float max)
{
    // The value is lo·(hi/lo)^p, so on 30..450 Hz a knob at 0.5 gives 30·√15 ≈ 116 Hz, and
    // snapping rounds that to 116.
    return { min, max,
             [] (float lo, float hi, float p) { return lo * std::exp (std::log (hi / lo) * juce::jlimit (0.0f, 1.0f, p)); },
             [] (float lo, float hi, float v) { return std::log (juce::jlimit (lo, hi, v) / lo) / std::log (hi / lo); },
             [] (float lo, float hi, float v) { return juce::jlimit (lo, hi, roundHalfAwayFromZero (v)); } };
}

juce::NormalisableRange<float> makeHighPassRange (float max)
{
    return { 0.0f, max,
             [] (float, float hi, float p)
             {
                 p = juce::jlimit (0.0f, 1.0f, p);
                 // Below 0.05 the filter is off at 0 Hz. From 0.05 to 1 the value runs log from 20
                 // Hz to max, e.g. max 400 and p 0.525 give 20·√20 ≈ 89 Hz.
                 return p < 0.05f ? 0.0f : 20.0f * std::exp (std::log (hi / 20.0f) * (p - 0.05f) / 0.95f);
             },
             [] (float, float hi, float v)
             {
                 // Zero, negative or non-finite values map to 0, the off position.
                 if (! std::isfinite (v) || v <= 0.0f)
                     return 0.0f;
                 // Positive values under 20 Hz clamp to 20, so 10 Hz lands on 0.05, the first on
                 // position.
                 return 0.05f + 0.95f * std::log (juce::jlimit (20.0f, hi, v) / 20.0f) / std::log (hi / 20.0f);
             },
             [] (float, float hi, float v)
             {
                 if (! std::isfinite (v) || v <= 0.0f)
                     return 0.0f;
                 // Positive values are rounded and clamped, so 5 Hz is stored as 20 while 0 stays
                 // off.
                 return juce::jlimit (20.0f, hi, roundHalfAwayFromZero (v));
             } };
}

juce::NormalisableRange<float> makeLowPassRange (float min, float max)
{
    return { 0.0f, max,
             [min] (float, float hi, float p)
             {
                 p = juce::jlimit (0.0f, 1.0f, p);
                 // Above 0.95 the filter is off at 0 Hz. Below that the value runs log from min to
                 // max, e.g. 3000..20000 at p 0.475 gives about 7746 Hz.
                 return p > 0.95f ? 0.0f : min * std::exp (std::log (hi / min) * p / 0.95f);
             },
             [min] (float, float hi, float v)
             {
                 // The off value 0, or anything non-finite, maps to the top of the knob.
                 if (! std::isfinite (v) || v <= 0.0f)
                     return 1.0f;
                 // On values fill 0..0.95, and values under min clamp to min.
                 return 0.95f * std::log (juce::jlimit (min, hi, v) / min) / std::log (hi / min);
             },
             [min] (float, float hi, float v)
             {
                 if (! std::isfinite (v) || v <= 0.0f)
                     return 0.0f;
                 // Off stays 0, and on values are rounded into min..max.
                 return juce::jlimit (min, hi, roundHalfAwayFromZero (v));
             } };
}

juce::NormalisableRange<float> makeReversedQRange (float low, float high)
{
    // The value is hi·(lo/hi)^p, so Q falls from 5 at p 0 to 0.3 at p 1, and p 0.5 gives √1.5 ≈
    // 1.22. Snapping only clamps, with no rounding.
    return { low, high,
             [] (float lo, float hi, float p) { return hi * std::exp (-std::log (hi / lo) * juce::jlimit (0.0f, 1.0f, p)); },
             [] (float lo, float hi, float v) { return std::log (hi / juce::jlimit (lo, hi, v)) / std::log (hi / lo); },
             [] (float lo, float hi, float v) { return juce::jlimit (lo, hi, v); } };
}

//==============================================================================
juce::String formatTimeValue (float value, int maximumStringLength)
{
    // Non-finite values display as 0.
    const auto v = std::isfinite (value) ? value : 0.0f;
    const auto magnitude = std::abs (v);
    // The thresholds sit just under 0.1 and 1 so rounding cannot add a digit: 0.05 gives "0.050",
    // 0.0996 gives "0.10", 0.5 gives "0.50" and 250 gives "250.0".
    const int decimals = magnitude < 0.0995f ? 3 : (magnitude < 0.995f ? 2 : 1);
    juce::String text (v, decimals);
    // A positive maximum length truncates the text; zero or less keeps it whole.
    return maximumStringLength > 0 ? text.substring (0, maximumStringLength) : text;
}

juce::String formatFrequencyValue (float value, int maximumStringLength)
{
    // Zero, negative or non-finite values display as "0 Hz".
    const auto v = std::isfinite (value) && value > 0.0f ? value : 0.0f;
    juce::String text;

    // 2700 shows as "2.70 kHz", 10000 as "10.0 kHz", and 470 as "470 Hz".
    if (v >= 1000.0f)
        text = juce::String (v * 0.001f, v < 10000.0f ? 2 : 1) + " kHz";
    else
        text = juce::String (juce::roundToInt (v)) + " Hz";

    return maximumStringLength > 0 ? text.substring (0, maximumStringLength) : text;
}

float parseFrequencyText (const juce::String& text)
{
    // A comma is read as a decimal point, so "2,5k" parses like "2.5k".
    const auto t = text.trim().toLowerCase().replace (",", ".");
    const bool kilo = t.contains ("khz") || t.trimEnd().endsWithChar ('k');
    // Letters and spaces are stripped before reading, so "2.5 kHz" reads 2.5 and becomes 2500, and
    // "10 k" becomes 10000.
    const auto n = (float) leadingNumber (t.retainCharacters ("0123456789.+-"));
    return kilo ? n * 1000.0f : n;
}

juce::String formatFilterFrequencyValue (float value, int maximumStringLength)
{
    // Values under 20 Hz, including the off value 0, display as "OFF".
    if (! std::isfinite (value) || value < 20.0f)
    {
        juce::String off ("OFF");
        return maximumStringLength > 0 ? off.substring (0, maximumStringLength) : off;
    }

    return formatFrequencyValue (value, maximumStringLength);
}

float parseFilterFrequencyText (const juce::String& text)
{
    const auto t = text.trim();

    // Empty text, or any text containing "off" in any case, gives the off value.
    if (t.isEmpty() || t.containsIgnoreCase ("off"))
        return 0.0f;

    const auto v = parseFrequencyText (t);
    // Positive entries under 20 are raised to 20, so typing "5" turns the filter on at its lowest
    // frequency. The range's snapping then clamps the value into that knob's own span.
    return (! std::isfinite (v) || v <= 0.0f) ? 0.0f : juce::jmax (v, 20.0f);
}

juce::String formatBoolValue (float value, int)
{
    // At 0.5 and above the text is "On", so a stored 0.3 shows "Off".
    return value >= 0.5f ? "On" : "Off";
}

float parseBoolText (const juce::String& text)
{
    static const std::array<juce::String, 3> trueWords { "true", "yes", "on" };
    static const std::array<juce::String, 3> falseWords { "false", "no", "off" };

    // A word must match the whole lowercased text. Anything else is read as a number, so "1" is on
    // and "0.4" is off.
    const auto t = text.toLowerCase();

    for (const auto& word : trueWords)
        if (t == word)
            return 1.0f;

    for (const auto& word : falseWords)
        if (t == word)
            return 0.0f;

    return leadingNumber (text) >= 0.5 ? 1.0f : 0.0f;
}

juce::String formatDrivePercent (float value, int)
{
    static const auto range = makeDriveRange();
    // The dB value over 24 is the linear proportion, and raising it to the skew gives the knob
    // position. For example, 9 dB gives 0.375, which maps to position 0.5 and displays "50".
    const auto position = std::pow (juce::jlimit (0.0f, 1.0f, value / 24.0f), range.skew);
    return juce::String ((int) std::nearbyint (position * 100.0f));
}

float parseDrivePercent (const juce::String& text)
{
    static const auto range = makeDriveRange();
    // Typed text is rounded to a whole percent and clamped to 0..100.
    const auto n = juce::jlimit (0.0, 100.0, std::nearbyint (leadingNumber (text)));
    const auto position = juce::jlimit (0.0f, 1.0f, (float) n * 0.01f);
    // This inverts the display mapping, so "50" gives 9 dB. Zero returns 0 without calling pow.
    return position <= 0.0f ? 0.0f : 24.0f * std::pow (position, 1.0f / range.skew);
}

//==============================================================================
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    namespace id = ParameterIds;
    std::vector<ParameterPtr> p;
    // Reserving the expected count leaves the vector with no reallocation while filling.
    p.reserve (id::count);

    // The push order fixes each parameter's index within the processor.
    p.push_back (makeBoolParameter (id::globalBypass, "Global Bypass", false, 1));
    p.push_back (makeBoolParameter (id::inputPolarityInvert, "Polarity Invert", false, 2));
    p.push_back (makeHighPassParameter (id::inputHpfHz, "Input HPF", 400.0f, 2));
    p.push_back (makeLowPassParameter (id::inputLpfHz, "Input LPF", 3000.0f, 20000.0f, 2));
    p.push_back (makeChoiceParameter (id::inputFilterSlope, "Filter Slope", { "-12dB/oct", "-18dB/oct" }, 0, 2));
    p.push_back (makeFloatParameter (id::inputTrimDb, "Input Trim", linear (-24.0f, 24.0f, 0.1f), 0.0f, "dB", 1));
    p.push_back (makeFloatParameter (id::outputTrimDb, "Output Trim", linear (-24.0f, 24.0f, 0.1f), 0.0f, "dB", 1));
    // The gate starts bypassed, unlike the EQ and compressor.
    p.push_back (makeBoolParameter (id::gateBypass, "Gate Bypass", true, 1));
    p.push_back (makeChoiceParameter (id::gateMode, "Gate Mode", { "EXPAND", "GATE" }, 0, 1));
    p.push_back (makeFloatParameter (id::gateThresholdDb, "Gate Threshold", linear (-80.0f, 0.0f, 0.1f), -40.0f, "dB", 1));
    p.push_back (makeFloatParameter (id::gateRangeDb, "Gate Range", linear (0.0f, 80.0f, 0.1f), 24.0f, "dB", 1));
    p.push_back (makeTimeParameter (id::gateAttackMs, "Gate Attack", makeSkewedRange (0.01f, 100.0f, 1.0f), 1.0f, 1));
    p.push_back (makeTimeParameter (id::gateHoldMs, "Gate Hold", makeSkewedRange (0.0f, 500.0f, 50.0f), 50.0f, 1));
    p.push_back (makeTimeParameter (id::gateReleaseMs, "Gate Release", makeSkewedRange (5.0f, 1000.0f, 150.0f), 150.0f, 1));
    p.push_back (makeHighPassParameter (id::gateScHpfHz, "Gate SC HPF", 1000.0f, 1));
    p.push_back (makeLowPassParameter (id::gateScLpfHz, "Gate SC LPF", 1000.0f, 20000.0f, 2));
    p.push_back (makeBoolParameter (id::eqBypass, "EQ Bypass", false, 1));
    p.push_back (makeFloatParameter (id::eqFoundationAmountDb, "Foundation Amount", linear (-12.0f, 12.0f, 0.05f), 0.0f, "dB", 1));
    p.push_back (makeFrequencyParameter (id::eqFoundationFrequency, "Foundation Frequency", 30.0f, 450.0f, 70.0f));
    p.push_back (makeFloatParameter (id::eqBodyAmountDb, "Body Amount", linear (-12.0f, 12.0f, 0.05f), 0.0f, "dB", 1));
    p.push_back (makeFrequencyParameter (id::eqBodyFrequency, "Body Frequency", 200.0f, 2500.0f, 470.0f));
    p.push_back (makeFloatParameter (id::eqBodyQ, "Body Q", makeReversedQRange (0.3f, 5.0f), 0.71f, "", 2));
    p.push_back (makeFloatParameter (id::eqFocusAmountDb, "Focus Amount", linear (-12.0f, 12.0f, 0.05f), 0.0f, "dB", 1));
    p.push_back (makeFrequencyParameter (id::eqFocusFrequency, "Focus Frequency", 600.0f, 7000.0f, 2700.0f));
    p.push_back (makeFloatParameter (id::eqFocusQ, "Focus Q", makeReversedQRange (0.3f, 5.0f), 0.71f, "", 2));
    p.push_back (makeFloatParameter (id::eqAirAmountDb, "Air Amount", linear (-12.0f, 12.0f, 0.05f), 0.0f, "dB", 1));
    p.push_back (makeFrequencyParameter (id::eqAirFrequency, "Air Frequency", 2000.0f, 18000.0f, 10000.0f));
    p.push_back (makeBoolParameter (id::compBypass, "Compressor Bypass", false, 1));
    // The compressor starts in VCA mode, index 2.
    p.push_back (makeChoiceParameter (id::compMode, "Compressor Mode", { "FET", "TUBE", "VCA" }, 2, 1));
    p.push_back (makeFloatParameter (id::compThresholdDb, "Compressor Threshold", linear (-60.0f, 0.0f, 0.1f), -10.0f, "dB", 1));
    p.push_back (makeFloatParameter (id::compMakeupDb, "Compressor Makeup", linear (-12.0f, 18.0f, 0.1f), 0.0f, "dB", 1));
    p.push_back (makeFloatParameter (id::compMix, "Compressor Mix", linear (0.0f, 100.0f, 0.1f), 100.0f, "%", 1));
    p.push_back (makeHighPassParameter (id::compScHpfHz, "Compressor SC HPF", 400.0f, 1));
    p.push_back (makeFloatParameter (id::compScGainDb, "Sidechain Gain", linear (-20.0f, 20.0f, 0.1f), 0.0f, "dB", 2));
    p.push_back (makeBoolParameter (id::compVcaAutoRelease, "VCA Auto Release", false, 2));
    p.push_back (makeBoolParameter (id::compExternalSc, "External Sidechain", false, 1));
    p.push_back (makeBoolParameter (id::compKeyListen, "Key Listen", false, 1));
    // Each compressor mode has its own ratio, attack and release. Only the defaults differ between
    // the ratios.
    p.push_back (makeFloatParameter (id::compFetRatio, "FET Ratio", makeSkewedRange (1.0f, 20.0f, 4.0f), 4.0f, ":1", 1));
    p.push_back (makeTimeParameter (id::compFetAttackMs, "FET Attack", makeSkewedRange (0.02f, 0.8f, 0.2f), 0.2f, 1));
    p.push_back (makeTimeParameter (id::compFetReleaseMs, "FET Release", makeSkewedRange (50.0f, 1100.0f, 250.0f), 250.0f, 1));
    p.push_back (makeFloatParameter (id::compTubeRatio, "TUBE Ratio", makeSkewedRange (1.0f, 20.0f, 4.0f), 3.0f, ":1", 1));
    p.push_back (makeTimeParameter (id::compTubeAttackMs, "TUBE Attack", makeSkewedRange (0.5f, 80.0f, 10.0f), 10.0f, 1));
    p.push_back (makeTimeParameter (id::compTubeReleaseMs, "TUBE Release", makeSkewedRange (80.0f, 2000.0f, 350.0f), 350.0f, 1));
    p.push_back (makeFloatParameter (id::compVcaRatio, "VCA Ratio", makeSkewedRange (1.0f, 20.0f, 4.0f), 3.0f, ":1", 1));
    p.push_back (makeTimeParameter (id::compVcaAttackMs, "VCA Attack", makeSkewedRange (0.1f, 100.0f, 18.0f), 18.0f, 1));
    p.push_back (makeTimeParameter (id::compVcaReleaseMs, "VCA Release", makeSkewedRange (20.0f, 1200.0f, 180.0f), 180.0f, 1));
    p.push_back (makeFloatParameter (id::toneTiltDb, "Tone Tilt", linear (-6.0f, 6.0f, 0.05f), 0.0f, "dB", 2));
    p.push_back (makeDriveParameter());
    p.push_back (makeFloatParameter (id::satCharacter, "Sat Character", linear (0.0f, 100.0f, 0.5f), 35.0f, "%", 2));
    p.push_back (makeBoolParameter (id::compPreEq, "Comp Pre EQ", true, 2));
    p.push_back (makeChoiceParameter (id::eqMode, "EQ Mode", { "NOBLE", "CONSOLE", "PURE" }, 0, 2));

    // The count check runs only in debug builds.
    jassert ((int) p.size() == id::count);
    return { p.begin(), p.end() };
}
} // namespace rwgl7304
