// rwgl_renders <folder>: draws the widget gallery and the analyser screens into <folder>.
// Run it under xvfb-run: the analyser screens put a window on the display.

#include "Renders.h"
#include "tests/support/PngFile.h"
#include "tests/support/ScopedWindowManagerAtoms.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>

namespace renders
{
void RenderLog::save (const juce::Image& image, const juce::String& name)
{
    const auto file = folder.getChildFile (name + ".png");
    testpng::write (image, file);

    if (file.getSize() > 0)
        written.add (file.getFullPathName());
    else
        ++failures;
}
} // namespace renders

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: rwgl_renders <folder>\n";
        return 2;
    }

    const auto hasDisplay = std::getenv ("DISPLAY") != nullptr;
    // Before JUCE opens the display, as for the tests that put windows on it.
    std::unique_ptr<testdisplay::ScopedWindowManagerAtoms> atoms;

    if (hasDisplay)
        atoms = std::make_unique<testdisplay::ScopedWindowManagerAtoms>();

    juce::ScopedJuceInitialiser_GUI gui;
    renders::RenderLog log;
    log.folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    renders::renderWidgetGallery (log);

    if (hasDisplay)
        renders::renderAnalyserScreens (log);
    else
        std::cerr << "rwgl_renders: no display, so no analyser screens (run it under xvfb-run)\n";

    for (const auto& path : log.written)
        std::cout << path << "\n";

    // The test helpers the renders share report their checks to GoogleTest.
    const auto helperFailed = ::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed();

    if (log.failures > 0 || helperFailed)
    {
        std::cerr << "rwgl_renders: " << log.failures << " pictures could not be written"
                  << (helperFailed ? ", and a check of the test helpers failed" : "") << "\n";
        return 1;
    }

    std::cout << "rwgl_renders: " << log.written.size() << " pictures in " << log.folder.getFullPathName() << "\n";
    return 0;
}
