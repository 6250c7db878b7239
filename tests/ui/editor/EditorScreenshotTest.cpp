#include "EditorTestRig.h"
#include "tests/support/DisplaySkip.h"

#include <gtest/gtest.h>

namespace
{
using editortest::EditorRig;
using editortest::pump;
using editortest::writeScreenshot;

/** Renders the editor at several scales and the EQ workspace into the build tree, for looking at. */
TEST (EditorScreenshots, PanelAtThreeScalesAndTheWorkspace)
{
    SKIP_WITHOUT_DISPLAY();

    for (const int percent : { 75, 100, 200 })
    {
        EditorRig rig;
        rig.processor.setUiScalePercent (percent);
        rig.open();
        const auto shot = rig.editor().createComponentSnapshot (rig.editor().getLocalBounds());
        EXPECT_EQ (shot.getWidth(), rig.editor().getWidth());
        writeScreenshot (shot, "editor_" + juce::String (percent) + ".png");

        if (percent == 200)
        {
            // Where the EQ character switch overlaps the HF frequency knob's grip.
            auto* knob = rig.canvas().findKnob ("eq.air.frequency");
            ASSERT_NE (knob, nullptr);
            const auto area = rig.editor().getLocalArea (knob, knob->getLocalBounds()).expanded (60);
            writeScreenshot (rig.editor().createComponentSnapshot (area), "editor_200_hf_corner.png");
        }

        if (percent == 100)
        {
            auto& workspace = rig.canvas().getWorkspace();
            workspace.setVisible (true);
            workspace.toFront (false);
            pump (20);
            writeScreenshot (rig.editor().createComponentSnapshot (rig.editor().getLocalBounds()), "workspace_100.png");
        }
    }
}
} // namespace
