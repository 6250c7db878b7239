// rwgl_first_open: the editor's first open in a fresh process, as a user meets it when a session's
// plug-ins are loaded and each insert's editor is opened once; and the memory the process keeps
// over open/close cycles once the kept images have been let go.
//
//   rwgl_first_open [runs]      runs fresh processes per scale (7 unless given) and prints medians
//   rwgl_first_open memory      5 open/close cycles, each followed by the keep time passing
//
// An open is timed from the processor's createEditor to the end of the first paint of the whole
// window (its peer's pending repaint done at once), a reopen the same within the keep time.
// Needs a display (run under xvfb-run).

#include "processor/PluginProcessor.h"
#include "tests/support/ScopedWindowManagerAtoms.h"
#include "ui/look/UiImageResources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
double msSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}

/** The message thread's processor time, user and system (its page faults) alike: on a loaded machine
    it moves much less than the time on the clock. */
double threadCpuMs()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) * 1.0e3 + static_cast<double> (now.tv_nsec) * 1.0e-6;
}

struct OpenTime
{
    double wallMs = 0.0;
    double cpuMs = 0.0;
};

OpenTime openAndPaint (RWGL7304AudioProcessor& processor, std::unique_ptr<juce::AudioProcessorEditor>& editor)
{
    const auto cpuStart = threadCpuMs();
    const auto start = std::chrono::steady_clock::now();
    editor.reset (processor.createEditor());
    editor->addToDesktop (0);
    editor->setVisible (true);

    if (auto* peer = editor->getPeer())
        peer->performAnyPendingRepaintsNow();

    return { msSince (start), threadCpuMs() - cpuStart };
}

void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

    while (juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
}

void close (RWGL7304AudioProcessor& processor, std::unique_ptr<juce::AudioProcessorEditor>& editor)
{
    editor->setVisible (false);
    processor.editorBeingDeleted (editor.get());
    editor.reset();
    pumpMessages (20);
}

double residentMB()
{
    std::ifstream status ("/proc/self/status");
    std::string line;

    while (std::getline (status, line))
        if (line.rfind ("VmRSS:", 0) == 0)
            return std::atof (line.c_str() + 6) / 1024.0;

    return 0.0;
}

struct Gui
{
    testdisplay::ScopedWindowManagerAtoms windowManagerAtoms;
    juce::ScopedJuceInitialiser_GUI juce;
};

/** One fresh process's figures: "<first ms> <reopen ms> <first cpu ms> <reopen cpu ms>". */
int child (int scale)
{
    Gui gui;
    RWGL7304AudioProcessor processor;
    processor.setUiScalePercent (scale);
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    const auto first = openAndPaint (processor, editor);
    close (processor, editor);
    const auto again = openAndPaint (processor, editor);
    close (processor, editor);
    std::printf ("%.2f %.2f %.2f %.2f\n", first.wallMs, again.wallMs, first.cpuMs, again.cpuMs);
    return 0;
}

std::atomic<juce::uint32> fakeNow { 0 };

juce::uint32 fakeClock()
{
    return fakeNow.load();
}

int memory()
{
    Gui gui;
    RWGL7304AudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    rwgl7304::ui::setImageKeepClock (fakeClock);
    std::printf ("RSS before the first open: %.1f MB\n", residentMB());

    for (int cycle = 1; cycle <= 5; ++cycle)
    {
        openAndPaint (processor, editor);
        const auto open = residentMB();
        const auto decoded = static_cast<double> (rwgl7304::ui::getKeptImageBytes()) / 1.0e6;
        close (processor, editor);
        const auto closed = residentMB();

        // The keep time passes: the keeper sees no holder, then the full time later lets go.
        rwgl7304::ui::checkKeptImageResources();
        fakeNow += 31000;
        rwgl7304::ui::checkKeptImageResources();
        std::printf ("cycle %d: open %.1f MB (%.1f MB of it decoded images), closed %.1f MB, after the keep time %.1f MB (images "
                     "kept %.1f MB)\n",
                     cycle, open, decoded, closed, residentMB(), static_cast<double> (rwgl7304::ui::getKeptImageBytes()) / 1.0e6);
    }

    rwgl7304::ui::setImageKeepClock (nullptr);
    return 0;
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    const auto n = values.size();
    return n == 0 ? 0.0 : (n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]));
}

int parent (const char* self, int runs)
{
    std::printf ("%d fresh processes per scale on %u cores, load average before: %s", runs,
                 std::max (1u, static_cast<unsigned> (juce::SystemStats::getNumCpus())),
                 juce::File ("/proc/loadavg").loadFileAsString().toRawUTF8());

    for (const int scale : { 75, 100, 200 })
    {
        std::vector<double> firsts, agains, firstCpus, againCpus;

        for (int run = 0; run < runs; ++run)
        {
            juce::ChildProcess process;

            if (! process.start (juce::StringArray { self, "child", juce::String (scale) }))
                return 1;

            const auto output = process.readAllProcessOutput();
            double first = 0.0, again = 0.0, firstCpu = 0.0, againCpu = 0.0;

            if (std::sscanf (output.toRawUTF8(), "%lf %lf %lf %lf", &first, &again, &firstCpu, &againCpu) != 4)
            {
                std::fprintf (stderr, "a run gave no figures: %s\n", output.toRawUTF8());
                return 1;
            }

            firsts.push_back (first);
            agains.push_back (again);
            firstCpus.push_back (firstCpu);
            againCpus.push_back (againCpu);
        }

        std::printf ("%d %%: first open median %.1f ms (min %.1f, max %.1f), reopen median %.1f ms; message thread's "
                     "processor time %.1f and %.1f ms\n",
                     scale, median (firsts), *std::min_element (firsts.begin(), firsts.end()),
                     *std::max_element (firsts.begin(), firsts.end()), median (agains), median (firstCpus), median (againCpus));
    }

    std::printf ("load average after: %s", juce::File ("/proc/loadavg").loadFileAsString().toRawUTF8());
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    const char* display = std::getenv ("DISPLAY");

    if (display == nullptr || *display == 0)
    {
        std::fprintf (stderr, "needs a display: run under xvfb-run\n");
        return 2;
    }

    const std::string mode = argc > 1 ? argv[1] : "";

    if (mode == "child" && argc > 2)
        return child (std::atoi (argv[2]));

    if (mode == "memory")
        return memory();

    return parent (argv[0], argc > 1 ? std::max (1, std::atoi (argv[1])) : 7);
}
