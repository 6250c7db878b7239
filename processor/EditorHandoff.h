#pragma once

#include "processor/AnalyserFrame.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace rwgl7304
{
/** What the audio thread hands the editor: the meters' peaks and the analyser's frames. Nothing
    here locks or allocates: peaks are atomic maxima taken by exchange, frames travel through a
    single-producer, single-consumer FIFO. */
class EditorHandoff
{
public:
    //==============================================================================
    // Setup thread.

    /** Restarts the analyser window, stamps the rate on later frames and bumps prepareGeneration. */
    void prepare (double sampleRate) noexcept;
    /** Restarts the analyser window and bumps prepareGeneration. */
    void release() noexcept;
    /** Zeroes every peak. */
    void clearPeaks() noexcept;

    //==============================================================================
    // Audio thread.

    /** Raises the stored peaks of both channels to a chunk's peaks; a value that is not finite counts as 0. */
    void publishPeaks (const float* inputChunkPeaks, const float* outputChunkPeaks) noexcept;
    /** Feeds a processed block into the analyser window while the producer is on; every half window
        pushes a frame, or drops it when the FIFO is full. */
    void pushAnalyserSamples (const juce::AudioBuffer<float>& block) noexcept;
    void countProcessedBlock() noexcept { processedBlockCount.fetch_add (1); }

    //==============================================================================
    // Editor (message thread).

    /** Largest input peak of a channel (0 or 1; others are clamped) since the last call; reads and zeroes. */
    float getInputPeakAndReset (int channel) noexcept;
    /** Largest output peak of a channel since the last call; reads and zeroes. */
    float getOutputPeakAndReset (int channel) noexcept;
    /** Switches the analyser producer; each switch changes the whole enable word. */
    void setAnalyserEnabled (bool enabled) noexcept;
    /** Copies the oldest waiting frame into out and frees its slot; false when none waits. */
    bool popAnalyserFrame (AnalyserFrame& out) noexcept;

    //==============================================================================
    /** Bit 0: the analyser producer is on; the other bits count switch changes. Relaxed atomic. */
    std::atomic<int32_t> analyserEnableWord { 0 };
    /** Counts processed blocks; read by the editor's meter timer. */
    std::atomic<int64_t> processedBlockCount { 0 };
    /** Bumped by every prepare and release; stamps analyser frames. */
    std::atomic<int64_t> prepareGeneration { 0 };
    /** The rate stamped on analyser frames; written by prepare, read by the editor. Relaxed. */
    std::atomic<double> analyserSampleRate { 48000.0 };

private:
    static constexpr int fifoSlots = 5;

    std::array<std::atomic<float>, 2> inputPeaks {};
    std::array<std::atomic<float>, 2> outputPeaks {};

    juce::AbstractFifo analyserFifo { fifoSlots };
    std::array<AnalyserFrame, fifoSlots> analyserFrames {};
    AnalyserFrame analyserWindow {};
    int32_t analyserWindowFill = 0;
    int32_t analyserSeenEnableWord = 0;
};
} // namespace rwgl7304
