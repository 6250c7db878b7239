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
    std::array<juce::Point<float>, 4> handles() const { return view.getHandlePositions(); }
    juce::Point<float> tab (int filter) const { return view.getFilterTabPosition (filter); }
    juce::Point<float> bandCurvePoint (int band) const { return view.bandCurvePoint (band); }
    bool refresh() { return view.refreshFromParameters(); }
    float filterResponseDb (float hz) const { return view.inputFilterResponseDb (hz); }
    float curveDb (int character, int point) const { return view.curveDb[character][point]; }
    float curveFrequency (int point) const { return view.curveFrequency (point); }

    int64_t backgroundBuildCount() const { return view.backgroundBuildCount; }
    bool analyserActive() const { return view.analyserActive; }
    bool timerRunning() const { return view.isTimerRunning(); }
    float dbRange() const { return view.dbRange; }
    float topFrequency() const { return view.topFrequency; }
    int hoverBand() const { return view.hoverBand; }
    int dragBand() const { return view.dragBand; }
    int dragFilter() const { return view.dragFilter; }
    int gestureBand() const { return view.gestureBand; }
    bool curvePathsEmpty() const { return view.curvePaths[view.currentCharacter].isEmpty(); }
    bool dashedPathEmpty (int character) const { return view.dashedCurvePaths[character].isEmpty(); }
    const EqSettings& eqSettings() const { return view.eqSettings; }
    double displaySampleRate() const { return view.displaySampleRate; }

    EqAnalyzer& view;
};
} // namespace rwgl7304::ui
