#pragma once

#include <cstdint>

namespace rwgl7304
{
/** One window of output samples for the editor's spectrum, with what is needed to use it. */
struct AnalyserFrame
{
    static constexpr int windowSize = 4096;

    float samples[2][windowSize] {}; ///< channel 0, then channel 1; oldest sample first
    double sampleRate = 48000.0;     ///< analyserSampleRate when pushed
    int64_t prepareGeneration = 0;   ///< prepareGeneration when pushed
    int32_t enableWord = 0;          ///< analyserEnableWord under which the window filled
    int32_t numChannels = 2;         ///< 1 or 2; with 1, channel 1 is stale
};
} // namespace rwgl7304

/** The editor names the frame without the namespace. */
using AnalyserFrame = rwgl7304::AnalyserFrame;
