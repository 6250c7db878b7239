#pragma once

#include "ui/analyser/AnalyserGeometry.h"
#include "ui/analyser/AnalyserParameterBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace rwgl7304::ui
{
/** Where the analyser is: its local bounds, its presentation, its axes and the rate its curves are
    evaluated at. */
struct AnalyserLayout
{
    juce::Rectangle<float> bounds;
    bool expanded = false;
    AnalyserAxes axes;
    double sampleRate = 48000.0;
};

/** A band's point on the drawn curve (EQ and input filters) at its frequency, capped at the axis end. */
juce::Point<float> bandCurvePoint (const AnalyserParameterValues& values, const AnalyserLayout& layout, int band) noexcept;

/** The four bands' handle centres, placed around their curve points by placeBandHandles. */
std::array<juce::Point<float>, 4> bandHandlePositions (const AnalyserParameterValues& values, const AnalyserLayout& layout) noexcept;

/** The frequency a filter's tab points at (0 HPF, 1 LPF): its own, or while off the axis end it
    starts from; capped at the axis end. */
float filterDisplayFrequency (const InputFilterCurveSettings& filters, float topFrequency, int filter) noexcept;

/** A filter tab's anchor: above its frequency but 64 px inside the plot's ends, 78 px above the view's bottom. */
juce::Point<float> filterTabPosition (const AnalyserParameterValues& values, const AnalyserLayout& layout, int filter) noexcept;

/** The expanded analyser's pointer edits: band handles dragged in frequency and gain, a bell's Q
    on the wheel, filter tabs dragged sideways, double clicks that switch a filter or zero a band.
    Each edit is one named undo step with one host gesture per parameter. Keeps the hover, drag and
    selection the painting shows. Paints nothing. Message thread. */
class AnalyserHandleEditor
{
public:
    /** What the edits need from the view they work in. */
    struct Host
    {
        virtual ~Host() = default;
        /** The values as the view last read them. */
        virtual const AnalyserParameterValues& values() const = 0;
        virtual AnalyserLayout layout() const = 0;
        /** Reads the parameters into values() again; may end the drag. */
        virtual void refreshFromParameters() = 0;
        /** A drag has ended; the curve scale, held still under it, may follow again. */
        virtual void dragEnded() = 0;
        /** An undo step's name for the changes to come; empty closes the step. */
        virtual void beginUndoTransaction (const juce::String& name) = 0;
        virtual void setCursor (juce::MouseCursor::StandardCursorType cursor) = 0;
        virtual void repaint() = 0;
        /** Milliseconds, for the pause that ends a run of wheel steps. */
        virtual double now() const = 0;
    };

    /** binding and host must outlive the editor. */
    AnalyserHandleEditor (const AnalyserParameterBinding& binding, Host& host);

    // Pointer events in the view's coordinates. A press is a left-button press on the expanded
    // view; fine is Shift (a fifth of the movement).
    void mouseMove (juce::Point<float> position);
    void mouseExit();
    void mouseDown (juce::Point<float> position);
    void mouseDrag (juce::Point<float> position, bool fine);
    void mouseUp (juce::Point<float> position);
    void mouseDoubleClick (juce::Point<float> position);
    void mouseWheelMove (juce::Point<float> position, const juce::MouseWheelDetails& wheel, bool fine);

    /** Ends a drag or wheel gesture and closes its undo step. */
    void endDrag();

    /** Ends a run of wheel steps on a Q once 240 ms have passed since the last step. */
    void endPausedWheelGesture (double nowMs);

    /** Keeps each filter's frequency while it is on, for a double click to switch it back on with. */
    void rememberFilterFrequencies (const InputFilterCurveSettings& filters) noexcept;

    /** Forgets the pointer: no hover, no crosshair. */
    void clearHover() noexcept;

    juce::Point<float> getMousePosition() const noexcept { return mousePosition; }
    int getHoverBand() const noexcept { return hoverBand; }
    int getDragBand() const noexcept { return dragBand; }
    int getSelectedBand() const noexcept { return selectedBand; }
    int getHoverFilter() const noexcept { return hoverFilter; }
    int getDragFilter() const noexcept { return dragFilter; }
    AnalyserGesture getGesture() const noexcept { return gesture; }

    /** The undo step's name of a gesture: "Input HPF", "EQ LMF point", "EQ HMF Q". */
    static juce::String transactionName (AnalyserGesture gesture);

private:
    int hitTestHandles (juce::Point<float> p) const noexcept;
    int hitTestFilterTabs (juce::Point<float> p) const noexcept;
    void dragFilterTab (juce::Point<float> position, bool fine);
    void dragBandHandle (juce::Point<float> position, bool fine);
    void beginGesture (AnalyserGesture newGesture);
    void endGesture();

    const AnalyserParameterBinding& binding;
    Host& host;
    AnalyserGesture gesture;
    juce::Point<float> mousePosition;
    juce::Point<float> lastDragPosition;
    float dragGainDb = 0.0f;
    float dragX = 0.0f;
    double lastWheelTimeMs = 0.0;
    float lastHpfHz = 80.0f, lastLpfHz = 12000.0f;
    int32_t selectedBand = -1, hoverBand = -1, dragBand = -1;
    int32_t hoverFilter = -1, dragFilter = -1;
};
} // namespace rwgl7304::ui
