#include "processor/PluginProcessor.h"
#include "tests/support/ScopedWindowManagerAtoms.h"

#include <gtest/gtest.h>
#include <cstdlib>

namespace
{
TEST (EditorShell, OpensOnTheDesktopPaintsAndCloses)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display: the test command runs this under xvfb-run";

    testdisplay::ScopedWindowManagerAtoms atoms;
    ASSERT_TRUE (atoms.hasDisplay());

    juce::ScopedJuceInitialiser_GUI gui;
    RWGL7304AudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->addToDesktop (0);
    editor->setVisible (true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);

    EXPECT_TRUE (editor->isShowing());
    EXPECT_GT (editor->getWidth(), 0);
    EXPECT_TRUE (editor->createComponentSnapshot (editor->getLocalBounds()).isValid());

    editor->setVisible (false);
    processor.editorBeingDeleted (editor.get());
    editor.reset();
}
} // namespace
