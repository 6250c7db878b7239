/*
 * Pure geometry for the analyser: plot margins, axis ranges, pixel mappings for frequency and
 * level, and the placement and hit-testing of band handles and filter tabs. Frequency runs
 * logarithmically from 20 Hz: a proportion p maps to 20 * (top / 20)^p, and xForFrequency is the
 * inverse.
 */
#include "AnalyserGeometry.h"

#include <cmath>

namespace rwgl7304::ui
{
juce::Rectangle<float> analyserPlotArea (juce::Rectangle<float> bounds, bool expanded) noexcept
{
    if (expanded)
        return { bounds.getX() + 45.0f, bounds.getY() + 33.0f, juce::jmax (0.0f, bounds.getWidth() - 45.0f - 48.0f),
                 juce::jmax (0.0f, bounds.getHeight() - 33.0f - 120.0f) };

    return { bounds.getX() + 23.0f, bounds.getY() + 27.0f, juce::jmax (0.0f, bounds.getWidth() - 23.0f - 10.0f),
             juce::jmax (0.0f, bounds.getHeight() - 27.0f - 23.0f) };
}

float analyserTopFrequency (double sampleRate) noexcept
{
    // At 44.1 kHz, 0.49 * 44100 = 21609, which is capped to 20000. At 32 kHz the result is 15680
    // Hz.
    return (float) juce::jmin (0.49 * sampleRate, 20000.0);
}

float analyserDbRange (float peakDb) noexcept
{
    if (! std::isfinite (peakDb))
        return 72.0f;

    // A peak of 13 dB rounds up to 18, and 40 dB gives 42. A 100 dB peak is capped at 72, and zero
    // or negative peaks give 18.
    return juce::jlimit (18.0f, 72.0f, std::ceil (peakDb / 6.0f) * 6.0f);
}

float AnalyserAxes::frequencyAtProportion (float proportion) const noexcept
{
    // A NaN proportion (an empty plot) reads the axis start.
    const auto p = proportion > 0.0f ? juce::jmin (proportion, 1.0f) : 0.0f;
    // With topFrequency 20000, p = 0.5 gives 20 * 1000^0.5, about 632 Hz.
    return 20.0f * std::pow (topFrequency / 20.0f, p);
}

float AnalyserAxes::xForFrequency (float hz) const noexcept
{
    return plot.getX() + plot.getWidth() * std::log (hz / 20.0f) / std::log (topFrequency / 20.0f);
}

float AnalyserAxes::yForDb (float dB) const noexcept
{
    // 0 dB sits at the vertical middle. With dbRange 18 on a 360 px plot, +9 dB lands 90 px above
    // the middle.
    return plot.getY() + plot.getHeight() * 0.5f - dB * plot.getHeight() / (2.0f * dbRange);
}

float AnalyserAxes::spectrumProportion (float dBFS) noexcept
{
    // Over the 102 dB span, -45 dBFS gives (51 / 102) = 0.5.
    return juce::jlimit (0.0f, 1.0f, (dBFS + 96.0f) / 102.0f);
}

std::array<juce::Point<float>, 4> placeBandHandles (const std::array<juce::Point<float>, 4>& curvePoints,
                                                    juce::Rectangle<float> plot) noexcept
{
    const auto left = plot.getX() + 19.0f;
    const auto right = left + juce::jmax (0.0f, plot.getWidth() - 38.0f);
    const auto top = plot.getY() + 13.0f;
    const auto bottom = top + juce::jmax (0.0f, plot.getHeight() - 26.0f);
    const auto clampY = [&] (float y) { return juce::jlimit (top, bottom, y); };

    // Offsets are tried nearest first, alternating down and up, starting with the band's own
    // place.
    static constexpr float offsets[] = { 0.0f, 28.0f, -28.0f, 56.0f, -56.0f, 84.0f, -84.0f };
    std::array<juce::Point<float>, 4> placed;

    for (size_t i = 0; i < placed.size(); ++i)
    {
        const juce::Point<float> own { juce::jlimit (left, right, curvePoints[i].x), clampY (curvePoints[i].y) };
        placed[i] = own;

        if (i == 0)
            continue;

        for (const auto offset : offsets)
        {
            const juce::Point<float> candidate { own.x, clampY (own.y + offset) };
            bool clear = true;

            for (size_t j = 0; j < i && clear; ++j)
                clear = std::abs (candidate.x - placed[j].x) >= 39.0f || std::abs (candidate.y - placed[j].y) >= 26.0f;

            if (clear)
            {
                placed[i] = candidate;
                break;
            }
        }
    }

    return placed;
}

int hitTestBandHandles (const std::array<juce::Point<float>, 4>& handles, juce::Point<float> p) noexcept
{
    int best = -1;
    // Every in-box distance is at most 30 px, so the first handle in range always beats 1000. The
    // strict < keeps the lower index on ties.
    float bestDistance = 1000.0f;

    for (int i = 0; i < 4; ++i)
    {
        const auto& h = handles[(size_t) i];

        if (std::abs (p.x - h.x) <= 24.0f && std::abs (p.y - h.y) <= 18.0f)
        {
            const auto distance = p.getDistanceFrom (h);

            if (distance < bestDistance)
            {
                best = i;
                bestDistance = distance;
            }
        }
    }

    return best;
}

int hitTestFilterTabs (const std::array<juce::Point<float>, 2>& anchors, juce::Point<float> p) noexcept
{
    for (int i = 0; i < 2; ++i)
    {
        const auto& t = anchors[(size_t) i];

        if (t.x - 62.0f <= p.x && p.x < t.x + 62.0f && t.y - 20.0f <= p.y && p.y < t.y + 20.0f)
            return i;
    }

    return -1;
}
} // namespace rwgl7304::ui
