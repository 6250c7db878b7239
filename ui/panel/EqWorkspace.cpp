/*
 * Builds the expanded EQ view: ten band knobs bound to their parameters, a three-way character
 * switch that follows the eqMode parameter, and back, compare and EQ In buttons. The back and
 * compare buttons and the character switch report through onBackToStrip, onCompareChanged and
 * onCharacterSelected rather than setting parameters themselves. resized gives every child the
 * zoom() transform, and paint draws the panel image, the knobs' value texts and the character
 * description under the same transform. For that reason, repaints of canvas-pixel areas go through
 * repaintScaled.
 */
#include "ui/panel/EqWorkspace.h"

#include "processor/parameters/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "ui/look/LayoutRectangles.h"
#include "ui/look/UiPalette.h"
#include "ui/widgets/FilmstripFrames.h"
#include "ui/widgets/KnobValueText.h"

namespace rwgl7304::ui::panel
{
namespace
{
// Indexed by the character, in the same order as the switch's segments Noble, Console and Pure.
const char* const characterDescriptions[] = {
    "Broad curves\nwith gentle interaction",
    "Bell width tightens\nwith stronger gain",
    "Direct shelves\nand independent bells",
};

juce::Rectangle<int> descriptionArea()
{
    return rectangleOf (WorkspaceLayout::descriptionBox);
}
} // namespace

//==============================================================================
EqWorkspace::BandKnob::BandKnob (juce::Image strip, int numFrames, std::vector<int> framesByPosition,
                                 juce::RangedAudioParameter* parameterToShow, juce::String label)
    : FilmstripKnob (std::move (strip), numFrames, std::move (framesByPosition)), parameter (parameterToShow),
      shortLabel (std::move (label))
{
}

EqWorkspace::BandKnob::~BandKnob() = default;

juce::String EqWorkspace::BandKnob::getTextFromValue (double value)
{
    // Without a parameter, the base knob's formatting is used.
    if (parameter == nullptr)
        return FilmstripKnob::getTextFromValue (value);

    return workspaceValueText (*parameter, shortLabel, value);
}

//==============================================================================
juce::AffineTransform EqWorkspace::zoom()
{
    return juce::AffineTransform::scale (PanelGeometry::zoom, PanelGeometry::zoom, PanelGeometry::workspaceZoomX,
                                         PanelGeometry::workspaceZoomY);
}

EqWorkspace::EqWorkspace (RWGL7304AudioProcessor& p, const UiFonts* uiFonts, const ImageLoader& loadImage)
    : processor (p), fonts (uiFonts), loadPanelImage (loadImage),
      characterSwitch ({ "Noble", "Console", "Pure" }, uiFonts), backButton ("Back to strip", false, uiFonts),
      compareButton ("Compare curves", true, uiFonts), eqInButton ("EQ In", true, uiFonts)
{
    // The clip rectangle is in unzoomed coordinates; paint applies it after adding zoom().
    panelClip.addRectangle (juce::Rectangle<float>::leftTopRightBottom (WorkspaceLayout::clipLeft, WorkspaceLayout::clipTop,
                                                                        WorkspaceLayout::clipRight, WorkspaceLayout::clipBottom));

    setName ("Expanded EQ workspace");
    setOpaque (false);

    characterSwitch.setName ("Expanded EQ character");
    characterSwitch.setAccessibilityLabels ({ "Noble", "Console", "Pure" });
    characterSwitch.vertical = true;
    characterSwitch.setImages ({ loadImage ("eq_workspace_mode_0_png"), loadImage ("eq_workspace_mode_1_png"),
                                 loadImage ("eq_workspace_mode_2_png") });

    const std::pair<StencilToggle*, const char*> buttons[] = { { &backButton, "back" }, { &compareButton, "compare" }, { &eqInButton, "in" } };

    for (const auto& [button, name] : buttons)
    {
        // For example, "back" gives "eq_workspace_back_off_png", "eq_workspace_back_on_png" and
        // "eq_workspace_back_pressed_png".
        const juce::String base = juce::String ("eq_workspace_") + name;
        button->setImages (loadImage ((base + "_off_png").toRawUTF8()), loadImage ((base + "_on_png").toRawUTF8()),
                           loadImage ((base + "_pressed_png").toRawUTF8()));
    }

    backButton.setName ("Back to strip");
    // Back acts as a key; Compare and EQ In latch.
    backButton.setClickingTogglesState (false);
    compareButton.setName ("Compare EQ curves");
    compareButton.setClickingTogglesState (true);
    eqInButton.setName ("Expanded EQ enabled");
    eqInButton.setClickingTogglesState (true);

    addAndMakeVisible (characterSwitch);
    addAndMakeVisible (backButton);
    addAndMakeVisible (compareButton);
    addAndMakeVisible (eqInButton);

    backButton.onClick = [this] {
        if (onBackToStrip)
            onBackToStrip();
    };
    compareButton.onClick = [this] {
        if (onCompareChanged)
            onCompareChanged (compareButton.getToggleState());
    };
    characterSwitch.onChange = [this] (int index) {
        if (onCharacterSelected)
            onCharacterSelected (index);
    };

    auto& state = processor.parameterState;

    // The attachment exists only if the eqMode parameter does; each value it receives goes to
    // showCharacter.
    if (auto* mode = state.getParameter (ParameterIds::eqMode))
        modeAttachment = std::make_unique<juce::ParameterAttachment> (
            *mode, [this] (float value) { showCharacter (value); }, nullptr);

    // "EQ In" lights while the EQ is not bypassed; its undo step has a name of its own.
    bypassBinding = panel::bindToggle (eqInButton, state.getParameter (ParameterIds::eqBypass), true,
                                       [this] (const juce::String&) { processor.beginUndoTransaction ("EQ on / off"); });

    // Shows the current character at construction instead of waiting for the first change.
    if (modeAttachment != nullptr)
        modeAttachment->sendInitialUpdate();

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        const auto& spec = workspaceKnobTable[i];
        auto* parameter = state.getParameter (spec.parameterId);
        const juce::String name (spec.name);

        auto knob = std::make_unique<BandKnob> (loadImage (knobImageName (spec.parameterId).c_str()), knobFrameCount, knobFrameMap(), parameter,
                                                spec.shortLabel);
        // The slider's own wheel handling is turned off.
        knob->setScrollWheelEnabled (false);
        knob->setName ("Expanded " + name);
        knob->setTitle (name);
        knob->setDescription ("Drag vertically to adjust; Shift for fine adjustment; double-click to reset.");

        auto* raw = knob.get();
        // Captures the index, so only that knob's value box, zoomed, is repainted.
        knob->onValueChange = [this, i] { repaintScaled (rectangleOf (WorkspaceLayout::valueBox (workspaceKnobTable[i]))); };
        addAndMakeVisible (*raw);
        knobs[i] = std::move (knob);
        // Each binding opens an undo transaction named "EQ " plus the knob's name when an edit
        // begins.
        knobBindings[i] = panel::bindKnob (*raw, parameter, [this, name] (const juce::String&) { processor.beginUndoTransaction ("EQ " + name); });
    }
}

EqWorkspace::~EqWorkspace()
{
    // Drags are ended first, while bindings still exist, so their host gestures can close.
    endKnobDrags();

    // Callbacks are cleared so nothing calls back into a workspace that is being torn down.
    onBackToStrip = nullptr;
    onCharacterSelected = nullptr;
    onCompareChanged = nullptr;
    characterSwitch.onChange = nullptr;
    backButton.onClick = nullptr;
    compareButton.onClick = nullptr;
    eqInButton.onClick = nullptr;

    for (auto& knob : knobs)
        knob->onValueChange = nullptr;

    // Bindings refer to the knobs, so they are reset before the knobs are.
    for (auto& binding : knobBindings)
        binding.reset();

    for (auto& knob : knobs)
        knob.reset();

    modeAttachment.reset();
    bypassBinding.reset();
}

void EqWorkspace::showCharacter (float value)
{
    // Clamped and rounded into 0 to 2; for example, 1.6 gives 2 and 5 gives 2.
    currentCharacter = juce::jlimit (0, 2, juce::roundToInt (value));
    // Set without notifying, so a parameter-driven update never fires onCharacterSelected.
    characterSwitch.setSelectedIndex (currentCharacter, false);
    repaintScaled (descriptionArea());
}

void EqWorkspace::repaintScaled (juce::Rectangle<int> area)
{
    const auto zoomed = area.toFloat().transformedBy (zoom());
    // Rounding outward covers partly touched pixels; for example, a zoomed x of 10.4 and right
    // edge of 20.2 give 10 and 21.
    const auto left = std::floor (zoomed.getX()), top = std::floor (zoomed.getY());
    const auto right = std::ceil (zoomed.getRight()), bottom = std::ceil (zoomed.getBottom());
    repaint (juce::Rectangle<float>::leftTopRightBottom (left, top, right, bottom).toNearestInt());
}

void EqWorkspace::resized()
{
    characterSwitch.setBounds (rectangleOf (WorkspaceLayout::characterSwitch));
    eqInButton.setBounds (rectangleOf (WorkspaceLayout::eqInButton));
    compareButton.setBounds (rectangleOf (WorkspaceLayout::compareButton));
    backButton.setBounds (rectangleOf (WorkspaceLayout::backButton));

    for (size_t i = 0; i < knobs.size(); ++i)
        knobs[i]->setBounds (rectangleOf (WorkspaceLayout::knobBox (workspaceKnobTable[i])));

    // Applied to every child present at layout time, including the analyser when it has been moved
    // in.
    for (auto* child : getChildren())
        child->setTransform (zoom());
}

void EqWorkspace::paint (juce::Graphics& g)
{
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (zoom());
    g.reduceClipRegion (panelClip);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    // Decoded when the workspace is first drawn: 22 MB that an editor never opened to it does not need.
    if (! panelImage.isValid() && loadPanelImage != nullptr)
    {
        panelImage = loadPanelImage ("eq_workspace_panel_png");
        loadPanelImage = nullptr;
    }

    if (panelImage.isValid())
    {
        const auto& source = WorkspaceLayout::panelImageSource;
        // The source rectangle of the image is stretched over the component's full size.
        g.drawImage (panelImage, 0, 0, getWidth(), getHeight(), source.x, source.y, source.width, source.height);
    }

    g.setColour (UiPalette::workspaceText);
    // With no fonts pointer, a default UiFonts is used.
    g.setFont (makeUiFont (fonts != nullptr ? *fonts : UiFonts {}, 16.0f, true));

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        const auto box = rectangleOf (WorkspaceLayout::valueBox (workspaceKnobTable[i]));

        // Value texts outside the clip region are not drawn.
        if (g.clipRegionIntersects (box))
            g.drawText (knobs[i]->getTextFromValue (knobs[i]->getValue()), box, juce::Justification::centred, true);
    }

    if (g.clipRegionIntersects (descriptionArea()))
    {
        g.setFont (makeUiFont (fonts != nullptr ? *fonts : UiFonts {}, 14.5f, false));
        // Drawn on at most three lines with a minimum scale of 1.0, so the text is never squeezed.
        g.drawFittedText (characterDescriptions[juce::jlimit (0, 2, static_cast<int> (currentCharacter))], descriptionArea(),
                          juce::Justification::centred, 3, 1.0f);
    }
}

void EqWorkspace::visibilityChanged()
{
    // Drags end when the workspace stops showing, including when an ancestor is hidden.
    if (! isShowing())
        endKnobDrags();
}

void EqWorkspace::endKnobDrags()
{
    // Null entries are skipped, since the array is filled only by the constructor's loop.
    for (auto& knob : knobs)
        if (knob != nullptr && knob->hasPendingMouseDown())
            knob->finishPendingGesture();
}
} // namespace rwgl7304::ui::panel
