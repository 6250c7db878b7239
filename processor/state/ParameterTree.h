#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace rwgl7304
{
/** Older states stored each EQ band frequency as a step index 0, 1 or 2: rewrites such a value as the
    step's frequency in Hz. Changes the tree in place, without undo. */
void migrateLegacyEqFrequencies (juce::ValueTree& tree);

/** A complete parameter tree with every parameter at its default, overwritten by every usable value
    of given (migrated, limited to the range and snapped). A given tree that is not a "PARAMETERS" tree
    gives all defaults. The live state is not changed. Message or host state thread. */
juce::ValueTree sanitiseParameterTree (juce::AudioProcessorValueTreeState& state, const juce::ValueTree& given);

/** Replaces the live parameter tree by the sanitised tree (which clears the undo history) and tells
    the host every restored value; leaves no undo step behind. Message or host state thread, under the
    processor's stateLock. */
void applyParameterTree (juce::AudioProcessorValueTreeState& state, const juce::ValueTree& tree);

/** Replaces every "PARAM" value anywhere in tree that is a number but not finite by its
    parameter's default, so that a saved state never holds one. Changes the tree in place, without
    undo. */
void replaceNonFiniteParameterValues (juce::AudioProcessorValueTreeState& state, juce::ValueTree& tree);

/** After an undo or redo: writes each parameter's value into the live tree where the normalised
    round trip moved it off the tree's value, outside the undo history. Without it the next flush would
    record that rounding step as a new edit and throw away the redo history. Message thread, under the
    processor's stateLock. */
void settleUndoneParameterValues (juce::AudioProcessorValueTreeState& state);
} // namespace rwgl7304
