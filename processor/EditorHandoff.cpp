/*
 * Hands meter peaks and analyser windows from the audio thread to the editor without locks. Peaks
 * are running maxima: publishPeaks raises them by compare-exchange and the editor's getters read
 * and zero them by exchange, so a peak from any chunk survives until some read takes it. Analyser
 * samples fill a 4096-sample window; each time it fills, a copy goes into a five-slot FIFO and the
 * newer half moves to the front, so successive frames overlap by half. Each frame is stamped with
 * the enable word and prepareGeneration current when it was pushed.
 */
#include "EditorHandoff.h"
#include "dsp/primitives/SampleGuards.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rwgl7304
{
namespace
{
void raiseToAtLeast (std::atomic<float>& stored, float value) noexcept
{
    auto current = stored.load (std::memory_order_relaxed);

    // A failed compare_exchange_weak reloads current, so if the editor has just exchanged the peak
    // to 0 the loop sees it and still writes value; the loop stops as soon as the stored peak is
    // at least value.
    while (value > current && ! stored.compare_exchange_weak (current, value, std::memory_order_relaxed))
    {
    }
}
} // namespace

void EditorHandoff::prepare (double sampleRate) noexcept
{
    analyserWindowFill = 0;
    analyserSampleRate.store (std::isfinite (sampleRate) ? sampleRate : 48000.0, std::memory_order_relaxed);
    // Frames pushed after this carry the new generation, so they differ from any frame already
    // waiting in the FIFO.
    prepareGeneration.fetch_add (1);
}

void EditorHandoff::release() noexcept
{
    analyserWindowFill = 0;
    prepareGeneration.fetch_add (1);
}

void EditorHandoff::clearPeaks() noexcept
{
    for (auto& peak : inputPeaks)
        peak.store (0.0f);
    for (auto& peak : outputPeaks)
        peak.store (0.0f);
}

void EditorHandoff::publishPeaks (const float* inputChunkPeaks, const float* outputChunkPeaks) noexcept
{
    for (int k = 0; k < 2; ++k)
    {
        raiseToAtLeast (inputPeaks[(size_t) k], finiteOrZero (inputChunkPeaks[k]));
        raiseToAtLeast (outputPeaks[(size_t) k], finiteOrZero (outputChunkPeaks[k]));
    }
}

//==============================================================================
float EditorHandoff::getInputPeakAndReset (int channel) noexcept
{
    return inputPeaks[(size_t) juce::jlimit (0, 1, channel)].exchange (0.0f);
}

float EditorHandoff::getOutputPeakAndReset (int channel) noexcept
{
    return outputPeaks[(size_t) juce::jlimit (0, 1, channel)].exchange (0.0f);
}

void EditorHandoff::setAnalyserEnabled (bool enabled) noexcept
{
    const auto word = analyserEnableWord.load (std::memory_order_relaxed);

    if (((word & 1) != 0) != enabled)
        analyserEnableWord.store (((word + 2) & ~1) | (enabled ? 1 : 0), std::memory_order_relaxed);
}

bool EditorHandoff::popAnalyserFrame (AnalyserFrame& out) noexcept
{
    int start1, size1, start2, size2;
    analyserFifo.prepareToRead (1, start1, size1, start2, size2);

    if (size1 + size2 < 1)
        return false;

    // The single slot granted lies either in the first range or, after wrap-around, in the second.
    out = analyserFrames[(size_t) (size1 > 0 ? start1 : start2)];
    analyserFifo.finishedRead (1);
    return true;
}

void EditorHandoff::pushAnalyserSamples (const juce::AudioBuffer<float>& block) noexcept
{
    const auto word = analyserEnableWord.load (std::memory_order_relaxed);

    // A changed word means the producer was switched since the last block, so samples gathered
    // before the switch are discarded.
    if (word != analyserSeenEnableWord)
    {
        analyserSeenEnableWord = word;
        analyserWindowFill = 0;
    }

    if ((word & 1) == 0)
        return;

    constexpr int window = AnalyserFrame::windowSize;
    constexpr int hop = window / 2;
    const int channels = juce::jlimit (1, 2, block.getNumChannels());
    const auto generation = prepareGeneration.load();
    const int length = block.getNumSamples();

    for (int pos = 0; pos < length;)
    {
        // Copies up to the room left in the window: with 3000 samples filled and a 2048-sample
        // block, the first pass copies 1096 and fills the window, the second copies the remaining
        // 952 on top of the 2048 kept half.
        const int count = std::min (length - pos, window - analyserWindowFill);

        for (int c = 0; c < channels; ++c)
            std::memcpy (analyserWindow.samples[c] + analyserWindowFill, block.getReadPointer (c, pos), sizeof (float) * (size_t) count);

        analyserWindowFill += count;
        pos += count;

        if (analyserWindowFill == window)
        {
            analyserWindow.sampleRate = analyserSampleRate.load (std::memory_order_relaxed);
            analyserWindow.prepareGeneration = generation;
            analyserWindow.enableWord = word;
            analyserWindow.numChannels = channels;

            // A full FIFO drops the new frame: the editor is behind and an old spectrum is as good.
            int start1, size1, start2, size2;
            analyserFifo.prepareToWrite (1, start1, size1, start2, size2);

            if (size1 + size2 >= 1)
            {
                analyserFrames[(size_t) (size1 > 0 ? start1 : start2)] = analyserWindow;
                analyserFifo.finishedWrite (1);
            }

            // After each full window the second half becomes the first, and the fill restarts at
            // hop, so the next frame comes after 2048 more samples.
            for (int c = 0; c < channels; ++c)
                std::memmove (analyserWindow.samples[c], analyserWindow.samples[c] + hop, sizeof (float) * (size_t) hop);

            analyserWindowFill = hop;
        }
    }
}
} // namespace rwgl7304
