// Pins the whole chain's output: a fixed stimulus through the processor in every scenario,
// compared with a reference taken from the chain as it was before any speed work. Changes made
// for speed must leave the output within float rounding of it.
//
// The reference is per-window RMS and peak of each channel plus a few raw excerpts. To take it
// again, after a deliberate change of the sound only:
//   RWGL_PIN_REFERENCE=tests/realtime/ChainOutputReference.inc
//       build/tests/rwgl_chain_pin_tests --gtest_also_run_disabled_tests --gtest_filter='*Regenerate*'

#include "tests/support/ChainScenarios.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
struct PinRun
{
    chain::Scenario scenario;
    double sampleRate;
    int blockSize;
};

// 48 kHz in the benchmark's large blocks, 44.1 kHz in small ones: per-block automation and the
// chunking both differ between the two.
// clang-format off
const PinRun pinRuns[] {
    { chain::Scenario::defaults, 48000.0, 512 },   { chain::Scenario::working, 48000.0, 512 },
    { chain::Scenario::worstCase, 48000.0, 512 },  { chain::Scenario::silentTail, 48000.0, 512 },
    { chain::Scenario::defaults, 44100.0, 64 },    { chain::Scenario::working, 44100.0, 64 },
    { chain::Scenario::worstCase, 44100.0, 64 },   { chain::Scenario::silentTail, 44100.0, 64 },
};
// clang-format on

constexpr double runSeconds = 3.0;   // covers two character changes of the worst case
constexpr double silenceAfter = 2.0; // the silent tail's input stops here
constexpr int windowLength = 2048;   // RMS and peak are taken per window of this many samples
constexpr int excerptLength = 16;
constexpr double excerptSeconds[] { 0.25, 1.0 + 1.0e-3, 2.0 + 5.0e-3, 2.9 };

enum class Kind
{
    level,  ///< a window's RMS or peak: compared relative to its size
    sample, ///< a raw output sample: compared absolutely
};

struct Capture
{
    std::vector<float> values;
    std::vector<Kind> kinds;
    std::vector<std::string> labels;

    void add (float v, Kind k, std::string label)
    {
        values.push_back (v);
        kinds.push_back (k);
        labels.push_back (std::move (label));
    }
};

std::string runName (const PinRun& run)
{
    return std::string (chain::nameOf (run.scenario)) + " " + std::to_string ((int) run.sampleRate) + "/"
           + std::to_string (run.blockSize);
}

/** Runs one scenario and appends its windows' levels and its excerpts to the capture. */
void capture (const PinRun& run, Capture& out)
{
    RWGL7304AudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, run.sampleRate, run.blockSize);
    chain::applyScenario (processor, run.scenario);
    processor.prepareToPlay (run.sampleRate, run.blockSize);

    const auto total = (int64_t) (runSeconds * run.sampleRate);
    juce::AudioBuffer<float> buffer (2, run.blockSize);
    juce::MidiBuffer midi;
    chain::Stimulus stimulus;
    std::vector<float> output[2] { std::vector<float> ((size_t) total), std::vector<float> ((size_t) total) };

    for (int64_t position = 0; position < total; position += run.blockSize)
    {
        const int n = (int) std::min<int64_t> (run.blockSize, total - position);
        buffer.setSize (2, n, false, false, true);
        chain::automate (processor, run.scenario, position, run.sampleRate);

        const bool silent = run.scenario == chain::Scenario::silentTail && (double) position >= silenceAfter * run.sampleRate;
        // The silent tail is fed the working stimulus until its input stops.
        auto fed = run.scenario == chain::Scenario::silentTail ? chain::Scenario::working : run.scenario;

        if (silent)
            fed = chain::Scenario::silentTail;

        stimulus.fill (buffer, fed);
        processor.processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
            std::copy (buffer.getReadPointer (ch), buffer.getReadPointer (ch) + n, output[ch].begin() + position);
    }

    const auto name = runName (run);

    for (int64_t start = 0; start + windowLength <= total; start += windowLength)
        for (int ch = 0; ch < 2; ++ch)
        {
            double sum = 0.0;
            float peak = 0.0f;

            for (int64_t i = start; i < start + windowLength; ++i)
            {
                sum += (double) output[ch][(size_t) i] * output[ch][(size_t) i];
                peak = std::max (peak, std::abs (output[ch][(size_t) i]));
            }

            const auto where = name + " ch " + std::to_string (ch) + " window at " + std::to_string (start);
            out.add ((float) std::sqrt (sum / windowLength), Kind::level, where + " RMS");
            out.add (peak, Kind::level, where + " peak");
        }

    for (const double seconds : excerptSeconds)
    {
        const auto first = (int64_t) (seconds * run.sampleRate);

        for (int ch = 0; ch < 2; ++ch)
            for (int64_t i = first; i < first + excerptLength && i < total; ++i)
                out.add (output[ch][(size_t) i], Kind::sample, name + " ch " + std::to_string (ch) + " sample " + std::to_string (i));
    }
}

Capture captureAll()
{
    Capture c;

    for (const auto& run : pinRuns)
        capture (run, c);

    return c;
}

const float referenceValues[] {
#include "ChainOutputReference.inc"
};

// Tolerances of float rounding alone: reordered or fused float arithmetic moves a sample by a few
// ulps per operation, and the recursive filters and detectors carry such a difference on without
// growing it. A difference of a few ulps of the loud signal stays in the recursive memories as
// the signal decays, so in a fading tail it is a large share of a quiet window's level while its
// size, against the run's peak, stays at float rounding: the level floor is therefore a fixed
// share of the run's peak. A real fault moves loud windows far past the relative tolerance.
constexpr float levelRelative = 1.0e-5f;
constexpr float levelFloorOfRunPeak = 1.0e-6f;
constexpr float sampleAbsolute = 1.0e-6f;

/** The loudest reference level of the run each value belongs to. */
std::vector<float> runPeaks (const Capture& c)
{
    std::vector<float> peaks (c.values.size(), 0.0f);

    for (const auto& run : pinRuns)
    {
        const auto name = runName (run);
        float loudest = 0.0f;

        for (size_t i = 0; i < c.values.size(); ++i)
            if (c.kinds[i] == Kind::level && c.labels[i].rfind (name, 0) == 0)
                loudest = std::max (loudest, referenceValues[i]);

        for (size_t i = 0; i < c.values.size(); ++i)
            if (c.labels[i].rfind (name, 0) == 0)
                peaks[i] = loudest;
    }

    return peaks;
}

TEST (ChainOutputPin, EveryScenarioMatchesTheStoredReferenceWithinFloatRounding)
{
    const auto c = captureAll();
    ASSERT_EQ (c.values.size(), std::size (referenceValues)) << "the reference was taken with another layout";
    const auto peaks = runPeaks (c);

    int failures = 0;
    float worstShare = 0.0f; // the largest deviation as a share of its tolerance
    size_t worst = 0;
    int differing = 0; // values not equal bit for bit: 0 for a change that keeps the arithmetic
    float largestDeviation = 0.0f;

    for (size_t i = 0; i < c.values.size() && failures < 20; ++i)
    {
        const float got = c.values[i];
        const float want = referenceValues[i];
        differing += got == want ? 0 : 1;
        largestDeviation = std::max (largestDeviation, std::abs (got - want));
        const float allowed = c.kinds[i] == Kind::level
                                  ? levelRelative * std::max (std::abs (want), std::abs (got)) + levelFloorOfRunPeak * peaks[i]
                                  : sampleAbsolute;
        if (std::abs (got - want) / allowed > worstShare)
        {
            worstShare = std::abs (got - want) / allowed;
            worst = i;
        }

        if (! (std::abs (got - want) <= allowed))
        {
            ++failures;
            ADD_FAILURE() << c.labels[i] << ": " << got << " instead of " << want;
        }
    }

    RecordProperty ("worstShareOfTolerance", std::to_string (worstShare) + " at " + c.labels[worst]);
    RecordProperty ("valuesNotEqualToTheReference", differing);
    char deviation[32];
    std::snprintf (deviation, sizeof (deviation), "%.3g", (double) largestDeviation);
    RecordProperty ("largestAbsoluteDeviation", deviation);

    // A reference taken from a silent or broken chain would pin nothing: each scenario's stored
    // output must be audible while its input plays.
    size_t i = 0;

    for (const auto& run : pinRuns)
    {
        float loudest = 0.0f;

        for (; i < c.values.size() && c.labels[i].rfind (runName (run), 0) == 0; ++i)
            if (c.kinds[i] == Kind::level)
                loudest = std::max (loudest, referenceValues[i]);

        EXPECT_GT (loudest, 0.01f) << runName (run);
    }
}

TEST (ChainOutputPin, DISABLED_RegenerateReference)
{
    const char* path = std::getenv ("RWGL_PIN_REFERENCE");
    ASSERT_NE (path, nullptr) << "set RWGL_PIN_REFERENCE to the reference file to write";

    const auto c = captureAll();
    auto* file = std::fopen (path, "w");
    ASSERT_NE (file, nullptr) << path;

    std::fprintf (file, "// Generated by rwgl_chain_pin_tests (ChainOutputPin.DISABLED_RegenerateReference); do not edit.\n");
    std::string lastRun;
    int column = 0;

    for (size_t i = 0; i < c.values.size(); ++i)
    {
        const auto run = c.labels[i].substr (0, c.labels[i].find (" ch "));

        if (run != lastRun)
        {
            std::fprintf (file, "%s// %s\n", column == 0 ? "" : "\n", run.c_str());
            lastRun = run;
            column = 0;
        }

        column = (column + 1) % 6;
        std::fprintf (file, "%.9ef,%s", (double) c.values[i], column == 0 ? "\n" : " ");
    }

    std::fprintf (file, "\n");
    std::fclose (file);
}
} // namespace
