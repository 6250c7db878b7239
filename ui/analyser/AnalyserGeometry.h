#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace rwgl7304::ui
{
/** Points per response curve, from 20 Hz to the top of the axis. */
inline constexpr int analyserCurvePoints = 385;

/** Where the analyser draws its plot inside its bounds: room for the scales when expanded,
    a small margin when compact. Never negative in size. */
juce::Rectangle<float> analyserPlotArea (juce::Rectangle<float> bounds, bool expanded) noexcept;

/** The right end of the frequency axis for a sample rate: 0.49 of it, at most 20 kHz. */
float analyserTopFrequency (double sampleRate) noexcept;

/** The curve scale (plus and minus this many dB) for the largest EQ response magnitude:
    the next multiple of 6 dB at or above it, 18..72 dB. */
float analyserDbRange (float peakDb) noexcept;

/** The mapping between the plot and frequency / level: log frequency from 20 Hz to
    topFrequency, curves over plus and minus dbRange around the middle, the spectrum from
    +6 dBFS at the top to -96 dBFS at the bottom. */
struct AnalyserAxes
{
    juce::Rectangle<float> plot;
    float topFrequency = 20000.0f;
    float dbRange = 18.0f;

    float frequencyAtProportion (float proportion) const noexcept;
    float xForFrequency (float hz) const noexcept;
    float yForDb (float dB) const noexcept;
    /** The height of a spectrum level in dBFS as a proportion 0..1 of the plot, from the bottom. */
    static float spectrumProportion (float dBFS) noexcept;
};

/** Handle centres for the four bands' curve points: each clamped to the plot less a margin, and
    each later band moved up or down in 28 px steps until it clears the earlier ones (39 px apart
    horizontally or 26 px vertically); a band that fits nowhere keeps its own place. */
std::array<juce::Point<float>, 4> placeBandHandles (const std::array<juce::Point<float>, 4>& curvePoints,
                                                    juce::Rectangle<float> plot) noexcept;

/** The band whose handle p is on (within 24 x 18 px of its centre), the nearest one when several
    are, the lower band on a tie; -1 for none. */
int hitTestBandHandles (const std::array<juce::Point<float>, 4>& handles, juce::Point<float> p) noexcept;

/** The filter tab (0 HPF, 1 LPF) whose 124 x 40 px box around its anchor holds p, HPF first; -1 for none. */
int hitTestFilterTabs (const std::array<juce::Point<float>, 2>& anchors, juce::Point<float> p) noexcept;
} // namespace rwgl7304::ui
