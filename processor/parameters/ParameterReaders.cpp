/*
 * Reads parameter values from the value-tree state's atomics and puts a fallback in place of a
 * missing ID or a non-finite value. The toggle and catalogue readers are thin layers over
 * readFloatParameter.
 */
#include "ParameterReaders.h"
#include "ParameterCatalogue.h"

#include <cmath>

namespace rwgl7304
{
float readValueOr (const std::atomic<float>* value, float fallback) noexcept
{
    if (value == nullptr)
        return fallback;

    const auto v = value->load (std::memory_order_relaxed);
    return std::isfinite (v) ? v : fallback;
}

float readFloatParameter (const juce::AudioProcessorValueTreeState& state, const char* id, float fallback) noexcept
{
    return readValueOr (state.getRawParameterValue (id), fallback);
}

bool readBoolParameter (const juce::AudioProcessorValueTreeState& state, const char* id, bool fallback) noexcept
{
    return readFloatParameter (state, id, fallback ? 1.0f : 0.0f) >= 0.5f;
}

float readParameterOrCatalogueFallback (const juce::AudioProcessorValueTreeState& state, const char* id) noexcept
{
    const auto row = parameterRowOf (id);
    jassert (row >= 0);
    // An ID with no catalogue row trips the debug assertion, and in release builds it falls back
    // to 0.
    return readFloatParameter (state, id, row >= 0 ? parameterCatalogue[row].readFallback : 0.0f);
}
} // namespace rwgl7304
