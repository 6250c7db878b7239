// The parameter listener calls of the patched JUCE (no lock while a value change walks the
// listeners): what the lock used to guarantee still holds.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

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
    changer.onChange = [&] {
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

// A listener may be deleted as soon as removeListener returns, so the call another thread is
// making to it must have ended first: whether it is removed directly or from inside a callback (of
// the same parameter or of another one, as an editor rebuilding its controls on a change does).
TEST (ParameterListeners, RemovingAListenerWaitsForItsCallInProgressOnAnotherThread)
{
    enum class RemovedBy
    {
        anotherThread,
        listenerOfAnotherParameter,
        listenerOfTheSameParameter
    };

    const std::pair<RemovedBy, const char*> ways[] = {
        { RemovedBy::anotherThread, "removed directly by another thread" },
        { RemovedBy::listenerOfAnotherParameter, "removed by a listener of another parameter" },
        { RemovedBy::listenerOfTheSameParameter, "removed by a listener of the same parameter" },
    };

    for (const auto& [way, name] : ways)
    {
        SCOPED_TRACE (name);
        auto watched = makeParameter();
        auto other = makeParameter();
        CountingListener victim, remover;
        std::atomic<bool> inCall { false }, release { false }, armed { false }, removed { false };

        victim.onChange = [&] {
            inCall = true;

            while (! release)
                std::this_thread::yield();
        };
        remover.onChange = [&] {
            if (armed.exchange (false))
            {
                watched.removeListener (&victim);
                removed = true;
            }
        };
        watched.addListener (&victim);
        const bool fromCallback = way != RemovedBy::anotherThread;
        auto& removerParameter = way == RemovedBy::listenerOfTheSameParameter ? watched : other;

        if (fromCallback)
            removerParameter.addListener (&remover);

        std::thread audio ([&] { watched.setValueNotifyingHost (0.75f); });

        while (! inCall)
            std::this_thread::yield();

        armed = true;
        std::thread messages ([&] {
            if (fromCallback)
                removerParameter.setValueNotifyingHost (0.5f);
            else
                remover.onChange();
        });

        std::this_thread::sleep_for (std::chrono::milliseconds (50));
        EXPECT_FALSE (removed) << "removeListener returned while the listener was still being called";

        release = true;
        audio.join();
        messages.join();
        EXPECT_TRUE (removed);

        watched.setValueNotifyingHost (0.1f);
        EXPECT_EQ (victim.calls, 1);

        if (fromCallback)
            removerParameter.removeListener (&remover);
    }
}

// A parameter whose value another thread changes nonstop, with a listener that must get every
// change; checkResidentGotEveryChange() stops the thread.
struct ChangingOnAnotherThread
{
    ChangingOnAnotherThread()
    {
        parameter.addListener (&resident);
        audio = std::thread ([this] {
            for (; ! stop; ++changes)
                parameter.setValueNotifyingHost ((float) (changes % 100) / 100.0f + 0.001f);
        });

        while (changes < 100)
            std::this_thread::yield();
    }

    void checkResidentGotEveryChange (int changesMadeHere)
    {
        stop = true;
        audio.join();
        parameter.removeListener (&resident);
        EXPECT_EQ (resident.calls, changes.load() + changesMadeHere);
    }

    juce::AudioParameterFloat parameter = makeParameter();
    CountingListener resident;
    std::atomic<bool> stop { false };
    std::atomic<int> changes { 0 };
    std::thread audio;
};

TEST (ParameterListeners, ListenersComeAndGoWhileAnotherThreadChangesTheValue)
{
    ChangingOnAnotherThread changing;

    for (int round = 0; round < 2000; ++round)
    {
        CountingListener visitor;
        changing.parameter.addListener (&visitor);
        changing.parameter.removeListener (&visitor);
    }

    changing.checkResidentGotEveryChange (0);
}

// Run under ThreadSanitizer too: a listener deleted right after it removed itself from its own
// callback must never be reached again by the other thread's walks.
TEST (ParameterListeners, ListenersRemoveThemselvesWhileAnotherThreadChangesTheValue)
{
    ChangingOnAnotherThread changing;
    auto& parameter = changing.parameter;
    constexpr int rounds = 2000;

    for (int round = 0; round < rounds; ++round)
    {
        auto visitor = std::make_unique<CountingListener>();
        visitor->onChange = [&parameter, self = visitor.get()] { parameter.removeListener (self); };
        parameter.addListener (visitor.get());
        parameter.setValueNotifyingHost (0.5f);
        parameter.removeListener (visitor.get());
        EXPECT_GE (visitor->calls, 1);
    }

    changing.checkResidentGotEveryChange (rounds);
}
} // namespace
