// Loads the built plug-in binary through the bare VST3 interfaces and counts, on the audio
// thread, every heap call and every lock taken during each IAudioProcessor::process call: the
// wrapper's work before and after the processor included, which an in-process test cannot see.

#include "CallCounter.h"
#include "RawVst3Host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace
{
using namespace hostcheck;
using Steinberg::int32;

/** What the process calls of one run did, and the first call that broke a rule. */
struct ProcessReport
{
    int64_t calls = 0;
    int64_t allocations = 0;
    int64_t frees = 0;
    // The one lock a process call may take is the processor's callback lock: JUCE's wrapper holds
    // it around processBlock so that the processor's own message-thread code can keep audio out
    // while it reconfigures. It is the only lock of a call without parameter changes (the first
    // call of a run tells which it is); every call must take it exactly once.
    const void* callbackLock = nullptr;
    int64_t callbackLockTaken = 0;
    // Any other lock is a fault.
    int64_t otherLockCalls = 0;
    std::string firstProblem;

    void add (const CallCounts& counts, int32 numSamples, int32 changedParameters)
    {
        ++calls;
        allocations += counts.allocations;
        frees += counts.frees;

        int64_t other = 0;

        for (int i = 0; i < counts.numLocks; ++i)
        {
            const auto& use = counts.locks[(size_t) i];

            if (use.object == callbackLock)
                callbackLockTaken += use.times;
            else
                other += use.times;
        }

        otherLockCalls += other;
        const bool callbackLockOnce = std::any_of (counts.locks.begin(), counts.locks.begin() + counts.numLocks,
                                                   [this] (const LockUse& use) { return use.object == callbackLock && use.times == 1; });

        if (firstProblem.empty() && (counts.allocations != 0 || counts.frees != 0 || other != 0 || ! callbackLockOnce || counts.tooManyLocks))
        {
            std::ostringstream text;
            text << "call " << calls << " (" << numSamples << " samples): " << counts.allocations << " allocations, "
                 << counts.frees << " frees, " << counts.lockCalls << " lock calls on " << counts.numLocks << " objects (times each:";

            for (int i = 0; i < counts.numLocks; ++i)
                text << ' ' << counts.locks[(size_t) i].times;

            text << ") with " << changedParameters << " parameters changed";
            firstProblem = text.str();
        }
    }

    std::string summary() const
    {
        std::ostringstream text;
        text << calls << " process calls: " << allocations << " allocations, " << frees << " frees, callback lock taken "
             << callbackLockTaken << " times, " << otherLockCalls << " other lock calls";

        if (! firstProblem.empty())
            text << "; first fault at " << firstProblem;

        return text.str();
    }
};

/** Host automation for one block: several points for several parameters, the bypass included. */
void automate (ParameterChanges& changes, const DeclaredParameters& declared, int64_t blockIndex, int32 numSamples)
{
    const int32 offsets[] = { 0, numSamples / 3, (2 * numSamples) / 3, numSamples - 1 };
    const auto numPoints = numSamples >= 4 ? 4 : 1;
    const size_t stride = std::max<size_t> (1, declared.automatable.size() / 7);

    for (size_t p = 0; p < declared.automatable.size(); p += stride)
    {
        for (int point = 0; point < numPoints; ++point)
        {
            const auto phase = 0.37 * (double) blockIndex + 0.21 * (double) point + (double) p;
            changes.add (declared.automatable[p], offsets[point], 0.5 + 0.45 * std::sin (phase));
        }
    }

    if (declared.hasBypass)
    {
        // On for three blocks, off for three, switching inside the block.
        const bool on = (blockIndex / 3) % 2 == 1;
        changes.add (declared.bypass, 0, on ? 0.0 : 1.0);
        changes.add (declared.bypass, offsets[numPoints - 1], on ? 1.0 : 0.0);
    }
}

struct RunPlan
{
    std::vector<double> sampleRates;
    std::vector<int32> blockSizes;
    int minimumBlocks;
    bool automation;
    bool programChanges;
    bool sidechainSwitching = false; ///< the host switches the sidechain between block sizes
};

constexpr int32 maxBlockSize = 8192;

/** One thread that runs the process calls of a whole run, as a host's audio thread does. */
class AudioThread
{
public:
    AudioThread() : worker ([this] { serve(); }) {}

    ~AudioThread()
    {
        run ({});
        worker.join();
    }

    /** Runs the job on the audio thread and returns when it is done; an empty job ends the thread. */
    void run (std::function<void()> job)
    {
        std::unique_lock<std::mutex> lock (mutex);
        pending = std::move (job);
        hasJob = true;
        changed.notify_all();
        changed.wait (lock, [this] { return ! hasJob; });
    }

private:
    void serve()
    {
        for (;;)
        {
            std::unique_lock<std::mutex> lock (mutex);
            changed.wait (lock, [this] { return hasJob; });
            auto job = std::move (pending);
            lock.unlock();

            if (job)
                job();

            lock.lock();
            hasJob = false;
            changed.notify_all();

            if (! job)
                return;
        }
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::function<void()> pending;
    bool hasJob = false;
    std::thread worker;
};

/** Runs the plan through the plug-in: each sample rate after a fresh setup, all calls on one audio
    thread, a program change from the host's thread between block sizes. */
ProcessReport run (RawVst3Plugin& plugin, bool sidechainActive, const RunPlan& plan)
{
    ProcessReport report;
    const auto declared = plugin.declaredParameters();
    AudioThread audioThread;
    int32 program = 0;
    int64_t blockIndex = 0;
    bool primed = false;

    for (const auto rate : plan.sampleRates)
    {
        plugin.stop();
        EXPECT_TRUE (plugin.arrangeBuses (sidechainActive)) << rate;
        EXPECT_TRUE (plugin.start (rate, maxBlockSize)) << rate;
        HostBlock block (maxBlockSize, rate, sidechainActive);

        if (! primed)
        {
            // The first touch of the plug-in's thread-local variables on a new thread makes the C
            // library allocate that thread's block for them (a dlopen()ed module's TLS is made
            // lazily; JUCE's wrapper has one, set while it applies host parameter changes). A host's
            // audio thread pays that once in its life, so that first call is not counted.
            audioThread.run ([&] {
                resetCountsOnThisThread();
                {
                    const ScopedCallCounting counting;
                    plugin.processor().process (block.next (1));
                }
                const auto counts = countsOnThisThread();
                EXPECT_EQ (counts.numLocks, 1);
                report.callbackLock = counts.locks[0].object;

                auto& data = block.next (1);
                automate (block.inputChanges(), declared, blockIndex++, 1);
                plugin.processor().process (data);
            });
            primed = true;
        }

        for (const auto blockSize : plan.blockSizes)
        {
            const auto numBlocks = std::max (plan.minimumBlocks, 2048 / blockSize);

            audioThread.run ([&] {
                for (int b = 0; b < numBlocks; ++b, ++blockIndex)
                {
                    auto& data = block.next (blockSize);

                    if (plan.automation)
                        automate (block.inputChanges(), declared, blockIndex, blockSize);

                    resetCountsOnThisThread();
                    {
                        const ScopedCallCounting counting;
                        plugin.processor().process (data);
                    }
                    report.add (countsOnThisThread(), blockSize, block.inputChanges().getParameterCount());
                }
            });

            if (plan.sidechainSwitching)
            {
                sidechainActive = ! sidechainActive;
                plugin.component().activateBus (Steinberg::Vst::kAudio, Steinberg::Vst::kInput, 1, sidechainActive);
            }

            if (plan.programChanges && declared.hasProgram && declared.programSteps > 0)
            {
                program = (program + 7) % (declared.programSteps + 1);
                plugin.controller().setParamNormalized (declared.program, (double) program / declared.programSteps);
            }
        }
    }

    plugin.stop();
    return report;
}

const RunPlan everyCase { { 44100.0, 48000.0, 96000.0 },
                          { 1, 2, 3, 7, 16, 31, 32, 64, 100, 128, 256, 441, 480, 512, 1000, 1024, 2048, 4096, 8191, 8192 },
                          4,
                          true,
                          true };

void expectRealtimeSafe (const ProcessReport& report)
{
    EXPECT_GT (report.calls, 1000);
    EXPECT_EQ (report.allocations, 0) << report.summary();
    EXPECT_EQ (report.frees, 0) << report.summary();
    EXPECT_EQ (report.callbackLockTaken, report.calls) << report.summary();
    EXPECT_EQ (report.otherLockCalls, 0) << report.summary();
    EXPECT_EQ (report.firstProblem, "");
}

class Vst3ProcessCall : public ::testing::TestWithParam<bool>
{
};

TEST_P (Vst3ProcessCall, AllocatesNothingAndTakesNoUnexpectedLock)
{
    const bool sidechainActive = GetParam();
    RawVst3Plugin plugin (RWGL_BUNDLE_BINARY);
    ASSERT_EQ (plugin.error(), "");
    ASSERT_TRUE (plugin.declaredParameters().hasBypass);
    ASSERT_TRUE (plugin.declaredParameters().hasProgram);

    // Audio, re-setups, bus states and program changes, without host automation.
    auto plain = everyCase;
    plain.automation = false;
    const auto plainReport = run (plugin, sidechainActive, plain);
    std::cout << "without automation: " << plainReport.summary() << "\n";

    expectRealtimeSafe (plainReport);

    // The same with several points for several parameters and the bypass in every block.
    const auto report = run (plugin, sidechainActive, everyCase);
    std::cout << "with automation: " << report.summary() << "\n";

    expectRealtimeSafe (report);
}

INSTANTIATE_TEST_SUITE_P (Sidechain, Vst3ProcessCall, ::testing::Values (true, false),
                          [] (const auto& info) { return info.param ? std::string ("Active") : std::string ("Inactive"); });

// Some hosts switch buses on and off while processing, against the rules; the calls after the
// switch must still be clean.
TEST (Vst3ProcessCall, SwitchingTheSidechainWhileProcessingAllocatesNothing)
{
    RawVst3Plugin plugin (RWGL_BUNDLE_BINARY);
    ASSERT_EQ (plugin.error(), "");

    auto switching = everyCase;
    switching.sidechainSwitching = true;
    const auto report = run (plugin, true, switching);
    std::cout << "sidechain switched between block sizes: " << report.summary() << "\n";

    expectRealtimeSafe (report);
}

// The same binary built without the wrapper's allocation fix: the counter must see the copy of
// each input bus's channel mapping, one allocation and one free per input bus per call.
TEST (Vst3ProcessCallCounter, SeesTheUnpatchedWrapperAllocate)
{
    RawVst3Plugin plugin (RWGL_UNPATCHED_BINARY);
    ASSERT_EQ (plugin.error(), "");

    const RunPlan plain { { 48000.0 }, { 64, 512 }, 8, false, false };
    const auto report = run (plugin, true, plain);
    std::cout << "unpatched wrapper: " << report.summary() << "\n";

    ASSERT_GT (report.calls, 0);
    EXPECT_EQ (report.allocations, 2 * report.calls);
    EXPECT_EQ (report.frees, 2 * report.calls);
    EXPECT_EQ (report.callbackLockTaken, report.calls);
}
} // namespace
