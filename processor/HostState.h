#pragma once

#include "processor/SnapshotSlot.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace rwgl7304
{
/** Names of the saved host state. They are read back from every stored project: never change one. */
namespace StateFormat
{
inline constexpr const char* rootType = "RWGL7304State";
inline constexpr const char* parametersType = "PARAMETERS";
inline constexpr const char* parameterType = "PARAM";
inline constexpr const char* snapshotAType = "SnapshotA";
inline constexpr const char* snapshotBType = "SnapshotB";

inline constexpr const char* idProperty = "id";
inline constexpr const char* valueProperty = "value";
inline constexpr const char* schemaVersion = "schemaVersion";
inline constexpr const char* uiScalePercent = "uiScalePercent";
inline constexpr const char* factoryPresetBank = "factoryPresetBank";
inline constexpr const char* factoryPresetIndex = "factoryPresetIndex";
inline constexpr const char* factoryPresetDirty = "factoryPresetDirty";
inline constexpr const char* userPresetName = "userPresetName";
inline constexpr const char* snapshotAActive = "snapshotAActive";

/** Identity of the factory preset list; a stored index is trusted only beside it. */
inline constexpr const char* factoryBankId = "ondra-proposals-v2";

/** The schema written by this version. */
inline constexpr int currentSchemaVersion = 2;

/** Larger blobs are ignored unread, bytes. */
inline constexpr int maximumStateBytes = 1048576;
} // namespace StateFormat

//==============================================================================
/** Converts a stored value to a number: ints, doubles and bools directly, a text only when the
    whole trimmed text is one decimal number. The text is read the same way in every C locale.
    False for anything else and for values that are not finite. Any thread except audio (may allocate). */
bool varToNumber (const juce::var& value, double& out);

/** Drops control characters, "/", ":", "\" and U+007F, trims white space and keeps at most the first
    60 characters, and of those no more than fit in 200 bytes of UTF-8, so that every name it gives
    can be a file name. May allocate. */
juce::String sanitisePresetName (const juce::String& name);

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

/** The factory preset index an element stores, or -1 when it is missing, out of range or written for
    another bank. element may be root itself; the bank falls back to the root's. */
int resolveFactoryPresetIndex (const juce::ValueTree& root, const juce::ValueTree& element);

/** Reads one saved A/B slot. A missing element, or one without a child, gives the current values of
    state; a missing identity gives no preset. */
SnapshotSlot parseSnapshot (juce::AudioProcessorValueTreeState& state, const juce::ValueTree& root,
                            const juce::ValueTree& element);

//==============================================================================
/** Marks, for the current thread only, the parameter changes a processor makes itself while it
    restores a state, switches a snapshot or loads a preset, so that its edit tracking does not count
    them. Scopes nest: the previous marking comes back when the guard goes out of scope. */
class StateRestoreGuard
{
public:
    /** Covers owner's changes of parameterId, or of every parameter when parameterId is nullptr.
        parameterId must outlive the guard. */
    explicit StateRestoreGuard (const juce::AudioProcessor* owner, const char* parameterId = nullptr) noexcept;
    ~StateRestoreGuard() noexcept;

    /** True when this thread is inside a guard that covers owner's change of parameterId.
        Any thread, the audio thread included: no allocation, no lock. */
    static bool covers (const juce::AudioProcessor* owner, const juce::String& parameterId) noexcept;

private:
    struct Scope
    {
        const juce::AudioProcessor* owner = nullptr;
        const char* parameterId = nullptr;
    };

    static thread_local Scope current;
    Scope saved;

    JUCE_DECLARE_NON_COPYABLE (StateRestoreGuard)
};
} // namespace rwgl7304
