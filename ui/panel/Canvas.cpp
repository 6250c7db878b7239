/*
 * Builds and paints the plugin's main panel. It owns the controls, meters, header, analyser,
 * workspace overlay and value bubble, binds them to the processor's parameter state, and sends
 * mode changes to the processor as named parameter changes. Each paint copies a cached backdrop
 * image, made once per physical pixel scale from the header gradient and the zoomed panel image
 * and kept in the shared image resources, then draws the signal-flow legend on top. A 60 Hz timer
 * runs only while the canvas is showing. Ancestors are watched so that hiding stops the timer,
 * ends pending gestures and closes the header's dialogs. Time comes from a replaceable millisecond
 * clock that the edits, overlay and bubble read through nowMs.
 */
#include "ui/panel/Canvas.h"

#include "processor/parameters/ParameterIds.h"
#include "processor/parameters/ParameterReaders.h"
#include "processor/PluginProcessor.h"
#include "ui/look/LayoutRectangles.h"
#include "ui/look/PanelLayout.h"
#include "ui/look/UiPalette.h"
#include "ui/panel/ModeChanges.h"

#include <cmath>

namespace rwgl7304::ui::panel
{
namespace
{
// Everything below the header, which the zoomed panel image fills.
const juce::Rectangle<int> panelArea { 0, PanelGeometry::headerHeight, PanelGeometry::width,
                                       PanelGeometry::height - PanelGeometry::headerHeight };

// The same name is used to decode the panel image and to forget it again, so both calls must
// agree.
const char* const panelImageName = "panel_3d_png";

/** The signal-flow legend in the header: three labels of 62 px with two arrows of 18 px between. */
const juce::Rectangle<int> legendArea { 56, 10, 62 * 3 + 18 * 2, 32 };

/** How long the decoded panel image is kept after the backdrop was drawn from it: while a window
    is being resized the backdrop is drawn again and again. */
constexpr juce::uint32 panelImageKeptMs = 3000;
} // namespace

juce::AffineTransform Canvas::panelZoom()
{
    return juce::AffineTransform::scale (PanelGeometry::zoom, PanelGeometry::zoom, PanelGeometry::panelZoomX, PanelGeometry::panelZoomY);
}

// These initialisers use earlier members (fonts, imageResources, controls, lookAndFeel, edits), so
// those must be declared before the members that use them.
Canvas::Canvas (RWGL7304AudioProcessor& p, ScaleRequest request)
    : processor (p), parameterState (p.parameterState), fonts (makeUiFonts()), imageResources (getSharedImageResources()),
      millisecondClock ([] { return juce::Time::getMillisecondCounter(); }),
      edits ([&p] (const juce::String& name) { p.beginUndoTransaction (name); }, [this] { return nowMs(); }), controls (fonts, *imageResources),
      meters (p, controls.meterDisplays()), lookAndFeel (&fonts),
      header (p, fonts, *imageResources, lookAndFeel, { [this] { edits.endRun(); }, edits.stepsHere(), std::move (request) }), analyser (p),
      workspace (p, &fonts, [resources = imageResources] (const char* name) { return resources->getImage (name); }),
      overlay (*this, workspace, analyser, [this] { return nowMs(); }),
      valueBubble (*this, controls.segmentSwitch (PanelSwitch::eqCharacter), fonts, [this] { return nowMs(); })
{
    setOpaque (true);

    // The knobs are bound, and the compressor mode watcher sends its first update, before the
    // switches are bound and the children are added.
    createKnobs();
    controls.bindSwitchesAndToggles (parameterState, edits.stepsHere(),
                                     { [this] (int index) { changeCompressorMode (index); }, [this] (int index) { changeEqCharacter (index); } });

    // The order watcher only repaints the header strip, so the legend is redrawn in the new order
    // on the next paint.
    if (auto* order = parameterState.getParameter (ParameterIds::compPreEq))
        compressorOrderWatcher = std::make_unique<juce::ParameterAttachment> (
            *order, [this] (float) { repaint (rectangleOf (PanelGeometry::headerStrip)); }, nullptr);

    for (auto* control : controls.stripControls())
        addAndMakeVisible (control);

    addAndMakeVisible (header);

    const auto meterDisplays = controls.meterDisplays();

    for (auto* child : std::initializer_list<juce::Component*> { &meterDisplays.needle, &meterDisplays.stepLamps, &meterDisplays.gateMeter,
                                                                 &meterDisplays.levelBars, &analyser, &meterDisplays.inputClipLamp,
                                                                 &meterDisplays.outputClipLamp })
        addAndMakeVisible (child);

    // The bubble and workspace are added hidden; they are shown later by the bubble and the
    // overlay.
    addChildComponent (valueBubble.getBubble());
    addChildComponent (workspace);

    analyser.onOpenRequested = [this] { setWorkspaceOpen (true); };
    workspace.onBackToStrip = [this] { setWorkspaceOpen (false); };
    workspace.onCharacterSelected = [this] (int index) { changeEqCharacter (index); };
    workspace.onCompareChanged = [this] (bool on) { handleCompareChanged (on); };

    installHoverHelp();

    // Setting the size lays out the controls, header and overlay through resized.
    setSize (PanelGeometry::width, PanelGeometry::height);
    updateTimerState();
}

Canvas::~Canvas()
{
    // Interactions end and the timer stops first, then the callbacks are cleared, so no child
    // calls back into a canvas that is being destroyed.
    cancelPendingInteractions();
    stopTimer();
    header.closeDialogs();

    stopWatchingAncestors();

    analyser.onOpenRequested = nullptr;
    workspace.onBackToStrip = nullptr;
    workspace.onCharacterSelected = nullptr;
    workspace.onCompareChanged = nullptr;

    valueBubble.dismiss();

    compressorOrderWatcher.reset();
    compressorModeWatcher.reset();
}

//==============================================================================
void Canvas::createKnobs()
{
    // Only table entries whose knob exists get the value bubble; missing ones are skipped.
    for (const auto& spec : knobSpecTable)
    {
        auto* knob = controls.findKnob (spec.name);

        if (knob == nullptr)
            continue;

        valueBubble.follow (*knob);
    }

    controls.bindKnobs (parameterState, edits);
    // Bound here with mode -1, then bound again with the real mode when the watcher's initial
    // update reaches onCompressorModeChanged.
    bindSharedCompressorKnobs (-1);

    if (auto* mode = parameterState.getParameter (ParameterIds::compMode))
    {
        compressorModeWatcher = std::make_unique<juce::ParameterAttachment> (
            *mode, [this] (float value) { onCompressorModeChanged (value); }, nullptr);
        compressorModeWatcher->sendInitialUpdate();
    }
}

void Canvas::installHoverHelp()
{
    auto& hoverHelp = valueBubble.getHoverHelp();

    // Only table rows that carry help text are registered.
    for (const auto& row : panelSwitchTable)
        if (row.help != nullptr)
            hoverHelp.add (segmentSwitch (row.id), row.help);

    for (const auto& row : panelToggleTable)
        if (row.help != nullptr)
            hoverHelp.add (toggle (row.id), row.help);

    header.addHoverHelp (hoverHelp);
}

//==============================================================================
void Canvas::cancelPendingInteractions()
{
    // Called before hiding, before opening or closing the workspace, and on destruction, so no
    // edit run, knob gesture or workspace drag outlives the view it started in.
    edits.endRun();

    for (auto* knob : controls.getKnobs())
        knob->finishPendingGesture();

    workspace.endKnobDrags();
}

FilmstripKnob* Canvas::findKnob (const juce::String& name) const
{
    return controls.findKnob (name);
}

void Canvas::setMillisecondClock (MillisecondClock clock)
{
    // An empty clock falls back to the system millisecond counter, so nowMs always has a callable.
    millisecondClock = clock ? std::move (clock) : MillisecondClock ([] { return juce::Time::getMillisecondCounter(); });
}

juce::uint32 Canvas::nowMs() const
{
    return millisecondClock();
}

//==============================================================================
void Canvas::syncScaleCombo (int percent)
{
    header.syncScaleCombo (percent);
}

void Canvas::paint (juce::Graphics& g)
{
    const bool compressorFirst = readBoolParameter (parameterState, ParameterIds::compPreEq, false);

    // The header and the zoomed panel image change only with the scale, but the meters repaint parts
    // of them sixty times a second: they are drawn once into an image of the window's pixels at this
    // scale, which each paint copies pixel for pixel. The signal-flow legend goes on top.
    auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // A non-finite scale becomes 1 and any other is limited to 0.1 through 16, which bounds the
    // image size.
    scale = std::isfinite (scale) ? juce::jlimit (0.1f, 16.0f, scale) : 1.0f;
    // Rounded up so the image covers every partly covered pixel: a panel 801 px wide at scale 1.5
    // needs ceil(1201.5) = 1202 px.
    const auto width = juce::jmax (1, static_cast<int> (std::ceil (static_cast<float> (PanelGeometry::width) * scale)));
    const auto height = juce::jmax (1, static_cast<int> (std::ceil (static_cast<float> (PanelGeometry::height) * scale)));

    // The held backdrop is reused only when its size and scale match; otherwise the shared store
    // is asked for one at this scale.
    if (! backdrop.isValid() || backdrop.getWidth() != width || backdrop.getHeight() != height || backdropScale != scale)
        backdrop = imageResources->findBackdrop (scale);

    // Another panel at this scale (or this one before it was closed) may have drawn it already.
    if (! backdrop.isValid() || backdrop.getWidth() != width || backdrop.getHeight() != height)
    {
        // The old image is released before the new one is allocated, so both are not held at once.
        backdrop = {};
        // RGB and not cleared: the fill below covers every pixel.
        backdrop = juce::Image (juce::Image::RGB, width, height, false, juce::SoftwareImageType());
        backdropScale = scale;
        // Starts the wait after which releasePanelImageWhenSettled may drop the panel image.
        backdropMadeMs = nowMs();

        // The panel image is decoded only when a backdrop actually has to be made.
        if (! panelImage.isValid())
            panelImage = imageResources->getImage (panelImageName);

        juce::Graphics ig (backdrop);
        // What lies under the canvas where its last row or column covers a pixel only in part.
        ig.fillAll (UiPalette::editorBackground);
        // The backdrop is drawn in panel coordinates, scaled up to physical pixels.
        ig.addTransform (juce::AffineTransform::scale (scale));
        paintBackdrop (ig);
        // Kept in the shared store for other panels at this scale.
        imageResources->keepBackdrop (scale, backdrop);
    }
    else
    {
        // A hit of the right size adopts the scale; backdropMadeMs is left as it was.
        backdropScale = scale;
    }

    {
        juce::Graphics::ScopedSaveState saved (g);
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        // Scaling by 1/scale maps image pixels one to one onto physical pixels, so low-quality
        // resampling loses nothing.
        g.drawImageTransformed (backdrop, juce::AffineTransform::scale (1.0f / scale));
    }

    // The legend is drawn on every paint over the copied backdrop, but only when the clip touches
    // its area widened by 2 px.
    if (g.clipRegionIntersects (legendArea.expanded (2)))
        paintLegend (g, compressorFirst);
}

void Canvas::releasePanelImageWhenSettled (juce::uint32 now)
{
    // Only the backdrop is drawn from it: the 5 MB of decoded pixels are decoded again when the
    // scale changes.
    if (panelImage.isValid() && backdrop.isValid() && now - backdropMadeMs >= panelImageKeptMs)
    {
        panelImage = {};
        imageResources->forget (panelImageName);
    }
}

void Canvas::paintBackdrop (juce::Graphics& g) const
{
    g.setGradientFill (juce::ColourGradient::vertical (UiPalette::headerTop, 0.0f, UiPalette::headerBottom,
                                                       static_cast<float> (PanelGeometry::headerHeight)));
    // The header gradient runs from the top of the window down to the header's height.
    g.fillRect (rectangleOf (PanelGeometry::headerStrip));
    g.setColour (UiPalette::headerRule.withAlpha (0.7f));
    // A 1 px rule on the header's last row.
    g.fillRect (0, PanelGeometry::headerHeight - 1, PanelGeometry::width, 1);

    // Opaque: without the panel image this area would keep whatever was under it.
    g.setColour (UiPalette::editorBackground);
    g.fillRect (panelArea);

    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (panelArea);
        // The clip is set before the zoom is added, so it stays in panel coordinates while the
        // image is drawn enlarged.
        g.addTransform (panelZoom());
        g.setOpacity (1.0f);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

        if (panelImage.isValid())
        {
            const auto& source = PanelGeometry::panelImageSource;
            // Draws the source region of the image into panelArea, which the zoom then enlarges.
            g.drawImage (panelImage, panelArea.getX(), panelArea.getY(), panelArea.getWidth(), panelArea.getHeight(), source.x,
                         source.y, source.width, source.height);
        }
    }
}

void Canvas::paintLegend (juce::Graphics& g, bool compressorFirst) const
{
    // compPreEq puts COMP before EQ; otherwise EQ comes before COMP.
    const juce::StringArray labels = compressorFirst ? juce::StringArray { "GATE", "COMP", "EQ" } : juce::StringArray { "GATE", "EQ", "COMP" };
    g.setFont (makeUiFont (fonts, 13.0f, true));
    int x = legendArea.getX();

    for (int i = 0; i < labels.size(); ++i)
    {
        g.setColour (UiPalette::legendPlate);
        // Each label has a 62×24 plate 4 px below the top of its 32 px text row; x advances 62 per
        // label and 18 per arrow, 222 px in all, which is legendArea's width.
        g.fillRoundedRectangle (juce::Rectangle<int> (x, 14, 62, 24).toFloat(), 4.0f);
        g.setColour (UiPalette::cream.withAlpha (0.9f));
        g.drawText (labels[i], juce::Rectangle<int> (x, 10, 62, 32), juce::Justification::centred, true);
        x += 62;

        if (i + 1 < labels.size())
        {
            // Cabin has no glyph for the arrow; the system's sans-serif face has.
            juce::Graphics::ScopedSaveState arrowFont (g);
            // The saved state restores the label font and colour after the arrow, since the label
            // font is set only once, before the loop.
            g.setFont (makeLegendArrowFont (fonts, 13.0f));
            g.setColour (UiPalette::amber);
            g.drawText (juce::String::fromUTF8 ("\xe2\x96\xb8"), juce::Rectangle<int> (x, 10, 18, 32), juce::Justification::centred, false);
            x += 18;
        }
    }
}

void Canvas::resized()
{
    const auto zoom = panelZoom();
    // The controls and overlay are placed through the same zoom the panel image is drawn with, so
    // they line up with it.
    controls.layOut (zoom);

    header.setBounds (rectangleOf (PanelGeometry::headerStrip));
    overlay.layOut (zoom);
}

//==============================================================================
void Canvas::visibilityChanged()
{
    // Any change in visibility re-checks whether the timer should run.
    updateTimerState();
}

void Canvas::parentHierarchyChanged()
{
    watchAncestors();
}

void Canvas::componentVisibilityChanged (juce::Component&)
{
    updateTimerState();
}

void Canvas::componentParentHierarchyChanged (juce::Component&)
{
    watchAncestors();
}

void Canvas::componentBeingDeleted (juce::Component& component)
{
    // Stops the timer and drops the deleted ancestor from the watch list, so it is never touched
    // again.
    stopTimer();
    forgetAncestor (watchedAncestors, component);
}

void Canvas::stopWatchingAncestors()
{
    ui::stopWatchingAncestors (*this, watchedAncestors);
}

void Canvas::watchAncestors()
{
    // Re-registers with the current chain of ancestors, then re-checks whether the canvas is
    // showing.
    ui::watchAncestors (*this, *this, watchedAncestors);
    updateTimerState();
}

void Canvas::updateTimerState()
{
    // When not showing, pending edits and gestures end, the timer stops and the header's dialogs
    // close.
    if (! isShowing())
    {
        cancelPendingInteractions();
        stopTimer();
        header.closeDialogs();
        return;
    }

    // Started only when stopped, so repeated calls do not restart the timer.
    if (! isTimerRunning())
        startTimerHz (60);
}

//==============================================================================
void Canvas::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) {}

//==============================================================================
void Canvas::changeCompressorMode (int index)
{
    // No value means nothing to change; otherwise the current edit run ends first, so the four
    // changes go to the processor as one separate named change.
    const auto changes = compressorModeChanges (parameterState, index);

    if (! changes)
        return;

    edits.endRun();
    const auto& c = *changes;
    processor.applyParameterChanges ("Change compressor mode", { c[0], c[1], c[2], c[3] });
}

void Canvas::changeEqCharacter (int index)
{
    const auto change = eqCharacterChange (parameterState, index);

    if (! change)
        return;

    // The current edit run ends so the character change is not merged into it.
    edits.endRun();
    processor.applyParameterChanges ("Change EQ character", { *change });
}

void Canvas::onCompressorModeChanged (float value)
{
    // The mode is rounded to its index, the shared ratio, attack and release knobs are rebound to
    // that mode's parameters, and auto release is enabled only for modes that have it.
    const int mode = juce::roundToInt (value);
    bindSharedCompressorKnobs (mode);

    auto& autoRelease = toggle (PanelToggle::autoRelease);
    autoRelease.setEnabled (hasAutoRelease (mode));
    autoRelease.setDescription (autoReleaseDescription (mode));
    autoRelease.repaint();
    // The header strip is repainted because its content depends on the compressor mode.
    repaint (rectangleOf (PanelGeometry::headerStrip));
}

void Canvas::bindSharedCompressorKnobs (int mode)
{
    const auto& row = compressorModeParameters (sharedKnobMode (parameterState, mode));
    controls.bindSharedCompressorKnobs (parameterState, { row.ratio, row.attack, row.release }, edits);
}

//==============================================================================
void Canvas::handleCompareChanged (bool on)
{
    analyser.setCompareCurves (on);
}

void Canvas::setWorkspaceOpen (bool open)
{
    cancelPendingInteractions();

    // Pending interactions are cancelled even when the workspace is already in the requested
    // state.
    if (open == overlay.isOpen())
        return;

    // Before the overlay hides the children below the header: a bubble shown now stays hidden.
    valueBubble.dismiss();
    overlay.setOpen (open);
    // The layout is run again for the new state, then the whole canvas is repainted.
    resized();
    repaint();
}

//==============================================================================
// The 60 Hz tick: the wheel run's pause, the workspace's held clicks, the panel image's release, the
// meters, the value bubble and the hover help, the key-bus warning and the header's refresh.
void Canvas::timerCallback()
{
    const auto now = nowMs();

    // The edit run's pause is checked first, then held clicks and the panel image release, all
    // against the same time.
    edits.endPausedRun();
    overlay.releaseClicksWhenDue (now);
    releasePanelImageWhenSettled (now);
    meters.tick();
    valueBubble.tick (now);

    showKeyState();

    // The header is refreshed only when it reports itself stale.
    if (header.isStale())
        header.refresh();
}

void Canvas::showKeyState()
{
    // Warns only when external sidechain is selected and the processor reports no sidechain input.
    const bool noKey = readBoolParameter (parameterState, ParameterIds::compExternalSc, false)
                       && ! processor.isSidechainInputAvailable();

    // The toggle is updated on the first call and whenever the state flips, not on every tick.
    if (keyStateShown && noKey == lastNoKey)
        return;

    lastNoKey = noKey;
    keyStateShown = true;
    // The table row supplies the normal label and description, restored once the key input is
    // available again.
    const auto& row = panelToggleTable[static_cast<size_t> (PanelToggle::externalKey)];
    auto& keyToggle = toggle (PanelToggle::externalKey);
    keyToggle.setButtonText (noKey ? "NO KEY" : row.label);
    keyToggle.setWarning (noKey);
    keyToggle.setDescription (noKey ? "External sidechain is selected, but this host instance has no key-input bus." : row.description);
}
} // namespace rwgl7304::ui::panel
