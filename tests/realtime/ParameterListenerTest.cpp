// The parameter listener calls of the patched JUCE (no lock while a value change walks the
// listeners): what the lock used to guarantee still holds.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace
{
struct CountingListener : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override
    {
        ++calls;

        if (onChange)
            onChange();
    }

    void parameterGestureChanged (int, bool) override {}

    std::atomic<int> calls { 0 };
    std::function<void()> onChange;
};

juce::AudioParameterFloat makeParameter()
{
    return { juce::ParameterID { "p", 1 }, "P", 0.0f, 1.0f, 0.0f };
}

TEST (ParameterListeners, ChangesMadeByAListenerDuringACallApplyAtOnce)
{
    auto parameter = makeParameter();
    CountingListener removed, added, changer;
    parameter.addListener (&removed);
    // Added last, so called first: it removes one listener and adds another.
    changer.onChange = [&]
    {
        parameter.removeListener (&removed);
        parameter.addListener (&added);
        changer.onChange = nullptr;
    };
    parameter.addListener (&changer);

    parameter.setValueNotifyingHost (0.5f);
    EXPECT_EQ (changer.calls, 1);
    EXPECT_EQ (removed.calls, 0);
    EXPECT_EQ (added.calls, 0);

    parameter.setValueNotifyingHost (0.25f);
    EXPECT_EQ (changer.calls, 2);
    EXPECT_EQ (removed.calls, 0);
    EXPECT_EQ (added.calls, 1);

    parameter.removeListener (&added);
    parameter.removeListener (&changer);
}

TEST (ParameterListeners, RemovingAListenerWaitsForItsCallInProgress)
{
    auto parameter = makeParameter();
    CountingListener listener;
    std::atomic<bool> inCall { false }, release { false }, removed { false };
    listener.onChange = [&]
    {
        inCall = true;

        while (! release)
            std::this_thread::yield();
    };
    parameter.addListener (&listener);

    std::thread audio ([&] { parameter.setValueNotifyingHost (0.75f); });

    while (! inCall)
        std::this_thread::yield();

    std::thread remover ([&]
    {
        parameter.removeListener (&listener);
        removed = true;
    });

    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    EXPECT_FALSE (removed) << "removeListener returned while the listener was still being called";

    release = true;
    audio.join();
    remover.join();
    EXPECT_TRUE (removed);

    parameter.setValueNotifyingHost (0.1f);
    EXPECT_EQ (listener.calls, 1);
}

TEST (ParameterListeners, ListenersComeAndGoWhileAnotherThreadChangesTheValue)
{
    auto parameter = makeParameter();
    CountingListener resident;
    parameter.addListener (&resident);

    std::atomic<bool> stop { false };
    std::atomic<int> changes { 0 };
    std::thread audio ([&]
    {
        for (; ! stop; ++changes)
            parameter.setValueNotifyingHost ((float) (changes % 100) / 100.0f + 0.001f);
    });

    while (changes < 100)
        std::this_thread::yield();

    for (int round = 0; round < 2000; ++round)
    {
        CountingListener visitor;
        parameter.addListener (&visitor);
        parameter.removeListener (&visitor);
    }

    stop = true;
    audio.join();
    parameter.removeListener (&resident);

    EXPECT_EQ (resident.calls, changes.load());
}
} // namespace
