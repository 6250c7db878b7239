#pragma once

#include "ProcessorTestUtilities.h"

#include <vector>

/** Helpers of the state, preset and snapshot tests. The test program runs with HOME pointing at a
    temporary folder and a message manager on the main thread (StateTestSupport.cpp). */
namespace statetest
{
/** The temporary HOME of this test program. */
juce::File temporaryHome();

/** Delivers every message posted so far to this (the message) thread. */
void runPendingMessages();

/** The raw value of a parameter in its own units. */
float valueOf (RWGL7304AudioProcessor& processor, const char* id);

/** A parameter's default in its own units. */
float defaultOf (RWGL7304AudioProcessor& processor, const char* id);

/** Every parameter's raw value, in host order. */
std::vector<float> allValues (RWGL7304AudioProcessor& processor);

/** Expects two value lists from allValues to agree within float rounding. */
void expectSameValues (const std::vector<float>& expected, const std::vector<float>& actual);

/** Sets every parameter to a non-default value of its own range; shift moves the choice (0..1). */
void setEveryParameter (RWGL7304AudioProcessor& processor, float shift);

juce::MemoryBlock saveState (RWGL7304AudioProcessor& processor);
void restoreState (RWGL7304AudioProcessor& processor, const juce::MemoryBlock& state);

/** The saved state as XML, for tests that edit it. */
std::unique_ptr<juce::XmlElement> stateXml (RWGL7304AudioProcessor& processor);
juce::MemoryBlock blobOf (const juce::XmlElement& xml);

/** Everything the host, the editor or a later save could see of a processor. */
struct Observation
{
    juce::MemoryBlock state;
    int64_t modificationWord = 0;
    int64_t stateGeneration = 0;
    bool canUndo = false;

    bool operator== (const Observation& other) const
    {
        return state == other.state && modificationWord == other.modificationWord
               && stateGeneration == other.stateGeneration && canUndo == other.canUndo;
    }
};

Observation observe (RWGL7304AudioProcessor& processor);
} // namespace statetest
