// The analyser's response curves, band handles, filter tabs and the edits made on them.
#include "EqAnalyzer.h"
#include "dsp/eq/EqResponse.h"
#include "processor/ParameterChange.h"
#include "processor/ParameterIds.h"
#include "processor/ParameterReaders.h"
#include "processor/PluginProcessor.h"
#include "ui/analyser/EqBandParameterIds.h"
#include "ui/analyser/FrequencyText.h"
#include "ui/look/UiPalette.h"

#include <cmath>

namespace rwgl7304::ui
{
namespace
{
// Indexed by band, in the same order as the parameter tables; used for handle labels, the header
// readout and undo transaction names.
const char* const bandNames[4] = { "LF", "LMF", "HMF", "HF" };
const char* const filterNames[2] = { "HPF", "LPF" };
const char* const characterNames[3] = { "NOBLE", "CONSOLE", "PURE" };
// Passed as the fallback to readFloatParameter when a band's frequency is read.
const float bandDefaultHz[4] = { 70.0f, 470.0f, 2700.0f, 10000.0f };

// A stored Q parameter is divided by this before it goes into EqSettings and multiplied back for
// the header readout: a stored 0.71 becomes q 1.0, and a stored 1.42 becomes q 2.0.
constexpr float bellQScale = 0.71f;

// Dirty checks use approximate equality, so float noise in a re-read parameter does not force the
// curves to be rebuilt.
bool differs (float a, float b) noexcept { return ! approximatelyEqual (a, b); }

juce::String gainText (float dB)
{
    // Values within ±0.025 dB are snapped to zero, so a tiny negative gain reads as 0.0 dB rather
    // than with a minus sign; positive values get an explicit "+", e.g. 3.04 gives "+3.0 dB".
    if (std::abs (dB) < 0.025f)
        dB = 0.0f;

    return (dB > 0.0f ? "+" : "") + juce::String (dB, 1) + " dB";
}
} // namespace

//==============================================================================
bool EqAnalyzer::refreshFromParameters()
{
    const auto& state = processor.parameterState;
    EqSettings s;
    // The mode indexes curveDb, curvePaths and characterNames, so it is clamped to 0..2. Global
    // bypass is folded into the EQ bypass below, so either one bypasses the band curves.
    const auto mode = juce::jlimit (0, 2, readIntParameter (state, ParameterIds::eqMode, 0));
    const auto global = readBoolParameter (state, ParameterIds::globalBypass, false);
    s.mode = mode;
    s.bypass = readBoolParameter (state, ParameterIds::eqBypass, false) || global;

    const auto hpf = readFloatParameter (state, ParameterIds::inputHpfHz, 0.0f);
    const auto lpf = readFloatParameter (state, ParameterIds::inputLpfHz, 0.0f);
    const auto slope = readIntParameter (state, ParameterIds::inputFilterSlope, 0);

    // A dirty flag that is already set stays set. A nonzero slope is treated as the 18 dB/oct
    // setting, which the header shows.
    if (! curvesDirty)
        curvesDirty = ! (hpf == hpfHz) || ! (lpf == lpfHz) || (slope != 0) != slope18 || global != globalBypass;

    globalBypass = global;
    slope18 = slope != 0;
    hpfHz = hpf;
    lpfHz = lpf;

    filterControls.refresh();

    // The last nonzero frequencies are kept so that a double-click on an OFF tab can switch the
    // filter back on at its previous value.
    if (hpfHz > 0.0f)
        lastHpfHz = hpfHz;

    if (lpfHz > 0.0f)
        lastLpfHz = lpfHz;

    for (int band = 0; band < 4; ++band)
    {
        auto& b = s.bands[band];
        b.amountDb = readFloatParameter (state, EqBandParameterIds::amount[band], 0.0f);
        b.frequencyHz = readFloatParameter (state, EqBandParameterIds::frequency[band], bandDefaultHz[band]);
        // Bands with no Q parameter (LF and HF) use q 1.0.
        b.q = EqBandParameterIds::q[band] != nullptr ? readFloatParameter (state, EqBandParameterIds::q[band], bellQScale) / bellQScale : 1.0f;

        const auto& old = eqSettings.bands[band];
        curvesDirty = curvesDirty || differs (b.amountDb, old.amountDb) || differs (b.frequencyHz, old.frequencyHz)
                      || differs (b.q, old.q);
    }

    curvesDirty = curvesDirty || s.mode != eqSettings.mode || s.bypass != eqSettings.bypass;
    eqSettings = s;
    currentCharacter = mode;

    // A change in the analyser sample rate moves the top of the frequency axis, so both the curves
    // and the spectrum must be redrawn.
    const auto rate = processor.analyserSampleRate.load (std::memory_order_relaxed);

    if (! approximatelyEqual (rate, displaySampleRate))
    {
        displaySampleRate = rate;
        topFrequency = analyserTopFrequency (rate);
        curvesDirty = true;
        spectrumDirty = true;
    }

    // Captured before recomputeCurves clears curvesDirty, so callers learn whether anything
    // changed.
    const bool result = curvesDirty;

    // If the band or filter under an active drag becomes bypassed, the drag and its gestures are
    // ended here.
    if ((s.bypass && dragBand >= 0) || (globalBypass && dragFilter >= 0))
        endDrag();

    recomputeCurves();
    return result;
}

InputFilterCurveSettings EqAnalyzer::filterCurveSettings() const noexcept
{
    return { hpfHz, lpfHz, slope18, globalBypass };
}

float EqAnalyzer::inputFilterResponseDb (float hz) const noexcept
{
    return rwgl7304::ui::inputFilterResponseDb (filterCurveSettings(), displaySampleRate, hz);
}

float EqAnalyzer::curveFrequency (int point) const noexcept
{
    // Maps a point index onto a 0..1 proportion of the plot width: point 0 is the left edge and
    // point analyserCurvePoints - 1 is the right edge. The x positions in rebuildCurvePaths use
    // the same spacing.
    return frequencyAtProportion ((float) point / (float) (analyserCurvePoints - 1));
}

void EqAnalyzer::recomputeCurves()
{
    if (! curvesDirty)
        return;

    // The input filter response is the same for every character, so it is computed once and added
    // to each curve.
    float filter[analyserCurvePoints];

    for (int k = 0; k < analyserCurvePoints; ++k)
        filter[k] = inputFilterResponseDb (curveFrequency (k));

    // Starting at 18 dB keeps the scale from shrinking below what analyserDbRange gives for an 18
    // dB peak.
    float peak = 18.0f;

    // Only the current character is computed unless curves are being compared; rows that are
    // skipped keep stale values but are not turned into paths either.
    for (int c = 0; c < 3; ++c)
    {
        if (c != currentCharacter && ! compareCurves)
            continue;

        auto settings = eqSettings;
        settings.mode = c;

        for (int k = 0; k < analyserCurvePoints; ++k)
        {
            auto e = computeEqResponse (settings, displaySampleRate, curveFrequency (k));
            // A non-finite response is drawn as 0 dB and a finite one is clamped to ±72 dB, so one
            // bad point cannot break the path or the scale. The peak counts the EQ part only, not
            // the filter part.
            e = std::isfinite (e) ? juce::jlimit (-72.0f, 72.0f, e) : 0.0f;
            curveDb[c][k] = e + filter[k];
            peak = juce::jmax (peak, std::abs (e));
        }
    }

    // The scale holds still under a dragged band and catches up on release.
    if (dragBand < 0)
        dbRange = analyserDbRange (peak);

    curvesDirty = false;
    rebuildCurvePaths();
}

void EqAnalyzer::rebuildCurvePaths()
{
    const auto plot = getPlotArea();

    for (int c = 0; c < 3; ++c)
    {
        curvePaths[c].clear();
        dashedCurvePaths[c].clear();

        // An empty plot area leaves every path empty.
        if (plot.getWidth() <= 0.0f || plot.getHeight() <= 0.0f || (c != currentCharacter && ! compareCurves))
            continue;

        for (int k = 0; k < analyserCurvePoints; ++k)
        {
            const juce::Point<float> point { plot.getX() + (float) k * plot.getWidth() / (float) (analyserCurvePoints - 1),
                                             yForDb (curveDb[c][k]) };

            if (k == 0)
                curvePaths[c].startNewSubPath (point);
            else
                curvePaths[c].lineTo (point);
        }

        // Non-current characters get a dashed outline path; paintCurves fills it rather than
        // stroking it, because createDashedStroke already produces the stroke shape.
        if (c != currentCharacter)
        {
            const float dashes[] = { 5.0f, 4.0f };
            juce::PathStrokeType (1.2f).createDashedStroke (dashedCurvePaths[c], curvePaths[c], dashes, 2);
        }
    }
}

//==============================================================================
void EqAnalyzer::paintCurves (juce::Graphics& g)
{
    // The curve is faded under global bypass, or when the EQ is bypassed and both filters are off,
    // so that nothing is shaping the sound.
    const bool faded = globalBypass || (eqSettings.bypass && hpfHz <= 0.0f && lpfHz <= 0.0f);

    if (expanded && compareCurves)
    {
        // The other two characters are found by modulo: with current character 2, these are 0 and
        // 1.
        for (const auto c : { (currentCharacter + 1) % 3, (currentCharacter + 2) % 3 })
        {
            g.setColour (UiPalette::characterCurveColours[(size_t) c].withAlpha (0.74f));
            g.fillPath (dashedCurvePaths[c]);
        }
    }

    const auto& path = curvePaths[juce::jlimit (0, 2, (int) currentCharacter)];
    g.setColour (UiPalette::curveAmber.withAlpha (faded ? 0.32f : 0.12f));
    // A wide, low-alpha halo is drawn first, then the thin line on top of it.
    g.strokePath (path, juce::PathStrokeType (expanded ? 6.0f : 4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (UiPalette::curveAmber.withAlpha (faded ? 0.55f : 1.0f));
    g.strokePath (path, juce::PathStrokeType (expanded ? 2.4f : 1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Point<float> EqAnalyzer::bandCurvePoint (int band) const noexcept
{
    // A band set above the displayed range is pinned to the right edge. Its y includes the filter
    // response, so the point sits on the drawn curve.
    const auto f = juce::jmin (eqSettings.bands[band].frequencyHz, topFrequency);
    const auto d = computeEqResponse (eqSettings, displaySampleRate, f) + inputFilterResponseDb (f);
    return { xForFrequency (f), yForDb (d) };
}

std::array<juce::Point<float>, 4> EqAnalyzer::getHandlePositions() const noexcept
{
    std::array<juce::Point<float>, 4> curvePoints;

    for (int band = 0; band < 4; ++band)
        curvePoints[(size_t) band] = bandCurvePoint (band);

    // placeBandHandles may move handles away from their curve points; paintBandHandles then draws
    // a leader line back to the curve.
    return placeBandHandles (curvePoints, getPlotArea());
}

int EqAnalyzer::hitTestHandles (juce::Point<float> p) const noexcept
{
    return hitTestBandHandles (getHandlePositions(), p);
}

float EqAnalyzer::getFilterDisplayFrequency (int filter) const noexcept
{
    // An HPF that is off is shown at 20 Hz and an LPF that is off at the top frequency. Both are
    // capped at the top of the axis.
    const auto hz = filter == 0 ? (hpfHz > 0.0f ? hpfHz : 20.0f) : (lpfHz > 0.0f ? lpfHz : topFrequency);
    return juce::jmin (hz, topFrequency);
}

juce::Point<float> EqAnalyzer::getFilterTabPosition (int filter) const noexcept
{
    const auto plot = getPlotArea();
    const auto x = xForFrequency (getFilterDisplayFrequency (filter));
    // The tab centre stays 64 px inside each plot edge. The jmax keeps the upper bound no lower
    // than the lower bound when the plot is narrower than 128 px. The y position is fixed at 78 px
    // above the component's bottom.
    return { juce::jlimit (plot.getX() + 64.0f, juce::jmax (plot.getX() + 64.0f, plot.getRight() - 64.0f), x),
             (float) getHeight() - 78.0f };
}

int EqAnalyzer::hitTestFilterTabs (juce::Point<float> p) const noexcept
{
    return rwgl7304::ui::hitTestFilterTabs ({ getFilterTabPosition (0), getFilterTabPosition (1) }, p);
}

void EqAnalyzer::paintBandHandles (juce::Graphics& g)
{
    const auto handles = getHandlePositions();

    for (int i = 0; i < 4; ++i)
    {
        // Hovered or dragged handles are highlighted; being the selected band only thickens the
        // border.
        const bool active = i == dragBand || i == hoverBand;
        const auto colour = eqSettings.bypass ? UiPalette::curveGrey.withAlpha (0.45f)
                                              : UiPalette::curveAmber.withAlpha (active ? 1.0f : 0.85f);
        const auto handle = handles[(size_t) i];
        const auto curvePoint = bandCurvePoint (i);

        // A leader line and a dot mark the true curve point when the handle was moved more than 3
        // px away from it.
        if (handle.getDistanceFrom (curvePoint) > 3.0f)
        {
            g.setColour (colour.withMultipliedAlpha (0.5f));
            g.drawLine ({ curvePoint, handle }, 1.0f);
            g.fillEllipse (curvePoint.x - 2.0f, curvePoint.y - 2.0f, 4.0f, 4.0f);
        }

        // The 34 × 22 box is centred on the handle position.
        const auto left = handle.x - 17.0f, top = handle.y - 11.0f;

        if (active)
        {
            g.setColour (UiPalette::curveAmber.withAlpha (0.14f));
            g.fillRoundedRectangle (left - 4.0f, top - 4.0f, 42.0f, 30.0f, 7.0f);
        }

        const juce::Rectangle<float> box { left, top, 34.0f, 22.0f };
        g.setColour (juce::Colour (0xff1c201bu));
        g.fillRoundedRectangle (box, 4.0f);
        g.setColour (colour);
        g.drawRoundedRectangle (box, 4.0f, active || i == selectedBand ? 1.6f : 1.0f);
        g.setFont (makeUiFont (fonts, 11.5f, true));
        g.drawText (bandNames[i], box, juce::Justification::centred, false);
    }
}

void EqAnalyzer::paintFilterTabs (juce::Graphics& g)
{
    const auto plot = getPlotArea();

    for (int i = 0; i < 2; ++i)
    {
        const auto hz = i == 0 ? hpfHz : lpfHz;
        const bool on = hz > 0.0f;
        const bool active = i == dragFilter || i == hoverFilter;
        // Tabs dim under global bypass. Otherwise a tab that is off is drawn dimmer unless it is
        // hovered or dragged.
        const auto colour = UiPalette::curveGreen.withAlpha (globalBypass ? 0.4f : (on || active ? 1.0f : 0.65f));
        const auto tab = getFilterTabPosition (i);
        const auto left = tab.x - 62.0f, top = tab.y - 20.0f;

        g.setColour (colour);
        // A line joins the filter's frequency, just below the plot, to the top of its tab.
        g.drawLine (xForFrequency (getFilterDisplayFrequency (i)), plot.getBottom() + 23.0f, tab.x, top - 2.0f, 1.0f);

        if (active)
        {
            g.setColour (colour.withMultipliedAlpha (0.13f));
            g.fillRoundedRectangle (left - 3.0f, top - 2.0f, 130.0f, 44.0f, 6.0f);
        }

        const juce::Rectangle<float> box { left, top, 124.0f, 40.0f };
        g.setColour (juce::Colour (0xff1c201bu));
        g.fillRoundedRectangle (box, 4.0f);
        g.setColour (colour);
        g.drawRoundedRectangle (box, 4.0f, active ? 1.6f : 1.0f);

        // Chevrons at about ±52–55 px from the tab centre hint that the tab is dragged left or
        // right.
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
        // The text is inset 15 px on each side of the 124 px box (15 + 94 + 15).
        g.drawText (juce::String (filterNames[i]) + "  " + (on ? formatFrequency (hz) : juce::String ("OFF")),
                    juce::Rectangle<float> (left + 15.0f, top, 94.0f, 40.0f), juce::Justification::centred, true);
    }
}

void EqAnalyzer::paintExpandedHeader (juce::Graphics& g, juce::Rectangle<float> plot)
{
    const auto w = getWidth();
    g.setFont (makeUiFont (fonts, 13.0f, true));
    g.setColour (UiPalette::curveAmber);
    g.drawText ("EQ + FILTER / dB", juce::Rectangle<int> (13, 9, 155, 17), juce::Justification::centredLeft, true);
    g.setColour (UiPalette::curveGreen);
    g.drawText ("OUTPUT / dBFS", juce::Rectangle<int> (w - 170, 9, 155, 17), juce::Justification::centredRight, true);

    // The header shows one thing, in order of priority: a dragged or hovered filter, then a band,
    // then a readout at the cursor, then the legend. A drag outranks a hover.
    const auto filter = dragFilter >= 0 ? dragFilter : hoverFilter;
    const auto band = dragBand >= 0 ? dragBand : hoverBand;

    if (filter >= 0)
    {
        const auto hz = filter == 0 ? hpfHz : lpfHz;
        g.setColour (UiPalette::curveGreen);
        g.drawText (juce::String (filterNames[filter]) + "    " + (hz > 0.0f ? formatFrequency (hz) : juce::String ("OFF"))
                        + (slope18 ? "    18 dB/oct" : "    12 dB/oct") + "    Drag left / right   |   Shift: fine",
                    juce::Rectangle<int> (w / 2 - 300, 9, 600, 17), juce::Justification::centred, true);
        return;
    }

    if (band >= 0)
    {
        const auto& b = eqSettings.bands[band];
        auto text = juce::String (bandNames[band]) + "    " + formatFrequency (b.frequencyHz) + "    " + gainText (b.amountDb);

        // Only the LMF and HMF bands have Q. It is shown on the stored parameter scale, q ×
        // bellQScale.
        if (band == 1 || band == 2)
            text << "    Q " << juce::String (b.q * bellQScale, 2);

        g.setColour (UiPalette::curveAmber);
        g.drawText (text, juce::Rectangle<int> (w / 2 - 230, 9, 460, 17), juce::Justification::centred, true);
        return;
    }

    if (mousePosition.x >= plot.getX() && mousePosition.x < plot.getRight() && mousePosition.y >= plot.getY()
        && mousePosition.y < plot.getBottom())
    {
        // The cursor's plot proportion is turned into a fractional curve index and interpolated
        // linearly. A position of 10.25 gives 75% of point 10 plus 25% of point 11.
        const auto p = (mousePosition.x - plot.getX()) / plot.getWidth();
        const auto position = juce::jlimit (0.0f, (float) (analyserCurvePoints - 1), p * (float) (analyserCurvePoints - 1));
        const auto i = (int) position;
        const auto next = juce::jmin (i + 1, analyserCurvePoints - 1);
        const auto* row = curveDb[juce::jlimit (0, 2, (int) currentCharacter)];
        const auto level = row[i] + (row[next] - row[i]) * (position - (float) i);

        g.setColour (UiPalette::curveGrey);
        g.drawText (formatFrequency (frequencyAtProportion (p)) + "     " + (level >= 0.0f ? "+" : "") + juce::String (level, 1) + " dB",
                    juce::Rectangle<int> (w / 2 - 180, 9, 360, 17), juce::Justification::centred, true);
        return;
    }

    const auto entries = compareCurves ? 3 : 1;
    // Each entry takes 116 px, and the block is centred on w/2: the first swatch starts at w/2 −
    // 58 × entries, and each label sits 25 px to the right of its swatch start.
    auto x = (float) (w / 2) - 58.0f * (float) entries + 25.0f;

    for (int j = 0; j < entries; ++j, x += 116.0f)
    {
        const auto character = compareCurves ? j : (int) currentCharacter;
        // When comparing, the current character keeps amber and the others use their own palette
        // colours.
        const auto colour = compareCurves && j != currentCharacter ? UiPalette::characterCurveColours[(size_t) j] : UiPalette::curveAmber;
        g.setColour (colour);
        g.drawLine (x - 25.0f, 17.0f, x - 7.0f, 17.0f, 1.0f);
        g.drawText (characterNames[character], juce::Rectangle<float> (x, 9.0f, 82.0f, 17.0f), juce::Justification::centredLeft, true);
    }
}

//==============================================================================
float EqAnalyzer::solveBandGain (const EqSettings& settings, int band, float changeDb) const noexcept
{
    const auto* gain = amountParams[band];
    // The gain parameter's own range bounds the solution; ±12 dB is used when the band has no gain
    // parameter.
    const auto range = gain != nullptr ? gain->getNormalisableRange().getRange() : juce::Range<float> (-12.0f, 12.0f);
    return rwgl7304::ui::solveBandGain (settings, band, changeDb, displaySampleRate, topFrequency, range);
}

bool EqAnalyzer::wouldChange (const juce::RangedAudioParameter* parameter, float value) noexcept
{
    // Values are compared in normalised 0..1 units. A null parameter never "would change", so the
    // setters and gesture openers skip missing parameters.
    return parameter != nullptr && std::abs (parameter->getValue() - parameter->convertTo0to1 (value)) > 1.0e-6f;
}

void EqAnalyzer::setIfChanged (juce::RangedAudioParameter* parameter, float value)
{
    if (wouldChange (parameter, value))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// Calling again for the same filter does nothing, so one gesture and undo transaction cover a
// whole drag. Switching to another target ends any open gestures first.
void EqAnalyzer::beginFilterGesture (int filter)
{
    if (gestureFilter == filter)
        return;

    endGestures();
    processor.beginUndoTransaction ("Input " + juce::String (filterNames[filter]));
    gestureFilter = filter;

    if (auto* p = filterParams[filter])
        p->beginChangeGesture();
}

// A band gesture is keyed by band and by whether it is a Q edit. A point gesture covers frequency
// and gain together, since a drag changes both.
void EqAnalyzer::beginBandGesture (int band, bool isQ)
{
    if (gestureBand == band && gestureIsQ == isQ)
        return;

    endGestures();
    processor.beginUndoTransaction ("EQ " + juce::String (bandNames[band]) + (isQ ? " Q" : " point"));
    gestureBand = band;
    gestureIsQ = isQ;

    if (isQ)
    {
        if (auto* q = qParams[band])
            q->beginChangeGesture();
    }
    else
    {
        if (auto* f = frequencyParams[band])
            f->beginChangeGesture();

        if (auto* gain = amountParams[band])
            gain->beginChangeGesture();
    }
}

// Each open gesture is ended, and then an undo transaction with no name is begun, which closes the
// named one opened when the gesture began.
void EqAnalyzer::endGestures()
{
    if (gestureFilter >= 0)
    {
        if (auto* p = filterParams[gestureFilter])
            p->endChangeGesture();

        gestureFilter = -1;
        processor.beginUndoTransaction ({});
    }

    if (gestureBand >= 0)
    {
        if (gestureIsQ)
        {
            if (auto* q = qParams[gestureBand])
                q->endChangeGesture();
        }
        else
        {
            if (auto* f = frequencyParams[gestureBand])
                f->endChangeGesture();

            if (auto* gain = amountParams[gestureBand])
                gain->endChangeGesture();
        }

        gestureBand = -1;
        processor.beginUndoTransaction ({});
    }
}

void EqAnalyzer::endDrag()
{
    endGestures();
    // Only a real drag forces a recompute; this lets dbRange, held still during a band drag, catch
    // up.
    const bool wasDragging = dragBand >= 0 || dragFilter >= 0;
    dragBand = dragFilter = -1;

    if (wasDragging)
    {
        curvesDirty = true;
        recomputeCurves();
    }
}

//==============================================================================
void EqAnalyzer::mouseMove (const juce::MouseEvent& e)
{
    mousePosition = e.position;
    // Hover is tracked only in the expanded view. A tab under the cursor takes priority for the
    // cursor shape; the collapsed view shows a pointing hand because a click opens it.
    hoverFilter = expanded && ! globalBypass ? hitTestFilterTabs (e.position) : -1;
    hoverBand = expanded && ! eqSettings.bypass ? hitTestHandles (mousePosition) : -1;

    if (hoverFilter >= 0)
        setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    else if (expanded && hoverBand < 0)
        setMouseCursor (juce::MouseCursor::NormalCursor);
    else
        setMouseCursor (juce::MouseCursor::PointingHandCursor);

    if (expanded)
        repaint();
}

void EqAnalyzer::mouseExit (const juce::MouseEvent&)
{
    hoverFilter = -1;
    mousePosition = {};
    hoverBand = -1;
    repaint();
}

void EqAnalyzer::mouseUp (const juce::MouseEvent& e)
{
    // The drag is ended first, then hover is re-evaluated at the release point.
    endDrag();
    mouseMove (e);
}

void EqAnalyzer::mouseDown (const juce::MouseEvent& e)
{
    // In the collapsed view, any button press only asks for the view to be opened.
    if (! expanded)
    {
        if (onOpenRequested != nullptr)
            onOpenRequested();

        return;
    }

    if (! e.mods.isLeftButtonDown())
        return;

    // Any earlier drag is closed and the parameters are re-read, so hit tests use the current
    // values.
    endDrag();
    refreshFromParameters();

    if (globalBypass)
        return;

    // Filter tabs are tested before band handles, so a tab wins where the two overlap.
    dragFilter = hitTestFilterTabs (e.position);

    if (dragFilter >= 0)
    {
        hoverFilter = dragFilter;
        hoverBand = -1;
        // dragX starts at the displayed position and then accumulates scaled mouse deltas, so the
        // target does not jump to the cursor and Shift can slow it down.
        dragX = xForFrequency (getFilterDisplayFrequency (dragFilter));
        mousePosition = lastDragPosition = e.position;
        setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    }
    else
    {
        if (eqSettings.bypass)
            return;

        dragBand = hitTestHandles (e.position);

        if (dragBand < 0)
            return;

        hoverBand = selectedBand = dragBand;
        hoverFilter = -1;
        // dragGainDb carries the solved gain from one drag step to the next.
        dragGainDb = eqSettings.bands[dragBand].amountDb;
        dragX = xForFrequency (eqSettings.bands[dragBand].frequencyHz);
        lastDragPosition = mousePosition = e.position;
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    }

    repaint();
}

void EqAnalyzer::mouseDrag (const juce::MouseEvent& e)
{
    if ((dragBand < 0 && dragFilter < 0) || ! expanded)
        return;

    refreshFromParameters();

    if (globalBypass)
    {
        endDrag();
        return;
    }

    if (dragFilter >= 0)
        dragFilterTab (e);
    else if (dragBand >= 0)
        dragBandHandle (e);
}

void EqAnalyzer::dragFilterTab (const juce::MouseEvent& e)
{
    // With Shift held, movement is scaled by 0.2, so a 10 px mouse move shifts the frequency by 2
    // px.
    const auto factor = e.mods.isShiftDown() ? 0.2f : 1.0f;
    const auto previous = lastDragPosition;
    mousePosition = lastDragPosition = e.position;
    const auto dx = (e.position.x - previous.x) * factor;

    if (std::abs (dx) < 0.001f)
        return;

    // The HPF is limited to 20..400 Hz and the LPF to 3000..20000 Hz, the same ranges
    // parseFilterEntry clamps to. The upper limit is capped at the top of the axis, and jmax keeps
    // the bounds ordered if that cap falls below the lower limit.
    const auto low = dragFilter == 0 ? 20.0f : 3000.0f;
    const auto high = juce::jmin (topFrequency, dragFilter == 0 ? 400.0f : 20000.0f);
    const auto x = juce::jlimit (xForFrequency (low), juce::jmax (xForFrequency (low), xForFrequency (high)), dragX + dx);

    if (std::abs (x - dragX) < 0.001f)
        return;

    dragX = x;
    const auto plot = getPlotArea();
    const auto f = juce::jlimit (low, juce::jmax (low, high), frequencyAtProportion ((x - plot.getX()) / plot.getWidth()));
    auto* parameter = filterParams[dragFilter];

    // A gesture and undo transaction open only once the value would really change, so a click
    // without movement records nothing.
    if (wouldChange (parameter, f))
    {
        beginFilterGesture (dragFilter);
        setIfChanged (parameter, f);
        refreshFromParameters();
    }

    repaint();
}

void EqAnalyzer::dragBandHandle (const juce::MouseEvent& e)
{
    if (eqSettings.bypass)
    {
        endDrag();
        return;
    }

    const auto band = dragBand;
    const auto factor = e.mods.isShiftDown() ? 0.2f : 1.0f;
    const auto dx = (e.position.x - lastDragPosition.x) * factor;
    const auto dy = (e.position.y - lastDragPosition.y) * factor;
    mousePosition = lastDragPosition = e.position;

    if (std::hypot (dx, dy) < 0.001f)
        return;

    const auto plot = getPlotArea();
    auto* frequencyParameter = frequencyParams[band];
    auto* gainParameter = amountParams[band];
    auto f = eqSettings.bands[band].frequencyHz;

    // Frequency follows horizontal movement only, within the parameter's range capped at the top
    // of the axis.
    if (std::abs (dx) > 0.001f && frequencyParameter != nullptr)
    {
        const auto range = frequencyParameter->getNormalisableRange();
        const auto lowX = xForFrequency (range.start);
        const auto highX = juce::jmax (lowX, xForFrequency (juce::jmin (topFrequency, range.end)));
        dragX = juce::jlimit (lowX, highX, dragX + dx);
        f = frequencyAtProportion ((dragX - plot.getX()) / plot.getWidth());
    }

    auto settings = eqSettings;
    settings.bands[band].amountDb = dragGainDb;
    settings.bands[band].frequencyHz = f;
    // The full plot height spans 2 × dbRange, and moving up (a negative dy) adds gain. With
    // dbRange 18 and a 360 px plot, dragging up 10 px asks for +1 dB. dbRange stays fixed during
    // the drag, so this mapping does not shift under the mouse.
    const auto g = solveBandGain (settings, band, 2.0f * dbRange * -dy / plot.getHeight());
    dragGainDb = g;

    if (wouldChange (gainParameter, g) || wouldChange (frequencyParameter, f))
    {
        beginBandGesture (band, false);
        setIfChanged (frequencyParameter, f);
        setIfChanged (gainParameter, g);
        refreshFromParameters();
    }

    repaint();
}

void EqAnalyzer::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The wheel is ignored when collapsed, for inertial events, during a drag, and for negligible
    // deltas.
    if (! expanded || wheel.isInertial || dragBand >= 0 || dragFilter >= 0 || std::abs (wheel.deltaY) < 1.0e-4f)
        return;

    refreshFromParameters();

    if (eqSettings.bypass)
        return;

    const auto band = hitTestHandles (e.position);

    if (band < 0 || qParams[band] == nullptr)
        return;

    auto* parameter = qParams[band];
    const auto q = parameter->convertFrom0to1 (parameter->getValue());
    // Q scales exponentially on the stored scale. The delta is clamped to ±1 and multiplied by 2,
    // or by 0.4 with Shift, so a delta of 0.1 multiplies Q by exp(0.2), about 1.22.
    const auto newQ = q * std::exp (juce::jlimit (-1.0f, 1.0f, wheel.deltaY) * 2.0f * (e.mods.isShiftDown() ? 0.2f : 1.0f));

    if (! wouldChange (parameter, newQ))
        return;

    // Repeated ticks on the same band reuse the open Q gesture, because beginBandGesture returns
    // early for it; the gesture stays open until endGestures runs.
    beginBandGesture (band, true);
    setIfChanged (parameter, newQ);
    hoverBand = selectedBand = band;
    mousePosition = e.position;
    lastWheelTimeMs = now();
    refreshFromParameters();
    repaint();
}

void EqAnalyzer::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;

    endDrag();
    refreshFromParameters();

    if (! expanded)
        return;

    const auto tab = globalBypass ? -1 : hitTestFilterTabs (e.position);

    if (tab >= 0)
    {
        beginFilterGesture (tab);
        const auto hz = tab == 0 ? hpfHz : lpfHz;
        // A tab that is on is switched off (0 Hz), and a tab that is off is restored to its last
        // nonzero frequency.
        setIfChanged (filterParams[tab], hz > 0.0f ? 0.0f : (tab == 0 ? lastHpfHz : lastLpfHz));
        // Ending the drag at once closes the gesture, so the toggle becomes its own undo step.
        endDrag();
        refreshFromParameters();
        mouseMove (e);
    }
    else if (! eqSettings.bypass)
    {
        const auto band = hitTestHandles (e.position);

        // Double-clicking a handle resets its gain to 0 dB. Nothing is recorded if the gain is
        // already 0.
        if (band < 0 || ! wouldChange (amountParams[band], 0.0f))
            return;

        beginBandGesture (band, false);
        setIfChanged (amountParams[band], 0.0f);
        endDrag();
        refreshFromParameters();
    }

    repaint();
}
} // namespace rwgl7304::ui
