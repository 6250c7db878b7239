#include "PresetEditTracker.h"
#include "FactoryPresets.h"
#include "processor/parameters/ParameterIds.h"
#include "StateRestoreGuard.h"

namespace rwgl7304
{
namespace
{
/** Any thread: reads only the constant bank. */
bool presetNamesParameter (const FactoryPreset& preset, const juce::String& id) noexcept
{
    for (const auto& pair : preset.values)
        if (id == pair.parameterId)
            return true;

    return false;
}
} // namespace

bool isTrimParameter (const juce::String& id) noexcept
{
    return id == ParameterIds::inputTrimDb || id == ParameterIds::outputTrimDb;
}

PresetEditTracker::PresetEditTracker (juce::AudioProcessorValueTreeState& state, const std::atomic<int32_t>& currentFactoryPreset)
    : parameterState (state), factoryPresetIndex (currentFactoryPreset)
{
    // Built before the first change notification, which may come from the audio thread and reads it.
    getFactoryPresets();

    for (auto* parameter : parameterState.processor.getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            const auto id = ranged->getParameterID();

            if (id == ParameterIds::globalBypass)
                continue;

            presetScopeParameterIds.push_back (id);
            parameterState.addParameterListener (id, this);
        }
    }
}

PresetEditTracker::~PresetEditTracker()
{
    for (const auto& id : presetScopeParameterIds)
        parameterState.removeParameterListener (id, this);
}

void PresetEditTracker::settleModifiedBit (int64_t word0, bool modified) noexcept
{
    // One attempt only: an edit from another thread since word0 keeps the preset marked modified.
    auto expected = word0;
    modificationWord.compare_exchange_strong (expected, modified ? (word0 | 1) : (word0 & ~int64_t { 1 }));
}

void PresetEditTracker::parameterChanged (const juce::String& parameterID, float)
{
    // Runs on the audio thread under host automation: atomics and the constant bank only.
    if (parameterID == ParameterIds::globalBypass)
        return;

    if (isTrimParameter (parameterID))
    {
        const auto index = factoryPresetIndex.load();

        if (! isFactoryPresetIndex (index) || ! presetNamesParameter (getFactoryPresets()[(size_t) index], parameterID))
            return;
    }

    if (StateRestoreGuard::covers (&parameterState.processor, parameterID))
        return;

    auto word = modificationWord.load();

    while (! modificationWord.compare_exchange_weak (word, (word + 2) | 1))
    {
    }

    if ((word & 1) == 0)
        stateGeneration.fetch_add (1);
}
} // namespace rwgl7304
