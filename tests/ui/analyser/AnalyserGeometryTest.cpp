/*
 * Checks the analyser's pure geometry: plot areas inside the view, how the axes map frequency and
 * dB to pixels, the top frequency and dB range chosen for a sample rate and peak, and where the
 * four band handles sit. It also checks which handle or filter tab a point hits.
 */
#include "ui/analyser/AnalyserGeometry.h"

#include <gtest/gtest.h>

namespace
{
using namespace rwgl7304::ui;
using Point = juce::Point<float>;

TEST (AnalyserGeometry, PlotAreasLeaveRoomForScalesAndNeverGoNegative)
{
    // Expanded 1032 x 370 leaves margins of 45 left, 33 top, 48 right and 120 bottom. Compact 185
    // x 165 leaves 23, 27, 10 and 23. A 20 x 20 area is too small for the margins, so the size
    // clamps to 0 at the offset origin (10 + 45, 5 + 33).
    EXPECT_EQ (analyserPlotArea ({ 0, 0, 1032, 370 }, true), juce::Rectangle<float> (45, 33, 939, 217));
    EXPECT_EQ (analyserPlotArea ({ 0, 0, 185, 165 }, false), juce::Rectangle<float> (23, 27, 152, 115));
    EXPECT_EQ (analyserPlotArea ({ 10, 5, 20, 20 }, true), juce::Rectangle<float> (55, 38, 0, 0));
}

TEST (AnalyserGeometry, AxesMapFrequencyAndLevel)
{
    // The plot spans x 100..900 and y 50..250, from 20 Hz to 20 kHz, ±18 dB.
    const AnalyserAxes axes { { 100, 50, 800, 200 }, 20000.0f, 18.0f };
    EXPECT_FLOAT_EQ (axes.xForFrequency (20.0f), 100.0f);
    EXPECT_FLOAT_EQ (axes.xForFrequency (20000.0f), 900.0f);
    // Frequency is logarithmic in x, so the midpoint is the geometric mean, about 632.5 Hz.
    EXPECT_NEAR (axes.frequencyAtProportion (0.5f), std::sqrt (20.0f * 20000.0f), 0.01f);
    EXPECT_FLOAT_EQ (axes.frequencyAtProportion (-1.0f), 20.0f);
    EXPECT_FLOAT_EQ (axes.frequencyAtProportion (2.0f), 20000.0f);
    // A proportion of 0.3 lands at 100 + 0.3 × 800 = 340.
    EXPECT_NEAR (axes.xForFrequency (axes.frequencyAtProportion (0.3f)), 340.0f, 1.0e-3f);
    // 0 dB is the plot's centre line. ±18 dB reaches the top and bottom.
    EXPECT_FLOAT_EQ (axes.yForDb (0.0f), 150.0f);
    EXPECT_FLOAT_EQ (axes.yForDb (18.0f), 50.0f);
    EXPECT_FLOAT_EQ (axes.yForDb (-18.0f), 250.0f);
    // The spectrum's range runs from -96 dB at 0 to +6 dB at 1, and values below -96 dB clamp to
    // 0.
    EXPECT_FLOAT_EQ (AnalyserAxes::spectrumProportion (6.0f), 1.0f);
    EXPECT_FLOAT_EQ (AnalyserAxes::spectrumProportion (-96.0f), 0.0f);
    EXPECT_FLOAT_EQ (AnalyserAxes::spectrumProportion (-120.0f), 0.0f);
}

TEST (AnalyserGeometry, TopFrequencyAndDbRange)
{
    // The cases match min(0.49 × sample rate, 20000): 32000 × 0.49 = 15680, 8000 × 0.49 = 3920,
    // and 44100 × 0.49 = 21609 is capped at 20 kHz.
    EXPECT_FLOAT_EQ (analyserTopFrequency (32000.0), 15680.0f);
    EXPECT_FLOAT_EQ (analyserTopFrequency (44100.0), 20000.0f);
    EXPECT_FLOAT_EQ (analyserTopFrequency (8000.0), 3920.0f);

    // clang-format off
    const std::pair<float, float> ranges[] = { { 0.0f, 18.0f }, { 12.0f, 18.0f }, { 18.0f, 18.0f }, { 18.01f, 24.0f },
                                               { 24.0f, 24.0f }, { 29.5f, 30.0f }, { 66.1f, 72.0f }, { 500.0f, 72.0f } };
    // clang-format on

    for (const auto& [peak, range] : ranges)
        EXPECT_FLOAT_EQ (analyserDbRange (peak), range) << peak;
}

TEST (BandHandles, StayInsideThePlotAndMoveApartInTurn)
{
    const juce::Rectangle<float> plot { 45, 33, 939, 217 };
    const Point same { 400, 140 };

    // Four bands at one point: 0, then +28, -28, +56.
    const auto placed = placeBandHandles ({ same, same, same, same }, plot);
    EXPECT_EQ (placed[0], same);
    EXPECT_EQ (placed[1], Point (400, 168));
    EXPECT_EQ (placed[2], Point (400, 112));
    EXPECT_EQ (placed[3], Point (400, 196));

    // Far enough apart in x: nobody moves. 38 px is not enough.
    const auto apart = placeBandHandles ({ same, Point (439, 140), Point (477, 140), Point (900, 140) }, plot);
    EXPECT_EQ (apart[1], Point (439, 140));
    EXPECT_EQ (apart[2], Point (477, 168));
    EXPECT_EQ (apart[3], Point (900, 140));

    // Curve points off the plot are pulled inside by the margin; near the bottom +28 clamps back,
    // so the band goes up instead.
    const auto edge = placeBandHandles ({ Point (0, 1000), Point (10, 1000), Point (2000, -50), Point (2000, -50) }, plot);
    EXPECT_EQ (edge[0], Point (64, 237));
    EXPECT_EQ (edge[1], Point (64, 209));
    EXPECT_EQ (edge[2], Point (965, 46));
    EXPECT_EQ (edge[3], Point (965, 74));
}

TEST (BandHandles, KeepTheirPlaceWhenNoOffsetFits)
{
    // 40 px high: every offset clamps into a 14 px band, so later handles overlap.
    const juce::Rectangle<float> plot { 0, 0, 400, 40 };
    const Point same { 200, 20 };
    // The 14 px band is 13..27. Every offset from 20 clamps onto an edge or onto a place already
    // taken, so each handle stays at its curve point.
    const auto placed = placeBandHandles ({ same, same, same, same }, plot);

    for (const auto& p : placed)
        EXPECT_EQ (p, same);
}

TEST (BandHandles, HitTestPicksTheNearestAndTheLowerBandOnATie)
{
    // The hit box is ±24 px in x and ±18 px in y, edges included. Among the handles whose boxes
    // contain the point, the nearest wins, and on a tie the lower index wins.
    const std::array<Point, 4> handles { Point (100, 100), Point (120, 100), Point (300, 100), Point (300, 110) };

    EXPECT_EQ (hitTestBandHandles (handles, { 110, 100 }), 0); // equidistant
    EXPECT_EQ (hitTestBandHandles (handles, { 111, 100 }), 1);
    EXPECT_EQ (hitTestBandHandles (handles, { 300, 105 }), 2); // equidistant
    EXPECT_EQ (hitTestBandHandles (handles, { 300, 107 }), 3);
    EXPECT_EQ (hitTestBandHandles (handles, { 76, 118 }), 0); // the corner of the box
    EXPECT_EQ (hitTestBandHandles (handles, { 75.9f, 100 }), -1);
    EXPECT_EQ (hitTestBandHandles (handles, { 100, 118.1f }), -1);
}

TEST (FilterTabs, HitBoxIsHalfOpenAndHighPassComesFirst)
{
    // Each tab's box runs from -62 to +62 px in x and -20 to +20 px in y, including the low edges
    // and excluding the high ones. Where the two boxes overlap (x 198..261), the HPF tab is taken.
    const std::array<Point, 2> tabs { Point (200, 292), Point (260, 292) };

    EXPECT_EQ (hitTestFilterTabs (tabs, { 138, 272 }), 0);
    EXPECT_EQ (hitTestFilterTabs (tabs, { 137.9f, 272 }), -1);
    EXPECT_EQ (hitTestFilterTabs (tabs, { 230, 300 }), 0); // both boxes: HPF
    EXPECT_EQ (hitTestFilterTabs (tabs, { 262, 300 }), 1);
    EXPECT_EQ (hitTestFilterTabs (tabs, { 321.9f, 311.9f }), 1);
    EXPECT_EQ (hitTestFilterTabs (tabs, { 322, 300 }), -1);
    EXPECT_EQ (hitTestFilterTabs (tabs, { 250, 312 }), -1);
}
} // namespace
