/*
 * Tests the parameter layout as a host sees it. It covers order, ids, names, defaults, labels,
 * version hints, skews, and the mapping between normalised positions, plain values and display
 * texts. LayoutFixture wraps a ParameterStateHolder and converts typed text to a plain value the
 * way a host does. Other tests call the rwgl7304 formatters, parsers and readers directly, some
 * under a comma C locale. One test walks 200001 positions of every parameter and requires each
 * restored value to be a fixed point of the position conversion.
 */
#include "processor/parameters/ParameterLayout.h"
#include "processor/parameters/ParameterReaders.h"
#include "tests/support/ParameterStateHolder.h"

#include <gtest/gtest.h>
#include <cmath>
#include <set>
#include <string>
#include <utility>

namespace
{
/** The real layout as a host sees it. */
struct LayoutFixture : public ::testing::Test
{
    // The EXPECT reports an unknown id by name.
    juce::RangedAudioParameter& param (const char* id)
    {
        auto* p = holder.state.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    /** The plain value a host gets after typing text. */
    float valueOfText (const char* id, const juce::String& text)
    {
        auto& p = param (id);
        // getValueForText gives a normalised position, so the plain result already reflects the
        // range's clamping and snapping.
        return p.convertFrom0to1 (p.getValueForText (text));
    }

    ParameterStateHolder holder;
};

// defaultText is what getText prints for the default position with no length limit.
struct Row
{
    const char* id;
    const char* name;
    float defaultValue;
    const char* defaultText;
};

// Host order, names, defaults and the texts hosts show for the defaults.
const Row layoutRows[] = {
    { "global.bypass", "Global Bypass", 0.0f, "Off" },
    { "input.polarityInvert", "Polarity Invert", 0.0f, "Off" },
    { "input.hpfHz", "Input HPF", 0.0f, "OFF" },
    { "input.lpfHz", "Input LPF", 0.0f, "OFF" },
    { "input.filterSlope", "Filter Slope", 0.0f, "-12dB/oct" },
    { "input.trimDb", "Input Trim", 0.0f, "0.0" },
    { "output.trimDb", "Output Trim", 0.0f, "0.0" },
    { "gate.bypass", "Gate Bypass", 1.0f, "On" },
    { "gate.mode", "Gate Mode", 0.0f, "EXPAND" },
    { "gate.thresholdDb", "Gate Threshold", -40.0f, "-40.0" },
    { "gate.rangeDb", "Gate Range", 24.0f, "24.0" },
    { "gate.attackMs", "Gate Attack", 1.0f, "1.0" },
    { "gate.holdMs", "Gate Hold", 50.0f, "50.0" },
    { "gate.releaseMs", "Gate Release", 150.0f, "150.0" },
    { "gate.scHpfHz", "Gate SC HPF", 0.0f, "OFF" },
    { "gate.scLpfHz", "Gate SC LPF", 0.0f, "OFF" },
    { "eq.bypass", "EQ Bypass", 0.0f, "Off" },
    { "eq.foundation.amountDb", "Foundation Amount", 0.0f, "0.00" },
    { "eq.foundation.frequency", "Foundation Frequency", 70.0f, "70 Hz" },
    { "eq.body.amountDb", "Body Amount", 0.0f, "0.00" },
    { "eq.body.frequency", "Body Frequency", 470.0f, "470 Hz" },
    { "eq.body.q", "Body Q", 0.71f, "0.7100000" },
    { "eq.focus.amountDb", "Focus Amount", 0.0f, "0.00" },
    { "eq.focus.frequency", "Focus Frequency", 2700.0f, "2.70 kHz" },
    { "eq.focus.q", "Focus Q", 0.71f, "0.7100000" },
    { "eq.air.amountDb", "Air Amount", 0.0f, "0.00" },
    { "eq.air.frequency", "Air Frequency", 10000.0f, "10.0 kHz" },
    { "comp.bypass", "Compressor Bypass", 0.0f, "Off" },
    { "comp.mode", "Compressor Mode", 2.0f, "VCA" },
    { "comp.thresholdDb", "Compressor Threshold", -10.0f, "-10.0" },
    { "comp.makeupDb", "Compressor Makeup", 0.0f, "0.0" },
    { "comp.mix", "Compressor Mix", 100.0f, "100.0" },
    { "comp.scHpfHz", "Compressor SC HPF", 0.0f, "OFF" },
    { "comp.scGainDb", "Sidechain Gain", 0.0f, "0.0" },
    { "comp.vca.autoRelease", "VCA Auto Release", 0.0f, "Off" },
    { "comp.externalSc", "External Sidechain", 0.0f, "Off" },
    { "comp.keyListen", "Key Listen", 0.0f, "Off" },
    { "comp.fet.ratio", "FET Ratio", 4.0f, "4.0000000" },
    { "comp.fet.attackMs", "FET Attack", 0.2f, "0.20" },
    { "comp.fet.releaseMs", "FET Release", 250.0f, "250.0" },
    { "comp.tube.ratio", "TUBE Ratio", 3.0f, "3.0000000" },
    { "comp.tube.attackMs", "TUBE Attack", 10.0f, "10.0" },
    { "comp.tube.releaseMs", "TUBE Release", 350.0f, "350.0" },
    { "comp.vca.ratio", "VCA Ratio", 3.0f, "3.0000000" },
    { "comp.vca.attackMs", "VCA Attack", 18.0f, "18.0" },
    { "comp.vca.releaseMs", "VCA Release", 180.0f, "180.0" },
    { "tone.tiltDb", "Tone Tilt", 0.0f, "0.00" },
    { "sat.driveDb", "Sat Drive", 0.0f, "0" },
    { "sat.character", "Sat Character", 35.0f, "35.0" },
    { "comp.preEq", "Comp Pre EQ", 1.0f, "On" },
    { "eq.mode", "EQ Mode", 0.0f, "NOBLE" },
};

TEST_F (LayoutFixture, ParametersAppearInHostOrderWithNamesDefaultsAndTexts)
{
    const auto& params = holder.getParameters();
    ASSERT_EQ (params.size(), 51);

    std::set<juce::String> ids;

    for (int i = 0; i < 51; ++i)
    {
        const auto& row = layoutRows[i];
        // Each parameter must be a RangedAudioParameter for its position conversions to be
        // checked.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (p, nullptr);
        SCOPED_TRACE (row.id);
        EXPECT_EQ (p->getParameterID(), row.id);
        EXPECT_EQ (p->getName (100), row.name);
        // Compares in plain units: the default position, converted back, must be within 1e-4 of
        // the listed default.
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), row.defaultValue, 1.0e-4f);
        const auto text = p->getText (p->getDefaultValue(), 0);

        // Interval-0 ranges print seven decimals; the normalised round trip may move the last one.
        if (juce::String (row.defaultText).fromFirstOccurrenceOf (".", false, false).length() == 7)
            EXPECT_NEAR (text.getDoubleValue(), juce::String (row.defaultText).getDoubleValue(), 1.0e-6) << text;
        else
            EXPECT_EQ (text, row.defaultText);
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isMetaParameter());
        ids.insert (p->getParameterID());
    }

    // 51 entries in the set show the ids are distinct.
    EXPECT_EQ (ids.size(), 51u);
}

TEST_F (LayoutFixture, VersionHintsAndLabels)
{
    // Parameters reporting version hint 2; every other one must report 1.
    const std::set<juce::String> version2 { "input.polarityInvert", "input.hpfHz", "input.lpfHz", "input.filterSlope",
                                            "gate.scLpfHz", "eq.body.q", "eq.focus.q", "comp.scGainDb",
                                            "comp.vca.autoRelease", "tone.tiltDb", "sat.driveDb", "sat.character",
                                            "comp.preEq", "eq.mode" };

    for (auto* raw : holder.getParameters())
    {
        auto* p = dynamic_cast<juce::AudioProcessorParameterWithID*> (raw);
        EXPECT_EQ (p->getVersionHint(), version2.count (p->paramID) ? 2 : 1) << p->paramID;
    }

    EXPECT_EQ (param ("comp.fet.ratio").getLabel(), ":1");
    EXPECT_EQ (param ("gate.holdMs").getLabel(), "ms");
    EXPECT_EQ (param ("sat.driveDb").getLabel(), "%");
    EXPECT_EQ (param ("eq.body.frequency").getLabel(), "Hz");
    EXPECT_EQ (param ("input.lpfHz").getLabel(), "Hz");
    EXPECT_EQ (param ("eq.body.q").getLabel(), "");
    EXPECT_EQ (param ("input.trimDb").getLabel(), "dB");
}

TEST_F (LayoutFixture, NormalisedDefaultPositions)
{
    // OFF sits at opposite ends: position 0 for the high-pass filters, position 1 for the low-pass
    // filters.
    EXPECT_FLOAT_EQ (param ("input.hpfHz").getDefaultValue(), 0.0f);
    EXPECT_FLOAT_EQ (param ("gate.scHpfHz").getDefaultValue(), 0.0f);
    EXPECT_FLOAT_EQ (param ("comp.scHpfHz").getDefaultValue(), 0.0f);
    EXPECT_FLOAT_EQ (param ("input.lpfHz").getDefaultValue(), 1.0f);
    EXPECT_FLOAT_EQ (param ("gate.scLpfHz").getDefaultValue(), 1.0f);
    // Q runs from 5 at position 0 to 0.3 at 1 on a log scale, so 0.71 sits at
    // log(5/0.71)/log(5/0.3), about 0.6938.
    EXPECT_NEAR (param ("eq.body.q").getDefaultValue(), std::log (5.0 / 0.71) / std::log (5.0 / 0.3), 1.0e-5);
    EXPECT_NEAR (param ("eq.focus.q").getDefaultValue(), 0.6938, 1.0e-4);
    // The FET default ratio 4 sits exactly mid-travel; the tube and VCA defaults of 3 sit below it
    // on the same skew.
    EXPECT_NEAR (param ("comp.fet.ratio").getDefaultValue(), 0.5f, 1.0e-6f);
    EXPECT_LT (param ("comp.tube.ratio").getDefaultValue(), 0.5f);
    EXPECT_LT (param ("comp.vca.ratio").getDefaultValue(), 0.5f);
    EXPECT_FLOAT_EQ (param ("sat.driveDb").getDefaultValue(), 0.0f);
}

// Compares the skew each NormalisableRange applies to the position, to six decimals.
TEST_F (LayoutFixture, SkewExponents)
{
    // clang-format off
    const std::pair<const char*, float> skews[] = {
        { "gate.attackMs", 0.150190f }, { "gate.holdMs", 0.301030f }, { "gate.releaseMs", 0.359888f },
        { "comp.fet.ratio", 0.375521f }, { "comp.tube.ratio", 0.375521f }, { "comp.vca.ratio", 0.375521f },
        { "comp.fet.attackMs", 0.472707f }, { "comp.fet.releaseMs", 0.418005f }, { "comp.tube.attackMs", 0.326269f },
        { "comp.tube.releaseMs", 0.353348f }, { "comp.vca.attackMs", 0.403140f }, { "comp.vca.releaseMs", 0.346904f },
        { "sat.driveDb", 0.706695f },
    };
    // clang-format on

    for (const auto& [id, skew] : skews)
        EXPECT_NEAR (param (id).getNormalisableRange().skew, skew, 1.0e-6f) << id;
}

// position is normalised, value is plain, and text is the unlimited display string.
struct PositionCase
{
    const char* id;
    float position;
    float value;
    const char* text;
};

TEST_F (LayoutFixture, PositionsMapToValuesAndTexts)
{
    // The high-pass reads OFF below position 0.05 and the low-pass above 0.95. In between, the
    // high-pass runs from 20 to 400 Hz and the low-pass from 3 kHz to 20 kHz.
    const PositionCase cases[] = {
        { "input.hpfHz", 0.04f, 0.0f, "OFF" },
        { "input.hpfHz", 0.05f, 20.0f, "20 Hz" },
        { "input.hpfHz", 1.0f, 400.0f, "400 Hz" },
        { "input.lpfHz", 0.0f, 3000.0f, "3.00 kHz" },
        { "input.lpfHz", 0.95f, 20000.0f, "20.0 kHz" },
        { "input.lpfHz", 0.96f, 0.0f, "OFF" },
        { "eq.focus.q", 0.0f, 5.0f, "5.0000000" },
        { "eq.focus.q", 1.0f, 0.3f, "0.3000000" },
        { "eq.body.frequency", 0.0f, 200.0f, "200 Hz" },
        { "eq.body.frequency", 1.0f, 2500.0f, "2.50 kHz" },
    };

    for (const auto& c : cases)
    {
        auto& p = param (c.id);
        SCOPED_TRACE (juce::String (c.id) + " @ " + juce::String (c.position));
        EXPECT_NEAR (p.convertFrom0to1 (c.position), c.value, 1.0e-3f);
        EXPECT_EQ (p.getText (c.position, 0), c.text);
    }

    // Low-pass value 0 (OFF) maps to position 1, and Q 0.71 maps to about 0.6938, matching the
    // defaults above.
    EXPECT_FLOAT_EQ (param ("input.lpfHz").convertTo0to1 (0.0f), 1.0f);
    EXPECT_NEAR (param ("eq.focus.q").convertTo0to1 (0.71f), 0.6938f, 1.0e-4f);
}

// A restore sets a parameter through its position, and the parameter state reads the value back
// through the position once more. Whatever value a state can hold must survive that unchanged;
// else a saved value would move by a rounding step on its first restore.
TEST_F (LayoutFixture, StoredValuesSurviveTheRestoreRoundTrip)
{
    for (auto* parameter : holder.getParameters())
    {
        // Every parameter here is a RangedAudioParameter, as the first layout test checks with
        // dynamic_cast.
        auto& p = *static_cast<juce::RangedAudioParameter*> (parameter);
        const auto restore = [&p] (float value) {
            const auto once = p.convertFrom0to1 (p.convertTo0to1 (value));
            return p.convertFrom0to1 (p.convertTo0to1 (once));
        };
        // Counts how many of the 200001 evenly spaced positions give a restored value that a
        // further restore still moves.
        int moved = 0;

        for (int step = 0; step <= 200000; ++step)
        {
            const auto stored = restore (p.convertFrom0to1 ((float) step / 200000.0f));
            moved += restore (stored) != stored ? 1 : 0;
        }

        EXPECT_EQ (moved, 0) << p.paramID;
    }
}

struct TextCase
{
    const char* id;
    const char* text;
    float value;
};

// Typed text is parsed, then clamped and snapped. On the high-pass, 10 gives 20 and 1k gives 400,
// while off in any case, padded, or empty gives OFF. A decimal comma reads as a point. Bools take
// on, yes, true or a number of 0.5 and up, but not a leading blank. Choice names match
// case-sensitively. Drive text is in percent: 50 gives 9 dB. Unreadable text and nan act as 0
// before clamping, so Q gives 0.3 and a ratio gives 1.
TEST_F (LayoutFixture, TypedTextsGiveLegalValues)
{
    // clang-format off
    const TextCase cases[] = {
        { "input.hpfHz", "off", 0.0f }, { "input.hpfHz", "  OfF ", 0.0f }, { "input.hpfHz", "", 0.0f },
        { "input.hpfHz", "0", 0.0f }, { "input.hpfHz", "10", 20.0f }, { "input.hpfHz", "1k", 400.0f },
        { "input.lpfHz", "off", 0.0f }, { "input.lpfHz", "5k", 5000.0f },
        { "eq.body.frequency", "1,2 kHz", 1200.0f }, { "eq.body.frequency", "1.5k", 1500.0f },
        { "eq.body.frequency", "470.6", 471.0f }, { "eq.body.frequency", "12", 200.0f },
        { "eq.body.frequency", "abc", 200.0f },
        { "eq.focus.q", "10", 5.0f }, { "eq.focus.q", "0.8123", 0.8123f },
        { "gate.bypass", "Yes", 1.0f }, { "gate.bypass", "TRUE", 1.0f }, { "gate.bypass", "on", 1.0f },
        { "gate.bypass", "No", 0.0f }, { "gate.bypass", "OFF", 0.0f }, { "gate.bypass", " on", 0.0f },
        { "gate.bypass", "1", 1.0f }, { "gate.bypass", "0.5", 1.0f }, { "gate.bypass", "0.49", 0.0f },
        { "sat.driveDb", "50", 9.0f }, { "sat.driveDb", "150", 24.0f }, { "sat.driveDb", "-20", 0.0f },
        { "sat.driveDb", "50%", 9.0f },
        { "comp.mode", "VCA", 2.0f }, { "comp.mode", "vca", 0.0f }, { "comp.mode", "TUBE", 1.0f },
        { "gate.attackMs", "nothing", 0.01f }, { "comp.fet.ratio", "x", 1.0f }, { "input.trimDb", "", 0.0f },
        { "input.trimDb", "-3.04", -3.0f },
        // JUCE's reader takes "nan" for a number; it is none.
        { "input.trimDb", "nan", 0.0f }, { "gate.thresholdDb", "NAN", 0.0f }, { "comp.fet.ratio", "nan", 1.0f },
        { "eq.focus.q", "NaN", 0.3f }, { "gate.attackMs", "nan", 0.01f }, { "sat.driveDb", "nan", 0.0f },
        { "input.hpfHz", "nan", 0.0f }, { "eq.body.frequency", "nan", 200.0f },
    };
    // clang-format on

    for (const auto& c : cases)
        EXPECT_NEAR (valueOfText (c.id, c.text), c.value, 1.0e-3f) << c.id << " '" << c.text << "'";
}

// Text beyond a double still lands on the trim range's ends or 0. For example, 1e400 gives 24,
// 1e-400 gives 0, and 1 followed by 400 zeros with e-390 equals 1e10, giving 24.
TEST_F (LayoutFixture, TypedNumbersBeyondADoubleReachTheEnds)
{
    // Written out in full, 400 digits exceed a double's range.
    const std::string zeros (400, '0');
    // clang-format off
    const std::pair<std::string, float> cases[] = {
        { "12 dB", 12.0f }, { "  -3.5dB", -3.5f }, { "+6", 6.0f }, { ".5", 0.5f }, { "-inf", -24.0f },
        { "1e400", 24.0f }, { "-1e400 dB", -24.0f }, { "1e-400", 0.0f }, { "-1e-400", 0.0f },
        // An exponent too long for an int once wrapped around inside the reader.
        { "1e3003303033033030", 24.0f }, { "-1e3003303033033030", -24.0f }, { "1e-3003303033033030", 0.0f },
        { "1" + zeros, 24.0f }, { "-1" + zeros + "e-50", -24.0f }, { "1" + zeros + "e-390", 24.0f },
        { "0." + zeros + "1", 0.0f }, { "1" + zeros.substr (0, 300) + "e-298", 24.0f }, { "1e-3", 0.001f },
    };
    // clang-format on

    for (const auto& [text, value] : cases)
        EXPECT_NEAR (valueOfText ("input.trimDb", juce::String (text)), value, 1.0e-3f) << text.substr (0, 40);
}

// Below 1 kHz whole Hz is shown, and 999.5 gives 1000 Hz. From 1 kHz there are two decimals of
// kHz, and from 10 kHz one. The unit is chosen before rounding, so 9999 gives 10.00 kHz. Negative
// and NaN values show 0 Hz.
TEST (ValueTexts, FrequencyTimeBoolAndDrive)
{
    using namespace rwgl7304;
    // clang-format off
    const std::pair<float, const char*> frequencies[] = {
        { 999.0f, "999 Hz" }, { 999.5f, "1000 Hz" }, { 1000.0f, "1.00 kHz" }, { 9999.0f, "10.00 kHz" },
        { 10000.0f, "10.0 kHz" }, { -5.0f, "0 Hz" }, { std::numeric_limits<float>::quiet_NaN(), "0 Hz" },
    };
    // clang-format on

    for (const auto& [v, text] : frequencies)
        EXPECT_EQ (formatFrequencyValue (v, 0), text) << v;

    // clang-format off
    const std::pair<float, const char*> times[] = {
        { 0.02f, "0.020" }, { 0.0995f, "0.10" }, { 0.5f, "0.50" }, { 0.995f, "1.0" }, { 250.0f, "250.0" },
        { std::numeric_limits<float>::infinity(), "0.000" },
    };
    // clang-format on

    for (const auto& [v, text] : times)
        EXPECT_EQ (formatTimeValue (v, 0), text) << v;

    // Times above show three decimals at 0.02, two at 0.0995 and 0.5, one at 0.995 and 250, and
    // 0.000 for infinity; a limit of 3 characters cuts 250.0 to 250.
    EXPECT_EQ (formatTimeValue (250.0f, 3), "250");
    EXPECT_EQ (formatFilterFrequencyValue (19.9f, 0), "OFF");
    // NaN shows OFF, cut to two characters by the limit.
    EXPECT_EQ (formatFilterFrequencyValue (std::numeric_limits<float>::quiet_NaN(), 2), "OF");
    // The switch point is 0.5; NaN shows Off.
    EXPECT_EQ (formatBoolValue (0.5f, 0), "On");
    EXPECT_EQ (formatBoolValue (0.4999f, 0), "Off");
    EXPECT_EQ (formatBoolValue (std::numeric_limits<float>::quiet_NaN(), 0), "Off");
    // 0 to 24 dB shows as 0 to 100 percent, with 9 dB at 50.
    EXPECT_EQ (formatDrivePercent (9.0f, 0), "50");
    EXPECT_EQ (formatDrivePercent (0.0f, 0), "0");
    EXPECT_EQ (formatDrivePercent (24.0f, 0), "100");

    // Values no knob gives: NaN shows the default, the infinities the ends of the travel.
    // clang-format off
    const std::pair<float, const char*> drives[] = {
        { std::numeric_limits<float>::quiet_NaN(), "0" }, { -std::numeric_limits<float>::quiet_NaN(), "0" },
        { std::numeric_limits<float>::infinity(), "100" }, { -std::numeric_limits<float>::infinity(), "0" },
        { -1.0f, "0" }, { 1.0e30f, "100" },
    };
    // clang-format on

    for (const auto& [v, text] : drives)
        EXPECT_EQ (formatDrivePercent (v, 0), text) << v;
}

TEST (ValueTexts, ParsingIgnoresTheCLocale)
{
    // A host running in a comma locale must still read "1.5" as one and a half.
    const auto* previous = std::setlocale (LC_NUMERIC, nullptr);
    // Kept so the locale can be put back at the end; if both set calls fail, nothing has changed
    // before the skip.
    const std::string saved = previous != nullptr ? previous : "C";

    // setlocale returns null for a locale that is not installed.
    if (std::setlocale (LC_NUMERIC, "de_DE.UTF-8") == nullptr && std::setlocale (LC_NUMERIC, "fr_FR.UTF-8") == nullptr)
        GTEST_SKIP() << "no comma locale installed";

    EXPECT_FLOAT_EQ (rwgl7304::parseFrequencyText ("1.5k"), 1500.0f);
    EXPECT_FLOAT_EQ (rwgl7304::parseBoolText ("0.75"), 1.0f);
    // 50.4 percent reads about 9 dB, like 50 in the typed-text cases.
    EXPECT_NEAR (rwgl7304::parseDrivePercent ("50.4"), 9.0f, 1.0e-4f);
    std::setlocale (LC_NUMERIC, saved.c_str());
}

TEST_F (LayoutFixture, BoolParameterKeepsHostValuesAndReportsTwoSteps)
{
    auto& bypass = param ("gate.bypass");
    EXPECT_TRUE (bypass.isBoolean());
    EXPECT_TRUE (bypass.isDiscrete());
    EXPECT_EQ (bypass.getNumSteps(), 2);

    // The raw value keeps the 0.3 a host sent, while the reader and the text treat it as off,
    // because it is below 0.5.
    bypass.setValueNotifyingHost (0.3f);
    EXPECT_FLOAT_EQ (*holder.state.getRawParameterValue ("gate.bypass"), 0.3f);
    EXPECT_FALSE (rwgl7304::readBoolParameter (holder.state, "gate.bypass", true));
    EXPECT_EQ (bypass.getCurrentValueAsText(), "Off");
}

TEST_F (LayoutFixture, ReadersFallBackForAMissingIdOrAValueThatIsNotFinite)
{
    using namespace rwgl7304;
    // An unknown id returns the given fallback.
    EXPECT_FLOAT_EQ (readFloatParameter (holder.state, "no.such.id", 7.5f), 7.5f);
    EXPECT_TRUE (readBoolParameter (holder.state, "no.such.id", true));

    auto* raw = holder.state.getRawParameterValue ("input.trimDb");
    raw->store (1.5f);
    EXPECT_FLOAT_EQ (readFloatParameter (holder.state, "input.trimDb", -1.0f), 1.5f);
    // A NaN raw value yields the fallback, for floats and for bools alike.
    raw->store (std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ (readFloatParameter (holder.state, "input.trimDb", -1.0f), -1.0f);
    EXPECT_FALSE (readBoolParameter (holder.state, "input.trimDb", false));
    EXPECT_TRUE (readBoolParameter (holder.state, "input.trimDb", true));
}
} // namespace

namespace
{
TEST_F (LayoutFixture, ContinuousNumbersShowSevenDecimalsOfTheValueSetNotOfTheFloatOfItsPosition)
{
    const struct
    {
        const char* id;
        float value;
        const char* text;
    } cases[] = {
        { "eq.body.q", 0.71f, "0.7100000" },      // 0.70999992 after the position's round trip
        { "eq.focus.q", 1.234f, "1.2340000" },    //
        { "comp.tube.ratio", 3.0f, "3.0000000" }, // 3.0000002
        { "comp.fet.ratio", 4.0f, "4.0000000" },  //
        { "comp.vca.ratio", 2.5f, "2.5000000" },  //
        { "eq.focus.q", 0.3f, "0.3000000" },      // an end of the range
        { "comp.thresholdDb", -10.0f, "-10.0" },  // a stepped range keeps JUCE's text
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto& p = param (c.id);
        // The text comes from the value this position stands for, not from the float read back, so
        // 0.71 shows 0.7100000.
        const auto position = p.convertTo0to1 (c.value);
        const auto text = p.getText (position, 0);
        EXPECT_EQ (text, c.text);
        // Typing the shown text must give the identical position, not a nearby one.
        EXPECT_EQ (p.convertTo0to1 (text.getFloatValue()), position) << "the text stands for the same position";
        // A limit of 3 characters keeps the first three characters, such as 0.7 or -10.
        EXPECT_EQ (p.getText (position, 3), juce::String (c.text).substring (0, 3));
    }
}
} // namespace
