/*
 * Implements the statetest helpers. A gtest global environment holds a JUCE GUI initialiser for
 * the whole program, so the message manager that runPendingMessages drains exists before any test
 * runs. The value helpers walk ParameterIds::all in one fixed order, so index i of allValues,
 * setEveryParameter and expectSameValues refers to the same parameter. The save, restore and XML
 * helpers go through getStateInformation and setStateInformation, using the binary form that
 * JUCE's copyXmlToBinary and getXmlFromBinary read and write.
 */
#include "StateTestSupport.h"
#include "processor/parameters/ParameterCatalogue.h"
#include "tests/support/PendingMessages.h"
#include "tests/support/TemporaryHome.h"

namespace statetest
{
namespace
{
/** A message thread for deferred program changes; HOME is the program's temporary one. */
class StateTestEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override { juceInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { juceInitialiser.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInitialiser;
};

// Registered during static initialisation; gtest owns the environment and calls SetUp before the
// first test and TearDown after the last.
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new StateTestEnvironment());
} // namespace

juce::File temporaryHome() { return testhome::folder(); }

void runPendingMessages()
{
    testmessages::runPendingMessages();
}

float valueOf (RWGL7304AudioProcessor& processor, const char* id)
{
    auto* value = processor.parameterState.getRawParameterValue (id);
    EXPECT_NE (value, nullptr) << id;
    // A missing id records a failure and returns 0, so the caller can go on.
    return value != nullptr ? value->load() : 0.0f;
}

float defaultOf (RWGL7304AudioProcessor& processor, const char* id)
{
    auto* parameter = processor.parameterState.getParameter (id);
    EXPECT_NE (parameter, nullptr) << id;
    // The default is stored normalised; convertFrom0to1 maps it into the parameter's own units.
    return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getDefaultValue()) : 0.0f;
}

std::vector<float> allValues (RWGL7304AudioProcessor& processor)
{
    std::vector<float> values;

    for (const auto* id : ParameterIds::all)
        values.push_back (valueOf (processor, id));

    return values;
}

void expectSameValues (const std::vector<float>& expected, const std::vector<float>& actual)
{
    ASSERT_EQ (expected.size(), actual.size());

    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (actual[i], expected[i], 1.0e-5f * std::max (1.0f, std::abs (expected[i]))) << ParameterIds::all[i];
}

void setEveryParameter (RWGL7304AudioProcessor& processor, float shift)
{
    int row = 0;

    for (const auto* id : ParameterIds::all)
    {
        auto* parameter = processor.parameterState.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        // Spread over the travel, away from the defaults, different for every parameter.
        auto normalised = std::fmod (0.13f + shift + 0.071f * (float) row++, 1.0f);

        // A value within 0.02 of the default moves half the travel away, so it never reads as a
        // default.
        if (std::abs (normalised - parameter->getDefaultValue()) < 0.02f)
            normalised = std::fmod (normalised + 0.5f, 1.0f);

        // Sent as a host-visible change, the way automation or an editor edit would arrive.
        parameter->setValueNotifyingHost (normalised);
    }
}

juce::MemoryBlock saveState (RWGL7304AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void restoreState (RWGL7304AudioProcessor& processor, const juce::MemoryBlock& state)
{
    processor.setStateInformation (state.getData(), (int) state.getSize());
}

std::unique_ptr<juce::XmlElement> stateXml (RWGL7304AudioProcessor& processor)
{
    const auto block = saveState (processor);
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

juce::MemoryBlock blobOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

Observation observe (RWGL7304AudioProcessor& processor)
{
    // Saving flushes pending values into the undo history, so it goes first.
    Observation observation;
    observation.state = saveState (processor);
    observation.modificationWord = processor.modificationWord.load();
    observation.stateGeneration = processor.stateGeneration.load();
    observation.canUndo = processor.canUndo();
    return observation;
}
} // namespace statetest
