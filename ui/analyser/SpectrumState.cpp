/*
 * Turns analyser frames into smoothed per-bin dB levels and answers level queries for frequency
 * bands. processFrame windows each channel, transforms it and averages the channels' power per
 * bin. It then moves displayDb towards the new levels, rising faster than it falls. decay lets the
 * display sink when no frames arrive. levelBetween maps Hz to bins through the sampleRate taken
 * from the frames.
 */
#include "SpectrumState.h"
#include "processor/parameters/ParameterChange.h"

#include <algorithm>
#include <cmath>

namespace rwgl7304::ui
{
SpectrumState::SpectrumState()
{
    double sum = 0.0;

    for (int i = 0; i < fftSize; ++i)
    {
        // A symmetric Hann window, with a denominator of fftSize - 1.
        const auto w = 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / (fftSize - 1));
        window[i] = (float) w;
        sum += w;
    }

    // A sine's peak bin then reads its amplitude.
    windowGain = (float) (2.0 / sum);
    clearDisplay();
}

bool SpectrumState::processFrame (const AnalyserFrame& frame) noexcept
{
    const juce::ScopedNoDenormals noDenormals;
    const auto fs = frame.sampleRate;

    if (! std::isfinite (fs) || fs < 8000.0 || fs > 384000.0)
        return false;

    // A new rate changes which frequency each bin stands for, so the old levels are dropped.
    if (! approximatelyEqual (fs, sampleRate))
    {
        sampleRate = fs;
        clearDisplay();
    }

    std::fill (std::begin (binPower), std::end (binPower), 0.0f);
    // A frame with more than two channels is analysed from its first two; one with none is
    // analysed as one channel.
    const auto channels = juce::jlimit (1, 2, (int) frame.numChannels);

    for (int c = 0; c < channels; ++c)
    {
        // The transform works in place over the whole double-length buffer, so the buffer is
        // zeroed for every channel.
        std::fill (std::begin (fftBuffer), std::end (fftBuffer), 0.0f);

        for (int j = 0; j < fftSize; ++j)
        {
            auto x = frame.samples[c][j];
            x = std::isfinite (x) ? juce::jlimit (-1.0e6f, 1.0e6f, x) : 0.0f;
            fftBuffer[j] = x * window[j];
        }

        fft.performFrequencyOnlyForwardTransform (fftBuffer, false);

        for (int k = 0; k < numBins; ++k)
        {
            auto m = fftBuffer[k] * windowGain;
            m = std::isfinite (m) && m >= 0.0f ? juce::jmin (m, 1.0e8f) : 0.0f;
            // Dividing by the channel count gives the mean power over the channels.
            binPower[k] += m * m / (float) channels;
        }
    }

    // Each frame is taken as 2048 samples after the last. At 48 kHz the hop is about 42.7 ms,
    // giving a rise of about 0.78 and a fall of about 0.18 of the gap per frame.
    const auto hop = (float) (2048.0 / sampleRate);
    const auto rise = 1.0f - std::exp (-hop / 0.028f);
    const auto fall = 1.0f - std::exp (-hop / 0.22f);
    bool moved = false;

    for (int k = 0; k < numBins; ++k)
    {
        // A power floor of 1e-12 gives -120 dB for silence.
        const auto level = juce::jlimit (-120.0f, 120.0f, 10.0f * std::log10 (juce::jmax (binPower[k], 1.0e-12f)));
        const auto shown = displayDb[k];
        const auto delta = (level - shown) * (level > shown ? rise : fall);
        moved = moved || std::abs (delta) > 0.02f;
        displayDb[k] = shown + delta;
    }

    return moved;
}

void SpectrumState::clearDisplay() noexcept
{
    std::fill (std::begin (displayDb), std::end (displayDb), floorDb);
}

float SpectrumState::levelBetween (float fLowHz, float fHighHz) const noexcept
{
    const auto binsPerHz = (double) fftSize / sampleRate;
    const auto last = (double) (numBins - 1);
    const auto lowBin = (double) fLowHz * binsPerHz, highBin = (double) fHighHz * binsPerHz;
    // Bin 0 (DC) is never read. At 48 kHz there are about 0.0853 bins per Hz, so a band of 1000 to
    // 1005 Hz spans bins 85.33 to 85.76. That is less than one bin, so the level is interpolated
    // at 85.55, 55 % of the way from bin 85 to bin 86.
    const auto b0 = std::isfinite (lowBin) ? juce::jlimit (1.0, last, lowBin) : 1.0;
    auto b1 = std::isfinite (highBin) ? juce::jmin (highBin, last) : b0;

    if (! (b1 >= b0))
        b1 = b0;

    const auto bin = [] (double k) { return (size_t) juce::jlimit (0.0, (double) (numBins - 1), k); };

    if (b1 - b0 < 1.0)
    {
        const auto c = 0.5 * (b0 + b1);
        const auto i = std::floor (c);
        const auto lo = displayDb[bin (i)], hi = displayDb[bin (i + 1.0)];
        return lo + (hi - lo) * (float) (c - i);
    }

    auto level = floorDb;

    for (auto k = std::floor (b0); k <= std::ceil (b1); k += 1.0)
        level = juce::jmax (level, displayDb[bin (k)]);

    return level;
}

bool SpectrumState::decay (float dtSeconds, float fallDbPerSecond) noexcept
{
    const auto step = fallDbPerSecond * dtSeconds;
    bool anyAbove = false;

    for (auto& level : displayDb)
    {
        anyAbove = anyAbove || level > floorDb;
        level = juce::jmax (level - step, floorDb);
    }

    return anyAbove;
}
} // namespace rwgl7304::ui
