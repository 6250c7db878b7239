#pragma once

// Waiting for what a test needs, never for a fixed time: a loaded machine may take seconds for what
// takes milliseconds on an idle one, so the message loop runs until the awaited state is there.

#include "tests/support/WaitBound.h"

#include <juce_events/juce_events.h>

#include <functional>

namespace testwait
{
/** Runs the message loop until `condition` holds, checking it between messages; false when the
    bound passed first. */
inline bool runUntil (const std::function<bool()>& condition, int boundMs = generousBoundMs)
{
    const auto start = juce::Time::getMillisecondCounter();

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() - start > static_cast<juce::uint32> (boundMs))
            return condition();

        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    return true;
}
} // namespace testwait
