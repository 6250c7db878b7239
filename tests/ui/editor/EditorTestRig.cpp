/*
 * Drives a processor's editor on the desktop for UI tests. EditorRig creates the editor through
 * its processor, feeds mouse and wheel events straight into the editor window's peer, and stamps
 * them with a clock the rig advances itself. GestureCounter stays attached to the processor for
 * the rig's whole life and tallies gesture begins and ends per parameter index. open must come
 * before any canvas, point or event call, because each of them dereferences the editor window.
 * close and the destructor also work on a rig that was never opened.
 */
#include "EditorTestRig.h"

#include "tests/support/PngFile.h"

#include <gtest/gtest.h>

namespace editortest
{
// Adds up the counts over every parameter index; with no gestures the map is empty and the total
// is 0.
int GestureCounter::totalBegins() const
{
    int total = 0;

    for (const auto& [index, count] : begins)
        total += count;

    return total;
}

int GestureCounter::totalEnds() const
{
    int total = 0;

    for (const auto& [index, count] : ends)
        total += count;

    return total;
}

bool runUntil (const std::function<bool()>& done, int timeoutMs)
{
    return testwait::runUntil (done, timeoutMs);
}

void writeScreenshot (const juce::Image& image, const juce::String& fileName)
{
    testpng::write (image, juce::File (RWGL_SCREENSHOT_DIR).getChildFile (fileName));
}

// Handles posted messages for the given time, so asynchronous work such as window mapping and
// painting gets done.
void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

EditorRig::EditorRig()
{
    processor.addListener (&gestures);
    // Event times start at the wall clock and then move only through send, wheel and pause, so
    // click timing does not depend on how fast the test runs.
    clock = juce::Time::currentTimeMillis();
}

EditorRig::~EditorRig()
{
    // Closing before the listener is removed means gestures reported while the editor is torn down
    // are still counted.
    close();
    processor.removeListener (&gestures);
}

void EditorRig::open (juce::Point<int> topLeft)
{
    // The rig owns the editor, and the processor is told before each delete (see close and
    // destroyWhileShowing).
    editorWindow.reset (processor.createEditorIfNeeded());
    editorWindow->setTopLeftPosition (topLeft);
    editorWindow->addToDesktop (0);
    editorWindow->setVisible (true);
    // Lets the native window map and paint before any input arrives.
    pump (150);
}

void EditorRig::close()
{
    if (editorWindow == nullptr)
        return;

    editorWindow->setVisible (false);
    // The processor drops its record of the editor before the editor is freed.
    processor.editorBeingDeleted (editorWindow.get());
    editorWindow.reset();
    pump (20);
}

void EditorRig::destroyWhileShowing()
{
    processor.editorBeingDeleted (editorWindow.get());
    editorWindow.reset();
    pump (20);
}

rwgl7304::ui::panel::Canvas& EditorRig::canvas()
{
    // Assumes the canvas is the editor's first child; the check only fires in debug builds.
    auto* canvas = dynamic_cast<rwgl7304::ui::panel::Canvas*> (editorWindow->getChildComponent (0));
    jassert (canvas != nullptr);
    return *canvas;
}

juce::Point<float> EditorRig::peerPoint (juce::Component& component, juce::Point<float> local)
{
    return editorWindow->getLocalPoint (&component, local);
}

// For a box at (100, 50) with dx = dy = 10, the point is (110, 60) before the panel zoom is
// applied.
juce::Point<float> EditorRig::zoomedCanvasPoint (const rwgl7304::ui::LayoutBox& box, float dx, float dy) const
{
    return juce::Point<float> (static_cast<float> (box.x) + dx, static_cast<float> (box.y) + dy)
        .transformedBy (rwgl7304::ui::panel::Canvas::panelZoom());
}

juce::Component* EditorRig::componentAt (juce::Point<float> canvasPoint)
{
    return canvas().getComponentAt (canvasPoint);
}

void EditorRig::send (juce::Point<float> peer, juce::ModifierKeys mods)
{
    // Each event is 16 ms after the previous one.
    clock += 16;
    auto* window = editorWindow->getPeer();
    jassert (window != nullptr);
    // Mouse sources take the keyboard modifiers from here, as the window system's peer keeps them.
    juce::ModifierKeys::currentModifiers = mods;
    window->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, peer, mods,
                              juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, clock);
}

void EditorRig::move (juce::Point<float> peer)
{
    send (peer, {});
}

void EditorRig::press (juce::Point<float> peer, juce::ModifierKeys mods)
{
    // A buttonless move to the point comes first, so components see the pointer arrive before the
    // button goes down.
    send (peer, mods.withoutMouseButtons());
    send (peer, mods.withFlags (juce::ModifierKeys::leftButtonModifier));
}

void EditorRig::dragTo (juce::Point<float> peer, juce::ModifierKeys mods)
{
    send (peer, mods.withFlags (juce::ModifierKeys::leftButtonModifier));
}

void EditorRig::release (juce::Point<float> peer)
{
    send (peer, {});
}

void EditorRig::click (juce::Point<float> peer, juce::ModifierKeys mods)
{
    press (peer, mods);
    release (peer);
    // Without the pause, a following click close in time would be taken as part of a double click.
    pause();
}

void EditorRig::doubleClick (juce::Point<float> peer)
{
    // The four events are 16 ms apart, so the second press counts as a double click.
    press (peer);
    release (peer);
    press (peer);
    release (peer);
    pause();
}

void EditorRig::wheel (juce::Point<float> peer, const juce::MouseWheelDetails& details)
{
    clock += 16;
    auto* window = editorWindow->getPeer();
    jassert (window != nullptr);
    window->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, peer, clock, details);
}

void EditorRig::pause()
{
    clock += 2000;
}

void EditorRig::flushUndo()
{
    // copyState writes the current parameter values into the state tree at once, instead of
    // waiting for the state's timer.
    processor.parameterState.copyState();
}

juce::RangedAudioParameter& EditorRig::parameter (const char* id)
{
    auto* found = processor.parameterState.getParameter (id);
    jassert (found != nullptr);
    return *found;
}

float EditorRig::value (const char* id)
{
    auto& p = parameter (id);
    // getValue is normalised to 0..1; for a -12..12 range, 0.75 converts to 6.
    return p.convertFrom0to1 (p.getValue());
}
} // namespace editortest
