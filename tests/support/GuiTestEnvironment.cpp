#include "tests/support/ScopedWindowManagerAtoms.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>

namespace
{
// One JUCE GUI session for the whole test program, started after the window manager's atoms are
// interned (the command runs under xvfb-run; without a display the widgets still paint into images).
class GuiTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") != nullptr)
            atoms = std::make_unique<testdisplay::ScopedWindowManagerAtoms>();

        gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }

    void TearDown() override
    {
        gui.reset();
        atoms.reset();
    }

private:
    std::unique_ptr<testdisplay::ScopedWindowManagerAtoms> atoms;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
};

[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment (new GuiTestEnvironment);
} // namespace
