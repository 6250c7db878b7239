/*
 * Puts an EqAnalyzer inside a bare window on the desktop. It checks that showing the view switches
 * the processor's analyser on (bit 0 of analyserEnableWord) and hiding the window switches it off.
 * It also checks that the view paints both at its compact 185 x 165 size and expanded to the
 * window's size.
 */
#include "EqAnalyzerTestAccess.h"
#include "processor/PluginProcessor.h"
#include "tests/support/ScopedWindowManagerAtoms.h"

#include <gtest/gtest.h>
#include <cstdlib>

namespace
{
using rwgl7304::ui::EqAnalyzer;
using rwgl7304::ui::EqAnalyzerTestAccess;

TEST (EqAnalyzerView, ShowsCompactAndExpandedOnTheDesktop)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display: the test command runs this under xvfb-run";

    // Made before ScopedJuceInitialiser_GUI, so JUCE finds the window manager atoms interned when
    // it first opens the display. Being declared first, it is also destroyed last.
    testdisplay::ScopedWindowManagerAtoms atoms;
    juce::ScopedJuceInitialiser_GUI gui;
    RWGL7304AudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    juce::Component window;
    window.setSize (1032, 370);
    EqAnalyzer view (processor);
    view.setBounds (0, 0, 185, 165);
    window.addAndMakeVisible (view);
    window.addToDesktop (0);
    window.setVisible (true);
    // Gives the window time to map and the view time to react to becoming visible before anything
    // is checked.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

    EqAnalyzerTestAccess access (view);
    EXPECT_TRUE (access.analyserActive());
    EXPECT_EQ (processor.analyserEnableWord.load() & 1, 1);
    EXPECT_TRUE (view.createComponentSnapshot (view.getLocalBounds()).isValid());

    view.setBounds (window.getLocalBounds());
    // Expanding shows the filter controls, and the second snapshot covers that layout.
    view.setExpanded (true);
    EXPECT_TRUE (view.getFilterControls().isVisible());
    EXPECT_TRUE (view.createComponentSnapshot (view.getLocalBounds()).isValid());

    // Checked right after hiding, with no loop run, so the analyser is switched off as the
    // visibility changes.
    window.setVisible (false);
    EXPECT_FALSE (access.analyserActive());
    EXPECT_EQ (processor.analyserEnableWord.load() & 1, 0);
}
} // namespace
