#pragma once

#include "dsp/eq/EqEngine.h"
#include "processor/AnalyserFrame.h"
#include "ui/analyser/AnalyserGeometry.h"
#include "ui/analyser/AnalyserResponse.h"
#include "ui/analyser/InputFilterControls.h"
#include "ui/analyser/SpectrumState.h"
#include "ui/look/UiFonts.h"
#include "processor/PluginProcessorFwd.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

namespace rwgl7304::ui
{
/** The analyser view: the output spectrum with the input filters' and the equaliser's response.
    Compact on the main panel (a click asks to open the EQ workspace); expanded in the workspace,
    with scales, band handles to drag, a Q wheel on the bell bands, filter tabs and the filter strip.
    It switches the processor's analyser on only while it is showing. Message thread. */
class EqAnalyzer : public juce::Component,
                   public juce::Timer,
                   private juce::ComponentListener,
                   public juce::SettableTooltipClient
{
public:
    explicit EqAnalyzer (RWGL7304AudioProcessor& processor);
    ~EqAnalyzer() override;

    /** Set by the main panel: called when the compact view is clicked or pressed. */
    std::function<void()> onOpenRequested;

    /** The main panel's switch between the compact and the expanded presentation: ends any drag,
        closes the typed entries, shows the filter strip only when expanded, sets tooltip and cursor. */
    void setExpanded (bool shouldBeExpanded);
    bool isExpanded() const noexcept { return expanded; }

    /** Draws the other two EQ characters' curves as well (dashed; expanded only). */
    void setCompareCurves (bool shouldCompare);
    bool getCompareCurves() const noexcept { return compareCurves; }

    /** Ends a drag or wheel gesture and closes its undo step. */
    void endDrag();

    InputFilterControls& getFilterControls() noexcept { return filterControls; }

    /** The millisecond clock the view times its wheel gestures, spectrum hold and decay with;
        juce::Time::getMillisecondCounterHiRes unless replaced. */
    std::function<double()> clock;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    friend struct EqAnalyzerTestAccess;

    // Activity and frames.
    void updateActivity (double nowMs);
    void watchAncestors();
    void unwatchAncestors();
    bool processFrame (const AnalyserFrame& frame) noexcept { return spectrum.processFrame (frame); }
    void clearDisplay() noexcept { spectrum.clearDisplay(); }
    double now() const { return clock != nullptr ? clock() : juce::Time::getMillisecondCounterHiRes(); }

    void componentVisibilityChanged (juce::Component&) override;
    void componentParentHierarchyChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component& component) override;

    // Geometry.
    juce::Rectangle<float> getPlotArea() const noexcept;
    AnalyserAxes axes() const noexcept;
    float frequencyAtProportion (float p) const noexcept { return axes().frequencyAtProportion (p); }
    float xForFrequency (float hz) const noexcept { return axes().xForFrequency (hz); }
    float yForDb (float dB) const noexcept { return axes().yForDb (dB); }

    // Painting.
    void paintBackground (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Rectangle<float> plot);
    void paintGrid (juce::Graphics& g, juce::Rectangle<float> plot);
    void paintHeader (juce::Graphics& g, juce::Rectangle<float> plot);
    void paintSpectrum (juce::Graphics& g, juce::Rectangle<float> plot);
    void paintCurves (juce::Graphics& g);
    void paintBandHandles (juce::Graphics& g);
    void paintFilterTabs (juce::Graphics& g);
    void paintExpandedHeader (juce::Graphics& g, juce::Rectangle<float> plot);

    // Curves.
    bool refreshFromParameters();
    InputFilterCurveSettings filterCurveSettings() const noexcept;
    float inputFilterResponseDb (float hz) const noexcept;
    float curveFrequency (int point) const noexcept;
    void recomputeCurves();
    void rebuildCurvePaths();

    // Handles, tabs and edits.
    juce::Point<float> bandCurvePoint (int band) const noexcept;
    std::array<juce::Point<float>, 4> getHandlePositions() const noexcept;
    int hitTestHandles (juce::Point<float> p) const noexcept;
    float getFilterDisplayFrequency (int filter) const noexcept;
    juce::Point<float> getFilterTabPosition (int filter) const noexcept;
    int hitTestFilterTabs (juce::Point<float> p) const noexcept;
    float solveBandGain (const EqSettings& settings, int band, float changeDb) const noexcept;
    void dragFilterTab (const juce::MouseEvent& e);
    void dragBandHandle (const juce::MouseEvent& e);
    void beginFilterGesture (int filter);
    void beginBandGesture (int band, bool isQ);
    void endGestures();
    static bool wouldChange (const juce::RangedAudioParameter* parameter, float value) noexcept;
    static void setIfChanged (juce::RangedAudioParameter* parameter, float value);

    //==============================================================================
    RWGL7304AudioProcessor& processor;
    UiFonts fonts;
    InputFilterControls filterControls;
    SpectrumState spectrum;
    AnalyserFrame incomingFrame {};
    EqSettings eqSettings {};
    juce::Image backgroundCache;
    juce::Rectangle<int> cachedBounds;
    bool cachedExpanded = false;
    float cachedDbRange = 0.0f;
    float cachedTopFrequency = 0.0f;
    int64_t backgroundBuildCount = 0;
    float curveDb[3][analyserCurvePoints] {};
    juce::Path curvePaths[3];
    juce::Path dashedCurvePaths[3];
    juce::Path spectrumLine;
    juce::Path spectrumFill;
    std::vector<juce::WeakReference<juce::Component>> watchedAncestors;
    juce::RangedAudioParameter* amountParams[4] {};
    juce::RangedAudioParameter* frequencyParams[4] {};
    juce::RangedAudioParameter* qParams[4] {};
    juce::RangedAudioParameter* filterParams[2] {};
    float hpfHz = 0.0f, lpfHz = 0.0f;
    float lastHpfHz = 80.0f, lastLpfHz = 12000.0f;
    juce::Point<float> mousePosition;
    juce::Point<float> lastDragPosition;
    float dragGainDb = 0.0f;
    float dragX = 0.0f;
    double lastWheelTimeMs = 0.0;
    int32_t selectedBand = -1, hoverBand = -1, dragBand = -1, gestureBand = -1;
    int32_t hoverFilter = -1, dragFilter = -1, gestureFilter = -1;
    bool gestureIsQ = false;
    bool slope18 = false;
    bool globalBypass = false;
    double displaySampleRate = 48000.0;
    double lastFrameTimeMs = 0.0;
    double lastTickTimeMs = 0.0;
    float topFrequency = 20000.0f;
    float dbRange = 18.0f;
    int64_t lastPrepareGeneration = 0;
    int32_t currentCharacter = 0;
    bool expanded = false;
    bool compareCurves = false;
    bool curvesDirty = true;
    bool analyserActive = false;
    bool spectrumDirty = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqAnalyzer)
};
} // namespace rwgl7304::ui
