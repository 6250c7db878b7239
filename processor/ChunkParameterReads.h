#pragma once

#include "dsp/compressor/CompressorEngine.h"
#include "dsp/eq/EqEngine.h"
#include "dsp/gate/GateEngine.h"
#include "dsp/tone/ToneSaturationEngine.h"
#include "processor/parameters/ParameterCatalogue.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace rwgl7304
{
/** Each catalogue row's value in the parameter state, resolved once; null for a missing ID. */
using ChunkParameterSources = std::array<const std::atomic<float>*, parameterCount>;

/** Looks every catalogue ID up in the state. Message thread; looking a parameter up by its ID
    text every chunk would cost more than the read itself. */
ChunkParameterSources resolveChunkParameterSources (juce::AudioProcessorValueTreeState& state);

/** One row's current value, or the row's read fallback for a missing ID or a value that is not
    finite (the rule of readFloatParameter). Audio thread; lock-free. */
float readChunkParameter (const ChunkParameterSources& sources, int row) noexcept;

/** Every parameter's current value. Audio thread; lock-free. */
ChunkParameters readChunkParameters (const ChunkParameterSources& sources) noexcept;

/** A toggle's value read as on. */
inline bool isOn (float value) noexcept { return value >= 0.5f; }

//==============================================================================
// Where the values go: each engine's settings from one chunk's read.

GateSettings makeGateSettings (const ChunkParameters& p) noexcept;
EqSettings makeEqSettings (const ChunkParameters& p) noexcept;
CompressorSettings makeCompressorSettings (const ChunkParameters& p) noexcept;
ToneSettings makeToneSettings (const ChunkParameters& p) noexcept;
} // namespace rwgl7304
