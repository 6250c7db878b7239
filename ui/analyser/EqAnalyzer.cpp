/*
 * Runs the analyser view's life cycle. It watches itself and its ancestors so that the processor's
 * analyser is on only while the view is shown. While active, a 30 Hz timer re-reads the
 * parameters, drains the processor's spectrum frames, lets the spectrum decay, and picks a full or
 * plot-only repaint. curvesDirty and spectrumDirty are shared between the tick, the parameter
 * refresh, resizing and painting, and say what must be recomputed or redrawn. Pointer input goes
 * to the handle editor through EditorHost, which calls back for refreshes and the end of a drag.
 * Each paint hands a scene snapshot to the painter.
 */
#include "EqAnalyzer.h"
#include "dsp/eq/EqResponse.h"
#include "dsp/primitives/ToleranceComparison.h"
#include "processor/PluginProcessor.h"

#include <cmath>

namespace rwgl7304::ui
{
namespace
{
const char* const compactTooltip = "Click to open the EQ workspace";
const char* const expandedTooltip = "Drag EQ: frequency / gain. Wheel on LMF/HMF: Q. Drag HPF/LPF tabs horizontally. "
                                    "Use the buttons below for ON/OFF and slope; click a frequency to type. Shift: fine.";

// Band values are compared with the tolerance of approximatelyEqual, so tiny float jitter does not
// force a curve recompute.
bool differs (float a, float b) noexcept { return ! approximatelyEqual (a, b); }

/** Whether the drawn curves differ between two readings of the parameters. */
bool curvesDiffer (const AnalyserParameterValues& a, const AnalyserParameterValues& b) noexcept
{
    // The filter frequencies are compared exactly; a NaN on either side always counts as a change.
    if (! (a.filters.hpfHz == b.filters.hpfHz) || ! (a.filters.lpfHz == b.filters.lpfHz) || a.filters.slope18 != b.filters.slope18
        || a.filters.globalBypass != b.filters.globalBypass)
        return true;

    for (int band = 0; band < 4; ++band)
    {
        const auto& x = a.eq.bands[band];
        const auto& y = b.eq.bands[band];

        if (differs (x.amountDb, y.amountDb) || differs (x.frequencyHz, y.frequencyHz) || differs (x.q, y.q))
            return true;
    }

    return a.eq.mode != b.eq.mode || a.eq.bypass != b.eq.bypass;
}

/** isShowing without asking whether the window is minimised: every component up to the top-level
    one visible, and that one on the desktop. */
bool isVisibleInAWindow (const juce::Component& component) noexcept
{
    // Walks up the parent chain and stops at the first hidden component or at the top level.
    for (auto* c = &component;; c = c->getParentComponent())
    {
        if (! c->isVisible())
            return false;

        // The top-level component counts as shown only when it has a peer, that is, when it is on
        // the desktop.
        if (c->getParentComponent() == nullptr)
            return c->getPeer() != nullptr;
    }
}

/** Ticks between two full checks of the activity in the tick (half a second). */
constexpr int ticksPerWindowCheck = 15;
} // namespace

//==============================================================================
EqAnalyzer::EqAnalyzer (RWGL7304AudioProcessor& p)
    : processor (p), fonts (makeUiFonts()), filterControls (p, &fonts), binding (p.parameterState)
{
    setName ("EQ analyzer");
    setDescription ("Output spectrum and EQ / input filter response. Open to edit HPF, LPF and EQ.");
    setTooltip (compactTooltip);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // The view never takes keyboard focus; keyPressed ignores every key.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    // Opaque, so each paint must cover the whole bounds.
    setOpaque (true);

    addChildComponent (filterControls);
    filterControls.onChange = [this] {
        refreshFromParameters();
        repaint();
    };

    // Reads the parameters once so that the curves and paths exist before the first paint.
    refreshFromParameters();
}

EqAnalyzer::~EqAnalyzer()
{
    // The timer stops first so no tick runs during teardown. The analyser is switched off last,
    // once drags, editors and ancestor listeners are gone.
    stopTimer();
    filterControls.onChange = nullptr;
    filterControls.hideEditors();
    endDrag();
    unwatchAncestors();
    processor.setAnalyserEnabled (false);
}

//==============================================================================
void EqAnalyzer::setExpanded (bool shouldBeExpanded)
{
    endDrag();
    filterControls.hideEditors();
    expanded = shouldBeExpanded;
    filterControls.setVisible (expanded);
    setTooltip (expanded ? expandedTooltip : compactTooltip);
    setMouseCursor (expanded ? juce::MouseCursor::NormalCursor : juce::MouseCursor::PointingHandCursor);
    editor.clearHover();
    // Switching presentation changes the plot area, so the spectrum is redrawn and the curve paths
    // are rebuilt for the new axes.
    spectrumDirty = true;
    rebuildCurvePaths();
    repaint();
}

void EqAnalyzer::setCompareCurves (bool shouldCompare)
{
    if (shouldCompare == compareCurves)
        return;

    compareCurves = shouldCompare;
    // recomputeCurves skips the other characters unless comparing, so turning comparison on must
    // force a recompute to fill their rows.
    curvesDirty = true;
    recomputeCurves();
    repaint();
}

//==============================================================================
void EqAnalyzer::updateActivity (double nowMs)
{
    const bool active = getParentComponent() != nullptr && isShowing();

    // Only a change between active and inactive acts; repeated notifications with no change do
    // nothing.
    if (active == analyserActive)
        return;

    analyserActive = active;
    processor.setAnalyserEnabled (active);
    // Frames from before the switch are dropped, and the hold timer restarts from now so decay
    // does not begin at once.
    clearDisplay();
    spectrumDirty = true;
    lastFrameTimeMs = nowMs;

    if (active)
    {
        // 30 ticks a second; together with ticksPerWindowCheck = 15, the full showing check runs
        // every half second.
        startTimerHz (30);
        repaint();
    }
    else
    {
        stopTimer();
        endDrag();
        filterControls.hideEditors();
    }
}

void EqAnalyzer::unwatchAncestors()
{
    stopWatchingAncestors (*this, watchedAncestors);
}

void EqAnalyzer::watchAncestors()
{
    ui::watchAncestors (*this, *this, watchedAncestors);
}

void EqAnalyzer::visibilityChanged() { updateActivity (now()); }

void EqAnalyzer::parentHierarchyChanged()
{
    // A new parent chain needs new listeners before activity is rechecked.
    watchAncestors();
    updateActivity (now());
}

void EqAnalyzer::componentVisibilityChanged (juce::Component&) { updateActivity (now()); }

void EqAnalyzer::componentParentHierarchyChanged (juce::Component&)
{
    watchAncestors();
    updateActivity (now());
}

void EqAnalyzer::componentBeingDeleted (juce::Component& component)
{
    // A deleted ancestor is dropped from the watch list so that unwatching later never touches it.
    forgetAncestor (watchedAncestors, component);
}

//==============================================================================
void EqAnalyzer::timerCallback()
{
    // One reading of the clock serves the whole tick.
    const auto t = now();

    // isShowing asks the window system whether the window is minimised, a round trip to the X
    // server on Linux; the tick asks it only twice a second. Hiding and removal are seen at once.
    if (! isVisibleInAWindow (*this) || ++ticksSinceWindowCheck >= ticksPerWindowCheck)
    {
        ticksSinceWindowCheck = 0;
        updateActivity (t);
    }

    if (! analyserActive)
        return;

    // Closes a wheel gesture whose pause has run out, using this tick's time.
    editor.endPausedWheelGesture (t);

    // A new spectrum alone redraws only the plot; anything else the whole view.
    bool changed = refreshFromParameters();
    bool spectrumMoved = false;

    const auto generation = processor.prepareGeneration.load();

    // A new prepare generation means the processor was prepared again; the old spectrum is cleared
    // and the whole view is redrawn.
    if (generation != lastPrepareGeneration)
    {
        lastPrepareGeneration = generation;
        clearDisplay();
        spectrumDirty = true;
        changed = true;
    }

    const auto word = processor.analyserEnableWord.load (std::memory_order_relaxed);
    bool gotFrame = false;

    // At most five frames are taken per tick. Frames from an older prepare or enable state are
    // discarded, but they still count toward the five.
    for (int i = 0; i < 5; ++i)
    {
        if (! processor.popAnalyserFrame (incomingFrame))
            break;

        if (incomingFrame.prepareGeneration != generation || incomingFrame.enableWord != word)
            continue;

        const bool moved = processFrame (incomingFrame);
        spectrumDirty = spectrumDirty || moved;
        spectrumMoved = spectrumMoved || moved;
        gotFrame = true;
    }

    // dt is clamped to 0–0.2 s so a stalled timer cannot make the spectrum drop in one jump.
    const auto dt = (float) juce::jlimit (0.0, 0.2, (t - lastTickTimeMs) * 0.001);
    lastTickTimeMs = t;

    if (gotFrame)
        lastFrameTimeMs = t;
    else if (t - lastFrameTimeMs > 6.144e6 / displaySampleRate) // hold for three hops of 2048 samples, then fall
    {
        // Past the hold, which is 128 ms at 48 kHz (6.144e6 / 48000), the spectrum decays by dt,
        // and the result of decay counts as spectrum movement.
        const bool anyAbove = spectrum.decay (dt);
        spectrumDirty = spectrumDirty || anyAbove;
        spectrumMoved = spectrumMoved || anyAbove;
    }

    // Parameter or generation changes repaint everything; a moving spectrum alone repaints only
    // the plot's clip.
    if (changed)
        repaint();
    else if (spectrumMoved)
        repaint (AnalyserPlotPainter::plotClip (getPlotArea()));
}

//==============================================================================
juce::Rectangle<float> EqAnalyzer::getPlotArea() const noexcept
{
    return analyserPlotArea (getLocalBounds().toFloat(), expanded);
}

AnalyserAxes EqAnalyzer::axes() const noexcept
{
    return { getPlotArea(), topFrequency, dbRange };
}

AnalyserLayout EqAnalyzer::layout() const noexcept
{
    return { getLocalBounds().toFloat(), expanded, axes(), displaySampleRate };
}

void EqAnalyzer::resized()
{
    endDrag();
    filterControls.hideEditors();
    // The filter strip sits 2 px above the bottom, 44 px tall, inset 45 px left and 48 px right,
    // with its width never below zero.
    filterControls.setBounds (45, getHeight() - 46, juce::jmax (0, getWidth() - 93), 44);
    spectrumDirty = true;
    // A new size changes the axes, so the paths are rebuilt; the curve levels themselves do not
    // depend on size.
    rebuildCurvePaths();
}

// Repaints so the compact highlight follows the pointer.
void EqAnalyzer::mouseEnter (const juce::MouseEvent&) { repaint(); }

std::unique_ptr<juce::AccessibilityHandler> EqAnalyzer::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (
        *this, juce::AccessibilityRole::button,
        juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press,
                                                [this] {
                                                    // Pressing through accessibility opens the workspace
                                                    // only from the compact view, the same as a mouse
                                                    // click.
                                                    if (! expanded && onOpenRequested != nullptr)
                                                        onOpenRequested();
                                                }));
}

//==============================================================================
bool EqAnalyzer::refreshFromParameters()
{
    const auto read = binding.read();
    // The new reading is compared with the stored values before they are overwritten; an earlier
    // unhandled change stays dirty.
    curvesDirty = curvesDirty || curvesDiffer (read, values);
    values.filters = read.filters;
    filterControls.refresh();
    editor.rememberFilterFrequencies (values.filters);
    values.eq = read.eq;

    const auto rate = processor.analyserSampleRate.load (std::memory_order_relaxed);

    if (! approximatelyEqual (rate, displaySampleRate))
    {
        displaySampleRate = rate;
        topFrequency = analyserTopFrequency (rate);
        curvesDirty = true;
        spectrumDirty = true;
    }

    // Captured before recomputeCurves clears curvesDirty, so the caller still learns that the
    // curves changed.
    const bool result = curvesDirty;

    // Turning on EQ or global bypass while that kind of element is being dragged ends the drag.
    if ((values.eq.bypass && editor.getDragBand() >= 0) || (values.filters.globalBypass && editor.getDragFilter() >= 0))
        endDrag();

    recomputeCurves();
    return result;
}

float EqAnalyzer::curveFrequency (int point) const noexcept
{
    // Point k maps to proportion k / (points − 1): the first point is the left edge and the last
    // is the top frequency.
    return frequencyAtProportion ((float) point / (float) (analyserCurvePoints - 1));
}

void EqAnalyzer::recomputeCurves()
{
    if (! curvesDirty)
        return;

    // The filter response does not depend on the character, so it is computed once and added to
    // each character's curve.
    float filter[analyserCurvePoints];

    for (int k = 0; k < analyserCurvePoints; ++k)
        filter[k] = inputFilterResponseDb (values.filters, displaySampleRate, curveFrequency (k));

    // peak starts at 18 dB, so curves smaller than that still get the scale chosen for 18 dB; only
    // the EQ part, not the filters, can widen it.
    float peak = 18.0f;

    for (int c = 0; c < 3; ++c)
    {
        // Skipped characters keep their previous levels in curveDb; only the drawn ones are
        // refreshed.
        if (c != currentCharacter() && ! compareCurves)
            continue;

        auto settings = values.eq;
        settings.mode = c;

        for (int k = 0; k < analyserCurvePoints; ++k)
        {
            auto e = computeEqResponse (settings, displaySampleRate, curveFrequency (k));
            // Non-finite EQ levels become 0 dB and the rest are held to ±72 dB before the filter
            // response is added.
            e = std::isfinite (e) ? juce::jlimit (-72.0f, 72.0f, e) : 0.0f;
            curveDb[(size_t) c][(size_t) k] = e + filter[k];
            peak = juce::jmax (peak, std::abs (e));
        }
    }

    // The scale holds still under a dragged band and catches up on release.
    if (editor.getDragBand() < 0)
        dbRange = analyserDbRange (peak);

    curvesDirty = false;
    rebuildCurvePaths();
}

void EqAnalyzer::rebuildCurvePaths()
{
    painter.rebuildCurvePaths (curveDb, axes(), currentCharacter(), compareCurves);
}

//==============================================================================
AnalyserPlotScene EqAnalyzer::makeScene() const
{
    AnalyserPlotScene scene;
    scene.bounds = getLocalBounds();
    scene.expanded = expanded;
    scene.axes = axes();
    scene.spectrum = &spectrum;
    scene.spectrumChanged = spectrumDirty;
    scene.curves = &curveDb;
    scene.currentCharacter = currentCharacter();
    scene.compareCurves = compareCurves;
    scene.eq = values.eq;
    scene.filters = values.filters;

    // Handle, curve-point and tab positions are only computed for the expanded view; compact
    // scenes leave them zeroed.
    if (expanded)
    {
        const auto l = layout();
        scene.handles = bandHandlePositions (values, l);

        for (int band = 0; band < 4; ++band)
            scene.bandCurvePoints[(size_t) band] = bandCurvePoint (values, l, band);

        for (int filter = 0; filter < 2; ++filter)
        {
            scene.filterTabs[(size_t) filter] = filterTabPosition (values, l, filter);
            scene.filterTabFrequencyX[(size_t) filter] = l.axes.xForFrequency (filterDisplayFrequency (values.filters, topFrequency, filter));
        }
    }

    scene.mousePosition = editor.getMousePosition();
    scene.hoverBand = editor.getHoverBand();
    scene.dragBand = editor.getDragBand();
    scene.selectedBand = editor.getSelectedBand();
    scene.hoverFilter = editor.getHoverFilter();
    scene.dragFilter = editor.getDragFilter();
    scene.highlighted = isMouseOver (false) || hasKeyboardFocus (true);
    return scene;
}

void EqAnalyzer::paint (juce::Graphics& g)
{
    // spectrumDirty is cleared only when the painter actually painted, so a plot too small to draw
    // keeps the spectrum pending.
    if (painter.paint (g, makeScene()))
        spectrumDirty = false;
}

//==============================================================================
void EqAnalyzer::endDrag() { editor.endDrag(); }

void EqAnalyzer::EditorHost::dragEnded()
{
    // Forces a recompute after a drag so that dbRange, which was held during it, follows the final
    // curves.
    view.curvesDirty = true;
    view.recomputeCurves();
}

void EqAnalyzer::EditorHost::beginUndoTransaction (const juce::String& name) { view.processor.beginUndoTransaction (name); }

void EqAnalyzer::mouseMove (const juce::MouseEvent& e) { editor.mouseMove (e.position); }
void EqAnalyzer::mouseExit (const juce::MouseEvent&) { editor.mouseExit(); }
void EqAnalyzer::mouseUp (const juce::MouseEvent& e) { editor.mouseUp (e.position); }
void EqAnalyzer::mouseDrag (const juce::MouseEvent& e) { editor.mouseDrag (e.position, e.mods.isShiftDown()); }

void EqAnalyzer::mouseDown (const juce::MouseEvent& e)
{
    // In the compact view every click, whatever the button, only requests the workspace.
    if (! expanded)
    {
        if (onOpenRequested != nullptr)
            onOpenRequested();

        return;
    }

    // Only the left button starts edits; other buttons do nothing in the expanded view.
    if (e.mods.isLeftButtonDown())
        editor.mouseDown (e.position);
}

void EqAnalyzer::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.mods.isLeftButtonDown())
        editor.mouseDoubleClick (e.position);
}

void EqAnalyzer::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Shift is passed on so the editor can make the wheel step finer.
    editor.mouseWheelMove (e.position, wheel, e.mods.isShiftDown());
}
} // namespace rwgl7304::ui
