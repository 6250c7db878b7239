#include "tests/support/ScopedWindowManagerAtoms.h"

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    // Before the plug-in opens the display, so that its windows find a usable desktop.
    testdisplay::ScopedWindowManagerAtoms windowManagerAtoms;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
