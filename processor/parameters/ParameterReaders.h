#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace rwgl7304
{
/** The value behind a parameter's atomic, or fallback for no atomic or a value that is not
    finite. Any thread; lock-free, no allocation. */
float readValueOr (const std::atomic<float>* value, float fallback) noexcept;

/** The current value of a parameter in its own units, or fallback when the state has no
    such ID or the value is not finite. Any thread; lock-free, no allocation. */
float readFloatParameter (const juce::AudioProcessorValueTreeState& state, const char* id, float fallback) noexcept;

/** readFloatParameter >= 0.5: a toggle's state; fallback for no such ID or a value that is not finite. */
bool readBoolParameter (const juce::AudioProcessorValueTreeState& state, const char* id, bool fallback) noexcept;

/** readFloatParameter with the fallback the parameter's catalogue row gives. */
float readParameterOrCatalogueFallback (const juce::AudioProcessorValueTreeState& state, const char* id) noexcept;
} // namespace rwgl7304
