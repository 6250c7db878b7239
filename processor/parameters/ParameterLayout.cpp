/*
 * Builds the processor's host parameters from the catalogue rows and supplies their ranges and
 * value texts. createParameterLayout walks the catalogue in order, and makeParameter picks a JUCE
 * parameter class, a range maker and a text reader and writer by each row's kind. The range makers
 * replace JUCE's mappings with custom lambdas. Where a position is computed from a value,
 * exactPositionOf searches for a position that maps back to exactly that value, so a value
 * survives a save and restore unchanged. The format and parse functions turn values to and from
 * the text hosts and the editor show, and handle OFF, kHz, percent and non-finite input.
 */
#include "ParameterLayout.h"
#include "ParameterCatalogue.h"
#include "NumberText.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace rwgl7304
{
namespace
{
/** A float parameter over 0..1 that hosts see as a two-step boolean. The range stays
    continuous so that a host value such as 0.3 is stored as it is and read as off. */
class StateCoherentBoolParameter final : public juce::AudioParameterFloat
{
public:
    // A true default is stored as 1 and a false one as 0. Text goes through formatBoolValue and
    // parseBoolText.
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

    // Two steps plus the discrete and boolean flags make hosts draw a switch, while the continuous
    // 0..1 range stores whatever value the host sends.
    int getNumSteps() const override { return 2; }
    bool isDiscrete() const override { return true; }
    bool isBoolean() const override { return true; }
};

// std::round already rounds halves away from zero, e.g. 2.5 gives 3 and -2.5 gives -3. The snap
// lambdas use it to keep frequencies in whole hertz.
float roundHalfAwayFromZero (float v) { return std::round (v); }

// Falls geometrically from hi at position 0 to lo at position 1. With lo 0.5 and hi 8, position
// 0.5 gives 8 * exp(-ln 16 * 0.5) = 2, the geometric mean.
float reversedQValue (float lo, float hi, float position)
{
    return hi * std::exp (-std::log (hi / lo) * juce::jlimit (0.0f, 1.0f, position));
}

/** Single-precision conversions are not exact inverses: the position a formula gives for a value
    can lead back to a neighbouring value, so a saved value would move by a rounding step on its
    first restore. Where some position in 0..1 leads to exactly the legal value, that position is
    the answer, else the formula's estimate. legalValueAt must be monotonic. */
template <typename LegalValueAt>
float exactPositionOf (float legalValue, float estimate, LegalValueAt legalValueAt)
{
    // A non-finite estimate is returned unchanged, and an estimate that already maps to the value
    // needs no search.
    if (! std::isfinite (estimate) || legalValueAt (estimate) == legalValue)
        return estimate;

    // Positive floats sort like their bit patterns: bisect those for the first position whose
    // value is not short of the wanted one.
    const bool rising = legalValueAt (0.0f) < legalValueAt (1.0f);
    const auto toBits = [] (float f) {
        std::uint32_t bits;
        std::memcpy (&bits, &f, sizeof bits);
        return bits;
    };
    const auto fromBits = [] (std::uint32_t bits) {
        float f;
        std::memcpy (&f, &bits, sizeof f);
        return f;
    };
    // The bit patterns of 0.0f to 1.0f span fewer than 2^30 values, so the loop ends within 30
    // halvings.
    auto first = toBits (0.0f), last = toBits (1.0f);

    while (first < last)
    {
        // Halving the difference keeps the midpoint from overflowing the unsigned sum.
        const auto middle = first + (last - first) / 2;
        const auto value = legalValueAt (fromBits (middle));

        // Moves the lower bound past each position whose value is still short: below the target
        // when rising, above it when falling.
        if (rising ? value < legalValue : value > legalValue)
            first = middle + 1;
        else
            last = middle;
    }

    const auto position = fromBits (first);
    // If the target lies between two neighbouring positions' values, no position hits it, and the
    // formula's estimate stands.
    return legalValueAt (position) == legalValue ? position : estimate;
}

/** The number at the start of a text, white space skipped; 0 when there is none. "nan" is none
    here: a not-a-number would pass every clamp. */
double leadingNumber (const juce::String& text)
{
    double value = 0.0;
    // parseLeadingNumberText reports whether a number was found; a NaN is treated as no number, so
    // the result is 0.
    return parseLeadingNumberText (text, value) && ! std::isnan (value) ? value : 0.0;
}

juce::NormalisableRange<float> makeDriveRange()
{
    // The sat.driveDb row's start and end bound the range, and its shape is used as the centre
    // value that sits at mid travel.
    constexpr auto& row = parameterCatalogue[parameterRowOf (ParameterIds::satDriveDb)];
    return makeSkewedRange (row.start, row.end, row.shape);
}

/** A typed number for the parameters without a text reader of their own. */
float readTypedNumber (const juce::String& text)
{
    // Text with no leading number reads as 0.
    return static_cast<float> (leadingNumber (text));
}

using ParameterPtr = std::unique_ptr<juce::RangedAudioParameter>;

// The filter kinds get OFF-aware writing and reading in place of readTypedNumber, so "OFF" or an
// empty text becomes 0.
juce::AudioParameterFloatAttributes filterFrequencyAttributes (const char* label)
{
    return juce::AudioParameterFloatAttributes()
        .withLabel (label)
        .withStringFromValueFunction (formatFilterFrequencyValue)
        .withValueFromStringFunction (parseFilterFrequencyText);
}

// Copies the row's first choices.count names, in order, as the choice labels.
juce::StringArray choiceNames (const ParameterChoices& choices)
{
    juce::StringArray names;

    for (int i = 0; i < choices.count; ++i)
        names.add (choices.names[i]);

    return names;
}

ParameterPtr makeFloatParameter (const ParameterRow& row, juce::NormalisableRange<float> range,
                                 juce::AudioParameterFloatAttributes attributes)
{
    // Continuous plain numbers (Q, ratio) keep JUCE's seven decimals, but of the value the user set
    // rather than of the float the host's position gives back; the value itself stays as it is.
    if (attributes.getStringFromValueFunction() == nullptr && range.interval == 0.0f)
        attributes = attributes.withStringFromValueFunction ([range] (float value, int length) { return formatPlainValue (range, value, length); });

    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { row.id, row.versionHint }, row.name,
                                                        range, row.defaultValue, attributes);
}

ParameterPtr makeParameter (const ParameterRow& row)
{
    const juce::ParameterID id { row.id, row.versionHint };
    // The base attributes for most float kinds: the row's label and readTypedNumber. The frequency
    // and drive kinds replace the reader.
    const auto labelled = juce::AudioParameterFloatAttributes().withLabel (row.label).withValueFromStringFunction (readTypedNumber);

    switch (row.kind)
    {
        case ParameterKind::toggle:
            // A default of 0.5 or more counts as on.
            return std::make_unique<StateCoherentBoolParameter> (id, row.name, row.defaultValue >= 0.5f);
        case ParameterKind::choice:
            // The default is truncated to a choice index, e.g. 1.0 gives index 1.
            return std::make_unique<juce::AudioParameterChoice> (id, row.name, choiceNames (row.choices),
                                                                 (int) row.defaultValue);
        case ParameterKind::linear:
            // With three numbers, JUCE's constructor takes the third as the step interval, so a
            // linear row's shape is its interval. For the skewed kinds the shape is the centre
            // value.
            return makeFloatParameter (row, { row.start, row.end, row.shape }, labelled);
        case ParameterKind::skewed:
            return makeFloatParameter (row, makeSkewedRange (row.start, row.end, row.shape), labelled);
        case ParameterKind::reversedQ:
            return makeFloatParameter (row, makeReversedQRange (row.start, row.end), labelled);
        case ParameterKind::time:
            return makeFloatParameter (row, makeSkewedRange (row.start, row.end, row.shape),
                                       labelled.withStringFromValueFunction (formatTimeValue));
        case ParameterKind::frequency:
            return makeFloatParameter (row, makeLogFrequencyRange (row.start, row.end),
                                       labelled.withStringFromValueFunction (formatFrequencyValue)
                                           .withValueFromStringFunction (parseFrequencyText));
        case ParameterKind::highPass:
            // The high-pass range takes only the row's end, since its lower travel is fixed at OFF
            // and then 20 Hz. The low-pass range uses both start and end.
            return makeFloatParameter (row, makeHighPassRange (row.end), filterFrequencyAttributes (row.label));
        case ParameterKind::lowPass:
            return makeFloatParameter (row, makeLowPassRange (row.start, row.end), filterFrequencyAttributes (row.label));
        case ParameterKind::drive:
            // Any row of this kind gets the range of the sat.driveDb row, not one built from its
            // own numbers.
            return makeFloatParameter (row, makeDriveRange(),
                                       labelled.withStringFromValueFunction (formatDrivePercent)
                                           .withValueFromStringFunction (parseDrivePercent));
    }

    // Reached only with a kind outside the enumerators: it asserts in debug builds and returns no
    // parameter.
    jassertfalse;
    return nullptr;
}
} // namespace

//==============================================================================
juce::String formatPlainValue (const juce::NormalisableRange<float>& range, float value, int maximumStringLength)
{
    constexpr int decimalsShown = 7;
    // A length of 0 or less means the text is not cut.
    const auto cut = [maximumStringLength] (const juce::String& text) {
        return maximumStringLength > 0 ? text.substring (0, maximumStringLength) : text;
    };

    // Infinity and NaN have no shorter form to search for, so they are printed as they are.
    if (! std::isfinite (value))
        return cut (juce::String (value, decimalsShown));

    const auto position = range.convertTo0to1 (value);

    // The shortest number at the value's position, or one whose position gives the value back, is
    // the one that was set: 0.70999992 from a stored 0.71 reads 0.7100000.
    for (int decimals = 1; decimals < decimalsShown; ++decimals)
    {
        const auto shortest = juce::String (value, decimals).getFloatValue();
        const auto shortestPosition = range.convertTo0to1 (shortest);

        // Either the short number lands on the same position, or its position maps back to exactly
        // the stored value.
        if (shortestPosition == position || range.convertFrom0to1 (shortestPosition) == value)
            return cut (juce::String (shortest, decimalsShown));
    }

    return cut (juce::String (value, decimalsShown));
}

juce::NormalisableRange<float> makeSkewedRange (float start, float end, float centre)
{
    // A throwaway JUCE range, built only so setSkewForCentre works out the skew for the centre
    // value.
    juce::NormalisableRange<float> shape (start, end);
    shape.setSkewForCentre (centre);
    const auto skew = shape.skew;

    // JUCE's own skewed mapping, step for step, with the exact position of a value.
    const auto valueAt = [skew] (float lo, float hi, float p) {
        p = juce::jlimit (0.0f, 1.0f, p);

        // Skipping p = 0 keeps log(0) out. Position 0 then gives lo directly.
        if (skew != 1.0f && p > 0.0f)
            p = std::exp (std::log (p) / skew);

        return lo + (hi - lo) * p;
    };

    juce::NormalisableRange<float> range {
        start, end, valueAt,
        [skew, valueAt] (float lo, float hi, float v) {
            // The value is clamped into range first, so an out-of-range value maps to the nearest
            // end.
            const auto proportion = juce::jlimit (0.0f, 1.0f, (v - lo) / (hi - lo));
            const auto estimate = skew == 1.0f ? proportion : std::pow (proportion, skew);
            // The search targets the clamped value and clamps each candidate, so the answer is a
            // position whose mapped value is that value exactly.
            return exactPositionOf (juce::jlimit (lo, hi, v), estimate,
                                    [&] (float p) { return juce::jlimit (lo, hi, valueAt (lo, hi, p)); });
        },
        [] (float lo, float hi, float v) { return juce::jlimit (lo, hi, v); }
    };
    // The lambda constructor leaves skew at 1, so it is copied in. formatDrivePercent and
    // parseDrivePercent read range.skew.
    range.skew = skew;
    return range;
}

// Position is log(v / lo) / log(hi / lo). For a 20 to 20000 range, position 0.5 gives 20 *
// sqrt(1000) ≈ 632.46, which snaps to 632 Hz.
juce::NormalisableRange<float> makeLogFrequencyRange (float min, float max)
{
    return { min, max,
             [] (float lo, float hi, float p) { return lo * std::exp (std::log (hi / lo) * juce::jlimit (0.0f, 1.0f, p)); },
             [] (float lo, float hi, float v) { return std::log (juce::jlimit (lo, hi, v) / lo) / std::log (hi / lo); },
             [] (float lo, float hi, float v) { return juce::jlimit (lo, hi, roundHalfAwayFromZero (v)); } };
}

juce::NormalisableRange<float> makeHighPassRange (float max)
{
    return { 0.0f, max,
             [] (float, float hi, float p) {
                 p = juce::jlimit (0.0f, 1.0f, p);
                 // The bottom 0.05 of travel is OFF (0). Beyond that, 20 Hz at 0.05 rises
                 // logarithmically to hi at 1. With hi 20000, position 0.525 gives 20 * sqrt(1000)
                 // ≈ 632 Hz.
                 return p < 0.05f ? 0.0f : 20.0f * std::exp (std::log (hi / 20.0f) * (p - 0.05f) / 0.95f);
             },
             [] (float, float hi, float v) {
                 // OFF and non-finite values sit at position 0, and values between 0 and 20 Hz are
                 // clamped to 20 Hz, position 0.05.
                 if (! std::isfinite (v) || v <= 0.0f)
                     return 0.0f;
                 return 0.05f + 0.95f * std::log (juce::jlimit (20.0f, hi, v) / 20.0f) / std::log (hi / 20.0f);
             },
             [] (float, float hi, float v) {
                 if (! std::isfinite (v) || v <= 0.0f)
                     return 0.0f;
                 // A positive value under 20 Hz snaps up to 20 Hz; only 0 or less stays OFF.
                 return juce::jlimit (20.0f, hi, roundHalfAwayFromZero (v));
             } };
}

juce::NormalisableRange<float> makeLowPassRange (float min, float max)
{
    return { 0.0f, max,
             [min] (float, float hi, float p) {
                 p = juce::jlimit (0.0f, 1.0f, p);
                 // min at position 0 rises logarithmically to hi at 0.95, and everything above
                 // 0.95 is OFF (0). Position 0.475 gives the geometric mean sqrt(min * hi).
                 return p > 0.95f ? 0.0f : min * std::exp (std::log (hi / min) * p / 0.95f);
             },
             [min] (float, float hi, float v) {
                 if (! std::isfinite (v) || v <= 0.0f)
                     return 1.0f;
                 return 0.95f * std::log (juce::jlimit (min, hi, v) / min) / std::log (hi / min);
             },
             [min] (float, float hi, float v) {
                 if (! std::isfinite (v) || v <= 0.0f)
                     return 0.0f;
                 return juce::jlimit (min, hi, roundHalfAwayFromZero (v));
             } };
}

juce::NormalisableRange<float> makeReversedQRange (float low, float high)
{
    return { low, high,
             [] (float lo, float hi, float p) { return reversedQValue (lo, hi, p); },
             [] (float lo, float hi, float v) {
                 const auto q = juce::jlimit (lo, hi, v);
                 // The estimate inverts reversedQValue. With lo 0.5 and hi 8, Q 2 gives log 4 /
                 // log 16 = 0.5, and the search only runs when rounding misses.
                 return exactPositionOf (q, std::log (hi / q) / std::log (hi / lo),
                                         [&] (float p) { return juce::jlimit (lo, hi, reversedQValue (lo, hi, p)); });
             },
             [] (float lo, float hi, float v) { return juce::jlimit (lo, hi, v); } };
}

//==============================================================================
juce::String formatTimeValue (float value, int maximumStringLength)
{
    const auto v = std::isfinite (value) ? value : 0.0f;
    const auto magnitude = std::abs (v);
    // The thresholds sit where rounding adds a digit: 0.05 shows "0.050" and 5 shows "5.0". 0.0996
    // shows "0.10" rather than "0.100", and 0.996 shows "1.0".
    const int decimals = magnitude < 0.0995f ? 3 : (magnitude < 0.995f ? 2 : 1);
    juce::String text (v, decimals);
    return maximumStringLength > 0 ? text.substring (0, maximumStringLength) : text;
}

juce::String formatFrequencyValue (float value, int maximumStringLength)
{
    // Non-finite and non-positive values show as "0 Hz".
    const auto v = std::isfinite (value) && value > 0.0f ? value : 0.0f;
    juce::String text;

    // From 1000 Hz the text is in kHz, with two decimals below 10 kHz ("1.50 kHz") and one above
    // ("12.5 kHz"). Below that it is whole hertz.
    if (v >= 1000.0f)
        text = juce::String (v * 0.001f, v < 10000.0f ? 2 : 1) + " kHz";
    else
        text = juce::String (juce::roundToInt (v)) + " Hz";

    return maximumStringLength > 0 ? text.substring (0, maximumStringLength) : text;
}

float parseFrequencyText (const juce::String& text)
{
    // Matching is case-blind, and a comma is read as the decimal point, so "1,5k" reads as 1500.
    const auto t = text.trim().toLowerCase().replace (",", ".");
    const bool kilo = t.contains ("khz") || t.trimEnd().endsWithChar ('k');
    // Every character other than digits, point and signs is dropped anywhere in the text, not just
    // after the number, before the number is read.
    const auto n = (float) leadingNumber (t.retainCharacters ("0123456789.+-"));
    return kilo ? n * 1000.0f : n;
}

juce::String formatFilterFrequencyValue (float value, int maximumStringLength)
{
    // 0, the OFF value, falls under 20 Hz and shows as "OFF".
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

    // An empty text or any text containing "off", in any case, gives 0.
    if (t.isEmpty() || t.containsIgnoreCase ("off"))
        return 0.0f;

    const auto v = parseFrequencyText (t);
    // A positive value under 20 is raised to 20 Hz, e.g. "10" gives 20. A non-positive or
    // non-finite one gives OFF.
    return (! std::isfinite (v) || v <= 0.0f) ? 0.0f : juce::jmax (v, 20.0f);
}

juce::String formatBoolValue (float value, int)
{
    return value >= 0.5f ? "On" : "Off";
}

float parseBoolText (const juce::String& text)
{
    static const std::array<juce::String, 3> trueWords { "true", "yes", "on" };
    static const std::array<juce::String, 3> falseWords { "false", "no", "off" };

    // Each word must match the whole lowercased text. Any other text is judged by its leading
    // number, so "1" is on and "0.4" is off.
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
    // Built once, on the first call, and never changed afterwards.
    static const auto range = makeDriveRange();
    // NaN passes any clamp and has no integer: it shows the default.
    const auto drive = std::isnan (value) ? parameterCatalogue[parameterRowOf (ParameterIds::satDriveDb)].defaultValue : value;
    // The travel position, taking the range as starting from 0. Drive below 0 clamps to 0 percent
    // and drive above the end clamps to 100.
    const auto position = std::pow (juce::jlimit (0.0f, 1.0f, drive / range.end), range.skew);
    // The position is shown as a whole percent, e.g. 0.5 shows "50".
    return juce::String ((int) std::nearbyint (position * 100.0f));
}

float parseDrivePercent (const juce::String& text)
{
    static const auto range = makeDriveRange();
    // Rounded to a whole percent and held in 0..100, so "150" reads as 100 and text without a
    // number reads as 0.
    const auto n = juce::jlimit (0.0, 100.0, std::nearbyint (leadingNumber (text)));
    const auto position = juce::jlimit (0.0f, 1.0f, (float) n * 0.01f);
    // Inverts formatDrivePercent's mapping: end * position^(1/skew). Zero percent returns 0
    // directly, keeping pow away from a zero base.
    return position <= 0.0f ? 0.0f : range.end * std::pow (position, 1.0f / range.skew);
}

//==============================================================================
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    std::vector<ParameterPtr> parameters;
    // Sized from parameterCount, so the vector is not regrown while the loop fills it.
    parameters.reserve ((size_t) parameterCount);

    // The catalogue's row order becomes the host's parameter order.
    for (const auto& row : parameterCatalogue)
        parameters.push_back (makeParameter (row));

    return { parameters.begin(), parameters.end() };
}
} // namespace rwgl7304
