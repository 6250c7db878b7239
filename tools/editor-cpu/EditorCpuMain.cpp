// The editor's own cost as a DAW sees it: one instance of a built bundle, loaded through the bare
// VST3 interfaces, plays pink noise at real-time pace on an audio thread while its editor is open
// at a chosen scale on the host's run loop. After a settling time it measures, over a fixed
// window, the CPU time of the host's GUI thread (the plug-in's message thread), of the audio
// thread and of the whole process, as % of one core, and reads the resident memory.
//
//   xvfb-run -a -s "-screen 0 3200x1800x24" build/tools/editor-cpu/rwgl_editor_cpu \
//       [--bundle path/to/RW-GLIDE04.vst3] [--scale 100] [--seconds 20] [--settle 3] [--no-editor] [--mappings]

#include "HostEditorWindow.h"
#include "HostRunLoop.h"
#include "RawVst3Host.h"
#include "tests/support/PinkNoise.h"
#include "tests/support/ScopedWindowManagerAtoms.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <pthread.h>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include <time.h>

namespace
{
using namespace hostcheck;

// The audio thread's pace and the format handed to start both use these values: a 512-sample block
// at 48 kHz is due every 10.67 ms.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// These are the defaults when a flag is absent. parse overwrites a field only when its flag, and
// its value where it takes one, is present.
struct Options
{
    std::string binary = RWGL_BUNDLE_BINARY;
    int scalePercent = 100;
    double seconds = 20.0;
    double settleSeconds = 3.0;
    bool editor = true;
    bool mappings = false;
};

/** A bundle folder names its Linux binary inside; anything else is taken as the binary itself. */
std::string binaryOf (const std::string& path)
{
    const std::string suffix = ".vst3";

    // Only a path that ends in the suffix and is longer than it counts as a bundle. For example,
    // "out/RW-GLIDE04.vst3" becomes "out/RW-GLIDE04.vst3/Contents/x86_64-linux/RW-GLIDE04.so": the
    // last path component with .vst3 replaced by .so.
    if (path.size() > suffix.size() && path.compare (path.size() - suffix.size(), suffix.size(), suffix) == 0)
    {
        const auto slash = path.find_last_of ('/');
        const auto name = path.substr (slash == std::string::npos ? 0 : slash + 1);
        return path + "/Contents/x86_64-linux/" + name.substr (0, name.size() - suffix.size()) + ".so";
    }

    return path;
}

bool parse (int argc, char** argv, Options& options)
{
    // Flags may come in any order, and a repeated flag overrides the earlier one. An unknown
    // argument, or a value flag in last place with nothing after it, makes parse fail, so main
    // prints the usage line.
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;

        if (arg == "--bundle" && hasValue)
            options.binary = binaryOf (argv[++i]);
        else if (arg == "--scale" && hasValue)
            options.scalePercent = std::atoi (argv[++i]);
        else if (arg == "--seconds" && hasValue)
            options.seconds = std::atof (argv[++i]);
        else if (arg == "--settle" && hasValue)
            options.settleSeconds = std::atof (argv[++i]);
        else if (arg == "--no-editor")
            options.editor = false;
        else if (arg == "--mappings")
            options.mappings = true;
        else
            return false;
    }

    // Only the scale range and a positive window length are checked here; the settle time is taken
    // as given.
    return options.scalePercent >= 75 && options.scalePercent <= 200 && options.seconds > 0.0;
}

// One helper reads every POSIX clock used here, whether thread, process or monotonic, so each
// reported figure is the difference of two readings of the same clock.
double cpuSeconds (clockid_t clock)
{
    timespec t {};
    clock_gettime (clock, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

double wallSeconds()
{
    return cpuSeconds (CLOCK_MONOTONIC);
}

/** VmRSS and VmHWM of this process, in MB. */
std::pair<double, double> residentMegabytes()
{
    // Each line reads "Key:  <n> kB". atof starts after the six-character key, and dividing by
    // 1024 turns kB into MB. A value stays 0 if the file cannot be read or has no such line.
    std::ifstream status ("/proc/self/status");
    std::string line;
    double current = 0.0, peak = 0.0;

    while (std::getline (status, line))
    {
        if (line.rfind ("VmRSS:", 0) == 0)
            current = std::atof (line.c_str() + 6) / 1024.0;
        else if (line.rfind ("VmHWM:", 0) == 0)
            peak = std::atof (line.c_str() + 6) / 1024.0;
    }

    return { current, peak };
}

/** The resident memory of each mapping (anonymous ones by size), largest first, from
    /proc/self/smaps: where the megabytes are. */
void printLargestMappings (int count)
{
    std::ifstream smaps ("/proc/self/smaps");
    std::string line, name;
    std::vector<std::pair<double, std::string>> mappings;

    while (std::getline (smaps, line))
    {
        // A mapping header reads "start-end perms offset dev inode [path]". Field lines such as
        // "Anonymous:" also begin with a hex letter, but they have no '-' before their colon, so
        // this test tells the two kinds apart.
        if (! line.empty() && std::isxdigit ((unsigned char) line[0]) && line.find ('-') != std::string::npos && line.find (':') > line.find ('-'))
        {
            const auto start = std::stoull (line.substr (0, line.find ('-')), nullptr, 16);
            // The end address minus the start address, shifted right by 20, is the size in whole
            // MB. For example, 0x7f0000000000-0x7f0000400000 gives 0x400000 >> 20 = 4.
            const auto end = std::stoull (line.substr (line.find ('-') + 1, line.find (' ') - line.find ('-') - 1), nullptr, 16);
            const auto path = line.find ('/');
            name = path != std::string::npos ? line.substr (path) : "[anonymous " + std::to_string ((end - start) >> 20) + " MB mapping]";

            // A bracketed name such as [heap] or [stack] replaces the size label.
            if (line.find ('[') != std::string::npos)
                name = line.substr (line.find ('['));
        }
        else if (line.rfind ("Rss:", 0) == 0)
        {
            // Each Rss line is credited to the name of the most recent header. smaps lists a
            // mapping's fields after its header, so each value lands with its own mapping. Entries
            // that share a name are kept apart, not summed.
            mappings.emplace_back (std::atof (line.c_str() + 4) / 1024.0, name);
        }
    }

    std::sort (mappings.begin(), mappings.end(), [] (const auto& a, const auto& b) { return a.first > b.first; });

    for (int i = 0; i < count && i < (int) mappings.size(); ++i)
        std::printf ("  %7.1f MB  %s\n", mappings[(size_t) i].first, mappings[(size_t) i].second.c_str());
}

using rwgl7304::testing::PinkNoise;

/** Calls process with 512-sample blocks of pink noise, one every 512 / 48 kHz on the clock. */
class AudioThread
{
public:
    // The thread starts in the initialiser list. Because `thread` is declared last, every other
    // member, the noise and the atomics included, is built before run can touch it.
    explicit AudioThread (Vst::IAudioProcessor& p) : processor (p), thread ([this] { run(); }) {}

    // run checks the flag once per block, so the join can wait for up to one period plus one
    // process call.
    ~AudioThread()
    {
        stopRequested = true;
        thread.join();
    }

    // This reads the audio thread's own CPU clock through the handle that run stores. A caller
    // must wait for ready first, as main does.
    double cpuSecondsSoFar() const
    {
        clockid_t clock {};
        pthread_getcpuclockid (handle.load(), &clock);
        return cpuSeconds (clock);
    }

    int64_t blocks() const noexcept { return blockCount.load(); }
    int64_t lateBlocks() const noexcept { return lateCount.load(); }

private:
    void run()
    {
        // The handle is stored before ready is set, so a reader that sees ready also sees the
        // handle.
        handle = pthread_self();
        ready = true;
        HostBlock block (blockSize, sampleRate, false);
        timespec due {};
        // Deadlines are counted from this one reading, not from each wake-up. The average pace
        // therefore stays one block per period even when single wake-ups are late.
        clock_gettime (CLOCK_MONOTONIC, &due);
        // 1e9 × 512 / 48000 = 10666666.7, which rounds to 10666667 ns.
        const long periodNs = (long) std::lround (1.0e9 * blockSize / sampleRate);

        while (! stopRequested)
        {
            auto& data = block.next (blockSize);

            // The same sample goes to both channels. Indices 0 and 1 rely on the two-channel buses
            // arranged in main.
            for (int i = 0; i < blockSize; ++i)
            {
                const auto x = noise.next();
                data.inputs[0].channelBuffers32[0][i] = x;
                data.inputs[0].channelBuffers32[1][i] = x;
            }

            processor.process (data);
            ++blockCount;

            due.tv_nsec += periodNs;

            while (due.tv_nsec >= 1000000000L)
            {
                due.tv_nsec -= 1000000000L;
                ++due.tv_sec;
            }

            timespec now {};
            clock_gettime (CLOCK_MONOTONIC, &now);

            // A block is late when its process call finishes after its next deadline. The absolute
            // sleep then returns at once, so a backlog is worked off with blocks run back to back.
            if (now.tv_sec > due.tv_sec || (now.tv_sec == due.tv_sec && now.tv_nsec > due.tv_nsec))
                ++lateCount;

            clock_nanosleep (CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr);
        }
    }

public:
    std::atomic<bool> ready { false };

private:
    Vst::IAudioProcessor& processor;
    PinkNoise noise;
    std::atomic<bool> stopRequested { false };
    std::atomic<pthread_t> handle {};
    std::atomic<int64_t> blockCount { 0 }, lateCount { 0 };
    std::thread thread;
};
} // namespace

int main (int argc, char** argv)
{
    Options options;

    // Exit code 2 means bad usage or a missing display; 1 means the plug-in failed to load, start
    // or open its view.
    if (! parse (argc, argv, options))
    {
        std::fprintf (stderr, "usage: %s [--bundle PATH] [--scale 75..200] [--seconds S] [--settle S] [--no-editor] [--mappings]\n", argv[0]);
        return 2;
    }

    // Before the plug-in opens the display, so that its windows find a usable desktop.
    testdisplay::ScopedWindowManagerAtoms windowManagerAtoms;

    // Without an editor no display is needed, so --no-editor can run without one.
    if (options.editor && ! windowManagerAtoms.hasDisplay())
    {
        std::fprintf (stderr, "no display: run under xvfb-run -a -s \"-screen 0 3200x1800x24\"\n");
        return 2;
    }

    // Resident memory is sampled three times: before loading, after loading and starting but
    // before any editor, and after the window.
    const auto memoryBefore = residentMegabytes();
    RawVst3Plugin plugin (options.binary);

    if (! plugin.error().empty())
    {
        std::fprintf (stderr, "%s: %s\n", options.binary.c_str(), plugin.error().c_str());
        return 1;
    }

    if (! plugin.arrangeBuses (false) || ! plugin.start (sampleRate, blockSize))
    {
        std::fprintf (stderr, "the plug-in refused stereo buses or 48 kHz / 512\n");
        return 1;
    }

    const auto memoryLoaded = residentMegabytes();
    HostDisplay display;
    HostRunLoop loop;
    // Integer maths on the design size of 1584 x 840. For example, at 150 % the width is 2376 and
    // the height 2376 × 840 / 1584 = 1260; at 75 % the view is 1188 x 630.
    const int width = options.scalePercent * 1584 / 100;
    const int height = (int) std::lround (width * 840.0 / 1584.0);
    std::unique_ptr<HostEditorWindow> window;

    if (options.editor)
    {
        window = std::make_unique<HostEditorWindow> (display, loop, 0, 0, width, height);

        if (! window->createView (plugin.controller()) || ! window->attachView())
        {
            std::fprintf (stderr, "the editor view did not open\n");
            return 1;
        }

        // After attaching, the host tells the view its size through onSize, just as it would after
        // a resize.
        Steinberg::ViewRect size { 0, 0, width, height };
        window->view()->onSize (&size);
    }

    // The audio thread starts only once the editor is open. The spin below waits until run has
    // stored its thread handle, which cpuSecondsSoFar needs.
    AudioThread audio (plugin.processor());

    while (! audio.ready)
        std::this_thread::yield();

    // The settle time, in ms, runs before the first readings, so start-up work falls outside the
    // measured window.
    loop.run ((int) (options.settleSeconds * 1000.0));

    const auto wall0 = wallSeconds();
    // main itself drives the run loop, so this thread's CPU clock measures the host's GUI thread,
    // which is the plug-in's message thread.
    const auto gui0 = cpuSeconds (CLOCK_THREAD_CPUTIME_ID);
    const auto process0 = cpuSeconds (CLOCK_PROCESS_CPUTIME_ID);
    const auto audio0 = audio.cpuSecondsSoFar();
    const auto blocks0 = audio.blocks();

    loop.run ((int) (options.seconds * 1000.0));

    const auto wall = wallSeconds() - wall0;
    const auto gui = cpuSeconds (CLOCK_THREAD_CPUTIME_ID) - gui0;
    const auto process = cpuSeconds (CLOCK_PROCESS_CPUTIME_ID) - process0;
    const auto audioCpu = audio.cpuSecondsSoFar() - audio0;
    const auto blocks = audio.blocks() - blocks0;
    const auto memory = residentMegabytes();

    // shown stays all zero when the editor is closed, so the report then prints 0 x 0.
    Steinberg::ViewRect shown {};

    if (window != nullptr)
        window->view()->getSize (&shown);

    std::printf ("bundle    %s\n", options.binary.c_str());
    std::printf ("editor    %s at %d %% (view %d x %d)\n", options.editor ? "open" : "closed", options.scalePercent,
                 shown.right - shown.left, shown.bottom - shown.top);
    // The real-time share is audio time over wall time. For example, 1875 blocks in 20 s give 1875
    // × 512 / 48000 = 20 s, which is 100 %. The late count is not differenced, so it covers the
    // whole run, settling included.
    std::printf ("window    %.2f s, %lld blocks (%.1f %% of real time), %lld late\n", wall, (long long) blocks,
                 100.0 * (double) blocks * blockSize / sampleRate / wall, (long long) audio.lateBlocks());
    // Each figure is CPU seconds over wall seconds. The process figure adds up all its threads, so
    // it can exceed 100 %.
    std::printf ("message   %6.2f %% of a core\n", 100.0 * gui / wall);
    std::printf ("audio     %6.2f %% of a core\n", 100.0 * audioCpu / wall);
    std::printf ("process   %6.2f %% of a core\n", 100.0 * process / wall);
    std::printf ("rss       %.1f MB now, %.1f MB peak (%.1f MB before loading, %.1f MB loaded without editor)\n", memory.first,
                 memory.second, memoryBefore.first, memoryLoaded.first);

    if (options.mappings)
        printLargestMappings (25);

    if (window != nullptr)
    {
        // The view is removed and released before its window is destroyed. A short run of the loop
        // then lets pending window events be handled while the plug-in is still loaded.
        window->removeView();
        window->releaseView();
        window.reset();
        loop.run (100);
    }

    // On return, locals are destroyed in reverse order: the audio thread is joined first, and only
    // then are the loop, the display and the plug-in destroyed.
    return 0;
}
