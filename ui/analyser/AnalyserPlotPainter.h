#pragma once

#include "dsp/eq/EqEngine.h"
#include "ui/analyser/AnalyserGeometry.h"
#include "ui/analyser/AnalyserResponse.h"
#include "ui/analyser/SpectrumState.h"
#include "ui/look/UiFonts.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

namespace rwgl7304::ui
{
/** The drawn curve of each EQ character in dB (EQ and input filters), at analyserCurvePoints
    frequencies from 20 Hz to the top of the axis. */
using AnalyserCurveLevels = std::array<std::array<float, analyserCurvePoints>, 3>;

/** Everything one paint of the analyser shows, in the view's coordinates. Plain values; the
    pointers must stay valid during the paint. */
struct AnalyserPlotScene
{
    juce::Rectangle<int> bounds; ///< the view's local bounds
    bool expanded = false;
    AnalyserAxes axes; ///< its plot lies inside bounds
    const SpectrumState* spectrum = nullptr;
    bool spectrumChanged = true; ///< the spectrum or the plot changed since the last paint
    const AnalyserCurveLevels* curves = nullptr;
    int currentCharacter = 0;
    bool compareCurves = false;
    EqSettings eq; ///< for the band texts; bypassed greys the handles
    InputFilterCurveSettings filters;

    // Expanded only: the band handles with their curve points and the filter tabs with the x
    // their lines point at.
    std::array<juce::Point<float>, 4> handles {};
    std::array<juce::Point<float>, 4> bandCurvePoints {};
    std::array<juce::Point<float>, 2> filterTabs {};
    std::array<float, 2> filterTabFrequencyX {};

    // The pointer: -1 for no band or filter.
    juce::Point<float> mousePosition;
    int hoverBand = -1, dragBand = -1, selectedBand = -1;
    int hoverFilter = -1, dragFilter = -1;
    bool highlighted = false; ///< compact: under the pointer or focused
};

/** Paints the analyser from a scene: background and grid (kept as an image while their look stays),
    header, spectrum, response curves and, expanded, the filter markers, crosshair, band handles
    and filter tabs. Keeps the paths it builds between paints. Message thread. */
class AnalyserPlotPainter
{
public:
    /** fonts must outlive the painter. */
    explicit AnalyserPlotPainter (const UiFonts& fonts);

    /** The pixels of a plot that the spectrum and the curves are drawn in (and clipped to): what a
        new spectrum alone changes. */
    static juce::Rectangle<int> plotClip (juce::Rectangle<float> plot) noexcept;

    /** Paints the scene; false (nothing painted) while the plot is under 10 px either way. */
    bool paint (juce::Graphics& g, const AnalyserPlotScene& scene);

    /** Builds the curve paths for the plot of axes: the current character's, and while comparing
        the other two as dashes. */
    void rebuildCurvePaths (const AnalyserCurveLevels& curves, const AnalyserAxes& axes, int currentCharacter, bool compareCurves);

    const juce::Path& getCurvePath (int character) const noexcept { return curvePaths[character]; }
    const juce::Path& getDashedCurvePath (int character) const noexcept { return dashedCurvePaths[character]; }

    /** How often the background image was drawn. */
    int64_t getBackgroundBuildCount() const noexcept { return backgroundBuildCount; }

private:
    void paintBackground (juce::Graphics& g, const AnalyserPlotScene& scene);
    void paintGrid (juce::Graphics& g, const AnalyserPlotScene& scene);
    void paintHeader (juce::Graphics& g, const AnalyserPlotScene& scene);
    void paintExpandedHeader (juce::Graphics& g, const AnalyserPlotScene& scene);
    void paintSpectrum (juce::Graphics& g, const AnalyserPlotScene& scene);
    void paintCurves (juce::Graphics& g, const AnalyserPlotScene& scene);
    void paintFilterMarkers (juce::Graphics& g, const AnalyserPlotScene& scene);
    void paintBandHandles (juce::Graphics& g, const AnalyserPlotScene& scene);
    void paintFilterTabs (juce::Graphics& g, const AnalyserPlotScene& scene);

    const UiFonts& fonts;
    juce::Image backgroundCache;
    juce::Rectangle<int> cachedBounds;
    bool cachedExpanded = false;
    float cachedDbRange = 0.0f;
    float cachedTopFrequency = 0.0f;
    int64_t backgroundBuildCount = 0;
    juce::Path curvePaths[3];
    juce::Path dashedCurvePaths[3];
    juce::Path spectrumLine;
    juce::Path spectrumFill;
};
} // namespace rwgl7304::ui
