#include "ui/panel/Canvas.h"

#include "processor/PluginProcessor.h"
#include "ui/widgets/FilmstripFrames.h"
#include "ui/widgets/KnobValueText.h"
#include "ui/look/PanelLayout.h"
#include "ui/look/UiPalette.h"

namespace rwgl7304::ui::panel
{
namespace
{
juce::Rectangle<int> rectangleOf (const LayoutBox& box)
{
    return { box.x, box.y, box.width, box.height };
}

const juce::Rectangle<int> headerStrip { 0, 0, PanelGeometry::width, PanelGeometry::headerHeight };
const juce::Rectangle<int> panelArea { 0, PanelGeometry::headerHeight, PanelGeometry::width,
                                       PanelGeometry::height - PanelGeometry::headerHeight };

constexpr int scaleMenuPercents[] = { 75, 100, 125, 150, 200 };
} // namespace

juce::AffineTransform Canvas::panelZoom()
{
    return juce::AffineTransform::scale (PanelGeometry::zoom, PanelGeometry::zoom, PanelGeometry::panelZoomX, PanelGeometry::panelZoomY);
}

Canvas::Canvas (RWGL7304AudioProcessor& p, ScaleRequest request)
    : processor (p), parameterState (p.parameterState), scaleRequest (std::move (request)), fonts (makeUiFonts()),
      imageResources (getSharedImageResources()), panelImage (imageResources->getImage ("panel_3d_png")),
      grMeter (imageResources->getImage ("meter_gr_needle_png"), 120),
      gateModeSwitch ({ "Expand", "Gate" }, &fonts), compressorModeSwitch ({ "FET", "Tube", "VCA" }, &fonts),
      slopeSwitch ({ "-12dB", "-18dB" }, &fonts), eqCharacterSwitch ({ "Noble", "Consl", "Pure" }, &fonts),
      abSwitch ({ "A", "B" }, &fonts), gateInToggle ("In", true, &fonts), eqInToggle ("In", true, &fonts),
      compressorInToggle ("In", true, &fonts), externalKeyToggle ("Ext SC", true, &fonts), preEqToggle ("Pre EQ", true, &fonts),
      keyListenToggle ("Key", true, &fonts), bypassToggle ("Bypass", true, &fonts),
      polarityToggle (juce::String::fromUTF8 ("\xc3\x98 Polarity"), false, &fonts), autoReleaseToggle ("Auto", true, &fonts),
      undoButton ("Undo", false, &fonts), redoButton ("Redo", false, &fonts), copyButton ("Copy", false, &fonts),
      lookAndFeel (&fonts), previousPresetButton ("Previous preset"), nextPresetButton ("Next preset"), analyser (p),
      workspace (p, &fonts, [resources = imageResources] (const char* name) { return resources->getImage (name); }),
      bubble (&fonts), millisecondClock ([] { return juce::Time::getMillisecondCounter(); })
{
    grMeter.setInterceptsMouseClicks (false, false);

    previousPresetButton.pointsRight = false;
    nextPresetButton.pointsRight = true;

    for (auto* step : { &previousPresetButton, &nextPresetButton })
    {
        step->setClickingTogglesState (false);
        step->setWantsKeyboardFocus (false);
        step->setMouseClickGrabsKeyboardFocus (false);
    }

    gateMeter.setInterceptsMouseClicks (false, false);
    levelBars.setInterceptsMouseClicks (false, false);
    levelBars.setName ("Input / output level bars");

    bubble.setInterceptsMouseClicks (false, false);
    bubble.setAlwaysOnTop (true);
    bubble.setName ("Knob value");
    setOpaque (true);

    createKnobs();
    createSwitchesAndToggles();
    createPresetRow();

    for (auto* child : std::initializer_list<juce::Component*> { &grMeter, &grStepLamps, &gateMeter, &levelBars, &analyser,
                                                                 &inputClipLamp, &outputClipLamp })
        addAndMakeVisible (child);

    inputClipLamp.setName ("Input peak; click to clear");
    outputClipLamp.setName ("Output peak; click to clear");

    addChildComponent (bubble);
    addChildComponent (workspace);

    analyser.onOpenRequested = [this] { setWorkspaceOpen (true); };
    workspace.onBackToStrip = [this] { setWorkspaceOpen (false); };
    workspace.onCharacterSelected = [this] (int index) { changeEqCharacter (index); };
    workspace.onCompareChanged = [this] (bool on) { handleCompareChanged (on); };

    installHoverHelp();

    setSize (PanelGeometry::width, PanelGeometry::height);
    updateTimerState();
}

Canvas::~Canvas()
{
    cancelPendingInteractions();
    stopTimer();
    closeDialogs();

    stopWatchingAncestors();

    presetCombo.hidePopup();
    scaleCombo.hidePopup();

    presetCombo.onChange = nullptr;
    presetCombo.onBeforePopup = nullptr;
    scaleCombo.onChange = nullptr;
    scaleRequest = nullptr;
    analyser.onOpenRequested = nullptr;
    workspace.onBackToStrip = nullptr;
    workspace.onCharacterSelected = nullptr;
    workspace.onCompareChanged = nullptr;

    bubbleKnob = nullptr;
    bubble.setVisible (false);

    for (auto& [name, knob] : knobs)
        knob->removeMouseListener (this);

    for (auto& [control, text] : helpTexts)
        control->removeMouseListener (this);

    undoButton.removeMouseListener (this);
    redoButton.removeMouseListener (this);
    presetCombo.removeMouseListener (this);
    helpTexts.clear();
    hoverComponent = nullptr;

    for (auto* toggle : { &gateInToggle, &eqInToggle, &compressorInToggle, &externalKeyToggle, &preEqToggle, &keyListenToggle,
                          &bypassToggle, &polarityToggle, &autoReleaseToggle, &undoButton, &redoButton, &copyButton })
        toggle->onClick = nullptr;

    previousPresetButton.onClick = nullptr;
    nextPresetButton.onClick = nullptr;

    for (auto* segmentSwitch : { &gateModeSwitch, &compressorModeSwitch, &slopeSwitch, &eqCharacterSwitch, &abSwitch })
        segmentSwitch->onChange = nullptr;

    inputClipLamp.onClick = nullptr;
    outputClipLamp.onClick = nullptr;

    compressorOrderWatcher.reset();
    compressorModeWatcher.reset();
    switchBindings.clear();
    toggleBindings.clear();
    sharedCompressorAttachments.clear();
    knobAttachments.clear();

    presetCombo.setLookAndFeel (nullptr);
    scaleCombo.setLookAndFeel (nullptr);
}

//==============================================================================
void Canvas::createKnobs()
{
    for (const auto& spec : knobSpecTable)
    {
        const auto* layout = findKnobLayout (spec.name);

        if (layout == nullptr)
            continue;

        auto knob = std::make_unique<FilmstripKnob> (imageResources->getImage (layout->image), 73, knobFrameMap());
        auto* raw = knob.get();

        raw->setName (spec.name);
        raw->setScrollWheelEnabled (false);
        raw->addMouseListener (this, false);

        raw->dragStartAction = [this] { endWheelGesture(); };
        raw->onDragStart = [this, raw] {
            if (auto* parameter = knobParameter (*raw))
                beginUndoForParameter (parameter->getName (64));
        };

        addAndMakeVisible (*raw);

        if (spec.parameterId != nullptr)
            bindKnob (*raw, spec.parameterId);

        knobs[spec.name] = std::move (knob);
    }

    bindSharedCompressorKnobs (-1);

    if (auto* mode = parameterState.getParameter ("comp.mode"))
    {
        compressorModeWatcher = std::make_unique<juce::ParameterAttachment> (
            *mode, [this] (float value) { onCompressorModeChanged (value); }, nullptr);
        compressorModeWatcher->sendInitialUpdate();
    }
}

void Canvas::createSwitchesAndToggles()
{
    for (auto* control : std::initializer_list<juce::Component*> {
             &gateModeSwitch, &compressorModeSwitch, &gateInToggle, &eqInToggle, &compressorInToggle, &externalKeyToggle,
             &preEqToggle, &keyListenToggle, &bypassToggle, &polarityToggle, &autoReleaseToggle, &slopeSwitch, &eqCharacterSwitch })
        addAndMakeVisible (control);

    auto& resources = *imageResources;

    gateModeSwitch.setName ("Gate mode");
    loadSwitchImages (resources, gateModeSwitch, "gate_mode");
    compressorModeSwitch.setName ("Compressor mode");
    loadSwitchImages (resources, compressorModeSwitch, "comp_mode");
    slopeSwitch.setName ("Input filter slope");
    slopeSwitch.maxCapHeight = 20.0f;
    loadSwitchImages (resources, slopeSwitch, "slope");
    eqCharacterSwitch.setName ("EQ character");
    eqCharacterSwitch.vertical = true;
    eqCharacterSwitch.setAccessibilityLabels ({ "Noble", "Console", "Pure" });
    eqCharacterSwitch.setDescription ("Noble, Console or Pure EQ character; gain, frequency and Q settings are shared.");
    loadSwitchImages (resources, eqCharacterSwitch, "eq_mode");

    // clang-format off
    const std::pair<StencilToggle*, const char*> toggleImages[] = {
        { &gateInToggle, "gate_in" },   { &eqInToggle, "eq_in" },           { &compressorInToggle, "comp_in" },
        { &externalKeyToggle, "ext_sc" }, { &preEqToggle, "pre_eq" },       { &keyListenToggle, "key_listen" },
        { &polarityToggle, "polarity" }, { &autoReleaseToggle, "auto_release" },
    };
    // clang-format on

    for (const auto& [toggle, base] : toggleImages)
        loadToggleImages (resources, *toggle, base);

    externalKeyToggle.setName ("External sidechain");
    externalKeyToggle.setDescription ("Use the host key-input bus as the compressor sidechain.");

    const auto before = [this] (const juce::String& name) { beginUndoForParameter (name); };
    const auto keep = [this] (std::unique_ptr<SwitchBinding> binding) {
        if (binding != nullptr)
            switchBindings.push_back (std::move (binding));
    };

    keep (bindSwitch (parameterState.getParameter ("gate.mode"), gateModeSwitch, before, {}));
    keep (bindSwitch (parameterState.getParameter ("comp.mode"), compressorModeSwitch, before,
                      [this] (int index) { changeCompressorMode (index); }));
    keep (bindSwitch (parameterState.getParameter ("input.filterSlope"), slopeSwitch, before, {}));
    keep (bindSwitch (parameterState.getParameter ("eq.mode"), eqCharacterSwitch, before,
                      [this] (int index) { changeEqCharacter (index); }));

    const std::tuple<StencilToggle*, const char*, bool> toggles[] = {
        { &gateInToggle, "gate.bypass", true },
        { &eqInToggle, "eq.bypass", true },
        { &compressorInToggle, "comp.bypass", true },
        { &externalKeyToggle, "comp.externalSc", false },
        { &preEqToggle, "comp.preEq", false },
        { &keyListenToggle, "comp.keyListen", false },
        { &bypassToggle, "global.bypass", false },
        { &autoReleaseToggle, "comp.vca.autoRelease", false },
        { &polarityToggle, "input.polarityInvert", false },
    };

    for (const auto& [toggle, id, inverted] : toggles)
        if (auto binding = bindToggle (*toggle, parameterState.getParameter (id), inverted, before))
            toggleBindings.push_back (std::move (binding));

    if (auto* order = parameterState.getParameter ("comp.preEq"))
        compressorOrderWatcher = std::make_unique<juce::ParameterAttachment> (
            *order, [this] (float) { repaint (headerStrip); }, nullptr);
}

void Canvas::createPresetRow()
{
    undoButton.setClickingTogglesState (false);
    redoButton.setClickingTogglesState (false);
    addAndMakeVisible (undoButton);
    addAndMakeVisible (redoButton);
    addAndMakeVisible (abSwitch);
    abSwitch.onChange = [this] (int index) { handleSnapshotSwitch (index); };

    // A wheel step right after an undo or redo must not join the transaction JUCE opens after it.
    undoButton.onClick = [this] {
        endWheelGesture();
        processor.undo();
    };
    redoButton.onClick = [this] {
        endWheelGesture();
        processor.redo();
    };

    copyButton.setClickingTogglesState (false);
    addAndMakeVisible (copyButton);
    copyButton.setName ("A / B copy");
    copyButton.setDescription ("Copy the current settings to the other A/B slot.");
    copyButton.onClick = [this] { processor.copyToOtherSnapshot(); };

    presetCombo.setLookAndFeel (&lookAndFeel);
    presetCombo.setColour (juce::ComboBox::textColourId, UiPalette::cream);
    presetCombo.setName ("Factory preset");
    presetCombo.setDescription ("Factory preset; an asterisk means the preset was edited.");
    presetCombo.setTextWhenNothingSelected ("Presets");
    createPresetBrowser();
    rebuildPresetMenu();
    presetCombo.onBeforePopup = [this] { rebuildPresetMenu(); };
    presetCombo.onChange = [this] { handlePresetMenuChoice(); };

    addAndMakeVisible (presetCombo);
    addAndMakeVisible (previousPresetButton);
    addAndMakeVisible (nextPresetButton);
    previousPresetButton.onClick = [this] { stepFactoryPreset (-1); };
    nextPresetButton.onClick = [this] { stepFactoryPreset (1); };

    scaleCombo.setLookAndFeel (&lookAndFeel);
    scaleCombo.setColour (juce::ComboBox::textColourId, UiPalette::cream);
    scaleCombo.setName ("UI scale");

    for (const int percent : scaleMenuPercents)
        scaleCombo.addItem (juce::String (percent) + "%", percent);

    syncScaleCombo (processor.uiScalePercent.load());
    scaleCombo.onChange = [this] { handleScaleMenuChoice(); };
    addAndMakeVisible (scaleCombo);

    refreshPresetRow();
}

void Canvas::installHoverHelp()
{
    helpTexts = {
        { &gateModeSwitch, "Expander (gentle) or hard gate" },
        { &gateInToggle, "Gate / expander on" },
        { &compressorModeSwitch, "Compressor character" },
        { &compressorInToggle, "Compressor on" },
        { &externalKeyToggle, "Key from the sidechain input" },
        { &preEqToggle, "Compressor before the EQ" },
        { &autoReleaseToggle, "Program-dependent release (VCA only)" },
        { &eqInToggle, "EQ on" },
        { &eqCharacterSwitch, "EQ character" },
        { &polarityToggle, "Invert polarity" },
        { &slopeSwitch, "Filter slope per octave" },
        { &keyListenToggle, "Monitor the compressor key signal" },
        { &bypassToggle, "Bypass the whole strip" },
        { &abSwitch, "Switch between two settings" },
        { &copyButton, "Copy current settings to the other slot" },
        { &previousPresetButton, "Previous preset" },
        { &nextPresetButton, "Next preset" },
        { &scaleCombo, "Window size" },
    };

    for (auto& [control, text] : helpTexts)
        control->addMouseListener (this, false);

    undoButton.addMouseListener (this, false);
    redoButton.addMouseListener (this, false);
    presetCombo.addMouseListener (this, true);
}

//==============================================================================
void Canvas::bindKnob (FilmstripKnob& knob, const juce::String& parameterId)
{
    auto* parameter = parameterState.getParameter (parameterId);

    if (parameter == nullptr)
        return;

    knob.proportionStep = parameterId == "sat.driveDb" ? 0.01 : 0.0;
    attachKnob (knob, *parameter, knobAttachments);
}

void Canvas::attachKnob (FilmstripKnob& knob, juce::RangedAudioParameter& parameter,
                         std::vector<std::unique_ptr<juce::SliderParameterAttachment>>& attachments)
{
    attachments.push_back (std::make_unique<juce::SliderParameterAttachment> (parameter, knob, nullptr));
    knob.textFromValueFunction = [p = &parameter] (double value) { return formatKnobValueText (*p, value); };
    knob.setDoubleClickReturnValue (true, parameter.convertFrom0to1 (parameter.getDefaultValue()), juce::ModifierKeys::altModifier);
    knob.updateText();
    knob.getProperties().set ("paramId", parameter.getParameterID());
}

juce::RangedAudioParameter* Canvas::knobParameter (const juce::Component& component) const
{
    const auto id = component.getProperties()["paramId"].toString();
    return id.isEmpty() ? nullptr : parameterState.getParameter (id);
}

void Canvas::beginUndoForParameter (const juce::String& parameterName)
{
    endWheelGesture();
    processor.beginUndoTransaction (parameterName);
}

void Canvas::endWheelGesture()
{
    if (wheelGestureParameter != nullptr)
        wheelGestureParameter->endChangeGesture();

    wheelGestureParameter = nullptr;
    wheelGestureKnob = nullptr;
}

void Canvas::cancelPendingInteractions()
{
    endWheelGesture();

    for (auto& [name, knob] : knobs)
        knob->finishPendingGesture();

    workspace.endKnobDrags();
}

FilmstripKnob* Canvas::findKnob (const juce::String& name) const
{
    const auto found = knobs.find (name);
    return found != knobs.end() ? found->second.get() : nullptr;
}

void Canvas::setMillisecondClock (MillisecondClock clock)
{
    millisecondClock = clock ? std::move (clock) : MillisecondClock ([] { return juce::Time::getMillisecondCounter(); });
}

juce::uint32 Canvas::nowMs() const
{
    return millisecondClock();
}

//==============================================================================
void Canvas::syncScaleCombo (int percent)
{
    if (std::find (std::begin (scaleMenuPercents), std::end (scaleMenuPercents), percent) == std::end (scaleMenuPercents))
    {
        scaleCombo.setText (juce::String (percent) + "%", juce::dontSendNotification);
        return;
    }

    if (scaleCombo.getSelectedId() != percent)
        scaleCombo.setSelectedId (percent, juce::dontSendNotification);
}

void Canvas::paint (juce::Graphics& g)
{
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff1b1c1au), 0.0f, juce::Colour (0xff30261eu),
                                                       static_cast<float> (PanelGeometry::headerHeight)));
    g.fillRect (headerStrip);
    g.setColour (juce::Colour (0xff826140u).withAlpha (0.7f));
    g.fillRect (0, PanelGeometry::headerHeight - 1, PanelGeometry::width, 1);

    // Opaque: without the panel image this area would keep whatever was under it.
    g.setColour (juce::Colour (0xff0b0e0eu));
    g.fillRect (panelArea);

    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (panelArea);
        g.addTransform (panelZoom());
        g.setOpacity (1.0f);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

        if (panelImage.isValid())
        {
            const auto& source = PanelGeometry::panelImageSource;
            g.drawImage (panelImage, panelArea.getX(), panelArea.getY(), panelArea.getWidth(), panelArea.getHeight(), source.x,
                         source.y, source.width, source.height);
        }
    }

    const bool compressorFirst = [this] {
        const auto* raw = parameterState.getRawParameterValue ("comp.preEq");
        return raw != nullptr && raw->load() >= 0.5f;
    }();

    const juce::StringArray labels = compressorFirst ? juce::StringArray { "GATE", "COMP", "EQ" } : juce::StringArray { "GATE", "EQ", "COMP" };
    g.setFont (makeUiFont (fonts, 13.0f, true));
    int x = 56;

    for (int i = 0; i < labels.size(); ++i)
    {
        g.setColour (juce::Colour (0xff26221cu));
        g.fillRoundedRectangle (juce::Rectangle<int> (x, 14, 62, 24).toFloat(), 4.0f);
        g.setColour (UiPalette::cream.withAlpha (0.9f));
        g.drawText (labels[i], juce::Rectangle<int> (x, 10, 62, 32), juce::Justification::centred, true);
        x += 62;

        if (i + 1 < labels.size())
        {
            // Cabin has no glyph for the arrow; the system's sans-serif face has.
            juce::Graphics::ScopedSaveState arrowFont (g);
            g.setFont (juce::Font (13.0f, juce::Font::bold));
            g.setColour (UiPalette::amber);
            g.drawText (juce::String::fromUTF8 ("\xe2\x96\xb8"), juce::Rectangle<int> (x, 10, 18, 32), juce::Justification::centred, false);
            x += 18;
        }
    }
}

void Canvas::resized()
{
    const auto zoom = panelZoom();

    for (auto& [name, knob] : knobs)
    {
        if (const auto* layout = findKnobLayout (name.toRawUTF8()))
        {
            knob->setBounds (rectangleOf (canvasBoxOfPanelImageBox ({ layout->x, layout->y, layout->width, layout->height })));
            knob->setTransform (zoom);
        }
    }

    if (const auto* needle = findKnobLayout ("meter.gr"))
    {
        grMeter.setBounds (rectangleOf (canvasBoxOfPanelImageBox ({ needle->x, needle->y, needle->width, needle->height })));
        grMeter.setTransform (zoom);
    }

    using L = PanelControlLayout;
    const std::pair<juce::Component*, LayoutBox> zoomed[] = {
        { &grStepLamps, L::grStepLamps },
        { &gateModeSwitch, L::gateModeSwitch },
        { &gateInToggle, L::gateInToggle },
        { &compressorModeSwitch, L::compressorModeSwitch },
        { &compressorInToggle, L::compressorInToggle },
        { &externalKeyToggle, L::externalKeyToggle },
        { &preEqToggle, L::preEqToggle },
        { &autoReleaseToggle, L::autoReleaseToggle },
        { &eqInToggle, L::eqInToggle },
        { &polarityToggle, L::polarityToggle },
        { &slopeSwitch, L::slopeSwitch },
        { &eqCharacterSwitch, L::eqCharacterSwitch },
        { &keyListenToggle, L::keyListenToggle },
        { &gateMeter, L::gateMeter },
        { &inputClipLamp, L::inputClipLamp },
        { &outputClipLamp, L::outputClipLamp },
        { &levelBars, L::levelBars },
    };

    for (const auto& [component, box] : zoomed)
    {
        component->setBounds (rectangleOf (box));
        component->setTransform (zoom);
    }

    const std::pair<juce::Component*, LayoutBox> header[] = {
        { &bypassToggle, L::bypassToggle },
        { &previousPresetButton, L::previousPresetButton },
        { &presetCombo, L::presetCombo },
        { &nextPresetButton, L::nextPresetButton },
        { &abSwitch, L::abSwitch },
        { &copyButton, L::copyButton },
        { &undoButton, L::undoButton },
        { &redoButton, L::redoButton },
        { &scaleCombo, L::scaleCombo },
        { &workspace, L::workspace },
    };

    for (const auto& [component, box] : header)
        component->setBounds (rectangleOf (box));

    if (workspaceOpen)
    {
        analyser.setBounds (rectangleOf (L::analyserInWorkspace));
        analyser.setTransform (EqWorkspace::zoom());
    }
    else
    {
        analyser.setBounds (rectangleOf (L::analyser));
        analyser.setTransform (zoom);
    }
}

//==============================================================================
void Canvas::visibilityChanged()
{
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
    stopTimer();
    // clang-format off
    watchedAncestors.erase (std::remove_if (watchedAncestors.begin(), watchedAncestors.end(),
                                            [&component] (const juce::WeakReference<juce::Component>& watched)
                                            { return watched.get() == nullptr || watched.get() == &component; }),
                            watchedAncestors.end());
    // clang-format on
}

void Canvas::stopWatchingAncestors()
{
    for (auto& watched : watchedAncestors)
        if (auto* ancestor = watched.get())
            ancestor->removeComponentListener (this);

    watchedAncestors.clear();
}

void Canvas::watchAncestors()
{
    stopWatchingAncestors();

    for (auto* ancestor = getParentComponent(); ancestor != nullptr; ancestor = ancestor->getParentComponent())
    {
        ancestor->addComponentListener (this);
        watchedAncestors.emplace_back (ancestor);
    }

    updateTimerState();
}

void Canvas::updateTimerState()
{
    if (! isShowing())
    {
        cancelPendingInteractions();
        stopTimer();
        closeDialogs();
        return;
    }

    if (! isTimerRunning())
        startTimerHz (60);
}

} // namespace rwgl7304::ui::panel
