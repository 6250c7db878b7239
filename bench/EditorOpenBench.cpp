// Opening the editor as a host does: the editor made, put in a window and painted whole once, from
// the processor's createEditor to the last pixel of that first paint. "cold" opens with no decoded
// images in the process (the first editor of a session, or one opened long after the last closed);
// "again" opens right after an editor was closed. Closing is not timed. Reports the decoded images
// the process keeps after the editor closed. Needs a display (run under xvfb-run).

#include "bench/EditorBenchGui.h"
#include "processor/PluginProcessor.h"
#include "ui/look/UiImageResources.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>

namespace
{
void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

    while (juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
}

/** Seconds from createEditor to the end of the first whole paint of the editor in its window. */
double openAndPaint (RWGL7304AudioProcessor& processor, std::unique_ptr<juce::AudioProcessorEditor>& editor)
{
    const auto start = std::chrono::steady_clock::now();
    editor.reset (processor.createEditor());
    editor->addToDesktop (0);
    editor->setVisible (true);

    juce::Image pixels (juce::Image::RGB, editor->getWidth(), editor->getHeight(), false, juce::SoftwareImageType());
    {
        juce::Graphics g (pixels);
        editor->paintEntireComponent (g, true);
    }

    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

void close (RWGL7304AudioProcessor& processor, std::unique_ptr<juce::AudioProcessorEditor>& editor)
{
    editor->setVisible (false);
    processor.editorBeingDeleted (editor.get());
    editor.reset();
    pumpMessages (20);
}

void editorOpen (benchmark::State& state)
{
    if (! rwgl7304::bench::startEditorGui (state))
        return;
    const bool cold = state.range (1) != 0;

    RWGL7304AudioProcessor processor;
    processor.setUiScalePercent (static_cast<int> (state.range (0)));
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    // An editor before the first timed one: what "again" reopens after.
    openAndPaint (processor, editor);
    close (processor, editor);

    for (auto _ : state)
    {
        if (cold)
            rwgl7304::ui::releaseKeptImageResources();

        state.SetIterationTime (openAndPaint (processor, editor));
        close (processor, editor);
    }

    state.counters["kept_MB_after_close"] = static_cast<double> (rwgl7304::ui::getKeptImageBytes()) / 1.0e6;
    rwgl7304::ui::releaseKeptImageResources();
}

BENCHMARK (editorOpen)
    ->ArgNames ({ "scale", "cold" })
    ->Args ({ 100, 1 })
    ->Args ({ 100, 0 })
    ->Args ({ 200, 1 })
    ->Args ({ 200, 0 })
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (1)
    ->Repetitions (7)
    ->ReportAggregatesOnly (true);
} // namespace
