// Under ThreadSanitizer: the audio thread processes without pause while the message thread loads
// factory and user presets, switches and copies A/B, undoes and redoes, and restores host states.

#include "tests/support/ChainScenarios.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace
{
TEST (ConcurrentState, MessageThreadOperationsWhileAudioRuns)
{
    // Points HOME at a fresh temporary folder, removed at the end, so whatever the processor
    // writes under the home folder stays out of the real one.
    const auto home = juce::File::createTempFile ("rwgl-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    RWGL7304AudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, 48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    processor.setAnalyserEnabled (true);

    // Taken before the audio thread starts; every round restores this same state, so the rounds
    // never build on one another.
    juce::MemoryBlock savedState;
    processor.getStateInformation (savedState);

    std::atomic<bool> running { true };
    // Counts processed blocks, so the end can check that the audio thread really ran alongside the
    // message-thread work.
    std::atomic<int64_t> blocks { 0 };

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        chain::Stimulus stimulus;
        int64_t position = 0;

        while (running.load())
        {
            // Host automation arrives on the audio thread as well.
            chain::automate (processor, chain::Scenario::worstCase, position, 48000.0);
            stimulus.fill (buffer, chain::Scenario::working);
            processor.processBlock (buffer, midi);
            // Advances by the block size, so automate sees sample time: after 188 blocks position
            // is 48128, about 1.003 s, an odd second, which switches both modes to 1.
            position += 256;
            blocks.fetch_add (1);
        }
    });

    juce::String error;
    AnalyserFrame frame;

    for (int round = 0; round < 60; ++round)
    {
        // round % 39 keeps the index within 0 to 38, so rounds 39 to 59 select the same presets
        // again.
        processor.selectFactoryPreset (round % 39);
        processor.toggleSnapshot();
        chain::set (processor, "comp.thresholdDb", -20.0f - (float) round);
        processor.copyToOtherSnapshot();
        processor.toggleSnapshot();
        processor.undo();
        processor.redo();
        processor.beginUndoTransaction ("Input HPF");
        chain::set (processor, "input.hpfHz", 100.0f);
        // round % 3 makes the names repeat, so from the fourth round on each save overwrites an
        // existing file.
        ASSERT_TRUE (processor.saveUserPreset ("Round " + juce::String (round % 3), error)) << error;
        ASSERT_TRUE (processor.loadUserPreset (processor.getUserPresetFiles().getFirst(), error)) << error;
        processor.setStateInformation (savedState.getData(), (int) savedState.getSize());
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        // The results are discarded; these calls race the meter and analyser readers against the
        // audio thread.
        processor.isFactoryPresetModified();
        processor.getInputPeakAndReset (0);
        processor.popAnalyserFrame (frame);
    }

    running = false;
    audio.join();
    EXPECT_GT (blocks.load(), 0);
    home.deleteRecursively();
}
} // namespace
