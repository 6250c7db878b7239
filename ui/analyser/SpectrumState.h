#pragma once

#include "processor/AnalyserFrame.h"

#include <juce_dsp/juce_dsp.h>

namespace rwgl7304::ui
{
/** The analyser's transform and the spectrum it shows, one level in dB per bin of a 4096-point
    Hann-windowed FFT. Levels are smoothed from frame to frame, held between -120 and +120 dB and
    never non-finite whatever the frames hold. Message thread; no allocation after construction. */
struct SpectrumState
{
    static constexpr int fftOrder = 12;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr int numBins = fftSize / 2 + 1;
    static constexpr float floorDb = -120.0f;

    SpectrumState();

    /** Analyses one frame into the display; frames of an impossible rate (not finite, outside
        8..384 kHz) are ignored, a new rate clears the display first. True when some bin moved by
        more than 0.02 dB. */
    bool processFrame (const AnalyserFrame& frame) noexcept;

    /** Every bin back to -120 dB. */
    void clearDisplay() noexcept;

    /** The level shown for the band fLow..fHigh (Hz): interpolated when it spans less than a bin,
        else the loudest bin in it. */
    float levelBetween (float fLowHz, float fHighHz) const noexcept;

    /** Lets every bin fall by fallDbPerSecond x dtSeconds, to -120 dB at most. True when some bin
        was above -120 dB before. */
    bool decay (float dtSeconds, float fallDbPerSecond = 35.0f) noexcept;

    juce::dsp::FFT fft { fftOrder };
    float fftBuffer[2 * fftSize] {};
    float window[fftSize] {};
    float binPower[numBins] {};
    float displayDb[numBins] {};
    double sampleRate = 48000.0;
    float windowGain = 1.0f;
};
} // namespace rwgl7304::ui
