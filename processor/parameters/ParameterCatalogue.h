/*
 * Holds every parameter's description in one constant table and derives the rest from it at
 * compile time: the host-order ID list, lookups of a row or default by ID, and the two preset
 * value orders. Row order is the host order, so moving a row changes that order and the index each
 * ID gets in ParameterIds::all. The choice helpers in detail build the choices field, and the text
 * helpers stand in for string comparison where only constant evaluation is allowed. Static
 * assertions tie the row count to ParameterIds::count and check that the base preset positions
 * fill their list exactly once each.
 */
#pragma once

#include "dsp/compressor/CompressorDefaults.h"
#include "dsp/eq/EqDefaults.h"
#include "dsp/tone/DriveTravel.h"
#include "processor/parameters/ChunkParameters.h"
#include "processor/parameters/ParameterIds.h"

#include <array>
#include <cstddef>
#include <iterator>

namespace rwgl7304
{
/** How a parameter travels and which texts it shows; decides which range maker builds it. */
enum class ParameterKind
{
    toggle,    ///< 0..1 shown as a two-step boolean
    choice,    ///< index into choices
    linear,    ///< start..end in steps of shape
    skewed,    ///< start..end, shape at the middle of the travel
    time,      ///< as skewed, shown in ms with the time texts
    frequency, ///< logarithmic start..end, whole hertz
    highPass,  ///< 0 = OFF, then 20 Hz..end
    lowPass,   ///< start..end, then 0 = OFF
    reversedQ, ///< Q falling from end to start over the travel
    drive,     ///< as skewed, shown as a percentage of the travel
};

/** The names of a choice parameter's entries. */
struct ParameterChoices
{
    // Rows that are not choices leave this as {}, so names is null and count is 0; only the four
    // choice rows set it.
    const char* const* names = nullptr;
    int count = 0;
};

/** One parameter: everything the layout, the per-chunk reads and the preset bank need to know. */
struct ParameterRow
{
    const char* id;   ///< a ParameterIds constant
    const char* name; ///< shown by hosts
    ParameterKind kind;
    // Toggle, choice, frequency, high-pass, low-pass and reversed-Q rows all carry 0 here, so
    // shape matters only for the kinds named in this comment; for example, FET Ratio's 4 is the
    // value at mid-travel of its 1..20 range.
    float start, end, shape; ///< range; shape is the step (linear) or the centre (skewed, time, drive)
    float defaultValue;      ///< own units; a choice index; 0 or 1 for toggles
    const char* label;       ///< unit shown by hosts
    int versionHint;
    /** What a per-chunk read gives when the ID is missing or the value is not finite; a few
        differ from the default on purpose. */
    float readFallback;
    /** Where the per-chunk read stores the value. */
    float ChunkParameters::*chunkField;
    /** Place in a base preset's value list; -1 when base presets leave the parameter alone. */
    int basePresetPosition;
    // For every choice row, end equals the entry count minus one: Filter Slope and Gate Mode span
    // 0..1 over two names, Compressor Mode and EQ Mode span 0..2 over three.
    ParameterChoices choices;
};

namespace parameter_choices
{
// A choice value is an index into its array, so entry order is part of the saved state: Compressor
// Mode's default 2.0 selects "VCA" and EQ Mode's default 0.0 selects "NOBLE".
inline constexpr const char* filterSlope[] = { "-12dB/oct", "-18dB/oct" };
inline constexpr const char* gateMode[] = { "EXPAND", "GATE" };
inline constexpr const char* compMode[] = { "FET", "TUBE", "VCA" };
inline constexpr const char* eqMode[] = { "NOBLE", "CONSOLE", "PURE" };
} // namespace parameter_choices

namespace detail
{
// Takes the array by reference so that N is deduced from the list itself; the count can never
// disagree with the names, and compMode gives { names, 3 }.
template <std::size_t N>
constexpr ParameterChoices choicesOf (const char* const (&names)[N])
{
    return { names, (int) N };
}

// Compares characters rather than pointers, so two equal texts at different addresses still match.
// The loop stops at the first difference or at the end of a; the result is true only if b ends at
// the same place. With a = "gate" and b = "gateMode", the loop stops at a's NUL, and 0 against 'M'
// gives false.
constexpr bool sameText (const char* a, const char* b)
{
    while (*a != '\0' && *a == *b)
    {
        ++a;
        ++b;
    }

    return *a == *b;
}

// Orders by byte value as unsigned, so characters above 127 sort after ASCII. A text sorts before
// every longer text it is a prefix of ("gate" before "gateMode", because 0 < 'M'), and equal texts
// give false.
constexpr bool textBefore (const char* a, const char* b)
{
    while (*a != '\0' && *a == *b)
    {
        ++a;
        ++b;
    }

    return (unsigned char) *a < (unsigned char) *b;
}
} // namespace detail

// clang-format off
/** The 51 parameters in host order. */
inline constexpr ParameterRow parameterCatalogue[] = {
    // id                                       name                    kind                      start    end       shape    default   label  hint fallback  chunk field                               preset choices
    { ParameterIds::globalBypass,          "Global Bypass",        ParameterKind::toggle,    0.0f,    1.0f,     0.0f,    0.0f,     "",    1,   0.0f,    &ChunkParameters::globalBypass,          -1, {} },
    { ParameterIds::inputPolarityInvert,   "Polarity Invert",      ParameterKind::toggle,    0.0f,    1.0f,     0.0f,    0.0f,     "",    2,   0.0f,    &ChunkParameters::inputPolarityInvert,    0, {} },
    { ParameterIds::inputHpfHz,            "Input HPF",            ParameterKind::highPass,  0.0f,    400.0f,   0.0f,    0.0f,     "Hz",  2,   0.0f,    &ChunkParameters::inputHpfHz,             1, {} },
    { ParameterIds::inputLpfHz,            "Input LPF",            ParameterKind::lowPass,   3000.0f, 20000.0f, 0.0f,    0.0f,     "Hz",  2,   0.0f,    &ChunkParameters::inputLpfHz,             2, {} },
    { ParameterIds::inputFilterSlope,      "Filter Slope",         ParameterKind::choice,    0.0f,    1.0f,     0.0f,    0.0f,     "",    2,   0.0f,    &ChunkParameters::inputFilterSlope,       3, detail::choicesOf (parameter_choices::filterSlope) },
    { ParameterIds::inputTrimDb,           "Input Trim",           ParameterKind::linear,    -24.0f,  24.0f,    0.1f,    0.0f,     "dB",  1,   0.0f,    &ChunkParameters::inputTrimDb,           -1, {} },
    { ParameterIds::outputTrimDb,          "Output Trim",          ParameterKind::linear,    -24.0f,  24.0f,    0.1f,    0.0f,     "dB",  1,   0.0f,    &ChunkParameters::outputTrimDb,          -1, {} },
    { ParameterIds::gateBypass,            "Gate Bypass",          ParameterKind::toggle,    0.0f,    1.0f,     0.0f,    1.0f,     "",    1,   1.0f,    &ChunkParameters::gateBypass,             4, {} },
    { ParameterIds::gateMode,              "Gate Mode",            ParameterKind::choice,    0.0f,    1.0f,     0.0f,    0.0f,     "",    1,   0.0f,    &ChunkParameters::gateMode,               5, detail::choicesOf (parameter_choices::gateMode) },
    { ParameterIds::gateThresholdDb,       "Gate Threshold",       ParameterKind::linear,    -80.0f,  0.0f,     0.1f,    -40.0f,   "dB",  1,   -40.0f,  &ChunkParameters::gateThresholdDb,        6, {} },
    { ParameterIds::gateRangeDb,           "Gate Range",           ParameterKind::linear,    0.0f,    80.0f,    0.1f,    24.0f,    "dB",  1,   24.0f,   &ChunkParameters::gateRangeDb,            7, {} },
    { ParameterIds::gateAttackMs,          "Gate Attack",          ParameterKind::time,      0.01f,   100.0f,   1.0f,    1.0f,     "ms",  1,   1.0f,    &ChunkParameters::gateAttackMs,           8, {} },
    { ParameterIds::gateHoldMs,            "Gate Hold",            ParameterKind::time,      0.0f,    500.0f,   50.0f,   50.0f,    "ms",  1,   50.0f,   &ChunkParameters::gateHoldMs,             9, {} },
    { ParameterIds::gateReleaseMs,         "Gate Release",         ParameterKind::time,      5.0f,    1000.0f,  150.0f,  150.0f,   "ms",  1,   150.0f,  &ChunkParameters::gateReleaseMs,         10, {} },
    { ParameterIds::gateScHpfHz,           "Gate SC HPF",          ParameterKind::highPass,  0.0f,    1000.0f,  0.0f,    0.0f,     "Hz",  1,   0.0f,    &ChunkParameters::gateScHpfHz,           11, {} },
    { ParameterIds::gateScLpfHz,           "Gate SC LPF",          ParameterKind::lowPass,   1000.0f, 20000.0f, 0.0f,    0.0f,     "Hz",  2,   0.0f,    &ChunkParameters::gateScLpfHz,           12, {} },
    { ParameterIds::eqBypass,              "EQ Bypass",            ParameterKind::toggle,    0.0f,    1.0f,     0.0f,    0.0f,     "",    1,   0.0f,    &ChunkParameters::eqBypass,              14, {} },
    { ParameterIds::eqFoundationAmountDb,  "Foundation Amount",    ParameterKind::linear,    -12.0f,  12.0f,    0.05f,   0.0f,     "dB",  1,   0.0f,    &ChunkParameters::eqFoundationAmountDb,  15, {} },
    { ParameterIds::eqFoundationFrequency, "Foundation Frequency", ParameterKind::frequency, 30.0f,   450.0f,   0.0f,    eqBandDefaultFrequenciesHz[0], "Hz",  1,   eqBandDefaultFrequenciesHz[0], &ChunkParameters::eqFoundationFrequency, 16, {} },
    { ParameterIds::eqBodyAmountDb,        "Body Amount",          ParameterKind::linear,    -12.0f,  12.0f,    0.05f,   0.0f,     "dB",  1,   0.0f,    &ChunkParameters::eqBodyAmountDb,        17, {} },
    { ParameterIds::eqBodyFrequency,       "Body Frequency",       ParameterKind::frequency, 200.0f,  2500.0f,  0.0f,    eqBandDefaultFrequenciesHz[1], "Hz",  1,   eqBandDefaultFrequenciesHz[1], &ChunkParameters::eqBodyFrequency,       18, {} },
    { ParameterIds::eqBodyQ,               "Body Q",               ParameterKind::reversedQ, 0.3f,    5.0f,     0.0f,    0.71f,    "",    2,   0.71f,   &ChunkParameters::eqBodyQ,               19, {} },
    { ParameterIds::eqFocusAmountDb,       "Focus Amount",         ParameterKind::linear,    -12.0f,  12.0f,    0.05f,   0.0f,     "dB",  1,   0.0f,    &ChunkParameters::eqFocusAmountDb,       20, {} },
    { ParameterIds::eqFocusFrequency,      "Focus Frequency",      ParameterKind::frequency, 600.0f,  7000.0f,  0.0f,    eqBandDefaultFrequenciesHz[2], "Hz",  1,   eqBandDefaultFrequenciesHz[2], &ChunkParameters::eqFocusFrequency,      21, {} },
    { ParameterIds::eqFocusQ,              "Focus Q",              ParameterKind::reversedQ, 0.3f,    5.0f,     0.0f,    0.71f,    "",    2,   0.71f,   &ChunkParameters::eqFocusQ,              22, {} },
    { ParameterIds::eqAirAmountDb,         "Air Amount",           ParameterKind::linear,    -12.0f,  12.0f,    0.05f,   0.0f,     "dB",  1,   0.0f,    &ChunkParameters::eqAirAmountDb,         23, {} },
    { ParameterIds::eqAirFrequency,        "Air Frequency",        ParameterKind::frequency, 2000.0f, 18000.0f, 0.0f,    eqBandDefaultFrequenciesHz[3], "Hz",  1,   eqBandDefaultFrequenciesHz[3], &ChunkParameters::eqAirFrequency,        24, {} },
    { ParameterIds::compBypass,            "Compressor Bypass",    ParameterKind::toggle,    0.0f,    1.0f,     0.0f,    0.0f,     "",    1,   float (compressorFallbackBypassed), &ChunkParameters::compBypass,            25, {} },
    { ParameterIds::compMode,              "Compressor Mode",      ParameterKind::choice,    0.0f,    2.0f,     0.0f,    2.0f,     "",    1,   2.0f,    &ChunkParameters::compMode,              26, detail::choicesOf (parameter_choices::compMode) },
    { ParameterIds::compThresholdDb,       "Compressor Threshold", ParameterKind::linear,    -60.0f,  0.0f,     0.1f,    -10.0f,   "dB",  1,   compressorFallbackThresholdDb, &ChunkParameters::compThresholdDb,       27, {} },
    { ParameterIds::compMakeupDb,          "Compressor Makeup",    ParameterKind::linear,    -12.0f,  18.0f,    0.1f,    0.0f,     "dB",  1,   0.0f,    &ChunkParameters::compMakeupDb,          28, {} },
    { ParameterIds::compMix,               "Compressor Mix",       ParameterKind::linear,    0.0f,    100.0f,   0.1f,    100.0f,   "%",   1,   100.0f,  &ChunkParameters::compMix,               29, {} },
    { ParameterIds::compScHpfHz,           "Compressor SC HPF",    ParameterKind::highPass,  0.0f,    400.0f,   0.0f,    0.0f,     "Hz",  1,   0.0f,    &ChunkParameters::compScHpfHz,           30, {} },
    { ParameterIds::compScGainDb,          "Sidechain Gain",       ParameterKind::linear,    -20.0f,  20.0f,    0.1f,    0.0f,     "dB",  2,   0.0f,    &ChunkParameters::compScGainDb,          47, {} },
    { ParameterIds::compVcaAutoRelease,    "VCA Auto Release",     ParameterKind::toggle,    0.0f,    1.0f,     0.0f,    0.0f,     "",    2,   0.0f,    &ChunkParameters::compVcaAutoRelease,    31, {} },
    { ParameterIds::compExternalSc,        "External Sidechain",   ParameterKind::toggle,    0.0f,    1.0f,     0.0f,    0.0f,     "",    1,   0.0f,    &ChunkParameters::compExternalSc,        45, {} },
    { ParameterIds::compKeyListen,         "Key Listen",           ParameterKind::toggle,    0.0f,    1.0f,     0.0f,    0.0f,     "",    1,   0.0f,    &ChunkParameters::compKeyListen,         46, {} },
    { ParameterIds::compFetRatio,          "FET Ratio",            ParameterKind::skewed,    1.0f,    20.0f,    4.0f,    4.0f,     ":1",  1,   4.0f,    &ChunkParameters::compFetRatio,          32, {} },
    { ParameterIds::compFetAttackMs,       "FET Attack",           ParameterKind::time,      0.02f,   0.8f,     0.2f,    0.2f,     "ms",  1,   0.2f,    &ChunkParameters::compFetAttackMs,       33, {} },
    { ParameterIds::compFetReleaseMs,      "FET Release",          ParameterKind::time,      50.0f,   1100.0f,  250.0f,  250.0f,   "ms",  1,   250.0f,  &ChunkParameters::compFetReleaseMs,      34, {} },
    { ParameterIds::compTubeRatio,         "TUBE Ratio",           ParameterKind::skewed,    1.0f,    20.0f,    4.0f,    3.0f,     ":1",  1,   3.0f,    &ChunkParameters::compTubeRatio,         35, {} },
    { ParameterIds::compTubeAttackMs,      "TUBE Attack",          ParameterKind::time,      0.5f,    80.0f,    10.0f,   10.0f,    "ms",  1,   10.0f,   &ChunkParameters::compTubeAttackMs,      36, {} },
    { ParameterIds::compTubeReleaseMs,     "TUBE Release",         ParameterKind::time,      80.0f,   2000.0f,  350.0f,  350.0f,   "ms",  1,   350.0f,  &ChunkParameters::compTubeReleaseMs,     37, {} },
    { ParameterIds::compVcaRatio,          "VCA Ratio",            ParameterKind::skewed,    1.0f,    20.0f,    4.0f,    3.0f,     ":1",  1,   compressorFallbackVcaRatio, &ChunkParameters::compVcaRatio,          38, {} },
    { ParameterIds::compVcaAttackMs,       "VCA Attack",           ParameterKind::time,      0.1f,    100.0f,   18.0f,   18.0f,    "ms",  1,   18.0f,   &ChunkParameters::compVcaAttackMs,       39, {} },
    { ParameterIds::compVcaReleaseMs,      "VCA Release",          ParameterKind::time,      20.0f,   1200.0f,  180.0f,  180.0f,   "ms",  1,   180.0f,  &ChunkParameters::compVcaReleaseMs,      40, {} },
    { ParameterIds::toneTiltDb,            "Tone Tilt",            ParameterKind::linear,    -6.0f,   6.0f,     0.05f,   0.0f,     "dB",  2,   0.0f,    &ChunkParameters::toneTiltDb,            41, {} },
    { ParameterIds::satDriveDb,            "Sat Drive",            ParameterKind::drive,     0.0f,    driveMaxDb, driveCentreDb,   0.0f,     "%",   2,   0.0f,    &ChunkParameters::satDriveDb,            42, {} },
    { ParameterIds::satCharacter,          "Sat Character",        ParameterKind::linear,    0.0f,    100.0f,   0.5f,    35.0f,    "%",   2,   35.0f,   &ChunkParameters::satCharacter,          43, {} },
    { ParameterIds::compPreEq,             "Comp Pre EQ",          ParameterKind::toggle,    0.0f,    1.0f,     0.0f,    1.0f,     "",    2,   1.0f,    &ChunkParameters::compPreEq,             44, {} },
    { ParameterIds::eqMode,                "EQ Mode",              ParameterKind::choice,    0.0f,    2.0f,     0.0f,    0.0f,     "",    2,   0.0f,    &ChunkParameters::eqMode,                13, detail::choicesOf (parameter_choices::eqMode) },
};
// clang-format on

inline constexpr int parameterCount = (int) std::size (parameterCatalogue);
// Adding an ID to ParameterIds without a row here, or a row without its ID, stops the build.
static_assert (parameterCount == ParameterIds::count);

namespace ParameterIds
{
/** Every ID in host order. */
inline constexpr auto all = [] {
    // Value-initialised, so every slot starts as nullptr before the loop fills it.
    std::array<const char*, parameterCount> ids {};

    // Slot i takes row i's ID, so ParameterIds::all[i] and parameterCatalogue[i] always describe
    // the same parameter.
    for (std::size_t row = 0; row < ids.size(); ++row)
        ids[row] = parameterCatalogue[row].id;

    return ids;
}();
} // namespace ParameterIds

/** The row of an ID; -1 for an unknown one. Meant for constant expressions. */
constexpr int parameterRowOf (const char* id)
{
    // Linear search of up to 51 rows by text; the first matching row wins.
    for (int row = 0; row < parameterCount; ++row)
        if (detail::sameText (parameterCatalogue[row].id, id))
            return row;

    return -1;
}

/** A parameter's default in its own units; meant for constant expressions. */
constexpr float parameterDefaultOf (const char* id)
{
    // No check for -1 here: in a constant expression an unknown ID would index the table at -1,
    // which the compiler refuses instead of producing a value.
    return parameterCatalogue[parameterRowOf (id)].defaultValue;
}

/** How many parameters base presets set. */
constexpr int basePresetValueCount()
{
    // Counts the rows whose position is not -1; with the three -1 rows in the table that is 48.
    int count = 0;

    for (const auto& row : parameterCatalogue)
        count += row.basePresetPosition >= 0 ? 1 : 0;

    return count;
}

/** The IDs a base preset lists, in the bank's fixed order. */
constexpr std::array<const char*, basePresetValueCount()> basePresetValueOrder()
{
    // Starts all null; each row writes its ID into the slot its position names. A position beyond
    // the last slot fails constant evaluation, and a position used twice leaves some other slot
    // null, which the check below catches.
    std::array<const char*, basePresetValueCount()> order {};

    for (const auto& row : parameterCatalogue)
        if (row.basePresetPosition >= 0)
            order[(std::size_t) row.basePresetPosition] = row.id;

    return order;
}

/** Every ID except the global bypass, in ascending character codes: the artist presets' value order. */
constexpr std::array<const char*, parameterCount - 1> artistPresetValueOrder()
{
    // Sized one short of the row count because exactly one row, the global bypass, is skipped, so
    // every slot gets filled.
    std::array<const char*, parameterCount - 1> order {};
    // Number of IDs placed so far; the placed part of order stays sorted after each row.
    std::size_t filled = 0;

    for (const auto& row : parameterCatalogue)
    {
        // Compared by text, so this skips the bypass row whichever pointer its ID holds.
        if (detail::sameText (row.id, ParameterIds::globalBypass))
            continue;

        // Insertion sort: the new ID starts just past the sorted part and moves left past every ID
        // it sorts before.
        std::size_t at = filled++;

        // With "b" and "d" already placed and "c" arriving: at starts at 2, "d" shifts to slot 2
        // and at becomes 1; "c" is not before "b", so the loop stops. Equal IDs never shift past
        // each other, because textBefore gives false for them.
        for (; at > 0 && detail::textBefore (row.id, order[at - 1]); --at)
            order[at] = order[at - 1];

        // Writes into the gap left by the last shift, or into the new end slot when nothing moved.
        order[at] = row.id;
    }

    return order;
}

namespace detail
{
// There are as many slots as rows with a position and each such row fills one slot, so a list with
// no null slot means every position from 0 to the last was used exactly once.
constexpr bool basePresetPositionsAreAPermutation()
{
    // Declared constexpr so that the list is built during constant evaluation; any out-of-range
    // position fails there too.
    constexpr auto order = basePresetValueOrder();

    for (const auto* id : order)
        if (id == nullptr)
            return false;

    return true;
}

} // namespace detail

// Turns a duplicated or skipped base preset position in the table into a build error rather than a
// silently misread preset.
static_assert (detail::basePresetPositionsAreAPermutation(), "each base preset position is used once");
} // namespace rwgl7304
