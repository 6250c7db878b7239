#pragma once

// The main panel's compressor-mode and EQ-character changes as parameter changes: a compressor
// mode change keeps the three shared knobs where they are, so the new mode takes the old mode's
// ratio, attack and release positions (each in its own range). Message thread.

#include "processor/parameters/ParameterChange.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <optional>

namespace rwgl7304::ui::panel
{
/** The parameters the shared ratio, attack and release knobs show in one compressor mode. */
struct CompressorModeParameters
{
    const char* ratio;
    const char* attack;
    const char* release;
};

/** For mode 0 (FET), 1 (Tube) or 2 (VCA); other values are clamped. */
const CompressorModeParameters& compressorModeParameters (int mode) noexcept;

/** A three-way choice parameter's index: its value to the nearest integer (halves to even) within 0..2. */
int choiceIndexOf (const juce::RangedAudioParameter& parameter) noexcept;

/** The changes that switch the compressor to mode index (clamped to 0..2) keeping the knob
    positions: the new mode's ratio, attack and release take the normalised values of the current
    mode's, then ParameterIds::compMode the new mode. None when that mode is active or a parameter
    is missing. */
std::optional<std::array<NormalisedParameterChange, 4>> compressorModeChanges (juce::AudioProcessorValueTreeState& state, int index);

/** The change that selects EQ character index (clamped to 0..2); none when it is active or the
    parameter is missing. */
std::optional<NormalisedParameterChange> eqCharacterChange (juce::AudioProcessorValueTreeState& state, int index);

/** The mode the shared knobs follow: for a negative mode, ParameterIds::compMode as choiceIndexOf
    reads it (0 when missing); otherwise mode, at most 2. */
int sharedKnobMode (juce::AudioProcessorValueTreeState& state, int mode);

/** True for the one mode the "Auto" toggle works in, VCA. */
bool hasAutoRelease (int mode) noexcept;

/** The "Auto" toggle's description in a mode: it works in VCA only. */
juce::String autoReleaseDescription (int mode);
} // namespace rwgl7304::ui::panel
