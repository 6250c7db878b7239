/*
 * Turns mouse input on the expanded analyser into parameter edits. Dragging a band handle moves
 * its frequency and solves a new gain; dragging an input filter tab moves its cutoff. The wheel
 * scales a band's Q, and a double-click toggles a filter or zeroes a band. Each edit runs inside
 * one gesture: beginGesture opens a named host undo transaction and a binding gesture, and
 * endGesture closes both. The host supplies values, layout, time, cursor and repaints, and
 * re-reads parameters before each decision.
 */
#include "AnalyserHandleEditor.h"
#include "dsp/eq/EqResponse.h"
#include "ui/analyser/AnalyserNames.h"
#include "ui/editing/ParameterEdit.h"

#include <cmath>

namespace rwgl7304::ui
{

juce::Point<float> bandCurvePoint (const AnalyserParameterValues& values, const AnalyserLayout& layout, int band) noexcept
{
    const auto& axes = layout.axes;
    // The frequency is capped at the axis top. The height adds the input filters' response, so the
    // handle sits on the combined curve.
    const auto f = juce::jmin (values.eq.bands[band].frequencyHz, axes.topFrequency);
    const auto d = computeEqResponse (values.eq, layout.sampleRate, f) + inputFilterResponseDb (values.filters, layout.sampleRate, f);
    return { axes.xForFrequency (f), axes.yForDb (d) };
}

std::array<juce::Point<float>, 4> bandHandlePositions (const AnalyserParameterValues& values, const AnalyserLayout& layout) noexcept
{
    std::array<juce::Point<float>, 4> curvePoints;

    for (int band = 0; band < 4; ++band)
        curvePoints[(size_t) band] = bandCurvePoint (values, layout, band);

    return placeBandHandles (curvePoints, layout.axes.plot);
}

float filterDisplayFrequency (const InputFilterCurveSettings& filters, float topFrequency, int filter) noexcept
{
    // A switched-off filter (0 Hz or below) is shown at its axis end: the HPF at 20 Hz and the LPF
    // at the top frequency.
    const auto hz = filter == 0 ? (filters.hpfHz > 0.0f ? filters.hpfHz : 20.0f) : (filters.lpfHz > 0.0f ? filters.lpfHz : topFrequency);
    return juce::jmin (hz, topFrequency);
}

juce::Point<float> filterTabPosition (const AnalyserParameterValues& values, const AnalyserLayout& layout, int filter) noexcept
{
    const auto& plot = layout.axes.plot;
    const auto x = layout.axes.xForFrequency (filterDisplayFrequency (values.filters, layout.axes.topFrequency, filter));
    // The tab's x stays 64 px inside each side of the plot; on a plot under 128 px wide it is
    // pinned to the left limit. Its y is fixed at 78 px above the bounds' bottom.
    return { juce::jlimit (plot.getX() + 64.0f, juce::jmax (plot.getX() + 64.0f, plot.getRight() - 64.0f), x),
             layout.bounds.getHeight() - 78.0f };
}

//==============================================================================
AnalyserHandleEditor::AnalyserHandleEditor (const AnalyserParameterBinding& b, Host& h) : binding (b), host (h) {}

juce::String AnalyserHandleEditor::transactionName (AnalyserGesture g)
{
    switch (g.kind)
    {
        case AnalyserGesture::Kind::filter:
            return "Input " + juce::String (analyserFilterNames[g.index]);
        case AnalyserGesture::Kind::bandPoint:
        case AnalyserGesture::Kind::bandQ:
            return "EQ " + juce::String (analyserBandNames[g.index]) + (g.kind == AnalyserGesture::Kind::bandQ ? " Q" : " point");
        case AnalyserGesture::Kind::none:
            break;
    }

    return {};
}

int AnalyserHandleEditor::hitTestHandles (juce::Point<float> p) const noexcept
{
    return hitTestBandHandles (bandHandlePositions (host.values(), host.layout()), p);
}

int AnalyserHandleEditor::hitTestFilterTabs (juce::Point<float> p) const noexcept
{
    const auto& values = host.values();
    const auto layout = host.layout();
    return rwgl7304::ui::hitTestFilterTabs ({ filterTabPosition (values, layout, 0), filterTabPosition (values, layout, 1) }, p);
}

void AnalyserHandleEditor::rememberFilterFrequencies (const InputFilterCurveSettings& filters) noexcept
{
    // Only positive cutoffs are kept, so a double-click that re-enables a filter restores the last
    // cutoff it had.
    if (filters.hpfHz > 0.0f)
        lastHpfHz = filters.hpfHz;

    if (filters.lpfHz > 0.0f)
        lastLpfHz = filters.lpfHz;
}

void AnalyserHandleEditor::clearHover() noexcept
{
    mousePosition = {};
    hoverBand = hoverFilter = -1;
}

//==============================================================================
void AnalyserHandleEditor::beginGesture (AnalyserGesture newGesture)
{
    // Repeated edits of the same gesture, such as several wheel steps on one band, keep the one
    // transaction open.
    if (gesture == newGesture)
        return;

    endGesture();
    host.beginUndoTransaction (transactionName (newGesture));
    gesture = newGesture;
    binding.beginGesture (gesture);
}

void AnalyserHandleEditor::endGesture()
{
    if (gesture.kind == AnalyserGesture::Kind::none)
        return;

    binding.endGesture (gesture);
    gesture = {};
    host.beginUndoTransaction ({});
}

void AnalyserHandleEditor::endPausedWheelGesture (double nowMs)
{
    // After 240 ms with no wheel step, an open Q gesture is closed, so a pause starts a new undo
    // step.
    if (gesture.kind == AnalyserGesture::Kind::bandQ && nowMs - lastWheelTimeMs > 240.0)
        endGesture();
}

void AnalyserHandleEditor::endDrag()
{
    endGesture();
    // dragEnded is reported only when a handle or tab was actually being dragged.
    const bool wasDragging = dragBand >= 0 || dragFilter >= 0;
    dragBand = dragFilter = -1;

    if (wasDragging)
        host.dragEnded();
}

//==============================================================================
void AnalyserHandleEditor::mouseMove (juce::Point<float> position)
{
    const auto expanded = host.layout().expanded;
    mousePosition = position;
    // Hovering happens only when expanded. Tabs are tested unless the input filters are globally
    // bypassed, and handles unless the EQ is bypassed.
    hoverFilter = expanded && ! host.values().filters.globalBypass ? hitTestFilterTabs (position) : -1;
    hoverBand = expanded && ! host.values().eq.bypass ? hitTestHandles (mousePosition) : -1;

    // Resize arrows show over a tab and the normal arrow over empty expanded plot. The pointing
    // hand shows otherwise, including everywhere in the compact view.
    if (hoverFilter >= 0)
        host.setCursor (juce::MouseCursor::LeftRightResizeCursor);
    else if (expanded && hoverBand < 0)
        host.setCursor (juce::MouseCursor::NormalCursor);
    else
        host.setCursor (juce::MouseCursor::PointingHandCursor);

    if (expanded)
        host.repaint();
}

void AnalyserHandleEditor::mouseExit()
{
    hoverFilter = -1;
    mousePosition = {};
    hoverBand = -1;
    host.repaint();
}

void AnalyserHandleEditor::mouseUp (juce::Point<float> position)
{
    endDrag();
    mouseMove (position);
}

void AnalyserHandleEditor::mouseDown (juce::Point<float> position)
{
    endDrag();
    // Re-read first, so hit-tests use current parameter values.
    host.refreshFromParameters();
    const auto& values = host.values();

    // A global filter bypass blocks both tab and handle drags, even while the EQ is active.
    if (values.filters.globalBypass)
        return;

    dragFilter = hitTestFilterTabs (position);

    if (dragFilter >= 0)
    {
        hoverFilter = dragFilter;
        hoverBand = -1;
        const auto& axes = host.layout().axes;
        // dragX accumulates mouse deltas rather than following the pointer, so fine mode can move
        // it slower than the mouse.
        dragX = axes.xForFrequency (filterDisplayFrequency (values.filters, axes.topFrequency, dragFilter));
        mousePosition = lastDragPosition = position;
        host.setCursor (juce::MouseCursor::LeftRightResizeCursor);
    }
    else
    {
        if (values.eq.bypass)
            return;

        dragBand = hitTestHandles (position);

        if (dragBand < 0)
            return;

        hoverBand = selectedBand = dragBand;
        hoverFilter = -1;
        // The gain is kept in dragGainDb because each drag step solves the new gain starting from
        // the previous one.
        dragGainDb = values.eq.bands[dragBand].amountDb;
        dragX = host.layout().axes.xForFrequency (values.eq.bands[dragBand].frequencyHz);
        lastDragPosition = mousePosition = position;
        host.setCursor (juce::MouseCursor::DraggingHandCursor);
    }

    host.repaint();
}

void AnalyserHandleEditor::mouseDrag (juce::Point<float> position, bool fine)
{
    // Nothing is edited unless a press picked a target and the view is expanded.
    if ((dragBand < 0 && dragFilter < 0) || ! host.layout().expanded)
        return;

    host.refreshFromParameters();

    if (host.values().filters.globalBypass)
    {
        endDrag();
        return;
    }

    if (dragFilter >= 0)
        dragFilterTab (position, fine);
    else if (dragBand >= 0)
        dragBandHandle (position, fine);
}

void AnalyserHandleEditor::dragFilterTab (juce::Point<float> position, bool fine)
{
    // Fine mode scales motion by 0.2, so a 10 px mouse move shifts the tab by 2 px.
    const auto factor = fine ? 0.2f : 1.0f;
    const auto previous = lastDragPosition;
    mousePosition = lastDragPosition = position;
    const auto dx = (position.x - previous.x) * factor;

    if (std::abs (dx) < 0.001f)
        return;

    const auto axes = host.layout().axes;
    // The HPF moves within 20..400 Hz and the LPF within 3000..20000 Hz, each capped at the axis
    // top. If the top is below the low end, the tab stays put.
    const auto low = dragFilter == 0 ? 20.0f : 3000.0f;
    const auto high = juce::jmin (axes.topFrequency, dragFilter == 0 ? 400.0f : 20000.0f);
    const auto x = juce::jlimit (axes.xForFrequency (low), juce::jmax (axes.xForFrequency (low), axes.xForFrequency (high)), dragX + dx);

    if (std::abs (x - dragX) < 0.001f)
        return;

    dragX = x;
    const auto& plot = axes.plot;
    // Converting back through the plot proportion and clamping again keeps rounding at the ends
    // inside the range.
    const auto f = juce::jlimit (low, juce::jmax (low, high), axes.frequencyAtProportion ((x - plot.getX()) / plot.getWidth()));
    auto* parameter = binding.filter (dragFilter);

    // A gesture opens only when the write would change the parameter, so a drag that moves nothing
    // records nothing.
    if (wouldChange (parameter, f))
    {
        beginGesture ({ AnalyserGesture::Kind::filter, dragFilter });
        writeIfChanged (parameter, f);
        host.refreshFromParameters();
    }

    host.repaint();
}

void AnalyserHandleEditor::dragBandHandle (juce::Point<float> position, bool fine)
{
    const auto& values = host.values();

    if (values.eq.bypass)
    {
        endDrag();
        return;
    }

    const auto band = dragBand;
    const auto factor = fine ? 0.2f : 1.0f;
    const auto dx = (position.x - lastDragPosition.x) * factor;
    const auto dy = (position.y - lastDragPosition.y) * factor;
    mousePosition = lastDragPosition = position;

    if (std::hypot (dx, dy) < 0.001f)
        return;

    const auto layout = host.layout();
    const auto& axes = layout.axes;
    const auto& plot = axes.plot;
    auto* frequencyParameter = binding.frequency (band);
    auto* gainParameter = binding.amount (band);
    auto f = values.eq.bands[band].frequencyHz;

    // Horizontal motion moves the frequency within the parameter's own range, capped at the axis
    // top. With no frequency parameter, f keeps the band's current value.
    if (std::abs (dx) > 0.001f && frequencyParameter != nullptr)
    {
        const auto range = frequencyParameter->getNormalisableRange();
        const auto lowX = axes.xForFrequency (range.start);
        const auto highX = juce::jmax (lowX, axes.xForFrequency (juce::jmin (axes.topFrequency, range.end)));
        dragX = juce::jlimit (lowX, highX, dragX + dx);
        f = axes.frequencyAtProportion ((dragX - plot.getX()) / plot.getWidth());
    }

    auto settings = values.eq;
    settings.bands[band].amountDb = dragGainDb;
    settings.bands[band].frequencyHz = f;
    const auto gainRange = gainParameter != nullptr ? gainParameter->getNormalisableRange().getRange() : juce::Range<float> (-12.0f, 12.0f);
    // Vertical motion becomes a dB change on the curve scale: with dbRange 18 on a 360 px plot,
    // moving up 10 px asks for +1 dB.
    const auto g = solveBandGain (settings, band, 2.0f * axes.dbRange * -dy / plot.getHeight(), layout.sampleRate, axes.topFrequency, gainRange);
    dragGainDb = g;

    if (wouldChange (gainParameter, g) || wouldChange (frequencyParameter, f))
    {
        beginGesture ({ AnalyserGesture::Kind::bandPoint, band });
        writeIfChanged (frequencyParameter, f);
        writeIfChanged (gainParameter, g);
        host.refreshFromParameters();
    }

    host.repaint();
}

void AnalyserHandleEditor::mouseWheelMove (juce::Point<float> position, const juce::MouseWheelDetails& wheel, bool fine)
{
    if (! host.layout().expanded || wheel.isInertial || dragBand >= 0 || dragFilter >= 0 || std::abs (wheel.deltaY) < 1.0e-4f)
        return;

    host.refreshFromParameters();

    if (host.values().eq.bypass)
        return;

    const auto band = hitTestHandles (position);

    if (band < 0 || binding.q (band) == nullptr)
        return;

    auto* parameter = binding.q (band);
    const auto q = parameter->convertFrom0to1 (parameter->getValue());
    // One wheel step (deltaY clamped to ±1) multiplies Q by e^2, about 7.4, or by about 1.49 in
    // fine mode. A negative step divides by the same factor.
    const auto newQ = q * std::exp (juce::jlimit (-1.0f, 1.0f, wheel.deltaY) * 2.0f * (fine ? 0.2f : 1.0f));

    if (! wouldChange (parameter, newQ))
        return;

    beginGesture ({ AnalyserGesture::Kind::bandQ, band });
    writeIfChanged (parameter, newQ);
    hoverBand = selectedBand = band;
    mousePosition = position;
    // endPausedWheelGesture measures its 240 ms pause from this time.
    lastWheelTimeMs = host.now();
    host.refreshFromParameters();
    host.repaint();
}

void AnalyserHandleEditor::mouseDoubleClick (juce::Point<float> position)
{
    endDrag();
    host.refreshFromParameters();

    if (! host.layout().expanded)
        return;

    const auto& values = host.values();
    const auto tab = values.filters.globalBypass ? -1 : hitTestFilterTabs (position);

    if (tab >= 0)
    {
        beginGesture ({ AnalyserGesture::Kind::filter, tab });
        const auto hz = tab == 0 ? values.filters.hpfHz : values.filters.lpfHz;
        // An active cutoff is written as 0, switching the filter off. A filter that is off gets
        // back its last remembered cutoff.
        writeIfChanged (binding.filter (tab), hz > 0.0f ? 0.0f : (tab == 0 ? lastHpfHz : lastLpfHz));
        // Closing the gesture straight away makes the toggle an undo step of its own.
        endDrag();
        host.refreshFromParameters();
        mouseMove (position);
    }
    else if (! values.eq.bypass)
    {
        const auto band = hitTestHandles (position);

        // Resets the band's gain to 0 dB, and does nothing if it is already there.
        if (band < 0 || ! wouldChange (binding.amount (band), 0.0f))
            return;

        beginGesture ({ AnalyserGesture::Kind::bandPoint, band });
        writeIfChanged (binding.amount (band), 0.0f);
        endDrag();
        host.refreshFromParameters();
    }

    host.repaint();
}
} // namespace rwgl7304::ui
