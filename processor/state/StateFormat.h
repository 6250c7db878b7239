#pragma once

#include <juce_data_structures/juce_data_structures.h>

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

/** The factory preset index an element stores, or -1 when it is missing, out of range or written for
    another bank. element may be root itself; the bank falls back to the root's. */
int resolveFactoryPresetIndex (const juce::ValueTree& root, const juce::ValueTree& element);
} // namespace rwgl7304
