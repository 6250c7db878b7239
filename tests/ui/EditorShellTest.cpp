/*
 * Opens the plugin editor on a real display through EditorRig. Each test checks one thing: its
 * window size, the scaled panel, the percent stored in the processor's uiScalePercent, how it
 * reacts to resizes and closing, and the renderer it uses. The percent is stored from the message
 * loop, not inside setSize, so the tests pump it before checking the stored value. Every test is
 * skipped without a display.
 */
#include "EditorTestRig.h"

#include "tests/support/DisplaySkip.h"
#include "ui/PluginEditor.h"

#include <gtest/gtest.h>

namespace
{
using editortest::EditorRig;
using editortest::pump;

/** Collects the log while it lives, so a failed assertion does not leave a dangling logger. */
struct CapturingLogger final : juce::Logger
{
    // Becomes JUCE's current logger while it lives. The destructor sets it back to null, so even
    // an early ASSERT return leaves no logger pointing at a destroyed object.
    CapturingLogger() { juce::Logger::setCurrentLogger (this); }
    ~CapturingLogger() override { juce::Logger::setCurrentLogger (nullptr); }

    void logMessage (const juce::String& message) override { lines.add (message); }
    juce::StringArray lines;
};

TEST (EditorShell, OpensOnTheDesktopPaintsAndCloses)
{
    SKIP_WITHOUT_DISPLAY();
    EditorRig rig;
    rig.processor.prepareToPlay (48000.0, 512);
    rig.open();

    // Checks that the processor created its own editor class rather than a generic one.
    EXPECT_NE (dynamic_cast<RWGL7304AudioProcessorEditor*> (&rig.editor()), nullptr);
    EXPECT_TRUE (rig.editor().isShowing());
    EXPECT_TRUE (rig.canvas().isShowing());
    // A valid snapshot shows that the editor painted into an image at its full bounds.
    EXPECT_TRUE (rig.editor().createComponentSnapshot (rig.editor().getLocalBounds()).isValid());
    rig.close();
}

// Each percent gets a new rig whose processor already holds that percent, so the editor opens at
// that size. The canvas always keeps its 1584 x 840 layout and is only transformed, by width /
// 1584: at 150%, 2376 / 1584 = 1.5.
TEST (EditorShell, OpensAtTheStoredScaleWithThePanelScaledByWidth)
{
    SKIP_WITHOUT_DISPLAY();

    const struct
    {
        int percent, width, height;
    } cases[] = { { 75, 1188, 630 }, { 82, 1298, 688 }, { 100, 1584, 840 }, { 150, 2376, 1260 }, { 200, 3168, 1680 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.percent);
        EditorRig rig;
        rig.processor.setUiScalePercent (c.percent);
        rig.open();

        EXPECT_EQ (rig.editor().getWidth(), c.width);
        EXPECT_EQ (rig.editor().getHeight(), c.height);
        EXPECT_EQ (rig.canvas().getBounds(), juce::Rectangle<int> (0, 0, 1584, 840));
        EXPECT_EQ (rig.canvas().getTransform(), juce::AffineTransform::scale (static_cast<float> (c.width) / 1584.0f));
        EXPECT_TRUE (rig.editor().getTransform().isIdentity()) << "only the panel is transformed";

        // Lets the message loop run the store that opening schedules.
        pump (50);
        EXPECT_EQ (rig.processor.uiScalePercent.load(), c.percent) << "opening stores the scale it opened at";
    }
}

// A height of 900 at width 2000 is replaced by 1061 (2000 × 840 / 1584 ≈ 1060.61). 126% is not a
// menu entry, so the combo shows the text with no item selected (id 0). The stored value stays at
// 100 until the message loop runs.
TEST (EditorShell, KeepsItsAspectAndStoresTheScaleOfAnyWidth)
{
    SKIP_WITHOUT_DISPLAY();
    EditorRig rig;
    rig.open();

    rig.editor().setSize (2000, 900);
    EXPECT_EQ (rig.editor().getHeight(), 1061);
    EXPECT_EQ (rig.canvas().getTransform(), juce::AffineTransform::scale (2000.0f / 1584.0f));
    EXPECT_EQ (rig.canvas().getScaleCombo().getText(), "126%");
    EXPECT_EQ (rig.canvas().getScaleCombo().getSelectedId(), 0);
    EXPECT_EQ (rig.processor.uiScalePercent.load(), 100) << "stored later, from the message loop";
    pump (50);
    EXPECT_EQ (rig.processor.uiScalePercent.load(), 126);

    rig.editor().setSize (1584, 841);
    EXPECT_EQ (rig.editor().getHeight(), 841) << "one pixel off stays";
    // 841 is within a pixel of 840, so this counts as 100% and the 100 item is selected again.
    EXPECT_EQ (rig.canvas().getScaleCombo().getSelectedId(), 100);
    rig.editor().setSize (1584, 842);
    EXPECT_EQ (rig.editor().getHeight(), 840) << "two are corrected";
}

TEST (EditorShell, AWindowWithoutWidthKeepsThePanelLayout)
{
    SKIP_WITHOUT_DISPLAY();
    // The editor is made directly and never added to the desktop, so a width of 0 really reaches
    // it.
    RWGL7304AudioProcessor processor;
    // Off the desktop, so no window system widens it to one pixel.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    // The canvas is the editor's first child, as the rig also relies on.
    auto* canvas = editor->getChildComponent (0);
    const auto layout = canvas->getTransform();

    editor->setSize (0, 840);
    EXPECT_EQ (editor->getWidth(), 0);
    // For a zero width scalingStepFor returns no action, so the transform and bounds stay as they
    // were.
    EXPECT_EQ (canvas->getTransform(), layout) << "no width, no new scale";
    EXPECT_EQ (canvas->getBounds(), juce::Rectangle<int> (0, 0, 1584, 840));

    // Tells the processor before unique_ptr deletes the editor, so the processor no longer holds
    // it as its active editor. The editor is destroyed before the processor, in the reverse order
    // of declaration.
    processor.editorBeingDeleted (editor.get());
}

// The resize to 150% schedules a store, and closing before the loop runs drops it, so the stored
// value stays at the 100 of the open.
TEST (EditorShell, ClosingRightAfterAResizeStoresNothing)
{
    SKIP_WITHOUT_DISPLAY();
    EditorRig rig;
    rig.open();
    pump (50);

    rig.editor().setSize (2376, 1260);
    rig.close();
    pump (50);
    EXPECT_EQ (rig.processor.uiScalePercent.load(), 100);
}

TEST (EditorShell, TheSoftwareRendererIsInUseAndNothingIsLogged)
{
    SKIP_WITHOUT_DISPLAY();
    // Declared outside the rig's scope, so it also captures anything logged while the editor
    // closes.
    CapturingLogger logger;

    {
        EditorRig rig;
        rig.open();
        auto* peer = rig.editor().getPeer();
        ASSERT_NE (peer, nullptr);
        // The name at the peer's current engine index is the one chooseRenderer looks for.
        EXPECT_EQ (peer->getAvailableRenderingEngines()[peer->getCurrentRenderingEngine()], "Software Renderer");
    }

    // Empty only if chooseRenderer reported no failure and nothing else logged during open or
    // close. The join puts any lines into the failure message.
    EXPECT_TRUE (logger.lines.isEmpty()) << logger.lines.joinIntoString ("\n");
}
} // namespace
