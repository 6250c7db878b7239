#pragma once

#include "processor/PluginProcessor.h"
#include "tests/support/EventWaits.h"
#include "ui/panel/Canvas.h"
#include "ui/look/PanelLayout.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <map>
#include <memory>

namespace editortest
{
/** Counts host change gestures per parameter index. */
struct GestureCounter final : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++begins[index]; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++ends[index]; }

    int totalBegins() const;
    int totalEnds() const;

    std::map<int, int> begins, ends;
};

/** Runs the message loop until `done` holds or `timeoutMs` passed; true when it held. */
bool runUntil (const std::function<bool()>& done, int timeoutMs = testwait::generousBoundMs);

/** Writes a render into the build tree's screenshot folder, for looking at. */
void writeScreenshot (const juce::Image& image, const juce::String& fileName);

/** Runs the message loop for a while. */
void pump (int milliseconds = 50);

/** A processor with its editor on the desktop; mouse input goes in through the window's peer with
    explicit times, so hit-testing, transforms and stacking act as they do for a user. */
class EditorRig
{
public:
    EditorRig();
    ~EditorRig();

    /** Creates the editor, puts it on the desktop with its top left there and lets it settle. */
    void open (juce::Point<int> topLeft = {});
    /** Hides it, tells the processor and deletes it. */
    void close();
    /** Deletes it while it is still showing, as a host may. */
    void destroyWhileShowing();

    juce::AudioProcessorEditor& editor() { return *editorWindow; }
    rwgl7304::ui::panel::Canvas& canvas();
    bool isOpen() const noexcept { return editorWindow != nullptr; }

    /** A point of a component, in the window's (peer) pixels. */
    juce::Point<float> peerPoint (juce::Component& component, juce::Point<float> local);
    /** The canvas point inside a zoomed layout box, at (dx, dy) from its top left. */
    juce::Point<float> zoomedCanvasPoint (const rwgl7304::ui::LayoutBox& box, float dx, float dy) const;
    /** The canvas's topmost component under a canvas point. */
    juce::Component* componentAt (juce::Point<float> canvasPoint);

    void move (juce::Point<float> peer);
    void press (juce::Point<float> peer, juce::ModifierKeys mods = {});
    void dragTo (juce::Point<float> peer, juce::ModifierKeys mods = {});
    void release (juce::Point<float> peer);
    void click (juce::Point<float> peer, juce::ModifierKeys mods = {});
    void doubleClick (juce::Point<float> peer);
    /** A wheel event at a point, as the window system would send it (X11 itself sends no
        inertial, reversed or horizontal ones). */
    void wheel (juce::Point<float> peer, const juce::MouseWheelDetails& details);
    /** Leaves enough time after the last event that the next click is a new one. */
    void pause();

    /** Writes the parameter edits so far into the undo history (the state does it on a timer). */
    void flushUndo();

    juce::RangedAudioParameter& parameter (const char* id);
    float value (const char* id);

    RWGL7304AudioProcessor processor;
    GestureCounter gestures;

private:
    void send (juce::Point<float> peer, juce::ModifierKeys mods);

    std::unique_ptr<juce::AudioProcessorEditor> editorWindow;
    juce::int64 clock = 0;
};
} // namespace editortest
