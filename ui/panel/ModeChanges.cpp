/*
 * Works out the parameter changes a mode choice on the panel needs, and which compressor mode the
 * shared knobs follow. Each compressor mode has its own ratio, attack and release parameters. A
 * switch copies the current mode's knob positions onto the target mode's parameters and then sets
 * the mode. Choice indexes are rounded or clamped to 0..2 throughout.
 */
#include "ui/panel/ModeChanges.h"

#include "dsp/compressor/CompressorEngine.h"
#include "processor/parameters/ParameterIds.h"

#include <algorithm>
#include <cmath>

namespace rwgl7304::ui::panel
{
namespace
{
// Rows follow the compMode choice index: the row a mode's rounded value selects holds that mode's
// ratio, attack and release ids.
constexpr std::array<CompressorModeParameters, 3> compressorModeTable { {
    { ParameterIds::compFetRatio, ParameterIds::compFetAttackMs, ParameterIds::compFetReleaseMs },
    { ParameterIds::compTubeRatio, ParameterIds::compTubeAttackMs, ParameterIds::compTubeReleaseMs },
    { ParameterIds::compVcaRatio, ParameterIds::compVcaAttackMs, ParameterIds::compVcaReleaseMs },
} };

int roundedChoice (float value) noexcept
{
    // Example: 1.6 rounds to 2, 7 clamps to 2 and NaN gives 0.
    return std::isfinite (value) ? std::clamp ((int) std::nearbyint (value), 0, 2) : 0;
}
} // namespace

const CompressorModeParameters& compressorModeParameters (int mode) noexcept
{
    return compressorModeTable[(size_t) std::clamp (mode, 0, 2)];
}

int choiceIndexOf (const juce::RangedAudioParameter& parameter) noexcept
{
    // The normalised value is mapped back to its range before rounding, so the result is the
    // choice number, not a 0..1 position.
    return roundedChoice (parameter.convertFrom0to1 (parameter.getValue()));
}

std::optional<std::array<NormalisedParameterChange, 4>> compressorModeChanges (juce::AudioProcessorValueTreeState& state, int index)
{
    auto* mode = state.getParameter (ParameterIds::compMode);

    if (mode == nullptr)
        return std::nullopt;

    const int current = choiceIndexOf (*mode);
    const int target = std::clamp (index, 0, 2);

    if (current == target)
        return std::nullopt;

    const auto& from = compressorModeParameters (current);
    const auto& to = compressorModeParameters (target);
    auto* ratio = state.getParameter (from.ratio);
    auto* attack = state.getParameter (from.attack);
    auto* release = state.getParameter (from.release);

    // Any missing parameter means no change at all rather than a partial one.
    if (ratio == nullptr || attack == nullptr || release == nullptr || state.getParameter (to.ratio) == nullptr
        || state.getParameter (to.attack) == nullptr || state.getParameter (to.release) == nullptr)
        return std::nullopt;

    // Values are copied as normalised positions, and the mode's own change is the last entry.
    return std::array<NormalisedParameterChange, 4> { {
        { to.ratio, ratio->getValue() },
        { to.attack, attack->getValue() },
        { to.release, release->getValue() },
        { ParameterIds::compMode, mode->convertTo0to1 ((float) target) },
    } };
}

std::optional<NormalisedParameterChange> eqCharacterChange (juce::AudioProcessorValueTreeState& state, int index)
{
    auto* character = state.getParameter (ParameterIds::eqMode);

    if (character == nullptr)
        return std::nullopt;

    const int target = std::clamp (index, 0, 2);

    if (choiceIndexOf (*character) == target)
        return std::nullopt;

    return NormalisedParameterChange { ParameterIds::eqMode, character->convertTo0to1 ((float) target) };
}

int sharedKnobMode (juce::AudioProcessorValueTreeState& state, int mode)
{
    // A non-negative mode is used as given, capped at 2. A negative one makes the knobs follow
    // compMode, read raw and rounded. Example: -1 with compMode at 1 gives 1.
    if (mode >= 0)
        return std::min (mode, 2);

    const auto* raw = state.getRawParameterValue (ParameterIds::compMode);
    return raw != nullptr ? roundedChoice (raw->load()) : 0;
}

bool hasAutoRelease (int mode) noexcept
{
    return mode == CompressorMode::Vca;
}

juce::String autoReleaseDescription (int mode)
{
    return hasAutoRelease (mode) ? "Automatically blends a fast and a slow release time to fit the program material (VCA only)."
                                 : "VCA only - automatic release is not available in FET or TUBE mode.";
}
} // namespace rwgl7304::ui::panel
