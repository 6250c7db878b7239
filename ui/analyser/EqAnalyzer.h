#pragma once

#include "processor/AnalyserFrame.h"
#include "ui/analyser/AnalyserGeometry.h"
#include "ui/analyser/AnalyserHandleEditor.h"
#include "ui/analyser/AnalyserParameterBinding.h"
#include "ui/analyser/AnalyserPlotPainter.h"
#include "ui/analyser/InputFilterControls.h"
#include "ui/analyser/SpectrumState.h"
#include "ui/look/UiFonts.h"
#include "ui/widgets/AncestorWatch.h"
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
    It switches the processor's analyser on only while it is showing. The view reads the parameters
    through its AnalyserParameterBinding, computes the curves, leaves the pointer edits to its
    AnalyserHandleEditor and the drawing to its AnalyserPlotPainter. Message thread. */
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
    AnalyserLayout layout() const noexcept;
    float frequencyAtProportion (float p) const noexcept { return axes().frequencyAtProportion (p); }

    // Curves and painting.
    bool refreshFromParameters();
    float curveFrequency (int point) const noexcept;
    void recomputeCurves();
    void rebuildCurvePaths();
    int currentCharacter() const noexcept { return (int) values.eq.mode; }
    AnalyserPlotScene makeScene() const;

    /** Hands the editor the view's values and layout and takes its requests. */
    struct EditorHost final : AnalyserHandleEditor::Host
    {
        explicit EditorHost (EqAnalyzer& v) : view (v) {}
        const AnalyserParameterValues& values() const override { return view.values; }
        AnalyserLayout layout() const override { return view.layout(); }
        void refreshFromParameters() override { view.refreshFromParameters(); }
        void dragEnded() override;
        void beginUndoTransaction (const juce::String& name) override;
        void setCursor (juce::MouseCursor::StandardCursorType cursor) override { view.setMouseCursor (cursor); }
        void repaint() override { view.repaint(); }
        double now() const override { return view.now(); }

        EqAnalyzer& view;
    };

    //==============================================================================
    RWGL7304AudioProcessor& processor;
    UiFonts fonts;
    InputFilterControls filterControls;
    SpectrumState spectrum;
    AnalyserFrame incomingFrame {};
    AnalyserParameterBinding binding;
    AnalyserParameterValues values;
    EditorHost editorHost { *this };
    AnalyserHandleEditor editor { binding, editorHost };
    AnalyserPlotPainter painter { fonts };
    AnalyserCurveLevels curveDb {};
    WatchedAncestors watchedAncestors;
    double displaySampleRate = 48000.0;
    double lastFrameTimeMs = 0.0;
    double lastTickTimeMs = 0.0;
    float topFrequency = 20000.0f;
    float dbRange = 18.0f;
    int64_t lastPrepareGeneration = 0;
    int32_t ticksSinceWindowCheck = 0;
    bool expanded = false;
    bool compareCurves = false;
    bool curvesDirty = true;
    bool analyserActive = false;
    bool spectrumDirty = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqAnalyzer)
};
} // namespace rwgl7304::ui
