/*
 * Drives the processor through every scenario, several bus layouts and a wide range of block sizes
 * while the guard counts heap allocations and lock acquisitions made inside processBlock, and
 * expects none. Automation, stimulus filling and draining the analyser stay outside the guard, so
 * only the audio callback itself is judged. A final test shows the guard does register both kinds
 * of event.
 */
#include "AudioThreadGuard.h"
#include "tests/support/ChainScenarios.h"

#include <gtest/gtest.h>

namespace
{
struct Configuration
{
    double sampleRate;
    int announcedBlock;
    bool mono;
    bool sidechain;
};

/** Runs a scenario through processBlock with every block size from the table, counting what the
    audio thread allocates and locks inside processBlock only (automation is the host's side). */
rtcheck::Counts runScenario (chain::Scenario scenario, const Configuration& config)
{
    RWGL7304AudioProcessor processor;
    const auto main = config.mono ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (main);
    // The second input bus is always present, either stereo or disabled, so the layout keeps the
    // same shape in every configuration.
    layout.inputBuses.add (config.sidechain ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::disabled());
    layout.outputBuses.add (main);
    EXPECT_TRUE (processor.setBusesLayout (layout));

    chain::applyScenario (processor, scenario);
    // Keeps the compressor's external key switch consistent with whether the key bus exists.
    chain::set (processor, "comp.externalSc", config.sidechain ? 1.0f : 0.0f);
    // Turns the analyser on so its feed from processBlock is counted too; popAnalyserFrame drains
    // it outside the guard.
    processor.setAnalyserEnabled (true);
    processor.prepareToPlay (config.sampleRate, config.announcedBlock);

    const int channels = processor.getTotalNumInputChannels();
    // Sized once for the largest block in the table, so setSize below with avoidReallocating true
    // works within this storage. Blocks larger than announcedBlock are deliberate, e.g. 8192
    // samples after preparing for 16.
    juce::AudioBuffer<float> buffer (channels, 8192);
    juce::MidiBuffer midi;
    chain::Stimulus stimulus;
    AnalyserFrame frame;
    int64_t position = 0;

    rtcheck::resetCountsOnThisThread();

    // Small blocks run 200 times and the rest 4: the four sizes below 64 give 800 calls and the
    // other eight give 32, 832 per configuration.
    for (const int blockSize : { 1, 2, 3, 31, 64, 100, 256, 512, 1000, 2048, 4096, 8192 })
    {
        for (int repeat = 0; repeat < (blockSize < 64 ? 200 : 4); ++repeat)
        {
            chain::automate (processor, scenario, position, config.sampleRate);
            buffer.setSize (channels, blockSize, false, false, true);
            stimulus.fill (buffer, scenario);

            {
                // The guard covers processBlock only, so host-side automation and stimulus filling
                // never reach the counts.
                rtcheck::ScopedAudioThreadGuard guard;
                processor.processBlock (buffer, midi);
            }

            position += blockSize;
            processor.popAnalyserFrame (frame);
        }
    }

    return rtcheck::countsOnThisThread();
}

TEST (RealtimeSafety, ProcessBlockNeitherAllocatesNorLocks)
{
    const Configuration configurations[] = {
        { 48000.0, 512, false, false },
        { 44100.0, 64, false, true },
        { 96000.0, 8192, true, false },
        { 8000.0, 16, true, true },
        { 384000.0, 1024, false, false },
    };

    for (const auto scenario : chain::allScenarios)
        for (const auto& config : configurations)
        {
            const auto counts = runScenario (scenario, config);
            EXPECT_EQ (counts.allocations, 0) << chain::nameOf (scenario) << " at " << config.sampleRate;
            EXPECT_EQ (counts.locks, 0) << chain::nameOf (scenario) << " at " << config.sampleRate;
        }
}

TEST (RealtimeSafety, SampleRateChangesKeepTheAudioPathClean)
{
    RWGL7304AudioProcessor processor;
    chain::applyWorkingSettings (processor);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    chain::Stimulus stimulus;

    for (const double rate : { 44100.0, 96000.0, 22050.0, 192000.0, 48000.0 })
    {
        // Rate changes happen outside any guard; only the 50 blocks after each prepareToPlay are
        // counted, starting from fresh counts.
        processor.releaseResources();
        processor.prepareToPlay (rate, 512);
        rtcheck::resetCountsOnThisThread();

        for (int block = 0; block < 50; ++block)
        {
            stimulus.fill (buffer, chain::Scenario::working);
            rtcheck::ScopedAudioThreadGuard guard;
            processor.processBlock (buffer, midi);
        }

        const auto counts = rtcheck::countsOnThisThread();
        EXPECT_EQ (counts.allocations, 0) << rate;
        EXPECT_EQ (counts.locks, 0) << rate;
    }
}

TEST (RealtimeSafety, TheGuardSeesAllocationsAndLocks)
{
    // Without this the zero counts above would prove nothing.
    rtcheck::resetCountsOnThisThread();
    {
        rtcheck::ScopedAudioThreadGuard guard;
        // Concatenating two juce::String values needs heap memory at run time.
        juce::String text ("an allocation the optimiser cannot remove");
        text << juce::String (42);
        juce::CriticalSection section;
        const juce::ScopedLock lock (section);
    }
    const auto counts = rtcheck::countsOnThisThread();
    EXPECT_GE (counts.allocations, 1);
    EXPECT_GE (counts.locks, 1);
}
} // namespace
