#include "CanvasTestAccess.h"
#include "tests/ui/editor/EditorTestRig.h"

#include "tests/support/PendingMessages.h"

#include <gtest/gtest.h>
#include <cstdlib>

namespace
{
using editortest::EditorRig;
using editortest::pump;
using rwgl7304::ui::panel::CanvasTestAccess;
using Layout = rwgl7304::ui::PanelControlLayout;

using editortest::writeScreenshot;

juce::Image shot (EditorRig& rig, juce::Rectangle<int> area)
{
    return rig.editor().createComponentSnapshot (area);
}

/** Renders the header row, the meters after loud blocks, the help and value bubbles and the open
    workspace into the build tree, for looking at. */
TEST (PanelScreenshots, HeaderMetersBubblesAndWorkspace)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display: the test command runs this under xvfb-run";

    EditorRig rig;
    rig.processor.prepareToPlay (48000.0, 512);
    rig.open();
    auto& canvas = rig.canvas();
    canvas.stopTimer();
    juce::uint32 now = 100000;
    canvas.setMillisecondClock ([&now] { return now; });
    CanvasTestAccess access (canvas);

    writeScreenshot (shot (rig, { 0, 0, 1584, 52 }), "panel_header_fresh.png");

    // An edited factory preset, something to undo, slot B.
    rig.processor.selectFactoryPreset (2);
    rig.parameter ("comp.thresholdDb").setValueNotifyingHost (0.2f);
    rig.flushUndo();
    canvas.timerCallback();
    writeScreenshot (shot (rig, { 0, 0, 1584, 52 }), "panel_header_edited.png");

    // Loud blocks into hard compression, with the output pushed into the red.
    rig.parameter ("comp.thresholdDb").setValueNotifyingHost (0.0f);
    rig.parameter ("output.trimDb").setValueNotifyingHost (rig.parameter ("output.trimDb").convertTo0to1 (6.0f));
    rig.parameter ("gate.bypass").setValueNotifyingHost (0.0f);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    for (int block = 0; block < 30; ++block)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (c, i, 0.95f * std::sin (0.05f * (float) (block * 512 + i)) * (c == 0 ? 1.0f : 0.7f));

        rig.processor.processBlock (buffer, midi);
        canvas.timerCallback();
    }

    pump (30);
    writeScreenshot (shot (rig, { 1100, 180, 360, 560 }), "panel_meters_loud.png");

    // The hover help under the Bypass key, and a knob's value bubble left of the EQ character switch.
    rig.move (rig.peerPoint (canvas, { 378.0f, 26.0f }));
    now += 700;
    canvas.timerCallback();
    pump (20);
    EXPECT_TRUE (access.bubble().isVisible());
    writeScreenshot (shot (rig, { 200, 0, 400, 120 }), "panel_help_bubble.png");

    auto& air = *canvas.findKnob ("eq.air.frequency");
    rig.move (rig.peerPoint (air, air.getLocalBounds().toFloat().getCentre()));
    pump (20);
    writeScreenshot (shot (rig, { 700, 150, 320, 220 }), "panel_value_bubble.png");

    rig.move (rig.peerPoint (canvas, { 20.0f, 400.0f }));
    rig.click (rig.peerPoint (canvas.getAnalyser(), canvas.getAnalyser().getLocalBounds().toFloat().getCentre()));
    ASSERT_TRUE (canvas.isWorkspaceOpen());
    pump (80);
    writeScreenshot (shot (rig, rig.editor().getLocalBounds()), "panel_workspace_open.png");

    rig.close();
    rig.processor.releaseResources();
}
} // namespace
