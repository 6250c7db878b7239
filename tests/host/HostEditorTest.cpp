/*
 * Opens the hosted plug-in's editor through a running JUCE message loop and checks that it opens
 * at its design size, that it takes the UI scale stored in the state, and that it stays open while
 * audio runs and the host switches programs and restores state. Each test skips when no display is
 * available. pump runs the dispatch loop for a set time so the editor's timers and window events
 * get handled; openEditor and closeEditor wrap the host's side of the editor's lifetime.
 */
#include "HostedPlugin.h"
#include "tests/support/DisplaySkip.h"
#include "tests/support/EventWaits.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace
{
void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** Opens the hosted editor on the desktop, lets it settle, and returns it. */
std::unique_ptr<juce::AudioProcessorEditor> openEditor (juce::AudioPluginInstance& plugin)
{
    // Can return null; callers assert on the result.
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());

    if (editor != nullptr)
    {
        // Style flags of 0 put the editor on the desktop without any window decorations.
        editor->addToDesktop (0);
        editor->setVisible (true);
        pump (300);
    }

    return editor;
}

void closeEditor (juce::AudioPluginInstance& plugin, std::unique_ptr<juce::AudioProcessorEditor>& editor)
{
    // The processor is told before the editor is destroyed, so it drops its pointer to the editor
    // first; the pump afterwards lets messages still pending for it run.
    editor->setVisible (false);
    plugin.editorBeingDeleted (editor.get());
    editor.reset();
    pump (100);
}

juce::MemoryBlock stateOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return state;
}

TEST (HostedEditor, OpensAtTheDesignSizeAndLeavesTheStateUntouchedWhileAudioRuns)
{
    SKIP_WITHOUT_DISPLAY();
    auto plugin = host::loadBundle();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());
    plugin->prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // Runs eight blocks of silence each time it is called.
    const auto processSome = [&] {
        for (int i = 0; i < 8; ++i)
        {
            buffer.clear();
            plugin->processBlock (buffer, midi);
        }
    };

    processSome();
    // Taken after processing but before the editor opens, so only the editor's open and close
    // could make the later state differ.
    const auto before = stateOf (*plugin);

    auto editor = openEditor (*plugin);
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 1584);
    EXPECT_EQ (editor->getHeight(), 840);
    processSome();
    pump (100);
    processSome();
    closeEditor (*plugin, editor);
    processSome();

    // MemoryBlock equality compares the bytes, so any change at all to the saved state fails the
    // test.
    EXPECT_TRUE (stateOf (*plugin) == before) << "opening and closing the editor changed the saved state";
    plugin->releaseResources();
}

TEST (HostedEditor, OpensAtTheScaleTheStateCarries)
{
    SKIP_WITHOUT_DISPLAY();
    auto plugin = host::loadBundle();
    ASSERT_NE (plugin, nullptr);

    // The host's blob wraps the plug-in's own state (base64, under "IComponent").
    const auto saved = stateOf (*plugin);
    // The host blob is XML whose IComponent child holds the plug-in's own XML state in base64;
    // both layers are decoded, edited and encoded again.
    auto wrapper = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
    ASSERT_NE (wrapper, nullptr);
    auto* component = wrapper->getChildByName ("IComponent");
    ASSERT_NE (component, nullptr);
    juce::MemoryBlock own;
    ASSERT_TRUE (own.fromBase64Encoding (component->getAllSubText()));

    auto xml = juce::AudioProcessor::getXmlFromBinary (own.getData(), static_cast<int> (own.getSize()));
    ASSERT_NE (xml, nullptr);
    ASSERT_TRUE (xml->hasAttribute ("uiScalePercent"));
    // At 150 percent the design size 1584 x 840 becomes 2376 x 1260, the sizes expected below.
    xml->setAttribute ("uiScalePercent", 150);
    juce::MemoryBlock scaled;
    juce::AudioProcessor::copyXmlToBinary (*xml, scaled);
    // The old base64 text is removed first, so the child holds only the new encoding.
    component->deleteAllTextElements();
    component->addTextElement (scaled.toBase64Encoding());

    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (*wrapper, hostState);
    plugin->setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));

    auto editor = openEditor (*plugin);
    ASSERT_NE (editor, nullptr);
    // The resize can arrive after the editor opens, so the width is waited for before both sizes
    // are checked.
    EXPECT_TRUE (testwait::runUntil ([&editor] { return editor->getWidth() == 2376; })) << "the host's window follows the view";
    EXPECT_EQ (editor->getWidth(), 2376);
    EXPECT_EQ (editor->getHeight(), 1260);
    closeEditor (*plugin, editor);
}
TEST (HostedEditor, StaysOpenWhileAudioRunsAndTheHostChangesProgramAndState)
{
    SKIP_WITHOUT_DISPLAY();
    auto plugin = host::loadBundle();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);
    const auto saved = stateOf (*plugin);

    auto editor = openEditor (*plugin);
    ASSERT_NE (editor, nullptr);

    // The host's audio thread keeps going while its message thread switches programs and restores
    // states under the open editor, whose timer meanwhile reads the meters and refreshes its row.
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        // The fixed seed makes the noise repeatable; each sample lies between -0.8 and 0.8.
        juce::Random random (7);

        while (running.load())
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (c, i, random.nextFloat() * 1.6f - 0.8f);

            plugin->processBlock (buffer, midi);
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    // Each change is followed by a few blocks and the editor's ticks that come meanwhile.
    const auto audioRuns = [&blocks] {
        const auto from = blocks.load();
        // Succeeds once at least four more blocks have been processed since the change.
        return testwait::runUntil ([&blocks, from] { return blocks.load() >= from + 4; });
    };

    for (int round = 0; round < 6; ++round)
    {
        // Rounds 0 to 5 select programs 3, 8, 13, 18, 23 and 28.
        plugin->setCurrentProgram ((round * 5 + 3) % 29);
        EXPECT_TRUE (audioRuns());
        plugin->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
        EXPECT_TRUE (audioRuns());
    }

    // The audio thread is stopped and joined before the editor closes, so no processBlock call
    // overlaps the teardown.
    running = false;
    audio.join();
    // Twelve successful waits of four blocks each give at least 48 blocks.
    EXPECT_GT (blocks.load(), 20);

    closeEditor (*plugin, editor);
    EXPECT_GT (stateOf (*plugin).getSize(), 0u);
    plugin->releaseResources();
}
} // namespace
