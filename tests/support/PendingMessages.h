#pragma once

#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

namespace testmessages
{
/** Delivers every message posted so far to this (the message) thread: messages arrive in order, so
    once a marker posted now has run, everything posted before it has too. */
inline void runPendingMessages()
{
    bool reached = false;
    juce::MessageManager::callAsync ([&reached] { reached = true; });

    for (int turn = 0; turn < 100000 && ! reached; ++turn)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

    ASSERT_TRUE (reached);
}
} // namespace testmessages
