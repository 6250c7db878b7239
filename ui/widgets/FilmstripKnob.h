#pragma once

#include "ui/look/KnobOutline.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <optional>
#include <vector>

namespace rwgl7304::ui
{
/** The rotary control of every continuous parameter: draws one frame of a vertical film strip and
    replaces the slider's drag with a fixed vertical law (250 pixels for the whole range, eight times
    finer with Shift). The owner attaches the parameter. Ignores the wheel and every key.
    Message thread. */
class FilmstripKnob : public juce::Slider
{
public:
    /** A strip that does not hold whole frames, or a map entry outside them, makes the knob draw
        nothing; it still works as a slider. An empty map shows value step i as frame i. */
    FilmstripKnob (juce::Image filmstrip, int frameCount, std::vector<int> frameMap);
    ~FilmstripKnob() override;

    /** Ends the gesture of a mouse-down whose mouse-up has not arrived (the base slider ends its drag
        and the attachment its parameter gesture); does nothing when there is none. */
    void finishPendingGesture();
    /** True between a mouse-down that the knob took and the end of that gesture. */
    bool hasPendingMouseDown() const noexcept { return pendingMouseDown.has_value(); }

    int getFrameCount() const noexcept { return frameCount; }
    bool isUsable() const noexcept { return usable; }
    /** The strip frame that paint draws for the current value. */
    int getCurrentFrame();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void startedDragging() override;
    /** Keeps the value: the base slider's zero-length drag step at mouse-down would otherwise round it
        through the parameter's range. The knob's own drag sets values directly. */
    double snapValue (double attemptedValue, DragMode) override;

    /** Called when a drag gesture starts (a reset is one too), before the slider's listeners (an
        attachment begins its host gesture there) and its onDragStart. */
    std::function<void()> dragStartAction;
    /** When above 0, a dragged position snaps to multiples of it (0..1 of travel). */
    double proportionStep = 0.0;
    /** What the knob draws around its cap while the mouse is over it. */
    KnobOutline hoverOutline = KnobOutline::circle;

private:
    /** Frame `frame` at half its pixel size; the last one made is kept. */
    const juce::Image& halfSizeFrame (int frame, int frameHeight);

    juce::Image filmstrip;
    juce::Image halfFrame;
    int halfFrameIndex = -1;
    int32_t frameCount = 0;
    std::vector<int> frameMap;
    bool usable = false;
    float dragStartY = 0.0f;
    double dragStartValue = 0.0;
    bool dragIsFine = false;
    std::optional<juce::MouseEvent> pendingMouseDown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilmstripKnob)
};
} // namespace rwgl7304::ui
