/*
 * Draws the analyser plot from a scene: a cached background with grid and labels, the output
 * spectrum and the character response curves. In the expanded view it adds filter markers, a
 * cursor line, band handles, filter tabs and a header that reports what is hovered or dragged.
 * paint draws in a fixed order: background, header, the plot contents clipped to the plot, then
 * the unclipped tabs, so each layer lies on the ones before it. The background image, the spectrum
 * paths and the curve paths persist between calls. The background is rebuilt only when size,
 * scale, view or axes change, the spectrum only when the scene flags a change, and the curves only
 * when rebuildCurvePaths is called.
 */
#include "AnalyserPlotPainter.h"
#include "dsp/primitives/ToleranceComparison.h"
#include "ui/analyser/AnalyserNames.h"
#include "ui/analyser/FrequencyText.h"
#include "ui/look/UiPalette.h"

#include <cmath>

namespace rwgl7304::ui
{
namespace
{
const char* const characterNames[3] = { "NOBLE", "CONSOLE", "PURE" };

/** "20", "1k", "+18", "-4.5": no trailing zeros. */
juce::String shortestText (float value)
{
    // Values within 1e-4 of a whole number print as integers, so 20.0 gives "20" and 1000 / 1000
    // gives "1".
    if (std::abs (value - std::round (value)) < 1.0e-4f)
        return juce::String (juce::roundToInt (value));

    // Otherwise three decimals are kept, then trailing zeros and a bare point are stripped: 4.5
    // gives "4.500" and then "4.5".
    auto text = juce::String (value, 3);

    while (text.endsWithChar ('0'))
        text = text.dropLastCharacters (1);

    return text.trimCharactersAtEnd (".");
}

juce::Rectangle<int> roundedBox (float x, float y, float w, float h)
{
    return { juce::roundToInt (x), juce::roundToInt (y), juce::roundToInt (w), juce::roundToInt (h) };
}

juce::String gainText (float dB)
{
    // Amounts within 0.025 dB of zero show as 0.0 with no sign. Only positive values get a plus,
    // so 3.04 gives "+3.0 dB".
    if (std::abs (dB) < 0.025f)
        dB = 0.0f;

    return (dB > 0.0f ? "+" : "") + juce::String (dB, 1) + " dB";
}

bool isInPlot (juce::Point<float> p, juce::Rectangle<float> plot) noexcept
{
    // The test is half-open: a pointer exactly on the right or bottom edge counts as outside, so
    // it gets no cursor line and no readout.
    return p.x >= plot.getX() && p.x < plot.getRight() && p.y >= plot.getY() && p.y < plot.getBottom();
}
} // namespace

AnalyserPlotPainter::AnalyserPlotPainter (const UiFonts& f) : fonts (f) {}

juce::Rectangle<int> AnalyserPlotPainter::plotClip (juce::Rectangle<float> plot) noexcept
{
    // Rounds position and size separately to whole pixels, since reduceClipRegion takes an integer
    // rectangle here.
    return roundedBox (plot.getX(), plot.getY(), plot.getWidth(), plot.getHeight());
}

//==============================================================================
bool AnalyserPlotPainter::paint (juce::Graphics& g, const AnalyserPlotScene& scene)
{
    const auto bounds = scene.bounds.toFloat();
    const auto plot = scene.axes.plot;

    // A plot under 10 px in either direction paints nothing and returns false. True means the plot
    // was drawn.
    if (plot.getWidth() < 10.0f || plot.getHeight() < 10.0f)
        return false;

    paintBackground (g, scene);
    paintHeader (g, scene);

    {
        // The saved state confines the clip to the plot only for the spectrum, curves, markers,
        // cursor line and handles. It is restored before the tabs, which sit below the plot and
        // would otherwise be cut away.
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (plotClip (plot));
        paintSpectrum (g, scene);
        paintCurves (g, scene);

        if (scene.expanded)
        {
            paintFilterMarkers (g, scene);

            // The cursor line is drawn only in the expanded view and only while the pointer is
            // inside the plot.
            if (isInPlot (scene.mousePosition, plot))
            {
                g.setColour (UiPalette::plotCursor.withAlpha (0.15f));
                g.drawVerticalLine (juce::roundToInt (scene.mousePosition.x), plot.getY(), plot.getBottom());
            }

            paintBandHandles (g, scene);
        }
    }

    // Expanded views return here, so the highlight rim below belongs to the compact view only.
    if (scene.expanded)
    {
        paintFilterTabs (g, scene);
        return true;
    }

    if (scene.highlighted)
    {
        g.setColour (UiPalette::curveAmber.withAlpha (0.7f));
        g.drawRoundedRectangle (bounds.getX() + 2.0f, bounds.getY() + 2.0f, juce::jmax (0.0f, bounds.getWidth() - 4.0f),
                                juce::jmax (0.0f, bounds.getHeight() - 4.0f), 4.0f, 1.0f);
    }

    return true;
}

void AnalyserPlotPainter::paintBackground (juce::Graphics& g, const AnalyserPlotScene& scene)
{
    const auto bounds = scene.bounds.toFloat();
    // The background is built at physical pixel resolution. The scale is held to 0.5..8, and a
    // non-finite scale counts as 1, so a 400×200 view at scale 2 gets an 800×400 image.
    auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    scale = std::isfinite (scale) ? juce::jlimit (0.5f, 8.0f, scale) : 1.0f;
    const auto imageWidth = juce::jmax (1, (int) std::ceil (bounds.getWidth() * scale));
    const auto imageHeight = juce::jmax (1, (int) std::ceil (bounds.getHeight() * scale));

    // The image is reused only if its pixel size, the bounds, the view mode and both axis values
    // match. The dB range and top frequency are compared with a tolerance, so float noise does not
    // force a rebuild.
    const bool reusable = backgroundCache.isValid() && backgroundCache.getWidth() == imageWidth
                          && backgroundCache.getHeight() == imageHeight && cachedBounds == scene.bounds
                          && cachedExpanded == scene.expanded && approximatelyEqual (cachedDbRange, scene.axes.dbRange)
                          && approximatelyEqual (cachedTopFrequency, scene.axes.topFrequency);

    if (! reusable)
    {
        backgroundCache = juce::Image (juce::Image::RGB, imageWidth, imageHeight, true, juce::SoftwareImageType());
        cachedBounds = scene.bounds;
        cachedExpanded = scene.expanded;
        cachedDbRange = scene.axes.dbRange;
        cachedTopFrequency = scene.axes.topFrequency;
        ++backgroundBuildCount;

        juce::Graphics ig (backgroundCache);
        // Maps view coordinates into the image: it shifts the bounds' corner to the origin, then
        // scales by pixels per unit, so the grid, drawn in view coordinates, lands at physical
        // resolution.
        ig.addTransform (juce::AffineTransform::translation (-bounds.getX(), -bounds.getY())
                             .scaled ((float) imageWidth / bounds.getWidth(), (float) imageHeight / bounds.getHeight()));

        if (scene.expanded)
        {
            ig.setGradientFill (juce::ColourGradient::vertical (UiPalette::plotTop, bounds.getY(),
                                                                UiPalette::plotBottom, bounds.getBottom()));
            ig.fillRect (bounds);
            ig.setColour (juce::Colours::black.withAlpha (0.65f));
            ig.drawRect (bounds, 1.0f);
        }
        else
        {
            ig.fillAll (UiPalette::plotCompact);
            const juce::Rectangle<float> rim { bounds.getX() + 1.0f, bounds.getY() + 1.0f, juce::jmax (0.0f, bounds.getWidth() - 2.0f),
                                               juce::jmax (0.0f, bounds.getHeight() - 2.0f) };
            ig.setColour (UiPalette::plotRim.withAlpha (0.8f));
            ig.drawRoundedRectangle (rim, 5.0f, 1.0f);
        }

        paintGrid (ig, scene);
    }

    // stretchToFit maps the image back onto the bounds, undoing the pixel scale.
    g.drawImage (backgroundCache, bounds, juce::RectanglePlacement::stretchToFit);
}

void AnalyserPlotPainter::paintGrid (juce::Graphics& g, const AnalyserPlotScene& scene)
{
    const auto& a = scene.axes;
    const auto& plot = a.plot;
    const auto expanded = scene.expanded;
    g.setFont (makeUiFont (fonts, expanded ? 12.0f : 10.0f, false));

    // The expanded view labels all nine frequencies; the compact view labels only 100, 1k and 10k.
    // Any frequency above topFrequency is skipped.
    for (const auto hz : { 20.0f, 50.0f, 100.0f, 200.0f, 500.0f, 1000.0f, 2000.0f, 5000.0f, 10000.0f })
    {
        if (hz > a.topFrequency || (! expanded && hz != 100.0f && hz != 1000.0f && hz != 10000.0f))
            continue;

        const auto x = a.xForFrequency (hz);
        g.setColour (UiPalette::curveGrey.withAlpha (0.12f));
        g.drawVerticalLine (juce::roundToInt (x), plot.getY(), plot.getBottom());
        g.setColour (UiPalette::curveGrey);
        // From 1000 Hz up, values are shown in thousands: 2000 gives "2k" and 10000 gives "10k".
        const auto text = hz >= 1000.0f ? shortestText (hz / 1000.0f) + "k" : shortestText (hz);
        g.drawText (text, roundedBox (x - 22.0f, plot.getBottom() + 4.0f, 44.0f, 15.0f), juce::Justification::centred, true);
    }

    const auto dbRange = a.dbRange;

    // Five gain lines at the full range, half the range and zero, on both sides. A dbRange of 18
    // gives +18, +9, 0, -9 and -18. The compact view keeps only the 0 dB line, which is drawn
    // brighter.
    for (const auto dB : { dbRange, dbRange * 0.5f, 0.0f, -dbRange * 0.5f, -dbRange })
    {
        if (! expanded && dB != 0.0f)
            continue;

        const auto y = a.yForDb (dB);
        g.setColour (UiPalette::curveGrey.withAlpha (dB == 0.0f ? 0.34f : 0.12f));
        g.drawHorizontalLine (juce::roundToInt (y), plot.getX(), plot.getRight());
        g.setColour (UiPalette::curveGrey);
        const auto text = dB > 0.0f ? "+" + shortestText (dB) : shortestText (dB);
        // The gain labels fill the left margin from x 2 to 8 px short of the plot, right aligned,
        // with a 16 px row centred on the line.
        g.drawText (text, juce::Rectangle<int> (2, juce::roundToInt (y - 8.0f), juce::roundToInt (plot.getX()) - 8, 16),
                    juce::Justification::centredRight, true);
    }

    if (! expanded)
        return;

    g.setColour (UiPalette::curveGreen.withAlpha (0.75f));

    for (const auto level : { 0.0f, -24.0f, -48.0f, -72.0f, -96.0f })
    {
        // The output scale maps +6 dBFS to the plot top and -96 dBFS to its bottom over 102 dB,
        // and the 8 px offset centres the 16 px label. On a 204 px plot, -24 gives (6 + 24) / 102
        // · 204 = 60 px below the top.
        const auto y = (6.0f - level) / 102.0f * plot.getHeight() + plot.getY() - 8.0f;
        g.drawText (shortestText (level), roundedBox (plot.getRight() + 8.0f, y, 35.0f, 16.0f),
                    juce::Justification::centredLeft, true);
    }
}

void AnalyserPlotPainter::paintHeader (juce::Graphics& g, const AnalyserPlotScene& scene)
{
    if (scene.expanded)
    {
        paintExpandedHeader (g, scene);
        return;
    }

    const auto w = (float) scene.bounds.getWidth();
    g.setFont (makeUiFont (fonts, 11.5f, true));
    g.setColour (UiPalette::curveAmber);
    // The title leaves 38 px free at the right for three short lines that draw a small
    // corner-and-diagonal mark 13 to 21 px in from the right edge.
    g.drawText ("EQ+FILTER / OUT", juce::Rectangle<int> (10, 6, scene.bounds.getWidth() - 38, 16), juce::Justification::centredLeft, true);

    g.setColour (UiPalette::curveGrey);
    g.drawLine (w - 21.0f, 17.0f, w - 13.0f, 9.0f, 1.1f);
    g.drawLine (w - 19.0f, 9.0f, w - 13.0f, 9.0f, 1.1f);
    g.drawLine (w - 13.0f, 9.0f, w - 13.0f, 15.0f, 1.1f);
}

void AnalyserPlotPainter::paintSpectrum (juce::Graphics& g, const AnalyserPlotScene& scene)
{
    const auto& plot = scene.axes.plot;

    // The paths are rebuilt only when the scene flags a change and a spectrum is present;
    // otherwise the paths kept from before are drawn again.
    if (scene.spectrumChanged && scene.spectrum != nullptr)
    {
        spectrumLine.clear();
        const auto& a = scene.axes;
        // There is about one segment per plot pixel, held to 2..1600 segments, which gives count +
        // 1 points.
        const auto count = juce::jlimit (2, 1600, juce::roundToInt (plot.getWidth()));
        // Each point takes the level over a span half a step either side of it, so neighbouring
        // spans meet and cover the axis. With count 400, point 100 spans proportions
        // 0.24875..0.25125.
        const auto half = 0.5f / (float) count;

        for (int i = 0; i <= count; ++i)
        {
            const auto proportion = (float) i / (float) count;
            const auto level = scene.spectrum->levelBetween (a.frequencyAtProportion (proportion - half),
                                                             a.frequencyAtProportion (proportion + half));
            const juce::Point<float> point { plot.getX() + plot.getWidth() * proportion,
                                             plot.getBottom() - plot.getHeight() * AnalyserAxes::spectrumProportion (level) };

            if (i == 0)
                spectrumLine.startNewSubPath (point);
            else
                spectrumLine.lineTo (point);
        }

        // The fill copies the line and closes it along the plot's bottom edge, so the gradient
        // fills the area under the spectrum.
        spectrumFill = spectrumLine;
        spectrumFill.lineTo (plot.getRight(), plot.getBottom());
        spectrumFill.lineTo (plot.getX(), plot.getBottom());
        spectrumFill.closeSubPath();
    }

    g.setGradientFill (juce::ColourGradient::vertical (UiPalette::curveGreen.withAlpha (0.28f), plot.getY(),
                                                       UiPalette::curveGreen.withAlpha (0.04f), plot.getBottom()));
    g.fillPath (spectrumFill);
    g.setColour (UiPalette::curveGreen.withAlpha (0.55f));
    g.strokePath (spectrumLine, juce::PathStrokeType (scene.expanded ? 1.3f : 1.0f));
}

//==============================================================================
void AnalyserPlotPainter::rebuildCurvePaths (const AnalyserCurveLevels& curves, const AnalyserAxes& axes, int currentCharacter,
                                             bool compareCurves)
{
    const auto& plot = axes.plot;

    for (int c = 0; c < 3; ++c)
    {
        curvePaths[c].clear();
        dashedCurvePaths[c].clear();

        // Paths for other characters are built only when comparing. A plot with no width or height
        // leaves every path empty.
        if (plot.getWidth() <= 0.0f || plot.getHeight() <= 0.0f || (c != currentCharacter && ! compareCurves))
            continue;

        for (int k = 0; k < analyserCurvePoints; ++k)
        {
            // The samples spread evenly across the width, with the first at the left edge and the
            // last at the right edge.
            const juce::Point<float> point { plot.getX() + (float) k * plot.getWidth() / (float) (analyserCurvePoints - 1),
                                             axes.yForDb (curves[(size_t) c][(size_t) k]) };

            if (k == 0)
                curvePaths[c].startNewSubPath (point);
            else
                curvePaths[c].lineTo (point);
        }

        // Each character other than the current one also gets a dashed outline, which paintCurves
        // fills rather than strokes.
        if (c != currentCharacter)
        {
            const float dashes[] = { 5.0f, 4.0f };
            // createDashedStroke turns the curve into filled outlines of 5 px dashes and 4 px
            // gaps, 1.2 px wide.
            juce::PathStrokeType (1.2f).createDashedStroke (dashedCurvePaths[c], curvePaths[c], dashes, 2);
        }
    }
}

void AnalyserPlotPainter::paintCurves (juce::Graphics& g, const AnalyserPlotScene& scene)
{
    const auto& filters = scene.filters;
    // The curve is faded under global bypass, or when the EQ is bypassed and both filters are off,
    // with frequency 0 or below.
    const bool faded = filters.globalBypass || (scene.eq.bypass && filters.hpfHz <= 0.0f && filters.lpfHz <= 0.0f);
    const auto current = scene.currentCharacter;

    if (scene.expanded && scene.compareCurves)
    {
        // These are the other two characters in order after the current one: current 2 gives 0,
        // then 1. They are drawn first so the current curve lies on top.
        for (const auto c : { (current + 1) % 3, (current + 2) % 3 })
        {
            g.setColour (UiPalette::characterCurveColours[(size_t) c].withAlpha (0.74f));
            g.fillPath (dashedCurvePaths[c]);
        }
    }

    // current is clamped to 0..2 before indexing, so an out-of-range character still draws a path.
    const auto& path = curvePaths[juce::jlimit (0, 2, current)];
    const auto expanded = scene.expanded;
    // A wide faint stroke under a thin one makes a glow. Fading raises the glow's alpha from 0.12
    // to 0.32 and lowers the line's from 1 to 0.55.
    g.setColour (UiPalette::curveAmber.withAlpha (faded ? 0.32f : 0.12f));
    g.strokePath (path, juce::PathStrokeType (expanded ? 6.0f : 4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (UiPalette::curveAmber.withAlpha (faded ? 0.55f : 1.0f));
    g.strokePath (path, juce::PathStrokeType (expanded ? 2.4f : 1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void AnalyserPlotPainter::paintFilterMarkers (juce::Graphics& g, const AnalyserPlotScene& scene)
{
    const auto& plot = scene.axes.plot;
    const float filterHz[2] = { scene.filters.hpfHz, scene.filters.lpfHz };

    for (const auto hz : filterHz)
    {
        // Written as a negated comparison, so zero, negative and NaN frequencies all count as off
        // and get no marker.
        if (! (hz > 0.0f))
            continue;

        const auto colour = UiPalette::curveGreen.withAlpha (scene.filters.globalBypass ? 0.4f : 1.0f);
        // A frequency above the axis end is drawn at the axis end.
        const auto x = scene.axes.xForFrequency (juce::jmin (scene.axes.topFrequency, hz));
        const float dashes[] = { 3.0f, 4.0f };
        g.setColour (colour.withMultipliedAlpha (0.4f));
        g.drawDashedLine ({ x, plot.getY(), x, plot.getBottom() }, dashes, 2, 1.0f);

        juce::Path marker;
        // A downward triangle 8 px wide, with its tip 1 px above the plot's bottom.
        marker.addTriangle (x, plot.getBottom() - 1.0f, x - 4.0f, plot.getBottom() - 7.0f, x + 4.0f, plot.getBottom() - 7.0f);
        g.setColour (colour);
        g.fillPath (marker);
    }
}

void AnalyserPlotPainter::paintBandHandles (juce::Graphics& g, const AnalyserPlotScene& scene)
{
    for (int i = 0; i < 4; ++i)
    {
        const bool active = i == scene.dragBand || i == scene.hoverBand;
        const auto colour = scene.eq.bypass ? UiPalette::curveGrey.withAlpha (0.45f)
                                            : UiPalette::curveAmber.withAlpha (active ? 1.0f : 0.85f);
        const auto handle = scene.handles[(size_t) i];
        const auto curvePoint = scene.bandCurvePoints[(size_t) i];

        // A leader line and a dot join the handle to its curve point only when the two lie more
        // than 3 px apart.
        if (handle.getDistanceFrom (curvePoint) > 3.0f)
        {
            g.setColour (colour.withMultipliedAlpha (0.5f));
            g.drawLine ({ curvePoint, handle }, 1.0f);
            g.fillEllipse (curvePoint.x - 2.0f, curvePoint.y - 2.0f, 4.0f, 4.0f);
        }

        // The 34×22 box is centred on the handle. An active handle gets a halo 4 px larger on
        // every side.
        const auto left = handle.x - 17.0f, top = handle.y - 11.0f;

        if (active)
        {
            g.setColour (UiPalette::curveAmber.withAlpha (0.14f));
            g.fillRoundedRectangle (left - 4.0f, top - 4.0f, 42.0f, 30.0f, 7.0f);
        }

        const juce::Rectangle<float> box { left, top, 34.0f, 22.0f };
        g.setColour (UiPalette::handleBox);
        g.fillRoundedRectangle (box, 4.0f);
        g.setColour (colour);
        // A selected band keeps the thicker outline even when it is neither hovered nor dragged.
        g.drawRoundedRectangle (box, 4.0f, active || i == scene.selectedBand ? 1.6f : 1.0f);
        g.setFont (makeUiFont (fonts, 11.5f, true));
        g.drawText (analyserBandNames[i], box, juce::Justification::centred, false);
    }
}

void AnalyserPlotPainter::paintFilterTabs (juce::Graphics& g, const AnalyserPlotScene& scene)
{
    const auto& plot = scene.axes.plot;

    for (int i = 0; i < 2; ++i)
    {
        const auto hz = i == 0 ? scene.filters.hpfHz : scene.filters.lpfHz;
        const bool on = hz > 0.0f;
        const bool active = i == scene.dragFilter || i == scene.hoverFilter;
        // Under global bypass the tab is dimmed to 0.4. Otherwise it is at full strength when on,
        // hovered or dragged, and at 0.65 when off and idle.
        const auto colour = UiPalette::curveGreen.withAlpha (scene.filters.globalBypass ? 0.4f : (on || active ? 1.0f : 0.65f));
        const auto tab = scene.filterTabs[(size_t) i];
        // The 124×40 box is centred on the tab anchor in both directions.
        const auto left = tab.x - 62.0f, top = tab.y - 20.0f;

        g.setColour (colour);
        // A leader runs from the filter's x, 23 px below the plot at the label row, up to just
        // above the tab's box.
        g.drawLine (scene.filterTabFrequencyX[(size_t) i], plot.getBottom() + 23.0f, tab.x, top - 2.0f, 1.0f);

        if (active)
        {
            g.setColour (colour.withMultipliedAlpha (0.13f));
            g.fillRoundedRectangle (left - 3.0f, top - 2.0f, 130.0f, 44.0f, 6.0f);
        }

        const juce::Rectangle<float> box { left, top, 124.0f, 40.0f };
        g.setColour (UiPalette::handleBox);
        g.fillRoundedRectangle (box, 4.0f);
        g.setColour (colour);
        g.drawRoundedRectangle (box, 4.0f, active ? 1.6f : 1.0f);

        // The chevrons sit 52 to 55 px either side of the centre, at the box's mid-height.
        const auto cy = top + 20.0f;
        juce::Path chevrons;
        chevrons.startNewSubPath (tab.x - 52.0f, cy - 3.0f);
        chevrons.lineTo (tab.x - 55.0f, cy);
        chevrons.lineTo (tab.x - 52.0f, cy + 3.0f);
        chevrons.startNewSubPath (tab.x + 52.0f, cy - 3.0f);
        chevrons.lineTo (tab.x + 55.0f, cy);
        chevrons.lineTo (tab.x + 52.0f, cy + 3.0f);
        g.strokePath (chevrons, juce::PathStrokeType (1.2f));

        g.setFont (makeUiFont (fonts, 13.0f, true));
        g.drawText (juce::String (analyserFilterNames[i]) + "  " + (on ? formatFrequency (hz) : juce::String ("OFF")),
                    juce::Rectangle<float> (left + 15.0f, top, 94.0f, 40.0f), juce::Justification::centred, true);
    }
}

void AnalyserPlotPainter::paintExpandedHeader (juce::Graphics& g, const AnalyserPlotScene& scene)
{
    const auto w = scene.bounds.getWidth();
    const auto& plot = scene.axes.plot;
    g.setFont (makeUiFont (fonts, 13.0f, true));
    g.setColour (UiPalette::curveAmber);
    g.drawText ("EQ + FILTER / dB", juce::Rectangle<int> (13, 9, 155, 17), juce::Justification::centredLeft, true);
    g.setColour (UiPalette::curveGreen);
    g.drawText ("OUTPUT / dBFS", juce::Rectangle<int> (w - 170, 9, 155, 17), juce::Justification::centredRight, true);

    // The header shows the first of these that applies: a dragged filter, a hovered filter, a
    // dragged band, a hovered band, the cursor readout, then the character legend. Each case
    // returns after drawing.
    const auto filter = scene.dragFilter >= 0 ? scene.dragFilter : scene.hoverFilter;
    const auto band = scene.dragBand >= 0 ? scene.dragBand : scene.hoverBand;

    if (filter >= 0)
    {
        const auto hz = filter == 0 ? scene.filters.hpfHz : scene.filters.lpfHz;
        g.setColour (UiPalette::curveGreen);
        g.drawText (juce::String (analyserFilterNames[filter]) + "    " + (hz > 0.0f ? formatFrequency (hz) : juce::String ("OFF"))
                        + (scene.filters.slope18 ? "    18 dB/oct" : "    12 dB/oct") + "    Drag left / right   |   Shift: fine",
                    juce::Rectangle<int> (w / 2 - 300, 9, 600, 17), juce::Justification::centred, true);
        return;
    }

    if (band >= 0)
    {
        const auto& b = scene.eq.bands[band];
        auto text = juce::String (analyserBandNames[band]) + "    " + formatFrequency (b.frequencyHz) + "    " + gainText (b.amountDb);

        // Only bands 1 and 2 show a Q, scaled by eqBellQScale for display.
        if (band == 1 || band == 2)
            text << "    Q " << juce::String (b.q * eqBellQScale, 2);

        g.setColour (UiPalette::curveAmber);
        g.drawText (text, juce::Rectangle<int> (w / 2 - 230, 9, 460, 17), juce::Justification::centred, true);
        return;
    }

    const auto current = scene.currentCharacter;

    if (isInPlot (scene.mousePosition, plot) && scene.curves != nullptr)
    {
        // p is the pointer's share of the plot width. position = p · (analyserCurvePoints − 1),
        // and the level is interpolated linearly: position 50.3 takes 70% of sample 50 and 30% of
        // sample 51.
        const auto p = (scene.mousePosition.x - plot.getX()) / plot.getWidth();
        const auto position = juce::jlimit (0.0f, (float) (analyserCurvePoints - 1), p * (float) (analyserCurvePoints - 1));
        const auto i = (int) position;
        // At the right edge, next is clamped to the last sample, so both indices point at it.
        const auto next = juce::jmin (i + 1, analyserCurvePoints - 1);
        const auto& row = (*scene.curves)[(size_t) juce::jlimit (0, 2, current)];
        const auto level = row[(size_t) i] + (row[(size_t) next] - row[(size_t) i]) * (position - (float) i);

        g.setColour (UiPalette::curveGrey);
        g.drawText (formatFrequency (scene.axes.frequencyAtProportion (p)) + "     " + (level >= 0.0f ? "+" : "") + juce::String (level, 1) + " dB",
                    juce::Rectangle<int> (w / 2 - 180, 9, 360, 17), juce::Justification::centred, true);
        return;
    }

    // The legend has one entry, or three when comparing, spaced 116 px and centred. With three,
    // the first line ends at w / 2 − 149.
    const auto entries = scene.compareCurves ? 3 : 1;
    auto x = (float) (w / 2) - 58.0f * (float) entries + 25.0f;

    for (int j = 0; j < entries; ++j, x += 116.0f)
    {
        const auto character = scene.compareCurves ? j : current;
        // When comparing, the current character's entry is amber like its curve, and each other
        // entry takes its own curve colour.
        const auto colour = scene.compareCurves && j != current ? UiPalette::characterCurveColours[(size_t) j] : UiPalette::curveAmber;
        g.setColour (colour);
        g.drawLine (x - 25.0f, 17.0f, x - 7.0f, 17.0f, 1.0f);
        g.drawText (characterNames[character], juce::Rectangle<float> (x, 9.0f, 82.0f, 17.0f), juce::Justification::centredLeft, true);
    }
}
} // namespace rwgl7304::ui
