/*
 * Lets the user switch the input high-pass and low-pass filters on or off, type their frequencies
 * and pick the shared slope, and keeps these controls matched to the parameters. Every click or
 * typed entry goes to toggleFilter, enterFrequency or selectSlope, and each of these passes
 * through edit. edit writes through the shared ParameterEdit only while the global bypass is off,
 * then calls refresh and onChange. refresh reads every parameter back into the keys and entries.
 * It also stores the last non-zero frequency of each filter, which toggleFilter writes back when
 * the filter is switched on again. A frequency of 0 Hz means the filter is off.
 */
#include "InputFilterControls.h"
#include "processor/parameters/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "ui/analyser/FrequencyText.h"
#include "ui/look/UiPalette.h"

namespace rwgl7304::ui
{
namespace
{
// Index 0 is the high-pass and 1 the low-pass, as in filterParameter; the names serve as key text,
// component names and undo names.
const char* const filterNames[2] = { "HPF", "LPF" };
} // namespace

//==============================================================================
InputFilterControls::ControlButton::ControlButton()
{
    // Together with keyPressed returning false, a key never takes keyboard focus or consumes
    // keystrokes, so clicking it leaves the focus where it was.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

void InputFilterControls::ControlButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto bounds = getLocalBounds().toFloat();
    // Inset by 0.75 px on each side so that the outline, which is stroked centred on r, stays
    // inside the key; jmax keeps the size at zero or above on a key narrower than 1.5 px.
    const juce::Rectangle<float> r { bounds.getX() + 0.75f, bounds.getY() + 0.75f, juce::jmax (0.0f, bounds.getWidth() - 1.5f),
                                     juce::jmax (0.0f, bounds.getHeight() - 1.5f) };
    // A disabled key, for example while bypassed, draws every colour at 45 % opacity.
    const auto alpha = isEnabled() ? 1.0f : 0.45f;
    const bool on = getToggleState();
    // The true argument counts focus held by a child too; a focused key gets a 2 px amber outline
    // instead of 1 px.
    const bool focused = hasKeyboardFocus (true);

    g.setColour ((on ? UiPalette::curveAmber : UiPalette::filterKeyOff).withMultipliedAlpha (alpha));
    g.fillRoundedRectangle (r, 3.0f);

    g.setColour ((highlighted || focused ? UiPalette::curveAmber : UiPalette::filterOutline).withMultipliedAlpha (alpha));
    g.drawRoundedRectangle (r, 3.0f, focused ? 2.0f : 1.0f);

    // Without UiFonts the embedded font at the same size and weight is used.
    g.setFont (fonts != nullptr ? makeUiFont (*fonts, 15.5f, true) : makeEmbeddedUiFont (15.5f, true));
    g.setColour ((on ? UiPalette::filterKeyLitText : UiPalette::filterText).withMultipliedAlpha (alpha));
    // The text drops by 1 px while the key is held down.
    g.drawText (getButtonText(), getLocalBounds().translated (0, down ? 1 : 0), juce::Justification::centred, true);
}

//==============================================================================
juce::TextEditor* InputFilterControls::FrequencyEntry::createEditorComponent()
{
    // JUCE's edit box starts top-left with the look-and-feel's outline; keep the entry's.
    auto* box = Label::createEditorComponent();
    box->setJustification (getJustificationType());
    // The focused outline is given the same colour, so focusing the box does not change its frame.
    box->setColour (juce::TextEditor::outlineColourId, findColour (outlineColourId));
    box->setColour (juce::TextEditor::focusedOutlineColourId, findColour (outlineColourId));
    return box;
}

void InputFilterControls::FrequencyEntry::editorShown (juce::TextEditor* box)
{
    // The box is recorded for OpeningClicks, and the true argument also delivers clicks on the
    // box's child components.
    openingClicks.box = box;
    openingClicks.opening = true;
    box->addMouseListener (&openingClicks, true);
    box->selectAll();
}

void InputFilterControls::FrequencyEntry::editorAboutToBeHidden (juce::TextEditor* box)
{
    // The listener is removed before the box goes away, and box is cleared so that any later call
    // selects nothing.
    box->removeMouseListener (&openingClicks);
    openingClicks.box = nullptr;
}

void InputFilterControls::FrequencyEntry::OpeningClicks::mouseDown (const juce::MouseEvent& e)
{
    // A click of its own starts ordinary editing; the next clicks of the opening one do not.
    if (e.getNumberOfClicks() <= 1)
        opening = false;

    // The second and third clicks of the gesture that opened the box have a click count above 1,
    // so opening stays true and the whole text is selected again. For example, a double click
    // opens the box on its first click, and the second click re-selects everything instead of one
    // word. A later single click clears opening, and ordinary caret placement follows.
    selectAllIfOpening();
}

void InputFilterControls::FrequencyEntry::OpeningClicks::mouseUp (const juce::MouseEvent&) { selectAllIfOpening(); }

void InputFilterControls::FrequencyEntry::OpeningClicks::mouseDoubleClick (const juce::MouseEvent&) { selectAllIfOpening(); }

void InputFilterControls::FrequencyEntry::OpeningClicks::selectAllIfOpening()
{
    if (opening && box != nullptr)
        box->selectAll();
}

//==============================================================================
InputFilterControls::InputFilterControls (RWGL7304AudioProcessor& p, const UiFonts* f)
    : processor (&p), fonts (f), edits ([&p] (const juce::String& name) { p.beginUndoTransaction (name); })
{
    setName ("EQ input filter controls");

    // Each lookup may find nothing; every later use checks for null, and a null parameter reads as
    // an off filter and accepts no write.
    auto& state = processor->parameterState;
    hpfParam = state.getParameter (ParameterIds::inputHpfHz);
    lpfParam = state.getParameter (ParameterIds::inputLpfHz);
    slopeParam = state.getParameter (ParameterIds::inputFilterSlope);
    // The raw value is read again at each write and refresh, so a bypass change applies without
    // being re-bound.
    globalBypassValue = state.getRawParameterValue (ParameterIds::globalBypass);

    // Each pass builds one filter's key and entry and one slope key; slope key i stands for slope
    // value i (0 gives 12 dB/oct, 1 gives 18 dB/oct).
    for (int i = 0; i < 2; ++i)
    {
        const juce::String name (filterNames[i]);

        auto& onOff = onOffButtons[i];
        onOff.fonts = fonts;
        onOff.setName ("Expanded " + name + " enabled");
        onOff.setToggleable (true);
        onOff.setTooltip ("Turn " + name + " on or off. Turning on recalls its last frequency in this editor.");
        onOff.onClick = [this, i] { toggleFilter (i); };
        addAndMakeVisible (onOff);

        auto& label = frequencyLabels[i];
        label.setName ("Expanded " + name + " frequency entry");
        label.setTitle (name + " frequency");
        label.setFont (fonts != nullptr ? makeUiFont (*fonts, 16.0f, false) : makeEmbeddedUiFont (16.0f, false));
        label.setJustificationType (juce::Justification::centred);
        // Opens on a single or double click, and losing focus commits the typed text instead of
        // discarding it.
        label.setEditable (true, true, false);
        label.setColour (juce::Label::backgroundColourId, UiPalette::filterEntry);
        label.setColour (juce::Label::textColourId, UiPalette::filterText);
        label.setColour (juce::Label::outlineColourId, UiPalette::filterOutline);
        label.setColour (juce::Label::backgroundWhenEditingColourId, UiPalette::filterEntry);
        label.setColour (juce::Label::textWhenEditingColourId, UiPalette::filterText);
        label.setTooltip ("Click to type Hz or kHz. " + juce::String (i == 0 ? "20-400 Hz." : "3-20 kHz.")
                          + " Enter 0 or OFF to disable. Drag the matching graph tab to sweep.");
        // This fires when a committed entry changes the label's text.
        label.onTextChange = [this, i] { enterFrequency (i); };
        addAndMakeVisible (label);

        auto& slope = slopeButtons[i];
        slope.fonts = fonts;
        slope.setName ("Expanded filter slope " + juce::String (i == 0 ? "12" : "18") + " dB/oct");
        slope.setButtonText (i == 0 ? "12 dB/oct" : "18 dB/oct");
        slope.setToggleable (true);
        slope.setTooltip ("Filter slope, shared by HPF and LPF. Their frequencies stay unchanged.");
        slope.onClick = [this, i] { selectSlope (i); };
        addAndMakeVisible (slope);
    }

    // The controls show the parameters from the start, including the disabled state while
    // bypassed.
    refresh();
}

InputFilterControls::~InputFilterControls()
{
    // The callbacks are cleared before the editors close, so nothing can call back into edit or
    // onChange while the strip is being destroyed.
    onChange = nullptr;

    for (int i = 0; i < 2; ++i)
    {
        onOffButtons[i].onClick = nullptr;
        slopeButtons[i].onClick = nullptr;
        frequencyLabels[i].onTextChange = nullptr;
    }

    hideEditors();
}

void InputFilterControls::hideEditors()
{
    // The true argument discards what was typed instead of committing it.
    for (auto& label : frequencyLabels)
        label.hideEditor (true);
}

//==============================================================================
bool InputFilterControls::isWritable() const noexcept
{
    // The bypass counts as on above 0.5; without a bypass value the strip is always writable.
    return globalBypassValue == nullptr || globalBypassValue->load() < 0.5f;
}

void InputFilterControls::edit (juce::RangedAudioParameter* parameter, float value, const juce::String& undoName)
{
    // The strip is disabled while the plug-in is bypassed; a change that still arrives writes nothing.
    if (isWritable())
        edits.writeAsCompleteGesture (parameter, value, undoName);

    // Refresh runs even when nothing was written (bypassed, null parameter or unchanged value), so
    // every control is put back to what the parameters hold.
    refresh();

    if (onChange != nullptr)
        onChange();
}

void InputFilterControls::toggleFilter (int filter)
{
    auto* parameter = filterParameter (filter);

    if (parameter == nullptr)
        return;

    // The normalised value is converted to Hz; any value above 0 means the filter is on.
    const auto hz = parameter->convertFrom0to1 (parameter->getValue());
    // On, it writes 0 Hz; off, it writes the remembered frequency. For example, an HPF last seen
    // by refresh at 150 Hz comes back at 150 Hz, and one never seen on comes back at 80 Hz.
    edit (parameter, hz > 0.0f ? 0.0f : lastFrequency[filter], "Input " + juce::String (filterNames[filter]));
}

void InputFilterControls::selectSlope (int slope)
{
    // The key's index is the slope value: 0 for 12 dB/oct and 1 for 18 dB/oct.
    edit (slopeParam, (float) slope, "Input filter slope");
}

void InputFilterControls::enterFrequency (int filter)
{
    // parseFilterEntry returns nothing for text it cannot read, and then nothing is written. The
    // flag is true for the low-pass entry.
    if (const auto hz = parseFilterEntry (frequencyLabels[filter].getText(), filter == 1))
        edit (filterParameter (filter), *hz, "Input " + juce::String (filterNames[filter]));

    // This refresh replaces text that could not be read with the parameter's current value.
    refresh();
}

void InputFilterControls::refresh()
{
    const bool enabled = isWritable();

    // While bypassed, open entries are closed with their typed text dropped, and the disabled
    // strip disables its children too.
    if (! enabled)
        hideEditors();

    setEnabled (enabled);

    for (int i = 0; i < 2; ++i)
    {
        const juce::String name (filterNames[i]);
        const auto* parameter = filterParameter (i);
        const auto hz = parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : 0.0f;
        const bool on = hz > 0.0f;

        // lastFrequency changes only while the filter is on, so it keeps the last frequency it had
        // before being switched off.
        if (on)
            lastFrequency[i] = hz;

        // dontSendNotification keeps this mirroring from firing onClick or onTextChange and
        // looping back into edit.
        onOffButtons[i].setToggleState (on, juce::dontSendNotification);
        onOffButtons[i].setButtonText (name + (on ? " ON" : " OFF"));

        // An entry being typed into is not overwritten.
        if (! frequencyLabels[i].isBeingEdited())
            frequencyLabels[i].setText (on ? formatFrequency (hz) : juce::String ("OFF"), juce::dontSendNotification);

        // The slope is rounded to 0 or 1, and only the key with that index is lit.
        const auto slope = slopeParam != nullptr ? juce::roundToInt (slopeParam->convertFrom0to1 (slopeParam->getValue())) : 0;
        slopeButtons[i].setToggleState (slope == i, juce::dontSendNotification);
    }
}

//==============================================================================
void InputFilterControls::paint (juce::Graphics& g)
{
    const auto half = getWidth() / 2;
    g.setFont (fonts != nullptr ? makeUiFont (*fonts, 14.5f, true) : makeEmbeddedUiFont (14.5f, true));
    g.setColour (UiPalette::filterCaption);
    // The caption sits in 64 px that end 8 px before the first slope key. With a width of 1000,
    // half is 500, the caption spans 366 to 430 and the key starts at 438.
    g.drawText ("SLOPE", juce::Rectangle<int> (half - 134, 0, 64, 44), juce::Justification::centred, true);
}

void InputFilterControls::resized()
{
    const auto w = getWidth();
    const auto half = w / 2;
    // All controls share one 44 px row. The HPF key and entry sit at the left edge (0 to 94 and
    // 102 to 204), the LPF pair mirrors them at the right edge, and the slope keys sit around the
    // centre.
    onOffButtons[0].setBounds (0, 0, 94, 44);
    frequencyLabels[0].setBounds (102, 0, 102, 44);
    slopeButtons[0].setBounds (half - 62, 0, 94, 44);
    slopeButtons[1].setBounds (half + 40, 0, 94, 44);
    onOffButtons[1].setBounds (w - 204, 0, 94, 44);
    frequencyLabels[1].setBounds (w - 102, 0, 102, 44);
}
} // namespace rwgl7304::ui
