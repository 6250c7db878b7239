/*
 * Checks the factory preset bank against tables kept in this file. One table gives each
 * parameter's kind, working range and default, one gives the fixed value order of base presets,
 * and one gives every preset's text plus its departures from the defaults. Expected value lists
 * are rebuilt by starting from the defaults and applying each departure, then compared with what
 * the bank's getters return. Other tests cover stepping through the display order, the order and
 * uniqueness of each id list, range limits, rules that hold across presets, and the conversion
 * from a settings record to a preset. A fixture with the real parameter layout also checks that
 * every listed value survives the normalised round trip of a load.
 */
#include "processor/state/FactoryPresets.h"
#include "tests/support/ParameterStateHolder.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <variant>

// The IDs are written out as literal text on purpose: a renamed ID must fail here.
namespace
{
using rwgl7304::FactoryPreset;
using rwgl7304::PresetSettings;

//==============================================================================
enum class Kind
{
    boolean,  // 0 or 1
    choice,   // whole index low..high
    range,    // low..high
    highPass, // 0 = OFF, else low..high
    lowPass,  // low..high, else 0 = OFF
};

// One parameter's expected description. findRow looks a row up by id, and the range, range-end and
// default tests read its kind, low, high and defaultValue.
struct ParameterRow
{
    // Compared as text with each preset entry's parameterId, so it must equal the id the bank and
    // the layout use.
    const char* id;
    Kind kind;
    // For the highPass and lowPass kinds, low..high is only the engaged range. Their off value 0
    // lies outside it and is accepted separately by the range test.
    float low;
    float high;
    // Real-unit default that every departure in expectedPresets is measured from. For the filter
    // kinds it is 0 (off), which is why input.hpfHz starts at 0 although its low end is 20.
    float defaultValue;
};

// Every parameter's working range and default, in host order.
const ParameterRow parameterRows[] = {
    { "global.bypass", Kind::boolean, 0.0f, 1.0f, 0.0f },
    { "input.polarityInvert", Kind::boolean, 0.0f, 1.0f, 0.0f },
    { "input.hpfHz", Kind::highPass, 20.0f, 400.0f, 0.0f },
    { "input.lpfHz", Kind::lowPass, 3000.0f, 20000.0f, 0.0f },
    { "input.filterSlope", Kind::choice, 0.0f, 1.0f, 0.0f },
    { "input.trimDb", Kind::range, -24.0f, 24.0f, 0.0f },
    { "output.trimDb", Kind::range, -24.0f, 24.0f, 0.0f },
    { "gate.bypass", Kind::boolean, 0.0f, 1.0f, 1.0f },
    { "gate.mode", Kind::choice, 0.0f, 1.0f, 0.0f },
    { "gate.thresholdDb", Kind::range, -80.0f, 0.0f, -40.0f },
    { "gate.rangeDb", Kind::range, 0.0f, 80.0f, 24.0f },
    { "gate.attackMs", Kind::range, 0.01f, 100.0f, 1.0f },
    { "gate.holdMs", Kind::range, 0.0f, 500.0f, 50.0f },
    { "gate.releaseMs", Kind::range, 5.0f, 1000.0f, 150.0f },
    { "gate.scHpfHz", Kind::highPass, 20.0f, 1000.0f, 0.0f },
    { "gate.scLpfHz", Kind::lowPass, 1000.0f, 20000.0f, 0.0f },
    { "eq.bypass", Kind::boolean, 0.0f, 1.0f, 0.0f },
    { "eq.foundation.amountDb", Kind::range, -12.0f, 12.0f, 0.0f },
    { "eq.foundation.frequency", Kind::range, 30.0f, 450.0f, 70.0f },
    { "eq.body.amountDb", Kind::range, -12.0f, 12.0f, 0.0f },
    { "eq.body.frequency", Kind::range, 200.0f, 2500.0f, 470.0f },
    { "eq.body.q", Kind::range, 0.3f, 5.0f, 0.71f },
    { "eq.focus.amountDb", Kind::range, -12.0f, 12.0f, 0.0f },
    { "eq.focus.frequency", Kind::range, 600.0f, 7000.0f, 2700.0f },
    { "eq.focus.q", Kind::range, 0.3f, 5.0f, 0.71f },
    { "eq.air.amountDb", Kind::range, -12.0f, 12.0f, 0.0f },
    { "eq.air.frequency", Kind::range, 2000.0f, 18000.0f, 10000.0f },
    { "comp.bypass", Kind::boolean, 0.0f, 1.0f, 0.0f },
    { "comp.mode", Kind::choice, 0.0f, 2.0f, 2.0f },
    { "comp.thresholdDb", Kind::range, -60.0f, 0.0f, -10.0f },
    { "comp.makeupDb", Kind::range, -12.0f, 18.0f, 0.0f },
    { "comp.mix", Kind::range, 0.0f, 100.0f, 100.0f },
    { "comp.scHpfHz", Kind::highPass, 20.0f, 400.0f, 0.0f },
    { "comp.scGainDb", Kind::range, -20.0f, 20.0f, 0.0f },
    { "comp.vca.autoRelease", Kind::boolean, 0.0f, 1.0f, 0.0f },
    { "comp.externalSc", Kind::boolean, 0.0f, 1.0f, 0.0f },
    { "comp.keyListen", Kind::boolean, 0.0f, 1.0f, 0.0f },
    { "comp.fet.ratio", Kind::range, 1.0f, 20.0f, 4.0f },
    { "comp.fet.attackMs", Kind::range, 0.02f, 0.8f, 0.2f },
    { "comp.fet.releaseMs", Kind::range, 50.0f, 1100.0f, 250.0f },
    { "comp.tube.ratio", Kind::range, 1.0f, 20.0f, 3.0f },
    { "comp.tube.attackMs", Kind::range, 0.5f, 80.0f, 10.0f },
    { "comp.tube.releaseMs", Kind::range, 80.0f, 2000.0f, 350.0f },
    { "comp.vca.ratio", Kind::range, 1.0f, 20.0f, 3.0f },
    { "comp.vca.attackMs", Kind::range, 0.1f, 100.0f, 18.0f },
    { "comp.vca.releaseMs", Kind::range, 20.0f, 1200.0f, 180.0f },
    { "tone.tiltDb", Kind::range, -6.0f, 6.0f, 0.0f },
    { "sat.driveDb", Kind::range, 0.0f, 24.0f, 0.0f },
    { "sat.character", Kind::range, 0.0f, 100.0f, 35.0f },
    { "comp.preEq", Kind::boolean, 0.0f, 1.0f, 1.0f },
    { "eq.mode", Kind::choice, 0.0f, 2.0f, 0.0f },
};

// Linear search by exact id that returns nullptr for an unknown id. Tests use the null result both
// to flag unknown ids and to guard the row dereferences that follow.
const ParameterRow* findRow (const std::string& id)
{
    for (const auto& row : parameterRows)
        if (id == row.id)
            return &row;

    return nullptr;
}

// Returns the table default for id, or NaN when the id has no row. NaN equals nothing, so an
// unknown id makes every EXPECT_EQ or EXPECT_FLOAT_EQ that uses it fail instead of quietly
// matching some value.
float parameterDefault (const std::string& id)
{
    const auto* row = findRow (id);
    return row != nullptr ? row->defaultValue : std::nanf ("");
}

// The value order of every base preset.
// clang-format off
const char* const baseValueOrder[] = {
    "input.polarityInvert", "input.hpfHz", "input.lpfHz", "input.filterSlope", "gate.bypass", "gate.mode",
    "gate.thresholdDb", "gate.rangeDb", "gate.attackMs", "gate.holdMs", "gate.releaseMs", "gate.scHpfHz",
    "gate.scLpfHz", "eq.mode", "eq.bypass", "eq.foundation.amountDb", "eq.foundation.frequency",
    "eq.body.amountDb", "eq.body.frequency", "eq.body.q", "eq.focus.amountDb", "eq.focus.frequency",
    "eq.focus.q", "eq.air.amountDb", "eq.air.frequency", "comp.bypass", "comp.mode", "comp.thresholdDb",
    "comp.makeupDb", "comp.mix", "comp.scHpfHz", "comp.vca.autoRelease", "comp.fet.ratio",
    "comp.fet.attackMs", "comp.fet.releaseMs", "comp.tube.ratio", "comp.tube.attackMs",
    "comp.tube.releaseMs", "comp.vca.ratio", "comp.vca.attackMs", "comp.vca.releaseMs", "tone.tiltDb",
    "sat.driveDb", "sat.character", "comp.preEq", "comp.externalSc", "comp.keyListen", "comp.scGainDb",
};
// clang-format on

constexpr int baseCount = 29;
// Indices 0 to baseCount - 1 are the base presets, with 0 being Default. Indices baseCount to
// fullCount - 1 are the artist presets, so with 29 and 39 that is 0..28 and 29..38. The size test,
// isArtistIndex and the per-range loops all depend on these two counts.
constexpr int fullCount = 39;

//==============================================================================
struct Departure
{
    // Id whose value differs from its default. EveryValueMatchesTheTable asserts the id is in the
    // preset's expected id list, so a misspelt id stops the test instead of adding a key.
    const char* id;
    // Expected real-unit value, compared with EXPECT_FLOAT_EQ.
    float value;
};

// Expected content of one bank entry. The three strings are compared exactly, and the full value
// list is rebuilt from the defaults plus the departures.
struct ExpectedPreset
{
    // Must equal the entry's position both in expectedPresets and in the bank.
    // NamesCategoriesAndDescriptionsMatchTheTable asserts this, so a row inserted out of place is
    // caught at once.
    int index;
    const char* name;
    const char* category;
    const char* description;
    std::vector<Departure> departures; // from the parameter defaults; base presets also set comp.preEq 0
};

// Every preset as the bank must hold it.
// clang-format off
const std::vector<ExpectedPreset> expectedPresets = {
    { 0, "Default", "",
      "Neutral starting point. Input/output trims and bypass are preserved.",
      {} },
    { 1, "Vocal - Level Control", "VOCAL",
      "Fuller, forward lead vocal with TUBE leveling. Set THRESHOLD for 3-5 dB GR; match level with MAKEUP.",
      { { "input.hpfHz", 90.0f }, { "eq.mode", 2.0f }, { "eq.body.amountDb", -2.5f },
        { "eq.body.frequency", 320.0f }, { "eq.body.q", 0.9f }, { "eq.focus.amountDb", 2.5f },
        { "eq.focus.frequency", 3000.0f }, { "eq.focus.q", 0.9f }, { "eq.air.amountDb", 1.5f },
        { "comp.mode", 1.0f }, { "comp.thresholdDb", -21.0f }, { "comp.makeupDb", 3.0f },
        { "comp.tube.releaseMs", 180.0f }, { "sat.driveDb", 5.0f }, { "sat.character", 60.0f } } },
    { 2, "Vocal - Peak Tamer", "VOCAL",
      "Firm FET peak control with added body and articulation. Set THRESHOLD for 3-6 dB peak GR; adjust MAKEUP.",
      { { "input.hpfHz", 80.0f }, { "eq.mode", 2.0f }, { "eq.foundation.amountDb", 1.5f },
        { "eq.foundation.frequency", 160.0f }, { "eq.body.amountDb", -2.0f },
        { "eq.body.frequency", 400.0f }, { "eq.focus.amountDb", 2.0f }, { "eq.focus.frequency", 3800.0f },
        { "eq.focus.q", 1.1f }, { "comp.mode", 0.0f }, { "comp.thresholdDb", -14.0f },
        { "comp.makeupDb", 3.0f }, { "comp.fet.ratio", 8.0f }, { "comp.fet.attackMs", 0.3f },
        { "comp.fet.releaseMs", 80.0f }, { "sat.driveDb", 7.0f } } },
    { 3, "Vocal - Low Mid Cleanup", "VOCAL",
      "Clear a cloudy vocal: low-mid cut with presence and air. Sweep BODY around the voice's boxiness; reduce its cut if thin.",
      { { "input.hpfHz", 100.0f }, { "eq.mode", 2.0f }, { "eq.foundation.amountDb", -1.5f },
        { "eq.foundation.frequency", 140.0f }, { "eq.body.amountDb", -4.5f },
        { "eq.body.frequency", 320.0f }, { "eq.body.q", 0.9f }, { "eq.focus.amountDb", 2.5f },
        { "eq.focus.frequency", 3800.0f }, { "eq.focus.q", 1.0f }, { "eq.air.amountDb", 2.0f },
        { "comp.bypass", 1.0f } } },
    { 4, "Vocal - Gentle Top", "VOCAL",
      "Round off a sharp vocal while keeping warmth. Static upper-mid and high-shelf cuts, not dynamic de-essing. Adjust FOCUS.",
      { { "input.hpfHz", 80.0f }, { "input.lpfHz", 14000.0f }, { "eq.mode", 2.0f },
        { "eq.foundation.amountDb", 1.5f }, { "eq.foundation.frequency", 160.0f },
        { "eq.body.amountDb", -1.5f }, { "eq.body.frequency", 700.0f }, { "eq.focus.amountDb", -4.0f },
        { "eq.focus.frequency", 5000.0f }, { "eq.focus.q", 1.2f }, { "eq.air.amountDb", -2.5f },
        { "comp.bypass", 1.0f }, { "sat.driveDb", 3.0f }, { "sat.character", 70.0f } } },
    { 5, "Vocal - Presence Lift", "VOCAL",
      "Bring a dull vocal forward with a 5 kHz lift, low-mid cleanup and air. Reduce FOCUS or AIR if consonants become sharp.",
      { { "input.hpfHz", 90.0f }, { "eq.mode", 2.0f }, { "eq.body.amountDb", -2.5f },
        { "eq.body.frequency", 350.0f }, { "eq.body.q", 0.9f }, { "eq.focus.amountDb", 3.5f },
        { "eq.focus.frequency", 5000.0f }, { "eq.focus.q", 1.3f }, { "eq.air.amountDb", 2.0f },
        { "comp.bypass", 1.0f }, { "sat.driveDb", 4.0f }, { "sat.character", 40.0f } } },
    { 6, "Vocal - Radio Tone", "VOCAL",
      "Narrow, driven vocal effect: 400 Hz / 6.7 kHz filters, nasal mids and FET density. Adjust SAT and FOCUS for attitude.",
      { { "input.hpfHz", 400.0f }, { "input.lpfHz", 6700.0f }, { "input.filterSlope", 1.0f },
        { "eq.mode", 2.0f }, { "eq.foundation.amountDb", -6.0f }, { "eq.foundation.frequency", 450.0f },
        { "eq.body.amountDb", -3.0f }, { "eq.body.frequency", 800.0f }, { "eq.focus.amountDb", 5.0f },
        { "eq.focus.frequency", 1800.0f }, { "eq.focus.q", 1.2f }, { "eq.air.amountDb", -3.0f },
        { "eq.air.frequency", 6000.0f }, { "comp.mode", 0.0f }, { "comp.thresholdDb", -25.0f },
        { "comp.makeupDb", 5.0f }, { "comp.fet.attackMs", 0.6f }, { "comp.fet.releaseMs", 100.0f },
        { "sat.driveDb", 15.0f }, { "sat.character", 20.0f } } },
    { 7, "Backing - Vocal Space", "VOCAL",
      "On backing instruments: recess the mids and upper edge to leave the lead vocal forward. Adjust BODY/FOCUS in the full mix.",
      { { "input.hpfHz", 120.0f }, { "input.lpfHz", 12000.0f }, { "eq.mode", 2.0f },
        { "eq.body.amountDb", -4.0f }, { "eq.body.frequency", 750.0f }, { "eq.body.q", 0.8f },
        { "eq.focus.amountDb", -2.5f }, { "eq.focus.frequency", 3000.0f }, { "eq.focus.q", 0.8f },
        { "eq.air.amountDb", -1.5f }, { "comp.bypass", 1.0f } } },
    { 8, "Guitar - Smooth Edge", "GUITAR",
      "Thicken a brittle electric guitar and round its pick edge. Sweep FOCUS around the harsh range; raise LPF for more openness.",
      { { "input.hpfHz", 80.0f }, { "input.lpfHz", 9000.0f }, { "eq.mode", 2.0f },
        { "eq.foundation.amountDb", 2.0f }, { "eq.foundation.frequency", 180.0f },
        { "eq.body.amountDb", -2.0f }, { "eq.body.frequency", 500.0f }, { "eq.focus.amountDb", -4.0f },
        { "eq.focus.frequency", 3000.0f }, { "eq.focus.q", 1.4f }, { "eq.air.amountDb", -2.0f },
        { "eq.air.frequency", 8000.0f }, { "comp.bypass", 1.0f }, { "sat.driveDb", 5.0f },
        { "sat.character", 65.0f } } },
    { 9, "Acoustic - Mix Fit", "GUITAR",
      "Lean, defined backing acoustic: 300 Hz / 7 kHz filters, cleaned low mids and pick detail. Lower HPF for exposed parts; target 2-4 dB GR.",
      { { "input.hpfHz", 300.0f }, { "input.lpfHz", 7000.0f }, { "eq.mode", 2.0f },
        { "eq.body.amountDb", -2.5f }, { "eq.body.frequency", 450.0f }, { "eq.focus.amountDb", 3.0f },
        { "eq.focus.frequency", 2200.0f }, { "eq.focus.q", 0.9f }, { "eq.air.amountDb", -1.5f },
        { "eq.air.frequency", 6500.0f }, { "comp.thresholdDb", -24.0f }, { "comp.makeupDb", 2.0f },
        { "comp.vca.ratio", 2.0f }, { "comp.vca.attackMs", 20.0f }, { "comp.vca.releaseMs", 140.0f } } },
    { 10, "Piano - Body & Clarity", "KEYS & STRINGS",
      "Weight in the left hand, cleaner low mids and a clearer hammer. FOUNDATION sets body; FOCUS sets definition.",
      { { "input.hpfHz", 70.0f }, { "eq.foundation.amountDb", 3.0f }, { "eq.foundation.frequency", 140.0f },
        { "eq.body.amountDb", -3.0f }, { "eq.body.frequency", 450.0f }, { "eq.body.q", 0.8f },
        { "eq.focus.amountDb", 2.5f }, { "eq.focus.frequency", 3200.0f }, { "eq.focus.q", 0.9f },
        { "eq.air.amountDb", 1.5f }, { "comp.bypass", 1.0f }, { "sat.driveDb", 4.0f },
        { "sat.character", 60.0f } } },
    { 11, "Piano - Light Comping", "KEYS & STRINGS",
      "Make accompaniment piano lighter and set it behind the lead. 250 Hz HPF, lean low mids and softer air; target 2-4 dB GR.",
      { { "input.hpfHz", 250.0f }, { "input.lpfHz", 12000.0f }, { "eq.mode", 2.0f },
        { "eq.body.amountDb", -2.5f }, { "eq.body.frequency", 650.0f }, { "eq.focus.amountDb", 2.0f },
        { "eq.focus.frequency", 2400.0f }, { "eq.air.amountDb", -2.0f }, { "comp.thresholdDb", -24.0f },
        { "comp.makeupDb", 1.5f }, { "comp.vca.ratio", 2.0f }, { "comp.vca.attackMs", 25.0f },
        { "comp.vca.releaseMs", 130.0f } } },
    { 12, "Keys - Soft Top", "KEYS & STRINGS",
      "Warm, rounded keys with less glassy attack. LPF and upper-mid cuts soften the top; TUBE holds the body. Target 2-4 dB GR.",
      { { "input.hpfHz", 60.0f }, { "input.lpfHz", 6500.0f }, { "eq.mode", 2.0f },
        { "eq.foundation.amountDb", 2.5f }, { "eq.foundation.frequency", 180.0f },
        { "eq.body.amountDb", -2.0f }, { "eq.body.frequency", 500.0f }, { "eq.focus.amountDb", -3.0f },
        { "eq.focus.frequency", 3200.0f }, { "eq.air.amountDb", -3.0f }, { "eq.air.frequency", 8000.0f },
        { "comp.mode", 1.0f }, { "comp.thresholdDb", -24.0f }, { "comp.makeupDb", 1.5f },
        { "comp.tube.ratio", 2.0f }, { "comp.tube.attackMs", 20.0f }, { "comp.tube.releaseMs", 220.0f },
        { "sat.driveDb", 6.0f }, { "sat.character", 70.0f } } },
    { 13, "Strings & Keys - Warm Body", "KEYS & STRINGS",
      "Fill out thin strings or electric piano with broad body, softened highs and warm SAT. Set TUBE for 2-4 dB GR.",
      { { "input.hpfHz", 60.0f }, { "eq.foundation.amountDb", 3.0f }, { "eq.foundation.frequency", 180.0f },
        { "eq.body.amountDb", -1.5f }, { "eq.body.frequency", 700.0f }, { "eq.focus.amountDb", -2.0f },
        { "eq.focus.frequency", 3000.0f }, { "eq.air.amountDb", -2.0f }, { "eq.air.frequency", 9000.0f },
        { "comp.mode", 1.0f }, { "comp.thresholdDb", -21.0f }, { "comp.makeupDb", 2.0f },
        { "comp.tube.ratio", 2.5f }, { "comp.tube.attackMs", 15.0f }, { "comp.tube.releaseMs", 200.0f },
        { "sat.driveDb", 11.65f }, { "sat.character", 65.0f } } },
    { 14, "Piano - Steady Touch", "KEYS & STRINGS",
      "Steady the player's touch while adding body and hammer detail. VCA target 4-6 dB GR; lengthen ATTACK for a sharper strike.",
      { { "input.hpfHz", 80.0f }, { "eq.mode", 2.0f }, { "eq.foundation.amountDb", 1.5f },
        { "eq.foundation.frequency", 160.0f }, { "eq.body.amountDb", -2.5f },
        { "eq.body.frequency", 400.0f }, { "eq.focus.amountDb", 2.0f }, { "eq.focus.frequency", 3000.0f },
        { "eq.air.amountDb", 1.5f }, { "comp.thresholdDb", -21.0f }, { "comp.makeupDb", 2.5f },
        { "comp.vca.ratio", 4.0f }, { "comp.vca.attackMs", 10.0f }, { "comp.vca.releaseMs", 150.0f } } },
    { 15, "Bass - Sub Companion", "BASS & LOW END",
      "Upper bass layer for use WITH a separate sub: 100 Hz / 3 kHz filters, midrange bite and SAT. Target 4-6 dB GR; not for the only bass track.",
      { { "input.hpfHz", 100.0f }, { "input.lpfHz", 3000.0f }, { "eq.mode", 2.0f },
        { "eq.foundation.amountDb", -2.5f }, { "eq.foundation.frequency", 140.0f },
        { "eq.body.amountDb", 3.0f }, { "eq.body.frequency", 600.0f }, { "eq.body.q", 0.9f },
        { "eq.focus.amountDb", 3.0f }, { "eq.focus.frequency", 1500.0f }, { "eq.focus.q", 0.9f },
        { "comp.thresholdDb", -23.0f }, { "comp.makeupDb", 3.0f }, { "comp.vca.ratio", 4.0f },
        { "comp.vca.attackMs", 20.0f }, { "comp.vca.releaseMs", 150.0f }, { "sat.driveDb", 14.0f },
        { "sat.character", 55.0f } } },
    { 16, "Low End - Weight & Definition", "BASS & LOW END",
      "More bass weight with less bloom and a clearer note. FOUNDATION adds 60 Hz weight; BODY removes 250 Hz congestion.",
      { { "input.hpfHz", 25.0f }, { "eq.foundation.amountDb", 4.0f }, { "eq.foundation.frequency", 60.0f },
        { "eq.body.amountDb", -3.0f }, { "eq.body.frequency", 250.0f }, { "eq.body.q", 0.7f },
        { "eq.focus.amountDb", 2.0f }, { "eq.focus.frequency", 1200.0f }, { "eq.focus.q", 0.9f },
        { "comp.bypass", 1.0f }, { "sat.driveDb", 7.0f }, { "sat.character", 55.0f } } },
    { 17, "Bass - Driven Presence", "BASS & LOW END",
      "A gritty bass with audible note detail and less wool. SAT and 1.4 kHz emphasis reveal the line; VCA target 3-5 dB GR.",
      { { "input.hpfHz", 40.0f }, { "input.lpfHz", 6500.0f }, { "eq.mode", 2.0f },
        { "eq.foundation.amountDb", 2.0f }, { "eq.foundation.frequency", 90.0f },
        { "eq.body.amountDb", -3.0f }, { "eq.body.frequency", 350.0f }, { "eq.focus.amountDb", 4.0f },
        { "eq.focus.frequency", 1400.0f }, { "eq.focus.q", 0.9f }, { "comp.thresholdDb", -22.0f },
        { "comp.makeupDb", 2.0f }, { "comp.vca.attackMs", 20.0f }, { "comp.vca.releaseMs", 130.0f },
        { "sat.driveDb", 16.8f }, { "sat.character", 60.0f } } },
    { 18, "Percussion - Even Hits", "DRUMS & PERCUSSION",
      "Bring quiet hits forward with VCA, clearer strike and less low-mid clutter. Target 4-6 dB GR; adjust ATTACK to preserve the mallet.",
      { { "input.hpfHz", 100.0f }, { "input.lpfHz", 12000.0f }, { "eq.mode", 2.0f },
        { "eq.foundation.amountDb", 1.5f }, { "eq.foundation.frequency", 180.0f },
        { "eq.body.amountDb", -2.0f }, { "eq.body.frequency", 500.0f }, { "eq.focus.amountDb", 2.5f },
        { "eq.focus.frequency", 3200.0f }, { "comp.thresholdDb", -21.0f }, { "comp.makeupDb", 3.0f },
        { "comp.vca.ratio", 4.0f }, { "comp.vca.attackMs", 5.0f }, { "comp.vca.releaseMs", 100.0f } } },
    { 19, "Drum Bus - Gentle Glue", "DRUMS & PERCUSSION",
      "A fuller, more connected kit with open cymbals. Broad NOBLE tone and 2:1 VCA; target 2-3 dB GR. Keep MAKEUP level-matched.",
      { { "input.hpfHz", 30.0f }, { "eq.foundation.amountDb", 2.0f }, { "eq.foundation.frequency", 80.0f },
        { "eq.body.amountDb", -2.0f }, { "eq.body.frequency", 350.0f }, { "eq.focus.amountDb", 1.5f },
        { "eq.focus.frequency", 4500.0f }, { "eq.air.amountDb", 1.5f }, { "comp.thresholdDb", -21.0f },
        { "comp.makeupDb", 1.5f }, { "comp.scHpfHz", 80.0f }, { "comp.vca.ratio", 2.0f },
        { "comp.vca.attackMs", 30.0f }, { "sat.driveDb", 5.0f }, { "sat.character", 50.0f } } },
    { 20, "Drums - Parallel Punch", "DRUMS & PERCUSSION",
      "Dense, forward drums with dry attack blended at 47% wet. FET target 6-10 dB GR on the wet path; MIX controls the crush.",
      { { "input.hpfHz", 30.0f }, { "eq.mode", 2.0f }, { "eq.foundation.amountDb", 3.0f },
        { "eq.foundation.frequency", 80.0f }, { "eq.body.amountDb", -3.0f }, { "eq.body.frequency", 350.0f },
        { "eq.focus.amountDb", 3.0f }, { "eq.focus.frequency", 4500.0f }, { "eq.air.amountDb", 1.5f },
        { "comp.mode", 0.0f }, { "comp.thresholdDb", -15.0f }, { "comp.makeupDb", 5.0f },
        { "comp.mix", 47.0f }, { "comp.fet.ratio", 20.0f }, { "comp.fet.attackMs", 0.02f },
        { "comp.fet.releaseMs", 100.0f }, { "sat.driveDb", 8.0f }, { "sat.character", 40.0f } } },
    { 21, "Drum Bus - Punch & Glue", "DRUMS & PERCUSSION",
      "Firm low end and sharper snare with CONSOLE tone, 4:1 VCA and 80% wet mix. Target 3-5 dB GR; 30 ms attack keeps impact.",
      { { "input.hpfHz", 30.0f }, { "eq.mode", 1.0f }, { "eq.foundation.amountDb", 3.0f },
        { "eq.body.amountDb", -3.0f }, { "eq.body.frequency", 300.0f }, { "eq.focus.amountDb", 2.5f },
        { "eq.focus.frequency", 4000.0f }, { "eq.air.amountDb", 2.0f }, { "comp.thresholdDb", -21.0f },
        { "comp.makeupDb", 2.0f }, { "comp.mix", 80.0f }, { "comp.scHpfHz", 140.0f },
        { "comp.vca.ratio", 4.0f }, { "comp.vca.attackMs", 30.0f }, { "comp.vca.releaseMs", 120.0f },
        { "sat.driveDb", 7.0f }, { "sat.character", 40.0f } } },
    { 22, "Drums - Saturation Punch", "DRUMS & PERCUSSION",
      "Gritty, compact drums with forward attack and less boxiness. Strong SAT shapes the peaks; compressor stays off. Match OUTPUT.",
      { { "input.hpfHz", 35.0f }, { "eq.mode", 2.0f }, { "eq.foundation.amountDb", 2.0f },
        { "eq.foundation.frequency", 80.0f }, { "eq.body.amountDb", -3.0f }, { "eq.body.frequency", 350.0f },
        { "eq.focus.amountDb", 3.0f }, { "eq.focus.frequency", 2500.0f }, { "eq.air.amountDb", -1.5f },
        { "comp.bypass", 1.0f }, { "sat.driveDb", 17.5f }, { "sat.character", 30.0f } } },
    { 23, "Loops - Filtered Breaks", "LOOPS",
      "A narrow, gritty break with low-mid weight and dark cymbals. 120 Hz / 4 kHz at 18 dB/oct. Sweep LPF for movement.",
      { { "input.hpfHz", 120.0f }, { "input.lpfHz", 4000.0f }, { "input.filterSlope", 1.0f },
        { "eq.mode", 2.0f }, { "eq.foundation.amountDb", 3.0f }, { "eq.foundation.frequency", 200.0f },
        { "eq.body.amountDb", -3.0f }, { "eq.body.frequency", 650.0f }, { "eq.focus.amountDb", 3.0f },
        { "eq.focus.frequency", 2000.0f }, { "eq.air.amountDb", -2.0f }, { "eq.air.frequency", 8000.0f },
        { "comp.bypass", 1.0f }, { "sat.driveDb", 12.0f }, { "sat.character", 25.0f } } },
    { 24, "Mix Bus - Console Finish", "MIX BUS",
      "Broad weight and air with less low-mid cloud and console color. Use before the final limiter; compare at matched loudness.",
      { { "eq.foundation.amountDb", 2.0f }, { "eq.body.amountDb", -1.5f }, { "eq.body.frequency", 300.0f },
        { "eq.body.q", 0.7f }, { "eq.focus.amountDb", 0.75f }, { "eq.focus.frequency", 3500.0f },
        { "eq.air.amountDb", 2.0f }, { "eq.air.frequency", 12000.0f }, { "comp.bypass", 1.0f },
        { "sat.driveDb", 6.0f }, { "sat.character", 60.0f } } },
    { 25, "Reverb - Clean Return", "REVERB",
      "Insert AFTER a reverb on its wet return. Remove low haze and push the bright tail behind the dry sound. Does not generate reverb.",
      { { "input.hpfHz", 400.0f }, { "input.lpfHz", 10000.0f }, { "eq.mode", 2.0f },
        { "eq.body.amountDb", -3.5f }, { "eq.body.frequency", 600.0f }, { "eq.focus.amountDb", -2.0f },
        { "eq.focus.frequency", 3000.0f }, { "eq.air.amountDb", -2.0f }, { "comp.bypass", 1.0f } } },
    { 26, "Bass - Kick Duck", "EXTERNAL SIDECHAIN",
      "REQUIRES kick routed to external sidechain. Shaped, defined bass ducks around the kick; target 3-5 dB GR and time RELEASE to the groove.",
      { { "input.hpfHz", 30.0f }, { "eq.mode", 2.0f }, { "eq.foundation.amountDb", 2.0f },
        { "eq.foundation.frequency", 80.0f }, { "eq.body.amountDb", -2.0f }, { "eq.body.frequency", 300.0f },
        { "eq.focus.amountDb", 2.0f }, { "eq.focus.frequency", 1400.0f }, { "comp.thresholdDb", -14.0f },
        { "comp.vca.ratio", 6.0f }, { "comp.vca.attackMs", 1.0f }, { "comp.vca.releaseMs", 120.0f },
        { "comp.externalSc", 1.0f } } },
    { 27, "Synth - Kick Pump", "EXTERNAL SIDECHAIN",
      "REQUIRES kick routed to external sidechain. A bright, lean synth pumps around the beat; target 6-10 dB GR, then time RELEASE.",
      { { "input.hpfHz", 120.0f }, { "input.lpfHz", 12000.0f }, { "eq.mode", 2.0f },
        { "eq.foundation.amountDb", -2.0f }, { "eq.foundation.frequency", 180.0f },
        { "eq.body.amountDb", -2.0f }, { "eq.body.frequency", 500.0f }, { "eq.focus.amountDb", 2.0f },
        { "eq.focus.frequency", 2200.0f }, { "eq.air.amountDb", 2.0f }, { "comp.thresholdDb", -18.0f },
        { "comp.vca.ratio", 8.0f }, { "comp.vca.attackMs", 1.0f }, { "comp.vca.releaseMs", 250.0f },
        { "comp.externalSc", 1.0f } } },
    { 28, "Reverb - Ducking Space", "EXTERNAL SIDECHAIN",
      "REQUIRES dry source routed to external sidechain. Insert AFTER reverb: a darker, leaner tail returns between phrases. Target 3-6 dB GR.",
      { { "input.hpfHz", 300.0f }, { "input.lpfHz", 8500.0f }, { "eq.mode", 2.0f },
        { "eq.body.amountDb", -3.0f }, { "eq.body.frequency", 600.0f }, { "eq.focus.amountDb", -2.0f },
        { "eq.focus.frequency", 3000.0f }, { "eq.air.amountDb", -2.0f }, { "comp.thresholdDb", -17.0f },
        { "comp.vca.ratio", 4.0f }, { "comp.vca.attackMs", 5.0f }, { "comp.vca.releaseMs", 250.0f },
        { "comp.externalSc", 1.0f } } },
    { 29, "Ondra Vocal", "ONDRABEATS",
      "Created by Ondrabeats. Includes the artist's input/output levels.",
      { { "comp.makeupDb", 5.0f }, { "comp.mode", 1.0f }, { "comp.thresholdDb", -24.7f },
        { "eq.air.amountDb", 1.25f }, { "eq.air.frequency", 10025.0f }, { "eq.body.amountDb", -1.65f },
        { "eq.body.frequency", 351.0f }, { "eq.focus.amountDb", 2.55f }, { "eq.focus.frequency", 5875.0f },
        { "eq.mode", 1.0f }, { "input.hpfHz", 100.0f }, { "sat.character", 53.0f },
        { "sat.driveDb", 16.5803f }, { "tone.tiltDb", 1.0f } } },
    { 30, "Ondra E.guitar", "ONDRABEATS",
      "Created by Ondrabeats. Includes the artist's input/output levels.",
      { { "comp.makeupDb", 3.7f }, { "comp.mode", 1.0f }, { "comp.preEq", 0.0f },
        { "comp.thresholdDb", -32.2f }, { "comp.tube.attackMs", 14.1523f }, { "comp.tube.ratio", 2.57937f },
        { "comp.tube.releaseMs", 102.917f }, { "eq.focus.amountDb", -2.55f },
        { "eq.focus.frequency", 3402.0f }, { "eq.focus.q", 1.02821f }, { "eq.foundation.frequency", 98.0f },
        { "input.hpfHz", 108.0f }, { "input.lpfHz", 8913.0f }, { "sat.character", 41.0f },
        { "sat.driveDb", 14.4884f } } },
    { 31, "Ondra Keys", "ONDRABEATS",
      "Created by Ondrabeats. Includes the artist's input/output levels.",
      { { "comp.makeupDb", 4.3f }, { "comp.mode", 1.0f }, { "comp.preEq", 0.0f },
        { "comp.thresholdDb", -20.2f }, { "eq.air.frequency", 15007.0f }, { "input.hpfHz", 138.0f },
        { "input.lpfHz", 7413.0f }, { "sat.driveDb", 11.649f } } },
    { 32, "Ondra Synthe Lead", "ONDRABEATS",
      "Created by Ondrabeats. Includes the artist's input/output levels.",
      { { "comp.makeupDb", 5.0f }, { "comp.mode", 1.0f }, { "comp.thresholdDb", -25.9f },
        { "comp.tube.attackMs", 6.84728f }, { "comp.tube.ratio", 2.61497f },
        { "comp.tube.releaseMs", 117.981f }, { "eq.focus.amountDb", 1.8f },
        { "eq.focus.frequency", 2598.0f }, { "eq.focus.q", 1.4844f }, { "input.filterSlope", 1.0f },
        { "input.hpfHz", 215.0f }, { "input.lpfHz", 11025.0f }, { "sat.character", 20.5f },
        { "sat.driveDb", 24.0f }, { "tone.tiltDb", 1.55f } } },
    { 33, "Ondra Bell", "ONDRABEATS",
      "Created by Ondrabeats. Includes the artist's input/output levels.",
      { { "comp.makeupDb", 4.5f }, { "comp.mode", 1.0f }, { "comp.preEq", 0.0f },
        { "comp.thresholdDb", -15.0f }, { "comp.tube.attackMs", 1.95069f },
        { "comp.tube.releaseMs", 88.471f }, { "input.hpfHz", 340.0f }, { "input.lpfHz", 7649.0f },
        { "sat.character", 75.5f }, { "sat.driveDb", 24.0f } } },
    { 34, "Ondra Horns", "ONDRABEATS",
      "Created by Ondrabeats. Includes the artist's input/output levels.",
      { { "comp.makeupDb", 3.0f }, { "comp.preEq", 0.0f }, { "comp.thresholdDb", -28.5f },
        { "input.hpfHz", 145.0f }, { "input.lpfHz", 20000.0f }, { "output.trimDb", -2.2f },
        { "sat.character", 81.0f }, { "sat.driveDb", 24.0f }, { "tone.tiltDb", 2.0f } } },
    { 35, "Ondra Bass", "ONDRABEATS",
      "Created by Ondrabeats. Includes the artist's input/output levels.",
      { { "comp.fet.attackMs", 0.08757f }, { "comp.fet.ratio", 3.0f }, { "comp.fet.releaseMs", 58.7455f },
        { "comp.makeupDb", 4.2f }, { "comp.mix", 59.3f }, { "comp.mode", 0.0f },
        { "comp.thresholdDb", -13.9f }, { "eq.foundation.amountDb", 6.45f },
        { "eq.foundation.frequency", 80.0f }, { "eq.mode", 1.0f }, { "input.hpfHz", 20.0f },
        { "input.lpfHz", 7996.0f }, { "sat.character", 100.0f }, { "sat.driveDb", 7.27035f },
        { "tone.tiltDb", -1.0f } } },
    { 36, "Ondra Kick", "ONDRABEATS",
      "Created by Ondrabeats. Includes the artist's input/output levels.",
      { { "comp.fet.ratio", 3.0f }, { "comp.fet.releaseMs", 50.0f }, { "comp.makeupDb", 5.0f },
        { "comp.mode", 0.0f }, { "comp.thresholdDb", -19.8f }, { "eq.air.amountDb", 3.0f },
        { "eq.air.frequency", 10010.0f }, { "eq.body.amountDb", 1.15f }, { "eq.body.frequency", 990.0f },
        { "eq.body.q", 1.50895f }, { "eq.focus.frequency", 5798.0f }, { "eq.foundation.amountDb", 1.3f },
        { "eq.foundation.frequency", 97.0f }, { "sat.character", 48.0f }, { "sat.driveDb", 4.99908f },
        { "tone.tiltDb", -1.55f } } },
    { 37, "Ondra Snare", "ONDRABEATS",
      "Created by Ondrabeats. Includes the artist's input/output levels.",
      { { "comp.fet.ratio", 3.0f }, { "comp.fet.releaseMs", 147.332f }, { "comp.makeupDb", 5.5f },
        { "comp.mode", 0.0f }, { "comp.preEq", 0.0f }, { "comp.thresholdDb", -15.3f },
        { "eq.air.amountDb", 1.75f }, { "eq.air.frequency", 8206.0f }, { "eq.body.amountDb", 1.95f },
        { "eq.body.frequency", 207.0f }, { "eq.body.q", 2.49758f }, { "eq.focus.frequency", 3393.0f },
        { "input.hpfHz", 82.0f }, { "sat.character", 93.0f }, { "sat.driveDb", 6.56313f } } },
    { 38, "Ondra Hat", "ONDRABEATS",
      "Created by Ondrabeats. Includes the artist's input/output levels.",
      { { "comp.fet.attackMs", 0.103757f }, { "comp.fet.ratio", 3.0f }, { "comp.fet.releaseMs", 90.3854f },
        { "comp.makeupDb", 5.0f }, { "comp.mode", 0.0f }, { "comp.thresholdDb", -31.7f },
        { "eq.air.frequency", 8001.0f }, { "eq.body.frequency", 406.0f }, { "eq.focus.amountDb", 1.0f },
        { "eq.focus.frequency", 5067.0f }, { "eq.focus.q", 0.752273f }, { "input.hpfHz", 171.0f },
        { "sat.driveDb", 24.0f } } },
};
// clang-format on

//==============================================================================
std::vector<std::string> idsOf (const FactoryPreset& preset)
{
    std::vector<std::string> ids;

    // Keeps list order and repeated ids, unlike valuesOf. A null id becomes the text "(null)", so
    // the list can still be compared and printed.
    for (const auto& entry : preset.values)
        ids.emplace_back (entry.parameterId != nullptr ? entry.parameterId : "(null)");

    return ids;
}

// Gives an id-to-value map for comparison that ignores order. Repeated ids collapse to the last
// value, so tests that care about order or repeats use idsOf instead.
std::map<std::string, float> valuesOf (const FactoryPreset& preset)
{
    std::map<std::string, float> values;

    for (const auto& entry : preset.values)
        values[entry.parameterId] = entry.value;

    return values;
}

// With the counts above this is true for 29..38, e.g. 28 gives false and 38 gives true. It decides
// which id list a preset starts from and whether comp.preEq is forced to 0.
bool isArtistIndex (int index)
{
    return index >= baseCount && index < fullCount;
}

// Collects every row id except global.bypass, sorted. This is the exact id list expected from each
// artist preset, trims included.
std::vector<std::string> sortedIdsWithoutGlobalBypass()
{
    std::vector<std::string> ids;

    for (const auto& row : parameterRows)
        if (std::string (row.id) != "global.bypass")
            ids.emplace_back (row.id);

    // std::string's operator< compares character by character. The artist order test checks the
    // same order a second way with strcmp.
    std::sort (ids.begin(), ids.end());
    return ids;
}

// Copies baseValueOrder into a vector, so it can be compared directly with idsOf results.
std::vector<std::string> baseOrder()
{
    return { std::begin (baseValueOrder), std::end (baseValueOrder) };
}

//==============================================================================
TEST (FactoryPresetBank, ListsHaveTheirSizesAndAreBuiltOnce)
{
    const auto& full = rwgl7304::getFactoryPresets();
    const auto& base = rwgl7304::getBaseFactoryPresets();

    // ASSERT rather than EXPECT, because the loop below indexes both lists up to baseCount and
    // would read past a shorter list.
    ASSERT_EQ (full.size(), static_cast<size_t> (fullCount));
    ASSERT_EQ (base.size(), static_cast<size_t> (baseCount));
    // Each getter must return a reference to one stored list. The address comparisons fail if a
    // getter builds a fresh list on every call.
    EXPECT_EQ (&full, &rwgl7304::getFactoryPresets());
    EXPECT_EQ (&base, &rwgl7304::getBaseFactoryPresets());
    EXPECT_EQ (&rwgl7304::getFactoryPresetDisplayOrder(), &rwgl7304::getFactoryPresetDisplayOrder());

    // The host's programs are the first entries of the full list.
    for (int i = 0; i < baseCount; ++i)
    {
        // Puts the index into every failure message raised in this iteration.
        SCOPED_TRACE (i);
        EXPECT_EQ (base[(size_t) i].name, full[(size_t) i].name);
        EXPECT_EQ (base[(size_t) i].category, full[(size_t) i].category);
        EXPECT_EQ (base[(size_t) i].description, full[(size_t) i].description);
        // Ids are compared as ordered lists and values as maps. Each base entry must therefore
        // match the full list's entry in both order and numbers.
        EXPECT_EQ (idsOf (base[(size_t) i]), idsOf (full[(size_t) i]));
        EXPECT_EQ (valuesOf (base[(size_t) i]), valuesOf (full[(size_t) i]));
    }
}

TEST (FactoryPresetBank, DisplayOrderIsDefaultThenArtistsThenBasePresets)
{
    // Default comes first, then the artist presets 29..38, then the base presets 1..28 in index
    // order.
    const std::vector<int> expected { 0, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 1, 2,
                                      3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                      16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28 };

    EXPECT_EQ (rwgl7304::getFactoryPresetDisplayOrder(), expected);
}

//==============================================================================
struct AdjacentCase
{
    // Preset index to start from. Out-of-range values such as -1, 39 and 1000 are covered.
    int index;
    // Step through the display order. Only -1 and 1 are valid steps, and the cases expect -1 for
    // 0, 2 and -2.
    int direction;
    // Expected neighbouring index, or -1 when there is none.
    int expected;
};

// Lets gtest print a case by its values in failure output.
std::ostream& operator<< (std::ostream& os, const AdjacentCase& c)
{
    return os << "(" << c.index << ", " << c.direction << ") gives " << c.expected;
}

// Empty fixture. TestWithParam supplies GetParam with each AdjacentCase listed below.
class AdjacentFactoryPreset : public ::testing::TestWithParam<AdjacentCase>
{
};

TEST_P (AdjacentFactoryPreset, StepsThroughTheDisplayOrderWithoutWrapping)
{
    const auto& c = GetParam();
    EXPECT_EQ (rwgl7304::getAdjacentFactoryPreset (c.index, c.direction), c.expected)
        << "index " << c.index << ", direction " << c.direction;
}

// The cases sit around the seams of the display order. 0 backward gives -1 because there is no
// wrap, 38 forward crosses into the base block at 1, 1 backward returns to 38, and 28, the last
// shown, forward gives -1. Indices outside 0..38 and steps other than 1 or -1 also give -1.
INSTANTIATE_TEST_SUITE_P (FactoryPresetBank,
                          AdjacentFactoryPreset,
                          ::testing::Values (AdjacentCase { 0, -1, -1 },
                                             AdjacentCase { 0, 1, 29 },
                                             AdjacentCase { 29, -1, 0 },
                                             AdjacentCase { 29, 1, 30 },
                                             AdjacentCase { 38, 1, 1 },
                                             AdjacentCase { 1, -1, 38 },
                                             AdjacentCase { 1, 1, 2 },
                                             AdjacentCase { 28, -1, 27 },
                                             AdjacentCase { 28, 1, -1 },
                                             AdjacentCase { -1, -1, -1 },
                                             AdjacentCase { -1, 1, -1 },
                                             AdjacentCase { 39, 1, -1 },
                                             AdjacentCase { 39, -1, -1 },
                                             AdjacentCase { 1000, 1, -1 },
                                             AdjacentCase { 5, 0, -1 },
                                             AdjacentCase { 5, 2, -1 },
                                             AdjacentCase { 5, -2, -1 },
                                             AdjacentCase { 0, 0, -1 }));

TEST (FactoryPresetBank, AdjacentPresetsWalkTheWholeDisplayOrderBothWays)
{
    const auto& order = rwgl7304::getFactoryPresetDisplayOrder();

    // Starts at the first displayed preset and follows forward steps until -1. The size guard
    // stops a walk that revisits presets; the list then holds one more entry than order and fails
    // the comparison.
    std::vector<int> forward { 0 };
    for (int i = rwgl7304::getAdjacentFactoryPreset (0, 1); i >= 0 && forward.size() <= order.size();
         i = rwgl7304::getAdjacentFactoryPreset (i, 1))
        forward.push_back (i);

    // Starts at 28, the last displayed preset, and follows backward steps. Reversing the result
    // makes it read in display order, so both walks are checked against the same vector.
    std::vector<int> backward { 28 };
    for (int i = rwgl7304::getAdjacentFactoryPreset (28, -1); i >= 0 && backward.size() <= order.size();
         i = rwgl7304::getAdjacentFactoryPreset (i, -1))
        backward.push_back (i);

    std::reverse (backward.begin(), backward.end());
    EXPECT_EQ (forward, order);
    EXPECT_EQ (backward, order);
}

//==============================================================================
TEST (FactoryPresetBank, DefaultHasNoCategoryAndNoValues)
{
    // front() is index 0.
    const auto& preset = rwgl7304::getFactoryPresets().front();

    EXPECT_EQ (preset.name, "Default");
    EXPECT_TRUE (preset.category.isEmpty());
    EXPECT_TRUE (preset.values.empty());
}

TEST (FactoryPresetBank, NamesCategoriesAndDescriptionsMatchTheTable)
{
    const auto& presets = rwgl7304::getFactoryPresets();
    // ASSERT keeps the loop's indexing inside both vectors.
    ASSERT_EQ (expectedPresets.size(), presets.size());

    for (size_t i = 0; i < presets.size(); ++i)
    {
        const auto& expected = expectedPresets[i];
        // Checks the table's own index column, so a dropped or duplicated row stops the test
        // instead of shifting every later comparison.
        ASSERT_EQ (expected.index, (int) i);
        SCOPED_TRACE (expected.name);
        // juce::String comparison is exact and case-sensitive, so punctuation and capitals in the
        // text must match.
        EXPECT_EQ (presets[i].name, juce::String (expected.name));
        EXPECT_EQ (presets[i].category, juce::String (expected.category));
        EXPECT_EQ (presets[i].description, juce::String (expected.description));
    }
}

TEST (FactoryPresetBank, NamesAreDistinctAndCategoriesAreContiguous)
{
    std::set<juce::String> names;
    std::set<juce::String> finishedCategories;
    // Category of the run in progress. It starts empty to match Default's empty category, so
    // Default opens no run.
    juce::String current;

    for (const auto& preset : rwgl7304::getFactoryPresets())
    {
        // insert's second member is false when the name is already in the set.
        EXPECT_TRUE (names.insert (preset.name).second) << preset.name;

        // A change of category closes the previous run. Meeting a category that is already closed
        // means it is split into two separate runs.
        if (preset.category != current)
        {
            // The empty category is never recorded as finished.
            if (current.isNotEmpty())
                finishedCategories.insert (current);

            EXPECT_EQ (finishedCategories.count (preset.category), 0u)
                << "category split in two runs: " << preset.category;
            current = preset.category;
        }
    }

    // Since every name is distinct, the set holds one name per preset, so this also checks the
    // bank size.
    EXPECT_EQ (names.size(), static_cast<size_t> (fullCount));
}

//==============================================================================
TEST (FactoryPresetBank, BasePresetsListEveryParameterButTrimsAndBypassInTheFixedOrder)
{
    const auto& presets = rwgl7304::getFactoryPresets();

    // Starts at 1 because Default has no values. Every other base preset must list ids exactly in
    // baseValueOrder, so global.bypass and both trims must be absent.
    for (int i = 1; i < baseCount; ++i)
    {
        SCOPED_TRACE (presets[(size_t) i].name);
        EXPECT_EQ (idsOf (presets[(size_t) i]), baseOrder());
    }
}

TEST (FactoryPresetBank, ArtistPresetsListEveryParameterButBypassInAscendingIdOrder)
{
    const auto& presets = rwgl7304::getFactoryPresets();

    for (int i = baseCount; i < fullCount; ++i)
    {
        SCOPED_TRACE (presets[(size_t) i].name);
        const auto ids = idsOf (presets[(size_t) i]);
        // Artist presets list every id but global.bypass, so unlike the base presets they carry
        // both trims.
        EXPECT_EQ (ids, sortedIdsWithoutGlobalBypass());

        // Character-code order, the same as strcmp's.
        for (size_t k = 1; k < ids.size(); ++k)
            EXPECT_LT (std::strcmp (ids[k - 1].c_str(), ids[k].c_str()), 0) << ids[k];
    }
}

TEST (FactoryPresetBank, NoListNamesAnIdTwiceOrAnUnknownId)
{
    for (const auto& preset : rwgl7304::getFactoryPresets())
    {
        SCOPED_TRACE (preset.name);
        std::set<std::string> seen;

        for (const auto& entry : preset.values)
        {
            // ASSERT comes first because findRow and the set both build a std::string from the id.
            ASSERT_NE (entry.parameterId, nullptr);
            EXPECT_NE (findRow (entry.parameterId), nullptr) << entry.parameterId;
            // A repeated id fails the insert and names the id in the message.
            EXPECT_TRUE (seen.insert (entry.parameterId).second) << entry.parameterId;
        }
    }
}

//==============================================================================
TEST (FactoryPresetBank, EveryValueMatchesTheTable)
{
    const auto& presets = rwgl7304::getFactoryPresets();
    ASSERT_EQ (expectedPresets.size(), presets.size());

    for (const auto& expected : expectedPresets)
    {
        // Default has neither departures nor values, and its empty list is checked in its own
        // test.
        if (expected.index == 0)
            continue;

        SCOPED_TRACE (expected.name);
        const auto artist = isArtistIndex (expected.index);
        // Base and artist presets start from different id lists, so the expected map holds exactly
        // the ids the entry should carry.
        const auto ids = artist ? sortedIdsWithoutGlobalBypass() : baseOrder();

        std::map<std::string, float> values;
        for (const auto& id : ids)
            values[id] = parameterDefault (id);

        // comp.preEq defaults to 1, but every base preset stores 0, so the base starting point is
        // adjusted before departures apply. An artist preset that stores 0 lists it as a departure
        // instead. For example, Vocal - Level Control starts with comp.preEq 0, and its departure
        // comp.mode 1 replaces the default 2.
        if (! artist)
            values["comp.preEq"] = 0.0f;

        for (const auto& departure : expected.departures)
        {
            // A departure for an id the list lacks, such as a trim on a base preset, stops the
            // test instead of adding an extra key.
            ASSERT_EQ (values.count (departure.id), 1u) << departure.id;
            values[departure.id] = departure.value;
        }

        const auto actual = valuesOf (presets[(size_t) expected.index]);
        // Equal sizes, plus every expected id being found, means the actual ids are exactly the
        // expected set.
        ASSERT_EQ (actual.size(), values.size());

        for (const auto& [id, value] : values)
        {
            ASSERT_EQ (actual.count (id), 1u) << id;
            // EXPECT_FLOAT_EQ accepts values within four units in the last place.
            EXPECT_FLOAT_EQ (actual.at (id), value) << id;
        }
    }
}

//==============================================================================
TEST (FactoryPresetSettings, DefaultInitialisedRecordHoldsTheParameterDefaults)
{
    // Converts a value-initialised record with no field changed.
    const auto preset = PresetSettings {}.toFactoryPreset();

    EXPECT_TRUE (preset.name.isEmpty());
    EXPECT_TRUE (preset.category.isEmpty());
    EXPECT_TRUE (preset.description.isEmpty());
    // The text fields start empty, and the ids come out in baseValueOrder like a base preset's.
    ASSERT_EQ (idsOf (preset), baseOrder());

    for (const auto& entry : preset.values)
        EXPECT_EQ (entry.value, parameterDefault (entry.parameterId)) << entry.parameterId;
}

TEST (FactoryPresetSettings, ConversionCopiesEveryFieldToItsIdUnchanged)
{
    using FloatField = float PresetSettings::*;
    using IntField = std::int32_t PresetSettings::*;

    // Pairs an id with a pointer to the record member that should land under it. The variant
    // records whether that member is float or std::int32_t, so each kind is written correctly.
    struct Field
    {
        const char* id;
        std::variant<FloatField, IntField> member;
    };

    // clang-format off
    const Field fields[] = {
        { "comp.externalSc", &PresetSettings::compExternalSc },
        { "input.hpfHz", &PresetSettings::inputHpfHz },
        { "input.lpfHz", &PresetSettings::inputLpfHz },
        { "input.filterSlope", &PresetSettings::inputFilterSlope },
        { "input.polarityInvert", &PresetSettings::inputPolarityInvert },
        { "gate.bypass", &PresetSettings::gateBypass },
        { "gate.mode", &PresetSettings::gateMode },
        { "gate.thresholdDb", &PresetSettings::gateThresholdDb },
        { "gate.rangeDb", &PresetSettings::gateRangeDb },
        { "gate.attackMs", &PresetSettings::gateAttackMs },
        { "gate.holdMs", &PresetSettings::gateHoldMs },
        { "gate.releaseMs", &PresetSettings::gateReleaseMs },
        { "gate.scHpfHz", &PresetSettings::gateScHpfHz },
        { "gate.scLpfHz", &PresetSettings::gateScLpfHz },
        { "eq.mode", &PresetSettings::eqMode },
        { "eq.bypass", &PresetSettings::eqBypass },
        { "eq.foundation.amountDb", &PresetSettings::eqFoundationAmountDb },
        { "eq.foundation.frequency", &PresetSettings::eqFoundationFrequency },
        { "eq.body.amountDb", &PresetSettings::eqBodyAmountDb },
        { "eq.body.frequency", &PresetSettings::eqBodyFrequency },
        { "eq.body.q", &PresetSettings::eqBodyQ },
        { "eq.focus.amountDb", &PresetSettings::eqFocusAmountDb },
        { "eq.focus.frequency", &PresetSettings::eqFocusFrequency },
        { "eq.focus.q", &PresetSettings::eqFocusQ },
        { "eq.air.amountDb", &PresetSettings::eqAirAmountDb },
        { "eq.air.frequency", &PresetSettings::eqAirFrequency },
        { "comp.bypass", &PresetSettings::compBypass },
        { "comp.mode", &PresetSettings::compMode },
        { "comp.thresholdDb", &PresetSettings::compThresholdDb },
        { "comp.makeupDb", &PresetSettings::compMakeupDb },
        { "comp.mix", &PresetSettings::compMix },
        { "comp.scHpfHz", &PresetSettings::compScHpfHz },
        { "comp.vca.autoRelease", &PresetSettings::compVcaAutoRelease },
        { "comp.fet.ratio", &PresetSettings::compFetRatio },
        { "comp.fet.attackMs", &PresetSettings::compFetAttackMs },
        { "comp.fet.releaseMs", &PresetSettings::compFetReleaseMs },
        { "comp.tube.ratio", &PresetSettings::compTubeRatio },
        { "comp.tube.attackMs", &PresetSettings::compTubeAttackMs },
        { "comp.tube.releaseMs", &PresetSettings::compTubeReleaseMs },
        { "comp.vca.ratio", &PresetSettings::compVcaRatio },
        { "comp.vca.attackMs", &PresetSettings::compVcaAttackMs },
        { "comp.vca.releaseMs", &PresetSettings::compVcaReleaseMs },
        { "tone.tiltDb", &PresetSettings::toneTiltDb },
        { "sat.driveDb", &PresetSettings::satDriveDb },
        { "sat.character", &PresetSettings::satCharacter },
        { "comp.preEq", &PresetSettings::compPreEq },
    };
    // clang-format on

    // Distinct values, many outside their ranges, so a swapped field or a clamp shows.
    PresetSettings settings;
    // comp.keyListen and comp.scGainDb have no field in the table above. The converted list is
    // therefore expected to carry 0 for them whatever the other fields hold.
    std::map<std::string, float> expected { { "comp.keyListen", 0.0f }, { "comp.scGainDb", 0.0f } };
    // Counts fields from 1, so each field gets a value no other field has.
    int n = 0;

    for (const auto& field : fields)
    {
        ++n;
        if (std::holds_alternative<FloatField> (field.member))
        {
            // Float fields get -962.75 for n = 1, -925.25 for n = 2, and so on in steps of 37.5.
            // Most of these lie far outside their working ranges, so any clamping would show.
            const auto value = -1000.25f + 37.5f * (float) n;
            // Writes through the member pointer the variant holds.
            settings.*std::get<FloatField> (field.member) = value;
            expected[field.id] = value;
        }
        else
        {
            // Integer fields get 1000 + n, e.g. 1001 for the first field. The value is stored as
            // float in expected, because the preset list holds floats.
            const auto value = 1000 + n;
            settings.*std::get<IntField> (field.member) = value;
            expected[field.id] = (float) value;
        }
    }

    settings.name = "Name";
    settings.category = "Category";
    settings.description = "Description.";

    const auto preset = settings.toFactoryPreset();
    EXPECT_EQ (preset.name, "Name");
    EXPECT_EQ (preset.category, "Category");
    EXPECT_EQ (preset.description, "Description.");
    // Ids must still come out in baseValueOrder whatever the values are.
    ASSERT_EQ (idsOf (preset), baseOrder());

    for (const auto& entry : preset.values)
        EXPECT_EQ (entry.value, expected.at (entry.parameterId)) << entry.parameterId;
}

//==============================================================================
TEST (FactoryPresetBank, EveryValueLiesInsideItsRange)
{
    for (const auto& preset : rwgl7304::getFactoryPresets())
    {
        SCOPED_TRACE (preset.name);

        for (const auto& entry : preset.values)
        {
            const auto* row = findRow (entry.parameterId);
            ASSERT_NE (row, nullptr) << entry.parameterId;
            const auto v = entry.value;
            // The range check is inclusive at both ends.
            const auto inWorkingRange = v >= row->low && v <= row->high;

            switch (row->kind)
            {
                case Kind::boolean:
                    // Booleans must be exactly 0 or 1, not merely somewhere in 0..1.
                    EXPECT_TRUE (v == 0.0f || v == 1.0f) << entry.parameterId << " " << v;
                    break;
                case Kind::choice:
                    // Choices must be whole numbers inside low..high, e.g. comp.mode accepts 0, 1
                    // or 2 but not 1.5.
                    EXPECT_TRUE (inWorkingRange && v == std::floor (v)) << entry.parameterId << " " << v;
                    break;
                case Kind::range:
                    EXPECT_TRUE (inWorkingRange) << entry.parameterId << " " << v;
                    break;
                case Kind::highPass:
                case Kind::lowPass:
                    // Filters accept 0 (off) or a value in the engaged range. For input.hpfHz, 0
                    // and 20 pass while 10 fails.
                    EXPECT_TRUE (v == 0.0f || inWorkingRange) << entry.parameterId << " " << v;
                    break;
            }
        }
    }
}

TEST (FactoryPresetBank, OnlyTheKnownValuesSitAtARangeEnd)
{
    // clang-format off
    const std::set<std::string> expected {
        "Vocal - Radio Tone|input.hpfHz",     "Reverb - Clean Return|input.hpfHz",
        "Vocal - Radio Tone|eq.foundation.frequency", "Bass - Sub Companion|input.lpfHz",
        "Drums - Parallel Punch|comp.fet.ratio",      "Drums - Parallel Punch|comp.fet.attackMs",
        "Ondra Synthe Lead|sat.driveDb",      "Ondra Bell|sat.driveDb",
        "Ondra Horns|sat.driveDb",            "Ondra Hat|sat.driveDb",
        "Ondra Horns|input.lpfHz",            "Ondra Bass|input.hpfHz",
        "Ondra Bass|sat.character",           "Ondra Kick|comp.fet.releaseMs",
    };
    // clang-format on

    std::set<std::string> atEnd;

    for (const auto& preset : rwgl7304::getFactoryPresets())
    {
        for (const auto& entry : preset.values)
        {
            const auto* row = findRow (entry.parameterId);
            ASSERT_NE (row, nullptr);

            // Booleans and choices sit at an end by nature, and several defaults do too, such as
            // comp.mix 100 or gate.holdMs 0. Only values that differ from the default are
            // therefore collected.
            if (row->kind == Kind::boolean || row->kind == Kind::choice || entry.value == row->defaultValue)
                continue;

            // Exact float comparison, so sat.driveDb 24.0 counts as its high end while 23.99 does
            // not. Keys join the preset name and the id with |, matching the expected set.
            if (entry.value == row->low || entry.value == row->high)
                atEnd.insert (preset.name.toStdString() + "|" + entry.parameterId);
        }
    }

    // Set equality fails both for a new value at an end and for a listed value that has moved off
    // it.
    EXPECT_EQ (atEnd, expected);
}

//==============================================================================
TEST (FactoryPresetBank, NoPresetTouchesTheGateOrTheRarelyUsedSwitches)
{
    // Parameters every preset must leave at their default, in addition to all gate.* ids.
    const char* const untouched[] = { "input.polarityInvert", "eq.bypass", "comp.vca.autoRelease",
                                      "comp.keyListen", "comp.scGainDb" };

    for (const auto& preset : rwgl7304::getFactoryPresets())
    {
        SCOPED_TRACE (preset.name);

        for (const auto& entry : preset.values)
        {
            const std::string id = entry.parameterId;
            // rfind from position 0 can only match at the start, so this is a prefix test for
            // gate.* ids.
            const auto isUntouched =
                id.rfind ("gate.", 0) == 0
                || std::any_of (std::begin (untouched), std::end (untouched), [&] (auto* u) { return id == u; });

            if (isUntouched)
            {
                // gate.bypass defaults to 1, so this rule keeps the gate bypassed in every preset.
                EXPECT_EQ (entry.value, parameterDefault (id)) << id;
            }
        }

        // Default's list is empty and at() would throw on it, so only presets with values are
        // checked.
        if (! preset.values.empty())
        {
            // at() also requires gate.bypass to be listed, not merely absent.
            EXPECT_EQ (valuesOf (preset).at ("gate.bypass"), 1.0f);
        }
    }
}

TEST (FactoryPresetBank, OnlyTheExternalSidechainPresetsUseTheKeyInput)
{
    const std::set<juce::String> keyed { "Bass - Kick Duck", "Synth - Kick Pump", "Reverb - Ducking Space" };

    for (const auto& preset : rwgl7304::getFactoryPresets())
    {
        SCOPED_TRACE (preset.name);
        const auto uses = keyed.count (preset.name) == 1;
        // Category and name list must agree both ways. Each named preset must be in that category,
        // and no other preset may be in it.
        EXPECT_EQ (preset.category == "EXTERNAL SIDECHAIN", uses);

        if (! preset.values.empty())
        {
            // Exactly the three named presets store 1. Every other preset with values stores 0.
            EXPECT_EQ (valuesOf (preset).at ("comp.externalSc"), uses ? 1.0f : 0.0f);
        }
    }
}

TEST (FactoryPresetBank, EqualiserOrderOfEachPreset)
{
    // Artist presets that store comp.preEq 0, like every base preset. The remaining artist presets
    // store 1.
    const std::set<juce::String> artistsWithEqFirst { "Ondra E.guitar", "Ondra Keys", "Ondra Bell", "Ondra Horns",
                                                      "Ondra Snare" };
    const auto& presets = rwgl7304::getFactoryPresets();

    for (int i = 1; i < fullCount; ++i)
    {
        const auto& preset = presets[(size_t) i];
        SCOPED_TRACE (preset.name);
        // Every base preset counts as eqFirst, matching the 0 forced onto base presets in
        // EveryValueMatchesTheTable.
        const auto eqFirst = i < baseCount || artistsWithEqFirst.count (preset.name) == 1;
        EXPECT_EQ (valuesOf (preset).at ("comp.preEq"), eqFirst ? 0.0f : 1.0f);
    }
}

TEST (FactoryPresetBank, OnlyArtistPresetsSetTheTrims)
{
    const auto& presets = rwgl7304::getFactoryPresets();

    for (int i = 0; i < fullCount; ++i)
    {
        const auto& preset = presets[(size_t) i];
        SCOPED_TRACE (preset.name);
        const auto values = valuesOf (preset);
        // No preset may list global.bypass.
        EXPECT_EQ (values.count ("global.bypass"), 0u);

        if (i < baseCount)
        {
            // Base lists must not contain the trims at all.
            EXPECT_EQ (values.count ("input.trimDb"), 0u);
            EXPECT_EQ (values.count ("output.trimDb"), 0u);
        }
        else
        {
            // ASSERT comes before at(), which would throw on a missing id.
            ASSERT_EQ (values.count ("input.trimDb"), 1u);
            ASSERT_EQ (values.count ("output.trimDb"), 1u);
            EXPECT_EQ (values.at ("input.trimDb"), 0.0f);
            // Only one artist preset departs here, with an output trim of -2.2 dB. Every other
            // artist preset stores 0 for both trims.
            EXPECT_FLOAT_EQ (values.at ("output.trimDb"), preset.name == "Ondra Horns" ? -2.2f : 0.0f);
        }
    }
}

//==============================================================================
// The bank against the real parameter layout: what a preset load would actually store.
class FactoryPresetsInLayout : public ::testing::Test
{
protected:
    // Members are initialised in declaration order. JUCE is therefore set up before the holder
    // builds its state, and torn down after it.
    juce::ScopedJuceInitialiser_GUI juceInit;
    ParameterStateHolder holder;
    // Bound to the holder's state. It stays valid for the whole test because holder is declared
    // before it.
    juce::AudioProcessorValueTreeState& state = holder.state;

    // Relative tolerance of 2e-5 with a floor of 1. Near zero it allows 2e-5 absolute, and at
    // 20000 it allows 0.4.
    static bool nearlyEqual (float a, float b)
    {
        return std::abs (a - b) <= 2.0e-5f * std::max (1.0f, std::max (std::abs (a), std::abs (b)));
    }
};

TEST_F (FactoryPresetsInLayout, EveryValueSurvivesTheNormalisedRoundTripOfALoad)
{
    for (const auto& preset : rwgl7304::getFactoryPresets())
    {
        SCOPED_TRACE (preset.name);

        for (const auto& entry : preset.values)
        {
            // Every id in every list must exist in the real layout, not only in this file's table.
            auto* parameter = state.getParameter (entry.parameterId);
            ASSERT_NE (parameter, nullptr) << entry.parameterId;

            // Converting to 0..1 and back mirrors how a normalised load stores a value. A value
            // the parameter cannot hold, for example one outside its range, comes back changed and
            // fails.
            const auto stored = parameter->convertFrom0to1 (parameter->convertTo0to1 (entry.value));
            EXPECT_TRUE (nearlyEqual (stored, entry.value))
                << entry.parameterId << ": listed " << entry.value << ", stored " << stored;
        }
    }
}

TEST_F (FactoryPresetsInLayout, RecordDefaultsEqualTheParameterDefaults)
{
    // Record defaults come from a value-initialised PresetSettings, as in the earlier test, but
    // here they are checked against the layout itself.
    for (const auto& entry : PresetSettings {}.toFactoryPreset().values)
    {
        auto* parameter = state.getParameter (entry.parameterId);
        ASSERT_NE (parameter, nullptr) << entry.parameterId;

        // getDefaultValue is normalised, so it is converted back to real units before the
        // comparison.
        const auto parameterDefaultValue = parameter->convertFrom0to1 (parameter->getDefaultValue());
        EXPECT_TRUE (nearlyEqual (parameterDefaultValue, entry.value))
            << entry.parameterId << ": record " << entry.value << ", parameter " << parameterDefaultValue;
    }
}
} // namespace
