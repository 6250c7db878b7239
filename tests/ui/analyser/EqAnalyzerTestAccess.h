/*
 * Wraps a reference to an EqAnalyzer and forwards to its members. Some calls read the view
 * directly, and others go through the free layout and response functions with the view's values
 * and layout, so tests get the same positions and responses the view draws. It keeps no state of
 * its own and must not outlive the view it refers to.
 */
#pragma once

// Reaches into the analyser view for the tests: its state and its private steps.

#include "ui/analyser/EqAnalyzer.h"

namespace rwgl7304::ui
{
struct EqAnalyzerTestAccess
{
    explicit EqAnalyzerTestAccess (EqAnalyzer& v) : view (v) {}

    SpectrumState& spectrum() { return view.spectrum; }
    juce::Rectangle<float> plot() const { return view.getPlotArea(); }
    AnalyserAxes axes() const { return view.axes(); }
    // Positions are computed on each call from the values the view last refreshed.
    std::array<juce::Point<float>, 4> handles() const { return bandHandlePositions (view.values, view.layout()); }
    juce::Point<float> tab (int filter) const { return filterTabPosition (view.values, view.layout(), filter); }
    juce::Point<float> bandCurvePoint (int band) const { return rwgl7304::ui::bandCurvePoint (view.values, view.layout(), band); }
    // Returns refreshFromParameters' result, which tests expect to be true after parameter writes
    // that change the view.
    bool refresh() { return view.refreshFromParameters(); }
    float filterResponseDb (float hz) const { return inputFilterResponseDb (view.values.filters, view.displaySampleRate, hz); }
    // character picks one of the curve sets, and point is an index along that curve.
    float curveDb (int character, int point) const { return view.curveDb[(size_t) character][(size_t) point]; }
    float curveFrequency (int point) const { return view.curveFrequency (point); }

    int64_t backgroundBuildCount() const { return view.painter.getBackgroundBuildCount(); }
    bool analyserActive() const { return view.analyserActive; }
    bool timerRunning() const { return view.isTimerRunning(); }
    float dbRange() const { return view.dbRange; }
    float topFrequency() const { return view.topFrequency; }
    int hoverBand() const { return view.editor.getHoverBand(); }
    int dragBand() const { return view.editor.getDragBand(); }
    int dragFilter() const { return view.editor.getDragFilter(); }
    int gestureBand() const
    {
        // Only band point and band Q gestures report their band; any other kind gives -1.
        const auto gesture = view.editor.getGesture();
        return gesture.kind == AnalyserGesture::Kind::bandPoint || gesture.kind == AnalyserGesture::Kind::bandQ ? gesture.index : -1;
    }
    bool curvePathsEmpty() const { return view.painter.getCurvePath (view.currentCharacter()).isEmpty(); }
    bool dashedPathEmpty (int character) const { return view.painter.getDashedCurvePath (character).isEmpty(); }
    const EqSettings& eqSettings() const { return view.values.eq; }
    double displaySampleRate() const { return view.displaySampleRate; }

    EqAnalyzer& view;
};
} // namespace rwgl7304::ui
