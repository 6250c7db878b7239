/*
 * Builds the main panel's controls from the tables, binds them to the parameter state, and places
 * them under the panel zoom. The constructor makes the knobs (only those with a layout entry),
 * then one switch and one toggle per table row, stored at the index of the row's id, and lets
 * clicks pass through the needle, gate meter and level bars. The bind methods fill four binding
 * lists. The destructor detaches the switch and toggle callbacks before freeing those lists,
 * because the callbacks hold raw pointers to their bindings. layOut may run again whenever the
 * zoom changes.
 */
#include "ui/panel/PanelControls.h"

#include "ui/look/LayoutRectangles.h"
#include "ui/panel/MeterBallistics.h"
#include "ui/widgets/FilmstripFrames.h"

namespace rwgl7304::ui::panel
{
namespace
{
// switches and toggles are indexed by static_cast<size_t> (row.id), so a row out of place would
// make segmentSwitch or toggle return another row's control.
static_assert (rowsFollowTheirIds (panelSwitchTable) && rowsFollowTheirIds (panelToggleTable), "a row's place in its table is its id");

// The constructor dereferences this lookup without a null check, so its existence is proven at
// compile time instead.
static_assert (findKnobLayout (gainReductionNeedleKey) != nullptr, "the needle has its place in the knob layout");

// A knob's box is given in panel-image coordinates; it is mapped to the canvas and rounded to an
// integer rectangle.
juce::Rectangle<int> canvasRectangleOf (const KnobLayout& layout)
{
    return rectangleOf (canvasBoxOfPanelImageBox ({ layout.x, layout.y, layout.width, layout.height }));
}

// The bounds are in unzoomed canvas coordinates and the transform zooms them, so every control
// scales together with the panel image.
void place (juce::Component& component, const LayoutBox& box, const juce::AffineTransform& panelZoom)
{
    component.setBounds (rectangleOf (box));
    component.setTransform (panelZoom);
}
} // namespace

PanelControls::PanelControls (const UiFonts& fonts, UiImageResources& images)
    : needle (images.getImage (findKnobLayout (gainReductionNeedleKey)->image), MeterBallistics::needleFrameCount)
{
    makeKnobs (images);
    makeSwitches (fonts, images);
    makeToggles (fonts, images);

    // The clip lamps are left out of this list because a click on them clears them.
    for (auto* meter : std::initializer_list<juce::Component*> { &needle, &gateMeter, &levelBars })
        meter->setInterceptsMouseClicks (false, false);

    levelBars.setName ("Input / output level bars");
    inputClipLamp.setName ("Input peak; click to clear");
    outputClipLamp.setName ("Output peak; click to clear");
}

PanelControls::~PanelControls()
{
    // The onClick and onChange lambdas hold raw pointers to bindings, so they are cleared before
    // those bindings are destroyed.
    for (auto& key : toggles)
        key->onClick = nullptr;

    for (auto& choice : switches)
        choice->onChange = nullptr;

    // This runs in the destructor body, so every control still exists while a knob binding removes
    // its mouse listener and finishes the knob's pending gesture.
    switchBindings.clear();
    toggleBindings.clear();
    sharedKnobBindings.clear();
    knobBindings.clear();
}

void PanelControls::makeKnobs (UiImageResources& images)
{
    for (const auto& spec : knobSpecTable)
    {
        const auto* layout = findKnobLayout (spec.name);

        // A spec with no layout gets no knob; findKnob then returns null for its name and
        // bindKnobs skips it.
        if (layout == nullptr)
            continue;

        auto knob = std::make_unique<FilmstripKnob> (images.getImage (layout->image), knobFrameCount, knobFrameMap());
        knob->setName (spec.name);
        knob->setScrollWheelEnabled (false);
        knob->proportionStep = spec.proportionStep;
        knob->hoverOutline = spec.outline;
        // The map is sorted by name, so knobOrder keeps the table order for getKnobs and
        // stripControls.
        knobOrder.push_back (knob.get());
        knobs[spec.name] = std::move (knob);
    }
}

void PanelControls::makeSwitches (const UiFonts& fonts, UiImageResources& images)
{
    for (const auto& row : panelSwitchTable)
        switches[static_cast<size_t> (row.id)] = makeSwitch (row, fonts, images);

    // Only the slope switch gets a cap height limit; the other switches keep their default.
    segmentSwitch (PanelSwitch::slope).maxCapHeight = 20.0f;

    // Upright, and speaking the names its caps abbreviate.
    auto& character = segmentSwitch (PanelSwitch::eqCharacter);
    character.vertical = true;
    character.setAccessibilityLabels ({ "Noble", "Console", "Pure" });
    character.setDescription ("Noble, Console or Pure EQ character; gain, frequency and Q settings are shared.");
}

void PanelControls::makeToggles (const UiFonts& fonts, UiImageResources& images)
{
    for (const auto& row : panelToggleTable)
        toggles[static_cast<size_t> (row.id)] = makeToggle (row, fonts, images);
}

void PanelControls::bindKnobs (juce::AudioProcessorValueTreeState& state, ParameterEdit& edits)
{
    for (const auto& spec : knobSpecTable)
        if (auto* knob = findKnob (spec.name); knob != nullptr && spec.parameterId != nullptr)
            if (auto binding = bindKnob (*knob, state.getParameter (spec.parameterId), edits.stepsHere(), &edits))
                knobBindings.push_back (std::move (binding));
}

void PanelControls::bindSharedCompressorKnobs (juce::AudioProcessorValueTreeState& state, const std::array<const char*, 3>& parameterIds,
                                               ParameterEdit& edits)
{
    // The old bindings go first; their destructors end the wheel run and the pending drag before a
    // new binding attaches to the same knob.
    sharedKnobBindings.clear();

    // parameterIds[i] pairs with SharedCompressorKnobs::names[i], in ratio, attack, release order.
    for (size_t i = 0; i < parameterIds.size(); ++i)
        if (auto* knob = findKnob (SharedCompressorKnobs::names[i]))
            if (auto binding = bindKnob (*knob, state.getParameter (parameterIds[i]), edits.stepsHere(), &edits))
                sharedKnobBindings.push_back (std::move (binding));
}

void PanelControls::bindSwitchesAndToggles (juce::AudioProcessorValueTreeState& state, const BeforeUserChange& beforeUserChange,
                                            SwitchChoices choices)
{
    for (const auto& row : panelSwitchTable)
    {
        if (row.parameterId == nullptr)
            continue;

        // Only the compressor mode and EQ character switches get an override; for the others the
        // function stays empty, so bindSwitch writes their parameter directly.
        std::function<void (int)> choice;

        if (row.id == PanelSwitch::compressorMode)
            choice = choices.compressorMode;
        else if (row.id == PanelSwitch::eqCharacter)
            choice = choices.eqCharacter;

        if (auto binding = bindSwitch (state.getParameter (row.parameterId), segmentSwitch (row.id), beforeUserChange, std::move (choice)))
            switchBindings.push_back (std::move (binding));
    }

    for (const auto& row : panelToggleTable)
        if (row.parameterId != nullptr)
            if (auto binding = bindToggle (toggle (row.id), state.getParameter (row.parameterId), row.inverted, beforeUserChange))
                toggleBindings.push_back (std::move (binding));
}

std::vector<juce::Component*> PanelControls::stripControls() const
{
    std::vector<juce::Component*> controls (knobOrder.begin(), knobOrder.end());
    const auto addSwitch = [&] (PanelSwitch id) { controls.push_back (switches[static_cast<size_t> (id)].get()); };

    addSwitch (PanelSwitch::gateMode);
    addSwitch (PanelSwitch::compressorMode);

    // The order matters for clicks: where boxes overlap, a control added later takes the click.
    for (const auto id : { PanelToggle::gateIn, PanelToggle::eqIn, PanelToggle::compressorIn, PanelToggle::externalKey, PanelToggle::preEq,
                           PanelToggle::keyListen, PanelToggle::polarity, PanelToggle::autoRelease })
        controls.push_back (toggles[static_cast<size_t> (id)].get());

    addSwitch (PanelSwitch::slope);
    addSwitch (PanelSwitch::eqCharacter);
    return controls;
}

void PanelControls::layOut (const juce::AffineTransform& panelZoom)
{
    for (auto& [name, knob] : knobs)
    {
        if (const auto* layout = findKnobLayout (name.toRawUTF8()))
        {
            knob->setBounds (canvasRectangleOf (*layout));
            knob->setTransform (panelZoom);
        }
    }

    // The needle takes its box from the knob layout under its own key and is zoomed like a knob.
    if (const auto* layout = findKnobLayout (gainReductionNeedleKey))
    {
        needle.setBounds (canvasRectangleOf (*layout));
        needle.setTransform (panelZoom);
    }

    for (const auto& row : panelSwitchTable)
        place (segmentSwitch (row.id), row.box, panelZoom);

    for (const auto& row : panelToggleTable)
        place (toggle (row.id), row.box, panelZoom);

    using L = PanelControlLayout;
    // Unlike the knobs, switches and toggles, the meters and lamps take their fixed boxes from
    // PanelControlLayout.
    const std::pair<juce::Component*, LayoutBox> meterBoxes[] = {
        { &stepLamps, L::grStepLamps },
        { &gateMeter, L::gateMeter },
        { &levelBars, L::levelBars },
        { &inputClipLamp, L::inputClipLamp },
        { &outputClipLamp, L::outputClipLamp },
    };

    for (const auto& [meter, box] : meterBoxes)
        place (*meter, box, panelZoom);
}

FilmstripKnob* PanelControls::findKnob (const juce::String& name) const
{
    const auto found = knobs.find (name);
    // Null for a name with no knob, including specs that had no layout.
    return found != knobs.end() ? found->second.get() : nullptr;
}

MeterDisplays PanelControls::meterDisplays() noexcept
{
    // The references point at members, so they stay valid only while this PanelControls lives.
    return { needle, stepLamps, gateMeter, levelBars, inputClipLamp, outputClipLamp };
}
} // namespace rwgl7304::ui::panel
