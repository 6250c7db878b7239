/*
 * Tests the analyser plot painter on scenes that PainterRig builds with no view or processor. Each
 * scene is rendered into a magenta-cleared image, and the tests check its pixels or the painter's
 * counters and paths. They check that a plot under ten pixels paints nothing. They check that the
 * cached background is rebuilt only when the axes, presentation, size or pixel scale change. They
 * check that curves sit at the axes' dB positions, and are solid for the current character and
 * dashed only for compared ones. They check that a pointer state changes only its own handle or
 * tab and, for hover and drag, the header.
 */
#include "ui/analyser/AnalyserPlotPainter.h"
#include "ui/look/UiPalette.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace rwgl7304::ui;

/** A painter and the scenes it paints, without a view or a processor: an expanded 1032 x 370 view
    with a silent spectrum, the handles on the 0 dB line and both filters off. */
struct PainterRig
{
    // The plot area comes from analyserPlotArea with a 20 kHz top and an 18 dB range; spectrum and
    // curves point at the rig's members, so a scene must not outlive its rig.
    AnalyserPlotScene scene (bool expanded = true, int width = 1032, int height = 370)
    {
        AnalyserPlotScene s;
        s.bounds = { 0, 0, width, height };
        s.expanded = expanded;
        s.axes = { analyserPlotArea (s.bounds.toFloat(), expanded), 20000.0f, 18.0f };
        s.spectrum = &spectrum;
        s.curves = &curves;
        // The chained assignment puts the handles and the band curve points at the same four
        // positions on one row.
        s.handles = s.bandCurvePoints = { { { 120.0f, 141.0f }, { 200.0f, 141.0f }, { 280.0f, 141.0f }, { 360.0f, 141.0f } } };
        s.filterTabs = { { { 300.0f, 292.0f }, { 700.0f, 292.0f } } };
        s.filterTabFrequencyX = { 300.0f, 700.0f };
        return s;
    }

    // The image is the bounds times the scale, rounded up, so the default scene at scale 2 is 2064
    // x 740; magenta marks every pixel the painter leaves untouched.
    juce::Image render (const AnalyserPlotScene& s, float scale = 1.0f)
    {
        juce::Image image (juce::Image::ARGB, (int) std::ceil ((float) s.bounds.getWidth() * scale),
                           (int) std::ceil ((float) s.bounds.getHeight() * scale), true);
        image.clear (image.getBounds(), juce::Colours::magenta);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        // Records paint's result so tests can see whether anything was painted.
        painted = painter.paint (g, s);
        return image;
    }

    // Members initialise in declaration order: the GUI initialiser comes before the fonts, and the
    // fonts before the painter that takes them.
    const juce::ScopedJuceInitialiser_GUI gui;
    const UiFonts fonts = makeUiFonts();
    AnalyserPlotPainter painter { fonts };
    SpectrumState spectrum;
    // Zero-initialised, so every curve level starts at 0 dB.
    AnalyserCurveLevels curves {};
    bool painted = false;
};

TEST (AnalyserPlotPainter, APlotUnderTenPixelsPaintsNothing)
{
    PainterRig rig;

    // At 42 px wide the compact plot is 9 px and must paint nothing; at 43 px it is 10 px and must
    // paint.
    for (const auto& [width, paints] : { std::pair { 42, false }, std::pair { 43, true } })
    {
        // The compact plot is the width less 33 px.
        const auto image = rig.render (rig.scene (false, width, 165));
        EXPECT_EQ (rig.painted, paints) << width;
        bool untouched = true;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                untouched = untouched && image.getPixelAt (x, y) == juce::Colours::magenta;

        // Painting must change at least one pixel, and not painting must leave every pixel
        // magenta.
        EXPECT_EQ (untouched, ! paints) << width;
    }

    // Only the 43 px render builds a background, so the 42 px render stops before building one.
    EXPECT_EQ (rig.painter.getBackgroundBuildCount(), 1);
}

TEST (AnalyserPlotPainter, TheBackgroundIsRedrawnOnlyWhenItsLookChanges)
{
    // Pointer, hover, spectrum and character states are drawn over the cached background; the dB
    // range, top frequency, presentation, size and pixel scale force a rebuild.
    const struct
    {
        const char* what;
        std::function<void (AnalyserPlotScene&)> change;
        float scale;
        bool redrawn;
    } cases[] = {
        { "a hovered band", [] (AnalyserPlotScene& s) { s.hoverBand = 2; }, 1.0f, false },
        { "the pointer", [] (AnalyserPlotScene& s) { s.mousePosition = { 500.0f, 100.0f }; }, 1.0f, false },
        { "a changed spectrum", [] (AnalyserPlotScene& s) { s.spectrumChanged = true; }, 1.0f, false },
        { "the character", [] (AnalyserPlotScene& s) { s.currentCharacter = 2; }, 1.0f, false },
        { "the dB range", [] (AnalyserPlotScene& s) { s.axes.dbRange = 24.0f; }, 1.0f, true },
        { "the top frequency", [] (AnalyserPlotScene& s) { s.axes.topFrequency = 15680.0f; }, 1.0f, true },
        { "the presentation", [] (AnalyserPlotScene& s) {
             s.expanded = false;
             // The plot area is recomputed as scene() would, so the change matches a real compact
             // scene.
             s.axes.plot = analyserPlotArea (s.bounds.toFloat(), false);
         },
          1.0f, true },
        { "the size", [] (AnalyserPlotScene& s) {
             s.bounds.setWidth (1000);
             s.axes.plot = analyserPlotArea (s.bounds.toFloat(), true);
         },
          1.0f, true },
        { "the pixel scale", [] (AnalyserPlotScene&) {}, 2.0f, true },
    };

    PainterRig rig;

    for (const auto& c : cases)
    {
        // Rendering the base twice leaves a background cached for it, so the count taken next
        // isolates the changed render.
        const auto base = rig.scene();
        rig.render (base);
        rig.render (base);
        const auto before = rig.painter.getBackgroundBuildCount();
        auto changed = base;
        c.change (changed);
        rig.render (changed, c.scale);
        EXPECT_EQ (rig.painter.getBackgroundBuildCount(), before + (c.redrawn ? 1 : 0)) << c.what;
    }
}

TEST (AnalyserPlotPainter, TheCurveIsDrawnAtTheLevelTheAxesGive)
{
    const struct
    {
        float levelDb, dbRange;
    } cases[] = { { 0.0f, 18.0f }, { 6.0f, 18.0f }, { -12.0f, 18.0f }, { 17.0f, 18.0f }, { 12.0f, 24.0f }, { -30.0f, 36.0f } };

    for (const auto& c : cases)
    {
        PainterRig rig;
        auto scene = rig.scene();
        scene.axes.dbRange = c.dbRange;

        for (auto& level : rig.curves[0])
            level = c.levelDb;

        // Character 0 without comparison, so only curve 0 is built.
        rig.painter.rebuildCurvePaths (rig.curves, scene.axes, 0, false);
        const auto image = rig.render (scene);

        // The amber stroke is the most orange row of a column clear of grid lines and handles.
        const auto& plot = scene.axes.plot;
        const int x = 620;
        int bestRow = -1, bestScore = -1000;

        for (int y = (int) plot.getY(); y < (int) plot.getBottom(); ++y)
        {
            const auto p = image.getPixelAt (x, y);
            // Red minus blue scores how amber a pixel is; the strict greater-than keeps the
            // topmost of equal rows.
            const auto score = (int) p.getRed() - (int) p.getBlue();

            if (score > bestScore)
                bestScore = score, bestRow = y;
        }

        // Allows 1.5 px for the stroke's width and antialiasing around the exact position.
        EXPECT_NEAR ((float) bestRow, scene.axes.yForDb (c.levelDb), 1.5f) << c.levelDb << " dB of " << c.dbRange;
        // A score above 100 shows a stroke was found rather than plain background.
        EXPECT_GT (bestScore, 100) << c.levelDb;
    }
}

TEST (AnalyserPlotPainter, OnlyComparedCharactersGetDashedCurves)
{
    PainterRig rig;
    const auto axes = rig.scene().axes;

    for (int current = 0; current < 3; ++current)
        for (const bool compare : { false, true })
        {
            rig.painter.rebuildCurvePaths (rig.curves, axes, current, compare);

            for (int c = 0; c < 3; ++c)
            {
                // The current character is always solid; the others are solid only when compared,
                // and then dashed as well.
                EXPECT_EQ (rig.painter.getCurvePath (c).isEmpty(), c != current && ! compare) << current << compare << c;
                EXPECT_EQ (rig.painter.getDashedCurvePath (c).isEmpty(), c == current || ! compare) << current << compare << c;
            }
        }

    // No plot, no curves.
    rig.painter.rebuildCurvePaths (rig.curves, { {}, 20000.0f, 18.0f }, 0, true);

    // An empty plot leaves all six paths empty, even with comparison on.
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE (rig.painter.getCurvePath (c).isEmpty() && rig.painter.getDashedCurvePath (c).isEmpty()) << c;
}

TEST (AnalyserPlotPainter, APointerStateRepaintsOnlyItsOwnHandleOrTabAndTheHeader)
{
    // Handles own a 48 x 36 box around their centre, tabs a 136 x 50 box around their anchor, and
    // the header is the top 30 px of the 1032 px view.
    const auto handleBox = [] (juce::Point<float> centre) { return juce::Rectangle<float> (centre.x - 24.0f, centre.y - 18.0f, 48.0f, 36.0f); };
    const auto tabBox = [] (juce::Point<float> anchor) { return juce::Rectangle<float> (anchor.x - 68.0f, anchor.y - 26.0f, 136.0f, 50.0f); };
    const juce::Rectangle<float> header { 0.0f, 0.0f, 1032.0f, 30.0f };

    PainterRig rig;
    const auto base = rig.scene();

    const struct
    {
        const char* what;
        std::function<void (AnalyserPlotScene&)> change;
        juce::Rectangle<float> part;
        bool headerChanges;
    } cases[] = {
        { "hovered HMF", [] (AnalyserPlotScene& s) { s.hoverBand = 2; }, handleBox (base.handles[2]), true },
        { "dragged HF", [] (AnalyserPlotScene& s) { s.dragBand = 3; }, handleBox (base.handles[3]), true },
        { "selected LMF", [] (AnalyserPlotScene& s) { s.selectedBand = 1; }, handleBox (base.handles[1]), false },
        { "hovered HPF", [] (AnalyserPlotScene& s) { s.hoverFilter = 0; }, tabBox (base.filterTabs[0]), true },
        { "dragged LPF", [] (AnalyserPlotScene& s) { s.dragFilter = 1; }, tabBox (base.filterTabs[1]), true },
    };

    // Each changed scene is compared pixel by pixel with this render of the base.
    const auto plain = rig.render (base);

    for (const auto& c : cases)
    {
        auto changed = base;
        c.change (changed);
        const auto image = rig.render (changed);
        int inPart = 0, inHeader = 0, elsewhere = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) != plain.getPixelAt (x, y))
                {
                    // A changed pixel counts towards the part first, so header pixels inside the
                    // part's box count as part.
                    const juce::Point<float> p { (float) x, (float) y };
                    (c.part.contains (p) ? inPart : header.contains (p) ? inHeader
                                                                        : elsewhere)++;
                }

        // The part must change visibly, the header only for hover and drag (selecting leaves it
        // alone), and nothing anywhere else.
        EXPECT_GT (inPart, 20) << c.what;
        EXPECT_EQ (inHeader > 0, c.headerChanges) << c.what;
        EXPECT_EQ (elsewhere, 0) << c.what;
    }
}
} // namespace
