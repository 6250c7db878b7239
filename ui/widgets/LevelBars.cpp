/*
 * Draws four segmented level bars with peak markers at fixed pixel positions. setLevels runs once
 * per tick: it clamps each input, applies the fall and rise rules, and stores each segment's state
 * in shownStates. paint reads only shownStates, so the bars show nothing until setLevels has run.
 * Segments whose state changed are merged per bar into one rectangle, grown by the glow reach, and
 * only those rectangles are repainted.
 */
#include "LevelBars.h"

#include "MeterStepping.h"
#include "ui/look/UiPalette.h"

namespace rwgl7304::ui
{
namespace
{
// These are fixed pixel coordinates that do not scale with the component's size. The two input
// bars sit at the left and the two output bars at the right.
constexpr float segmentWidth = 6.601f, segmentHeight = 7.447f;
constexpr std::array<float, LevelBars::numBars> barX { 4.276f, 15.277f, 57.589f, 68.590f };

// How far a lit segment's glow (2.4 x 1.8 px) and its antialiasing reach beyond the segment.
constexpr float glowReachX = 3.4f, glowReachY = 2.8f;

// Row tops from the top row (segment 23) down to the bottom row (segment 0).
constexpr std::array<float, levelBarSegments> rowTops { 4.120f, 14.191f, 24.261f, 34.331f, 44.402f, 54.472f,
                                                        64.542f, 74.613f, 84.683f, 94.753f, 104.824f, 114.894f,
                                                        124.964f, 135.035f, 145.105f, 155.175f, 165.246f, 175.316f,
                                                        185.386f, 195.457f, 205.527f, 215.597f, 225.668f, 235.738f };

// Segments 0 to 17 are green, 18 to 21 amber and 22 to 23 red. At 2.5 dB per segment, amber starts
// at segment 18's threshold of -12.5 dB and red at segment 22's threshold of -2.5 dB.
juce::Colour segmentColour (int n)
{
    if (n <= 17)
        return UiPalette::levelGreen;

    return n <= 21 ? UiPalette::levelAmber : UiPalette::levelRed;
}
} // namespace

LevelBars::LevelBars()
{
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
}

LevelBars::~LevelBars() = default;

juce::Rectangle<float> LevelBars::segmentArea (int bar, int n) noexcept
{
    // rowTops runs from the top down, so segment n reads entry 23 - n; segment 0 uses the last
    // entry, 235.738. There is no bounds check: bar must be 0 to 3 and n must be 0 to 23.
    return { barX[static_cast<size_t> (bar)], rowTops[static_cast<size_t> (levelBarSegments - 1 - n)], segmentWidth, segmentHeight };
}

void LevelBars::setLevels (float inputLeftDb, float inputRightDb, float outputLeftDb, float outputRightDb)
{
    const std::array<float, numBars> inputs { inputLeftDb, inputRightDb, outputLeftDb, outputRightDb };
    // Each bar gets one union rectangle, which stays empty while none of its segments change.
    std::array<juce::Rectangle<float>, numBars> changed {};

    for (size_t bar = 0; bar < numBars; ++bar)
    {
        const auto v = levelBarInputDb (inputs[bar]);
        // Both values build on their previous ones. With a silent input clamped to -120, a level
        // at 0 dB falls by 1.1 dB per call and its peak by 0.4 dB per call. A louder input
        // replaces either value at once.
        const auto level = levelBarLevelDb (levelDb[bar], v);
        const auto peak = levelBarPeakDb (peakDb[bar], v);
        levelDb[bar] = level;
        peakDb[bar] = peak;

        for (int n = 0; n < levelBarSegments; ++n)
        {
            const auto state = levelBarSegmentState (level, peak, n);
            auto& shown = shownStates[bar][static_cast<size_t> (n)];

            // Each changed segment adds its area grown by the glow reach, because lit and peak
            // segments paint a halo outside their own rectangle.
            if (state != shown)
                changed[bar] = changed[bar].getUnion (segmentArea (static_cast<int> (bar), n).expanded (glowReachX, glowReachY));

            shown = state;
        }
    }

    // Only the segments whose look (dark, lit, peak) changed are redrawn, with their glow.
    for (const auto& area : changed)
        if (! area.isEmpty())
            repaint (area.getSmallestIntegerContainer());
}

void LevelBars::paint (juce::Graphics& g)
{
    for (size_t bar = 0; bar < numBars; ++bar)
    {
        // Rows are drawn from the top segment down, so where neighbouring halos overlap, the lower
        // segment's halo is painted last.
        for (int n = levelBarSegments - 1; n >= 0; --n)
        {
            const auto r = segmentArea (static_cast<int> (bar), n);

            // A segment outside the clip, glow and all, draws nothing.
            if (! g.clipRegionIntersects (r.expanded (glowReachX, glowReachY).getSmallestIntegerContainer()))
                continue;

            const auto c = segmentColour (n);
            const auto state = shownStates[bar][static_cast<size_t> (n)];

            if (state == LevelSegmentState::dark)
            {
                g.setGradientFill (juce::ColourGradient (c.darker (0.88f).withAlpha (0.75f), r.getX(), r.getY(),
                                                         c.darker (0.96f).withAlpha (0.75f), r.getX(), r.getBottom(), false));
                g.fillRoundedRectangle (r, 1.5f);
                continue;
            }

            const auto lit = state == LevelSegmentState::lit;
            // Peak segments use the same halo, body and highlight as lit ones, but fainter: alpha
            // 0.1 instead of 0.2 and less brightening.
            g.setColour (c.withAlpha (lit ? 0.2f : 0.1f));
            g.fillRoundedRectangle (r.getX() - 2.4f, r.getY() - 1.8f, r.getWidth() + 4.8f, r.getHeight() + 3.6f, 3.0f);
            g.setGradientFill (juce::ColourGradient (c.brighter (lit ? 0.5f : 0.1f), r.getX(), r.getY(), c.darker (0.3f), r.getX(),
                                                     r.getBottom(), false));
            g.fillRoundedRectangle (r, 1.5f);
            g.setColour (juce::Colours::white.withAlpha (lit ? 0.22f : 0.1f));
            // A thin light strip along the top edge, inset 1.2 px at each side.
            g.fillRoundedRectangle (r.getX() + 1.2f, r.getY(), juce::jmax (r.getWidth() - 2.4f, 0.0f), 1.6f, 1.0f);
        }
    }
}
} // namespace rwgl7304::ui
