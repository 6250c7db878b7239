// The editor's own cost while audio plays: the main panel's 60 Hz tick (meters, bubble, hover help,
// preset row) and, every other tick, the analyser's 30 Hz tick, each followed by painting what the
// ticks invalidated into the window's pixels, as the window's peer does before it shows them.
// The processor plays pink noise between ticks (not timed), 48 kHz in 512-sample blocks, so the
// meters and the spectrum move as they do in a host. Needs a display (run under xvfb-run); without
// one the benchmark reports an error and skips.

#include "bench/EditorBenchGui.h"
#include "processor/PluginProcessor.h"
#include "tests/support/PinkNoise.h"
#include "tests/ui/InvalidatedArea.h"
#include "ui/panel/Canvas.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>

namespace
{
using rwgl7304::testing::PinkNoise;

/** The processor with its editor on the desktop at a scale, fed pink noise at the pace of the ticks. */
struct LiveEditor
{
    explicit LiveEditor (int percent)
    {
        processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        processor.setUiScalePercent (percent);
        editor.reset (processor.createEditor());
        editor->addToDesktop (0);
        editor->setVisible (true);
        canvas = dynamic_cast<rwgl7304::ui::panel::Canvas*> (editor->getChildComponent (0));
        settle();
        // What the ticks invalidate is painted here instead of in the window.
        dirty = &uitest::InvalidatedArea::on (*editor);
        pixels = juce::Image (juce::Image::RGB, editor->getWidth(), editor->getHeight(), true, juce::SoftwareImageType());

        // A second of audio and ticks first: the analyser's hold, the meters' ballistics, the caches.
        for (int i = 0; i < 60; ++i)
            tick();
    }

    ~LiveEditor()
    {
        editor->setCachedComponentImage (nullptr);
        editor->setVisible (false);
        editor.reset();
        processor.releaseResources();
    }

    /** Lets the window and the timers start as they do when a host opens the editor. */
    static void settle()
    {
        const auto end = juce::Time::getMillisecondCounter() + 200;

        while (juce::Time::getMillisecondCounter() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    /** The audio between two 60 Hz ticks: 800 samples, in whole blocks of 512. */
    void playUntilNextTick()
    {
        samplesOwed += sampleRate / 60.0;

        while (samplesOwed >= blockSize)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto x = noise.next();
                buffer.setSample (0, i, x);
                buffer.setSample (1, i, x);
            }

            processor.processBlock (buffer, midi);
            samplesOwed -= blockSize;
        }
    }

    /** One 60 Hz tick of the panel (and every other one of the analyser) and the paint of what
        they invalidated; returns the seconds it took. */
    double tick()
    {
        playUntilNextTick();
        const auto start = std::chrono::steady_clock::now();
        canvas->timerCallback();

        if ((++tickCount & 1) == 0)
            canvas->getAnalyser().timerCallback();

        if (! dirty->rectangles.isEmpty())
        {
            for (const auto& r : dirty->rectangles)
                dirtyPixels += (double) r.getWidth() * (double) r.getHeight();

            juce::LowLevelGraphicsSoftwareRenderer context (pixels, {}, dirty->rectangles);
            juce::Graphics g (context);
            editor->paintEntireComponent (g, true);
            dirty->rectangles.clear();
        }

        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    RWGL7304AudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    rwgl7304::ui::panel::Canvas* canvas = nullptr;
    uitest::InvalidatedArea* dirty = nullptr;
    juce::Image pixels;
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer midi;
    PinkNoise noise;
    double samplesOwed = 0.0;
    int64_t tickCount = 0;
    double dirtyPixels = 0.0;
};

void editorTickWithPaint (benchmark::State& state)
{
    if (! rwgl7304::bench::startEditorGui (state))
        return;
    LiveEditor live ((int) state.range (0));

    if (live.canvas == nullptr)
    {
        state.SkipWithError ("the editor has no main panel");
        return;
    }

    live.dirtyPixels = 0.0;
    int64_t ticks = 0;
    double seconds = 0.0;

    for (auto _ : state)
    {
        const auto tickSeconds = live.tick();
        state.SetIterationTime (tickSeconds);
        seconds += tickSeconds;
        ++ticks;
    }

    // The share of one core the ticks and paints take at 60 ticks a second.
    const auto perTick = 1.0 / (double) juce::jmax ((int64_t) 1, ticks);
    state.counters["core_percent_at_60Hz"] = seconds * perTick * 60.0 * 100.0;
    state.counters["dirty_kpixels_per_tick"] = live.dirtyPixels / 1000.0 * perTick;
}

BENCHMARK (editorTickWithPaint)->Arg (100)->Arg (200)->UseManualTime()->Unit (benchmark::kMicrosecond)->MinTime (2.0);
} // namespace
