#include "processor/PluginProcessor.h"
#include "tests/support/SyntheticMouse.h"
#include "ui/analyser/EqAnalyzer.h"

#include <benchmark/benchmark.h>

namespace
{
juce::MouseEvent leftDragEvent (juce::Component& c, juce::Point<float> p, juce::Point<float> down)
{
    return testmouse::event (c, p, testmouse::leftButton, down, true);
}

// One step of dragging the LMF handle of the expanded analyser a pixel up or down: the gain solve,
// the parameter writes and the curves recomputed (one character, or all three when comparing).
void analyserBandDragStep (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    RWGL7304AudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    rwgl7304::ui::EqAnalyzer view (processor);
    view.setSize (1032, 370);
    view.setExpanded (true);
    view.setCompareCurves (state.range (0) != 0);

    // The LMF handle sits on the curve at 470 Hz, 0 dB.
    const auto plot = juce::Rectangle<float> (45.0f, 33.0f, 939.0f, 217.0f);
    const juce::Point<float> handle { plot.getX() + plot.getWidth() * std::log (470.0f / 20.0f) / std::log (1000.0f),
                                      plot.getCentreY() };
    view.mouseDown (leftDragEvent (view, handle, handle));
    float dy = -1.0f;
    auto p = handle;

    for (auto _ : state)
    {
        p.y += dy;
        dy = -dy;
        view.mouseDrag (leftDragEvent (view, p, handle));
    }

    view.mouseUp (leftDragEvent (view, p, handle));
}

BENCHMARK (analyserBandDragStep)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
} // namespace
