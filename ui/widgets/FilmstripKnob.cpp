/*
 * A juce::Slider that paints the strip frame chosen from its value, via knobFrameForProportion and
 * the frame map, and replaces the slider's drag with knobDragProportion. The drag is anchored at
 * the mouse-down position and value. mouseDown stores its event in pendingMouseDown and lets the
 * base slider begin the gesture. mouseUp, or the next mouseDown, ends it through
 * finishPendingGesture, which passes the stored event to Slider::mouseUp. When the knob is drawn
 * below half the strip's size, paint draws from a cached half-size frame.
 */
#include "FilmstripKnob.h"

#include "FilmstripFrames.h"
#include "ui/look/UiPalette.h"

namespace rwgl7304::ui
{
FilmstripKnob::FilmstripKnob (juce::Image strip, int frames, std::vector<int> map)
    : filmstrip (std::move (strip)), frameCount (frames), frameMap (std::move (map))
{
    // Checked once: nothing in this class changes the strip, the frame count or the map
    // afterwards.
    usable = isKnobStripUsable (filmstrip, frameCount, frameMap);
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setRepaintsOnMouseActivity (true);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

FilmstripKnob::~FilmstripKnob() = default;

void FilmstripKnob::finishPendingGesture()
{
    if (! pendingMouseDown.has_value())
        return;

    // The optional is cleared before the base mouseUp runs, so a callback that re-enters here
    // finds no gesture and cannot end it twice.
    const auto event = std::move (*pendingMouseDown);
    pendingMouseDown.reset();
    juce::Slider::mouseUp (event);
}

int FilmstripKnob::getCurrentFrame()
{
    return knobFrameForProportion (valueToProportionOfLength (getValue()), frameMap, frameCount);
}

void FilmstripKnob::mouseDown (const juce::MouseEvent& e)
{
    // A mouse-down whose mouse-up never arrived is closed before the new one starts.
    finishPendingGesture();

    if (! isEnabled())
        return;

    pendingMouseDown.emplace (e);
    juce::Slider::mouseDown (e);

    // The anchor is read after the base mouseDown, so it includes any value the base set there,
    // such as a reset.
    dragStartY = e.position.y;
    dragStartValue = getValue();
    dragIsFine = e.mods.isShiftDown();
}

void FilmstripKnob::mouseDrag (const juce::MouseEvent& e)
{
    // An alt-click resets the value without starting a drag; moving after it must write nothing.
    if (! isEnabled() || ! pendingMouseDown.has_value() || getThumbBeingDragged() < 0)
        return;

    const auto fine = e.mods.isShiftDown();

    // Toggling Shift mid-drag re-anchors at the current position and value, so the knob does not
    // jump. Example: 125 pixels up from 0.2 reaches 0.7 normally, but only 0.2625 with Shift.
    if (fine != dragIsFine)
    {
        dragStartY = e.position.y;
        dragStartValue = getValue();
        dragIsFine = fine;
    }

    const auto p = knobDragProportion (valueToProportionOfLength (dragStartValue), dragStartY, e.position.y, dragIsFine, proportionStep);
    // A synchronous notification lets listeners, such as an attachment, see each value during the
    // drag.
    setValue (proportionOfLengthToValue (p), juce::sendNotificationSync);
}

void FilmstripKnob::mouseUp (const juce::MouseEvent&)
{
    finishPendingGesture();
}

void FilmstripKnob::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) {}

void FilmstripKnob::paint (juce::Graphics& g)
{
    if (! usable)
        return;

    const auto frameHeight = filmstrip.getHeight() / frameCount;
    const auto frame = getCurrentFrame();
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    // JUCE's resampling is bilinear without averaging, so below half size a strip aliases
    // (the 75 % window draws the strips at about 0.4): there it draws from the frame halved first.
    const auto pixelsPerStripPixel = g.getInternalContext().getPhysicalPixelScaleFactor() * static_cast<float> (getWidth())
                                     / static_cast<float> (filmstrip.getWidth());

    // Example: a scale of 2, a knob 40 wide and a strip 200 wide give 0.4, so the halved frame is
    // used. Frames shorter than 2 pixels cannot be halved.
    if (pixelsPerStripPixel < 0.5f && frameHeight >= 2 && filmstrip.getWidth() >= 2)
    {
        const auto& half = halfSizeFrame (frame, frameHeight);
        g.drawImage (half, 0, 0, getWidth(), getHeight(), 0, 0, half.getWidth(), half.getHeight());
    }
    else
    {
        // Source rows start at frame × frameHeight, and the whole strip width is scaled to the
        // component.
        g.drawImage (filmstrip, 0, 0, getWidth(), getHeight(), 0, frame * frameHeight, filmstrip.getWidth(), frameHeight);
    }

    if (isEnabled() && (isMouseOverOrDragging (false) || hasKeyboardFocus (false)))
    {
        const juce::Rectangle<float> outline (3.0f, 3.0f, juce::jmax (static_cast<float> (getWidth()) - 6.0f, 0.0f),
                                              juce::jmax (static_cast<float> (getHeight()) - 6.0f, 0.0f));
        g.setColour (UiPalette::amber.withAlpha (0.72f));

        // The outline is inset by 3 pixels so its stroke stays inside the bounds.
        if (hoverOutline == KnobOutline::roundedRectangle)
            g.drawRoundedRectangle (outline, 8.0f, 1.2f);
        else
            g.drawEllipse (outline, 1.6f);
    }
}

const juce::Image& FilmstripKnob::halfSizeFrame (int frame, int frameHeight)
{
    // At half size each output pixel is about the mean of a 2 x 2 block, so bilinear is enough.
    if (frame != halfFrameIndex || ! halfFrame.isValid())
    {
        // The cache is keyed only on the frame index. Each change of value to a new frame rescales
        // once.
        halfFrame = filmstrip.getClippedImage ({ 0, frame * frameHeight, filmstrip.getWidth(), frameHeight })
                        .rescaled (filmstrip.getWidth() / 2, frameHeight / 2, juce::Graphics::highResamplingQuality);
        halfFrameIndex = frame;
    }

    return halfFrame;
}

bool FilmstripKnob::keyPressed (const juce::KeyPress&)
{
    return false;
}

void FilmstripKnob::startedDragging()
{
    if (dragStartAction != nullptr)
        dragStartAction();
}

double FilmstripKnob::snapValue (double, DragMode)
{
    // Returning the current value makes any snap attempt by the base slider a no-op.
    return getValue();
}
} // namespace rwgl7304::ui
