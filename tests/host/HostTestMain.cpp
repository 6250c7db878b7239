#include "tests/support/ScopedWindowManagerAtoms.h"

#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    // Before JUCE opens the display, so that the editor test finds a usable desktop.
    testdisplay::ScopedWindowManagerAtoms windowManagerAtoms;

    // VST3 hosting needs a message manager on this thread.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
