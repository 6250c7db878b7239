#include "EqAnalyzer.h"
#include "processor/ParameterChange.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "ui/analyser/EqBandParameterIds.h"
#include "ui/look/UiPalette.h"

#include <cmath>

namespace rwgl7304::ui
{
namespace
{
const char* const compactTooltip = "Click to open the EQ workspace";
const char* const expandedTooltip = "Drag EQ: frequency / gain. Wheel on LMF/HMF: Q. Drag HPF/LPF tabs horizontally. "
                                    "Use the buttons below for ON/OFF and slope; click a frequency to type. Shift: fine.";

/** "20", "1k", "+18", "-4.5": no trailing zeros. */
juce::String shortestText (float value)
{
    if (std::abs (value - std::round (value)) < 1.0e-4f)
        return juce::String (juce::roundToInt (value));

    auto text = juce::String (value, 3);

    while (text.endsWithChar ('0'))
        text = text.dropLastCharacters (1);

    return text.trimCharactersAtEnd (".");
}

juce::Rectangle<int> roundedBox (float x, float y, float w, float h)
{
    return { juce::roundToInt (x), juce::roundToInt (y), juce::roundToInt (w), juce::roundToInt (h) };
}
} // namespace

//==============================================================================
EqAnalyzer::EqAnalyzer (RWGL7304AudioProcessor& p)
    : processor (p), fonts (makeUiFonts()), filterControls (p, &fonts)
{
    setName ("EQ analyzer");
    setDescription ("Output spectrum and EQ / input filter response. Open to edit HPF, LPF and EQ.");
    setTooltip (compactTooltip);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    setOpaque (true);

    auto& state = processor.parameterState;
    for (int band = 0; band < 4; ++band)
    {
        amountParams[band] = state.getParameter (EqBandParameterIds::amount[band]);
        frequencyParams[band] = state.getParameter (EqBandParameterIds::frequency[band]);

        if (EqBandParameterIds::q[band] != nullptr)
            qParams[band] = state.getParameter (EqBandParameterIds::q[band]);
    }

    filterParams[0] = state.getParameter (ParameterIds::inputHpfHz);
    filterParams[1] = state.getParameter (ParameterIds::inputLpfHz);

    addChildComponent (filterControls);
    filterControls.onChange = [this] {
        refreshFromParameters();
        repaint();
    };

    refreshFromParameters();
}

EqAnalyzer::~EqAnalyzer()
{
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
    mousePosition = {};
    hoverBand = hoverFilter = -1;
    spectrumDirty = true;
    rebuildCurvePaths();
    repaint();
}

void EqAnalyzer::setCompareCurves (bool shouldCompare)
{
    if (shouldCompare == compareCurves)
        return;

    compareCurves = shouldCompare;
    curvesDirty = true;
    recomputeCurves();
    repaint();
}

//==============================================================================
void EqAnalyzer::updateActivity (double nowMs)
{
    const bool active = getParentComponent() != nullptr && isShowing();

    if (active == analyserActive)
        return;

    analyserActive = active;
    processor.setAnalyserEnabled (active);
    clearDisplay();
    spectrumDirty = true;
    lastFrameTimeMs = nowMs;

    if (active)
    {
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
    for (auto& ancestor : watchedAncestors)
        if (auto* component = ancestor.get())
            component->removeComponentListener (this);

    watchedAncestors.clear();
}

void EqAnalyzer::watchAncestors()
{
    unwatchAncestors();

    for (auto* ancestor = getParentComponent(); ancestor != nullptr; ancestor = ancestor->getParentComponent())
    {
        ancestor->addComponentListener (this);
        watchedAncestors.emplace_back (ancestor);
    }
}

void EqAnalyzer::visibilityChanged() { updateActivity (now()); }

void EqAnalyzer::parentHierarchyChanged()
{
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
    watchedAncestors.erase (std::remove_if (watchedAncestors.begin(), watchedAncestors.end(),
                                            [&component] (const auto& ref) { return ref.get() == &component; }),
                            watchedAncestors.end());
}

//==============================================================================
void EqAnalyzer::timerCallback()
{
    // One reading of the clock serves the whole tick.
    const auto t = now();
    updateActivity (t);

    if (! analyserActive)
        return;

    if (gestureBand >= 0 && gestureIsQ && t - lastWheelTimeMs > 240.0)
        endGestures();

    bool changed = refreshFromParameters();

    const auto generation = processor.prepareGeneration.load();

    if (generation != lastPrepareGeneration)
    {
        lastPrepareGeneration = generation;
        clearDisplay();
        spectrumDirty = true;
        changed = true;
    }

    const auto word = processor.analyserEnableWord.load (std::memory_order_relaxed);
    bool gotFrame = false;

    for (int i = 0; i < 5; ++i)
    {
        if (! processor.popAnalyserFrame (incomingFrame))
            break;

        if (incomingFrame.prepareGeneration != generation || incomingFrame.enableWord != word)
            continue;

        const bool moved = processFrame (incomingFrame);
        spectrumDirty = spectrumDirty || moved;
        changed = changed || moved;
        gotFrame = true;
    }

    const auto dt = (float) juce::jlimit (0.0, 0.2, (t - lastTickTimeMs) * 0.001);
    lastTickTimeMs = t;

    if (gotFrame)
    {
        lastFrameTimeMs = t;

        if (changed)
            repaint();

        return;
    }

    // Hold for three hops of 2048 samples, then fall.
    if (t - lastFrameTimeMs > 6.144e6 / displaySampleRate)
    {
        const bool anyAbove = spectrum.decay (dt);
        spectrumDirty = spectrumDirty || anyAbove;

        if (anyAbove || changed)
            repaint();
    }
    else if (changed)
    {
        repaint();
    }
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

void EqAnalyzer::resized()
{
    endDrag();
    filterControls.hideEditors();
    filterControls.setBounds (45, getHeight() - 46, juce::jmax (0, getWidth() - 93), 44);
    spectrumDirty = true;
    rebuildCurvePaths();
}

void EqAnalyzer::mouseEnter (const juce::MouseEvent&) { repaint(); }

std::unique_ptr<juce::AccessibilityHandler> EqAnalyzer::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (
        *this, juce::AccessibilityRole::button,
        juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press,
                                                [this] {
                                                    if (! expanded && onOpenRequested != nullptr)
                                                        onOpenRequested();
                                                }));
}

//==============================================================================
void EqAnalyzer::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto plot = getPlotArea();

    if (plot.getWidth() < 10.0f || plot.getHeight() < 10.0f)
        return;

    paintBackground (g, bounds, plot);
    paintHeader (g, plot);

    {
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (roundedBox (plot.getX(), plot.getY(), plot.getWidth(), plot.getHeight()));
        paintSpectrum (g, plot);
        paintCurves (g);

        if (expanded)
        {
            const float filterHz[2] = { hpfHz, lpfHz };

            for (const auto hz : filterHz)
            {
                if (! (hz > 0.0f))
                    continue;

                const auto colour = UiPalette::curveGreen.withAlpha (globalBypass ? 0.4f : 1.0f);
                const auto x = xForFrequency (juce::jmin (topFrequency, hz));
                const float dashes[] = { 3.0f, 4.0f };
                g.setColour (colour.withMultipliedAlpha (0.4f));
                g.drawDashedLine ({ x, plot.getY(), x, plot.getBottom() }, dashes, 2, 1.0f);

                juce::Path marker;
                marker.addTriangle (x, plot.getBottom() - 1.0f, x - 4.0f, plot.getBottom() - 7.0f, x + 4.0f, plot.getBottom() - 7.0f);
                g.setColour (colour);
                g.fillPath (marker);
            }

            if (mousePosition.x >= plot.getX() && mousePosition.x < plot.getRight() && mousePosition.y >= plot.getY()
                && mousePosition.y < plot.getBottom())
            {
                g.setColour (juce::Colour (0xffdcd5c2u).withAlpha (0.15f));
                g.drawVerticalLine (juce::roundToInt (mousePosition.x), plot.getY(), plot.getBottom());
            }

            paintBandHandles (g);
        }
    }

    if (expanded)
    {
        paintFilterTabs (g);
        return;
    }

    if (isMouseOver (false) || hasKeyboardFocus (true))
    {
        g.setColour (UiPalette::curveAmber.withAlpha (0.7f));
        g.drawRoundedRectangle (bounds.getX() + 2.0f, bounds.getY() + 2.0f, juce::jmax (0.0f, bounds.getWidth() - 4.0f),
                                juce::jmax (0.0f, bounds.getHeight() - 4.0f), 4.0f, 1.0f);
    }
}

void EqAnalyzer::paintBackground (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Rectangle<float> plot)
{
    auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    scale = std::isfinite (scale) ? juce::jlimit (0.5f, 8.0f, scale) : 1.0f;
    const auto imageWidth = juce::jmax (1, (int) std::ceil (bounds.getWidth() * scale));
    const auto imageHeight = juce::jmax (1, (int) std::ceil (bounds.getHeight() * scale));

    const bool reusable = backgroundCache.isValid() && backgroundCache.getWidth() == imageWidth
                          && backgroundCache.getHeight() == imageHeight && cachedBounds == getLocalBounds()
                          && cachedExpanded == expanded && approximatelyEqual (cachedDbRange, dbRange)
                          && approximatelyEqual (cachedTopFrequency, topFrequency);

    if (! reusable)
    {
        backgroundCache = juce::Image (juce::Image::RGB, imageWidth, imageHeight, true, juce::SoftwareImageType());
        cachedBounds = getLocalBounds();
        cachedExpanded = expanded;
        cachedDbRange = dbRange;
        cachedTopFrequency = topFrequency;
        ++backgroundBuildCount;

        juce::Graphics ig (backgroundCache);
        ig.addTransform (juce::AffineTransform::translation (-bounds.getX(), -bounds.getY())
                             .scaled ((float) imageWidth / bounds.getWidth(), (float) imageHeight / bounds.getHeight()));

        if (expanded)
        {
            ig.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff1c201eu), bounds.getY(),
                                                                juce::Colour (0xff0d100eu), bounds.getBottom()));
            ig.fillRect (bounds);
            ig.setColour (juce::Colours::black.withAlpha (0.65f));
            ig.drawRect (bounds, 1.0f);
        }
        else
        {
            ig.fillAll (juce::Colour (0xff151815u));
            const juce::Rectangle<float> rim { bounds.getX() + 1.0f, bounds.getY() + 1.0f, juce::jmax (0.0f, bounds.getWidth() - 2.0f),
                                               juce::jmax (0.0f, bounds.getHeight() - 2.0f) };
            ig.setColour (juce::Colour (0xff81745au).withAlpha (0.8f));
            ig.drawRoundedRectangle (rim, 5.0f, 1.0f);
        }

        paintGrid (ig, plot);
    }

    g.drawImage (backgroundCache, bounds, juce::RectanglePlacement::stretchToFit);
}

void EqAnalyzer::paintGrid (juce::Graphics& g, juce::Rectangle<float> plot)
{
    const auto a = axes();
    g.setFont (makeUiFont (fonts, expanded ? 12.0f : 10.0f, false));

    for (const auto hz : { 20.0f, 50.0f, 100.0f, 200.0f, 500.0f, 1000.0f, 2000.0f, 5000.0f, 10000.0f })
    {
        if (hz > topFrequency || (! expanded && hz != 100.0f && hz != 1000.0f && hz != 10000.0f))
            continue;

        const auto x = a.xForFrequency (hz);
        g.setColour (UiPalette::curveGrey.withAlpha (0.12f));
        g.drawVerticalLine (juce::roundToInt (x), plot.getY(), plot.getBottom());
        g.setColour (UiPalette::curveGrey);
        const auto text = hz >= 1000.0f ? shortestText (hz / 1000.0f) + "k" : shortestText (hz);
        g.drawText (text, roundedBox (x - 22.0f, plot.getBottom() + 4.0f, 44.0f, 15.0f), juce::Justification::centred, true);
    }

    for (const auto dB : { dbRange, dbRange * 0.5f, 0.0f, -dbRange * 0.5f, -dbRange })
    {
        if (! expanded && dB != 0.0f)
            continue;

        const auto y = a.yForDb (dB);
        g.setColour (UiPalette::curveGrey.withAlpha (dB == 0.0f ? 0.34f : 0.12f));
        g.drawHorizontalLine (juce::roundToInt (y), plot.getX(), plot.getRight());
        g.setColour (UiPalette::curveGrey);
        const auto text = dB > 0.0f ? "+" + shortestText (dB) : shortestText (dB);
        g.drawText (text, juce::Rectangle<int> (2, juce::roundToInt (y - 8.0f), juce::roundToInt (plot.getX()) - 8, 16),
                    juce::Justification::centredRight, true);
    }

    if (! expanded)
        return;

    g.setColour (UiPalette::curveGreen.withAlpha (0.75f));

    for (const auto level : { 0.0f, -24.0f, -48.0f, -72.0f, -96.0f })
    {
        const auto y = (6.0f - level) / 102.0f * plot.getHeight() + plot.getY() - 8.0f;
        g.drawText (shortestText (level), roundedBox (plot.getRight() + 8.0f, y, 35.0f, 16.0f),
                    juce::Justification::centredLeft, true);
    }
}

void EqAnalyzer::paintHeader (juce::Graphics& g, juce::Rectangle<float> plot)
{
    if (expanded)
    {
        paintExpandedHeader (g, plot);
        return;
    }

    const auto w = (float) getWidth();
    g.setFont (makeUiFont (fonts, 11.5f, true));
    g.setColour (UiPalette::curveAmber);
    g.drawText ("EQ+FILTER / OUT", juce::Rectangle<int> (10, 6, getWidth() - 38, 16), juce::Justification::centredLeft, true);

    g.setColour (UiPalette::curveGrey);
    g.drawLine (w - 21.0f, 17.0f, w - 13.0f, 9.0f, 1.1f);
    g.drawLine (w - 19.0f, 9.0f, w - 13.0f, 9.0f, 1.1f);
    g.drawLine (w - 13.0f, 9.0f, w - 13.0f, 15.0f, 1.1f);
}

void EqAnalyzer::paintSpectrum (juce::Graphics& g, juce::Rectangle<float> plot)
{
    if (spectrumDirty)
    {
        spectrumLine.clear();
        const auto a = axes();
        const auto count = juce::jlimit (2, 1600, juce::roundToInt (plot.getWidth()));
        const auto half = 0.5f / (float) count;

        for (int i = 0; i <= count; ++i)
        {
            const auto proportion = (float) i / (float) count;
            const auto level = spectrum.levelBetween (a.frequencyAtProportion (proportion - half),
                                                      a.frequencyAtProportion (proportion + half));
            const juce::Point<float> point { plot.getX() + plot.getWidth() * proportion,
                                             plot.getBottom() - plot.getHeight() * AnalyserAxes::spectrumProportion (level) };

            if (i == 0)
                spectrumLine.startNewSubPath (point);
            else
                spectrumLine.lineTo (point);
        }

        spectrumFill = spectrumLine;
        spectrumFill.lineTo (plot.getRight(), plot.getBottom());
        spectrumFill.lineTo (plot.getX(), plot.getBottom());
        spectrumFill.closeSubPath();
        spectrumDirty = false;
    }

    g.setGradientFill (juce::ColourGradient::vertical (UiPalette::curveGreen.withAlpha (0.28f), plot.getY(),
                                                       UiPalette::curveGreen.withAlpha (0.04f), plot.getBottom()));
    g.fillPath (spectrumFill);
    g.setColour (UiPalette::curveGreen.withAlpha (0.55f));
    g.strokePath (spectrumLine, juce::PathStrokeType (expanded ? 1.3f : 1.0f));
}
} // namespace rwgl7304::ui
