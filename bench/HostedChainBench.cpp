// The whole strip as a DAW runs it: the built VST3 binary's process call through the bare VST3
// interfaces, next to processBlock in-process, with the settings and the signal of the Ardour
// comparison (strip-vs-peers.sh of the Ardour tools), 48 kHz stereo in blocks of 512. Between two calls another
// working set can be run, as the other plug-ins of a mix run on the same core between two of the
// strip's calls: what the strip's own data and code lose from the caches then shows in its time.

#include "processor/PluginProcessor.h"
#include "tests/host/RawVst3Host.h"
#include "tests/support/PinkNoise.h"

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>
#include <ctime>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace Vst = Steinberg::Vst;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

/** Settings as the Ardour tool sets them: the host's normalised value per parameter name. */
struct HostSetting
{
    const char* name;
    const char* values; ///< "Name=value;Name=value"
};

// The work of both "work" settings; each adds its EQ and compressor characters.
#define RWGL_ARDOUR_WORK                                                                                                  \
    "Input HPF=0.4896;Input LPF=0.8383;Gate Bypass=0;Gate Mode=0;Gate Threshold=0.625;Gate Range=0.3;"                    \
    "Gate Attack=0.6375;Gate Release=0.3944;Foundation Amount=0.75;Foundation Frequency=0.5943;Body Amount=0.25;"         \
    "Body Frequency=0.3628;Focus Amount=0.75;Focus Frequency=0.5809;Air Amount=0.25;Air Frequency=0.6309;Tone Tilt=0.25;" \
    "Compressor Bypass=0;Compressor Threshold=0.5;Compressor Makeup=0.5;FET Ratio=0.5;FET Attack=1;"                      \
    "FET Release=0.2801;Sat Drive=0.6127;"

constexpr HostSetting hostSettings[] {
    { "defaults", "" },
    { "workFetNoble", RWGL_ARDOUR_WORK "EQ Mode=0;Compressor Mode=0" },
    { "workVcaPure", RWGL_ARDOUR_WORK "EQ Mode=1;Compressor Mode=1" },
};
#undef RWGL_ARDOUR_WORK

std::map<std::string, double> parseSetting (const char* text)
{
    std::map<std::string, double> values;
    std::istringstream in (text);
    std::string item;

    while (std::getline (in, item, ';'))
    {
        const auto equals = item.find ('=');

        if (equals != std::string::npos)
            values[item.substr (0, equals)] = std::stod (item.substr (equals + 1));
    }

    return values;
}

std::string utf8Of (const Vst::String128 title)
{
    std::string text;

    for (int i = 0; i < 128 && title[i] != 0; ++i)
        text += (char) (title[i] < 128 ? title[i] : '?');

    return text;
}

/** Pink noise at -12 dBFS, dropping to -42 dBFS every other quarter second, as the Ardour
    session's generator feeds both tracks. */
class ToggledPinkNoise
{
public:
    void fill (float* left, float* right, int numSamples)
    {
        for (int i = 0; i < numSamples; ++i, ++index)
        {
            const bool loud = (index / (int64_t) (0.25 * sampleRate)) % 2 == 0;
            left[i] = right[i] = noise.next() * (loud ? 1.0f : 0.0316f);
        }
    }

private:
    rwgl7304::testing::PinkNoise noise { 0.11f, 4711u };
    int64_t index = 0;
};

/** What runs on the core between two of the strip's calls. */
enum class BetweenCalls
{
    nothing,      ///< back to back, as a tight loop
    otherWork,    ///< another 4 MB working set, every cache line read and written once
    realtimeCycle ///< the other work, then asleep until the next 512-sample period, as in a DAW
};

class OtherWork
{
public:
    explicit OtherWork (BetweenCalls what) : between (what), lines (what == BetweenCalls::nothing ? 0 : 4 * 1024 * 1024 / sizeof (Line)) {}

    void run() noexcept
    {
        for (auto& line : lines)
            line.values[0] += 1.0f;

        benchmark::ClobberMemory();

        if (between == BetweenCalls::realtimeCycle)
            sleepUntilNextPeriod();
    }

private:
    struct alignas (64) Line
    {
        float values[16];
    };

    static double nowSeconds() noexcept
    {
        timespec now {};
        clock_gettime (CLOCK_MONOTONIC, &now);
        return (double) now.tv_sec + 1.0e-9 * (double) now.tv_nsec;
    }

    void sleepUntilNextPeriod() noexcept
    {
        // A late call starts the next period from now, as a DAW's cycle after an overrun.
        nextPeriod = std::max (nextPeriod + blockSize / sampleRate, nowSeconds());
        timespec wake {};
        wake.tv_sec = (time_t) nextPeriod;
        wake.tv_nsec = (long) (1.0e9 * (nextPeriod - (double) wake.tv_sec));
        clock_nanosleep (CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr);
    }

    BetweenCalls between;
    std::vector<Line> lines;
    double nextPeriod = 0.0;
};

/** The calling thread's CPU time: the machine is shared, and a preemption in the middle of a call
    must not count as the strip's time. */
double threadSeconds() noexcept
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + 1.0e-9 * (double) now.tv_nsec;
}

template <typename Process>
void timeCalls (benchmark::State& state, OtherWork& otherWork, Process&& process)
{
    // Two seconds of warm-up: ramps settle and the dynamics follow the noise's phases.
    for (int i = 0; i < (int) (2.0 * sampleRate) / blockSize; ++i)
        process();

    otherWork.run();

    for (auto _ : state)
    {
        otherWork.run();

        const auto start = threadSeconds();
        process();
        state.SetIterationTime (threadSeconds() - start);
    }

    rwgl7304::bench::setPerSampleCounters (state, blockSize, sampleRate);
    state.counters["us_per_cycle"] = benchmark::Counter (1.0e-6,
                                                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/** processBlock of a processor in this program, the setting applied by parameter name. */
void inProcessChain (benchmark::State& state)
{
    const auto& setting = hostSettings[state.range (0)];
    OtherWork otherWork ((BetweenCalls) state.range (1));

    RWGL7304AudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);

    for (const auto& [name, value] : parseSetting (setting.values))
        for (auto* parameter : processor.getParameters())
            if (parameter->getName (64) == juce::String (name))
                parameter->setValueNotifyingHost ((float) value);

    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    ToggledPinkNoise noise;

    timeCalls (state, otherWork, [&] {
        noise.fill (buffer.getWritePointer (0), buffer.getWritePointer (1), blockSize);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    });

    state.SetLabel (setting.name);
}

/** The built bundle's process call, the setting sent as parameter changes in the first call. */
void vst3Process (benchmark::State& state)
{
    const auto& setting = hostSettings[state.range (0)];
    OtherWork otherWork ((BetweenCalls) state.range (1));

    // RWGL_BENCH_BINARY names another build's binary, so two builds are timed by one program.
    const auto* other = std::getenv ("RWGL_BENCH_BINARY");
    hostcheck::RawVst3Plugin plugin (other != nullptr ? other : RWGL_BUNDLE_BINARY);

    if (! plugin.error().empty() || ! plugin.arrangeBuses (false) || ! plugin.start (sampleRate, blockSize))
    {
        state.SkipWithError ("the bundle did not load or start");
        return;
    }

    hostcheck::HostBlock block (blockSize, sampleRate, false);
    const auto wanted = parseSetting (setting.values);
    std::vector<std::pair<Vst::ParamID, double>> changes;

    for (Steinberg::int32 i = 0; i < plugin.controller().getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};

        if (plugin.controller().getParameterInfo (i, info) == Steinberg::kResultOk)
            if (const auto found = wanted.find (utf8Of (info.title)); found != wanted.end())
                changes.emplace_back (info.id, found->second);
    }

    if (changes.size() != wanted.size())
    {
        state.SkipWithError ("a parameter of the setting is not in the bundle");
        return;
    }

    for (const auto& [id, value] : changes)
        plugin.controller().setParamNormalized (id, value);

    ToggledPinkNoise noise;
    bool first = true;

    timeCalls (state, otherWork, [&] {
        auto& data = block.next (blockSize);
        noise.fill (data.inputs[0].channelBuffers32[0], data.inputs[0].channelBuffers32[1], blockSize);

        if (first)
            for (const auto& [id, value] : changes)
                block.inputChanges().add (id, 0, value);

        first = false;
        plugin.processor().process (data);
        benchmark::DoNotOptimize (block.output (0));
    });

    plugin.stop();
    state.SetLabel (setting.name);
}

void hostedArguments (benchmark::internal::Benchmark* b)
{
    for (int setting = 0; setting < (int) std::size (hostSettings); ++setting)
        for (const auto between : { BetweenCalls::nothing, BetweenCalls::otherWork })
            b->Args ({ setting, (int) between });

    b->ArgNames ({ "setting", "between" });

    // A fixed count of calls, for a cache simulation: two counts' difference is what the calls
    // themselves touch, without the load and the warm-up.
    if (const auto* calls = std::getenv ("RWGL_BENCH_CALLS"); calls != nullptr && std::atoi (calls) > 0)
        b->Iterations (std::atoi (calls));
}

// A call per real period: a fixed count, since the periods are real time.
void realtimeArguments (benchmark::internal::Benchmark* b)
{
    for (int setting = 0; setting < (int) std::size (hostSettings); ++setting)
        b->Args ({ setting, (int) BetweenCalls::realtimeCycle });

    b->ArgNames ({ "setting", "between" })->Iterations (400);
}

BENCHMARK (inProcessChain)->Apply (hostedArguments)->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (vst3Process)->Apply (hostedArguments)->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (inProcessChain)->Apply (realtimeArguments)->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (vst3Process)->Apply (realtimeArguments)->UseManualTime()->Unit (benchmark::kMicrosecond);
} // namespace
